# Install rules and the Debian package.
#
#   cmake --install build --prefix /usr/local     the program, its data, desktop entry, icons, metadata
#   cpack --config build/CPackConfig.cmake -G DEB  bakeshop_<version>_<arch>.deb
#
# The installed program finds its data in <prefix>/share/bakeshop, relative to its own location, so
# an installed or packaged copy never reads the source tree.
#
# As Debian lays out games, the program goes to <prefix>/games (on the PATH of every Debian user);
# -DBAKESHOP_INSTALL_AS_GAME=OFF puts it in <prefix>/bin, e.g. for a per-user install in ~/.local.
option(BAKESHOP_INSTALL_AS_GAME "Install the program into <prefix>/games" ON)
if(BAKESHOP_INSTALL_AS_GAME)
  set(_bindir games)
  set(_other_bindir bin)
else()
  set(_bindir bin)
  set(_other_bindir games)
endif()
# A folder of the packager's own choosing stays; the other default follows the switch.
if(NOT DEFINED CACHE{CMAKE_INSTALL_BINDIR} OR "$CACHE{CMAKE_INSTALL_BINDIR}" STREQUAL _other_bindir)
  set(CMAKE_INSTALL_BINDIR "${_bindir}" CACHE PATH "User executables" FORCE)
endif()
set(BAKESHOP_MAINTAINER "Bakeshop developers <developers@bakeshop.org>" CACHE STRING
  "The package's maintainer, as \"Name <address>\"")
set(BAKESHOP_HOMEPAGE "https://bakeshop.org/" CACHE STRING "The project's web address")
include(GNUInstallDirs)

set(BAKESHOP_APP_ID "org.bakeshop.bakeshop")
set(BAKESHOP_ICON_SIZES 16 24 32 48 64 128 256 512)
set(_pkg "${CMAKE_CURRENT_LIST_DIR}")

file(RELATIVE_PATH BAKESHOP_DATA_FROM_BIN "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_DATADIR}/bakeshop")
file(RELATIVE_PATH BAKESHOP_LOCALE_FROM_BIN "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LOCALEDIR}")
target_compile_definitions(bakeshop PRIVATE BAKESHOP_DATA_FROM_BIN="${BAKESHOP_DATA_FROM_BIN}"
  BAKESHOP_LOCALE_FROM_BIN="${BAKESHOP_LOCALE_FROM_BIN}")

install(TARGETS bakeshop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/bakeshop")
install(DIRECTORY "${BAKESHOP_ASSETS_GEN_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/bakeshop"
  PATTERN ".*.stamp" EXCLUDE
  PATTERN "Icons" EXCLUDE)

install(DIRECTORY "${BAKESHOP_LOCALE_DIR}/" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}" OPTIONAL)

# Icons: the scalable picture drawn by artgen, and PNGs of it at the usual sizes.
add_executable(bakeshop_iconpng "${_pkg}/iconpng.cpp")
target_link_libraries(bakeshop_iconpng PRIVATE PkgConfig::SDL2)
set(_icons "${CMAKE_BINARY_DIR}/icons")
set(_icon_svg "${BAKESHOP_ASSETS_GEN_DIR}/Icons/bakeshop.svg")
add_custom_command(
  OUTPUT "${_icons}/.stamp"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_icons}"
  COMMAND bakeshop_iconpng "${_icon_svg}" "${_icons}" "${BAKESHOP_APP_ID}" ${BAKESHOP_ICON_SIZES}
  COMMAND "${CMAKE_COMMAND}" -E copy "${_icon_svg}" "${_icons}/scalable/apps/${BAKESHOP_APP_ID}.svg"
  COMMAND "${CMAKE_COMMAND}" -E touch "${_icons}/.stamp"
  DEPENDS bakeshop_iconpng assets_gen "${_assets_stamp_art}"
  COMMENT "Rendering the program's icon"
  VERBATIM)
add_custom_target(app_icons ALL DEPENDS "${_icons}/.stamp")
install(DIRECTORY "${_icons}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor" PATTERN ".stamp" EXCLUDE)

install(FILES "${_pkg}/${BAKESHOP_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The releases of the AppStream file and the package's changelog are both made from CHANGELOG.md.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_changelog_md "${CMAKE_SOURCE_DIR}/CHANGELOG.md")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_changelog_md}" "${_pkg}/changelog.py")
execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${_pkg}/changelog.py" appstream "${_changelog_md}"
  OUTPUT_VARIABLE BAKESHOP_APPSTREAM_RELEASES COMMAND_ERROR_IS_FATAL ANY)
configure_file("${_pkg}/${BAKESHOP_APP_ID}.metainfo.xml" "${CMAKE_BINARY_DIR}/${BAKESHOP_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/${BAKESHOP_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The manual page, the licence and the changelog, compressed as Debian expects.
set(_doc "${CMAKE_BINARY_DIR}/doc")
configure_file("${_pkg}/copyright" "${_doc}/copyright" @ONLY)
configure_file("${_pkg}/bakeshop.6" "${_doc}/bakeshop.6" @ONLY)
add_custom_command(
  OUTPUT "${_doc}/changelog.gz" "${_doc}/bakeshop.6.gz"
  COMMAND "${Python3_EXECUTABLE}" "${_pkg}/changelog.py" debian "${_changelog_md}" "${BAKESHOP_MAINTAINER}"
          "${_doc}/changelog"
  COMMAND gzip -9nf "${_doc}/changelog"
  COMMAND gzip -9nkf "${_doc}/bakeshop.6"
  DEPENDS "${_changelog_md}" "${_pkg}/changelog.py" "${_doc}/bakeshop.6"
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(package_docs ALL DEPENDS "${_doc}/changelog.gz" "${_doc}/bakeshop.6.gz")
install(FILES "${_doc}/bakeshop.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${_doc}/copyright" "${_doc}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/bakeshop")

# The Debian package: dependencies come from the libraries the program links (dpkg-shlibdeps),
# plus the fonts the interface draws with.
set(CPACK_PACKAGE_NAME "bakeshop")
set(CPACK_PACKAGE_VENDOR "Bakeshop developers")
set(CPACK_PACKAGE_CONTACT "${BAKESHOP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "match-3 puzzle game about baked sweets")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Drag a cookie onto a neighbour: three or more of a colour in a line are
destroyed, pieces fall, new ones drop in and cascades follow. Runs of four and
five and crossing runs make breakers, and two breakers swapped together combine
into a stronger effect.
.
Waffles, cages, marshmallows, chocolate, rock candy, climbing gingerbread men
and collectibles stand in the way across a hundred levels on a scrolling map,
with lives, coins, boosters, a daily card pick and a lucky wheel. The interface
is in Chinese and English.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BAKESHOP_HOMEPAGE}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped as dh_strip would: no symbols, no compiler notes.
set(CPACK_STRIP_FILES ON)
set(CMAKE_STRIP "${_pkg}/strip.sh")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, fonts-dejavu-core")
include(CPack)
