# Install rules and the Debian package.
#
#   cmake --install build --prefix /usr/local     the program, its data, desktop entry, icons, metadata
#   cpack --config build/CPackConfig.cmake -G DEB  bakeshop_<version>_<arch>.deb
#
# The installed program finds its data in <prefix>/share/bakeshop, relative to its own location, so
# an installed or packaged copy never reads the source tree.
include(GNUInstallDirs)

set(BAKESHOP_APP_ID "org.bakeshop.Bakeshop")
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
configure_file("${_pkg}/${BAKESHOP_APP_ID}.metainfo.xml" "${CMAKE_BINARY_DIR}/${BAKESHOP_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/${BAKESHOP_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The Debian package: dependencies come from the libraries the program links (dpkg-shlibdeps),
# plus the fonts the interface draws with.
set(CPACK_PACKAGE_NAME "bakeshop")
set(CPACK_PACKAGE_VENDOR "Bakeshop developers")
set(CPACK_PACKAGE_CONTACT "Bakeshop developers <bakeshop@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Match-3 puzzle game about baked sweets")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, fonts-dejavu-core")
include(CPack)
