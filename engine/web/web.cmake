# The browser build, with Debian's emscripten (cmake --preset web, run by tools/web.sh).
#
# BAKESHOP_WEB_PREFIX    SDL2, SDL2_image, SDL2_ttf, SDL2_mixer and freetype built as static
#                        WebAssembly libraries (tools/web.sh builds and caches them)
# BAKESHOP_WEB_GENERATED the generated pictures and sounds of a desktop build (build/assets_gen)
#
# BAKESHOP_WEB_ICONPNG   the desktop build's icon renderer (build/bakeshop_iconpng)
#
# bakeshop_web_site(target) makes ${CMAKE_BINARY_DIR}/site/: index.html, bakeshop.js, bakeshop.wasm
# and bakeshop.data (the assets, the sounds as Ogg Vorbis, the English catalog and the interface
# font cut to the characters the game shows), the home-screen app's manifest and icons, the
# service worker that keeps the game for offline play, and a .gz copy beside each large file.

set(BAKESHOP_WEB_PREFIX "$ENV{BAKESHOP_WEB_PREFIX}" CACHE PATH "the browser build's libraries")
set(BAKESHOP_WEB_GENERATED "${CMAKE_SOURCE_DIR}/build/assets_gen" CACHE PATH "generated assets to pack")
set(BAKESHOP_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "interface font to cut down")
set(BAKESHOP_WEB_ICONPNG "${CMAKE_SOURCE_DIR}/build/bakeshop_iconpng" CACHE FILEPATH "renders the icon's SVG to PNG")
if(NOT EXISTS "${BAKESHOP_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in BAKESHOP_WEB_PREFIX=\"${BAKESHOP_WEB_PREFIX}\": run tools/web.sh")
endif()
if(NOT EXISTS "${BAKESHOP_WEB_GENERATED}" OR NOT EXISTS "${BAKESHOP_WEB_ICONPNG}")
  message(FATAL_ERROR "no generated assets in ${BAKESHOP_WEB_GENERATED}: or no ${BAKESHOP_WEB_ICONPNG}: build the desktop version first (tools/web.sh does)")
endif()

# Paths inside the packed file system.
set(BAKESHOP_ASSETS_DIR "/assets")
set(BAKESHOP_ASSETS_GEN_DIR "/assets_gen")

# The JSON library is header-only: its system headers are copied so no other system header is seen.
find_path(BAKESHOP_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY "${BAKESHOP_JSON_INCLUDE}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/include")

# This libc++ has coroutines only under <experimental/coroutine>; engine/web/include maps them
# into std, and the compiler's note that it will stop finding them there is not ours to fix.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/engine/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The board's run scan joins booleans with & on purpose (no branches on random colours).
add_compile_options(-Wno-bitwise-instead-of-logical)
# The JSON reader reports errors by exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Linked by full path: a plain -lSDL2_mixer would be turned into a port that wants to download.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE
  "${BAKESHOP_WEB_PREFIX}/include/SDL2" "${BAKESHOP_WEB_PREFIX}/include")
foreach(lib SDL2_mixer SDL2_image SDL2_ttf freetype SDL2)
  target_link_libraries(PkgConfig::SDL2 INTERFACE "${BAKESHOP_WEB_PREFIX}/lib/lib${lib}.a")
endforeach()

function(bakeshop_web_site target)
  set(site "${CMAKE_BINARY_DIR}/site")
  set(stage "${CMAKE_BINARY_DIR}/packed")
  set(web "${CMAKE_SOURCE_DIR}/engine/web")

  # Generated pictures as they are, sounds and music as Ogg Vorbis.
  file(GLOB_RECURSE generated CONFIGURE_DEPENDS "${BAKESHOP_WEB_GENERATED}/*")
  add_custom_command(OUTPUT "${stage}/assets_gen.stamp"
    COMMAND "${CMAKE_SOURCE_DIR}/tools/web/stage_assets.sh" "${BAKESHOP_WEB_GENERATED}" "${stage}/assets_gen"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stage}/assets_gen.stamp"
    DEPENDS ${generated} "${CMAKE_SOURCE_DIR}/tools/web/stage_assets.sh"
    COMMENT "Packing the generated assets for the browser" VERBATIM)

  # The interface font, cut to the characters in the game's sources and data.
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/match3/*" "${CMAKE_SOURCE_DIR}/ui/*" "${CMAKE_SOURCE_DIR}/meta/*" "${CMAKE_SOURCE_DIR}/progress/*"
    "${CMAKE_SOURCE_DIR}/bridge/*" "${CMAKE_SOURCE_DIR}/app/*" "${CMAKE_SOURCE_DIR}/engine/*" "${CMAKE_SOURCE_DIR}/assets/*.json"
    "${CMAKE_SOURCE_DIR}/po/*.po")
  add_custom_command(OUTPUT "${stage}/interface.ttf"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/subset_font.py" "${BAKESHOP_WEB_FONT}" "${stage}/interface.ttf"
      "${CMAKE_SOURCE_DIR}/match3" "${CMAKE_SOURCE_DIR}/ui" "${CMAKE_SOURCE_DIR}/meta" "${CMAKE_SOURCE_DIR}/progress"
      "${CMAKE_SOURCE_DIR}/bridge" "${CMAKE_SOURCE_DIR}/app" "${CMAKE_SOURCE_DIR}/engine" "${CMAKE_SOURCE_DIR}/assets"
      "${CMAKE_SOURCE_DIR}/po"
    DEPENDS ${texts} "${CMAKE_SOURCE_DIR}/tools/web/subset_font.py"
    COMMENT "Cutting the interface font down to the game's characters" VERBATIM)

  # The home screen's icons: the program's icon at the sizes phones ask for, and a maskable one.
  set(icon "${BAKESHOP_WEB_GENERATED}/Icons/bakeshop.svg")
  set(icons "${stage}/icons")
  add_custom_command(OUTPUT "${icons}/.stamp"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${icons}"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/maskable_icon.py" "${icon}" "${stage}/maskable.svg" "#f6d7b0"
    COMMAND "${BAKESHOP_WEB_ICONPNG}" "${icon}" "${icons}" icon 192 512
    COMMAND "${BAKESHOP_WEB_ICONPNG}" "${stage}/maskable.svg" "${icons}" icon-maskable 512
    COMMAND "${CMAKE_COMMAND}" -E touch "${icons}/.stamp"
    DEPENDS "${icon}" "${CMAKE_SOURCE_DIR}/tools/web/maskable_icon.py"
    COMMENT "Drawing the home screen's icons" VERBATIM)
  add_custom_target(web_packed DEPENDS "${stage}/assets_gen.stamp" "${stage}/interface.ttf" "${icons}/.stamp")
  add_dependencies(${target} web_packed)

  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${web}/pre.js" "${web}/index.html" "${web}/manifest.webmanifest" "${web}/service-worker.js"
    "${CMAKE_SOURCE_DIR}/tools/web/finish_site.py" "${stage}/assets_gen.stamp" "${stage}/interface.ttf" ${assets} ${_mo_files})
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sMINIFY_HTML=0
    # SDL's audio needs these helpers (the names start with $, so they come from a file)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_functions.json"
    -lidbfs.js "--pre-js=${web}/pre.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    "--preload-file=${stage}/assets_gen@/assets_gen"
    "--preload-file=${stage}/interface.ttf@/fonts/interface.ttf"
    "--preload-file=${BAKESHOP_LOCALE_DIR}@/locale")
  # The licences of what the page ships: ours, and that of the cut-down font.
  file(READ "${CMAKE_SOURCE_DIR}/packaging/web-font-notice.txt" font_notice)
  file(READ "/usr/share/common-licenses/Apache-2.0" apache_licence)
  file(WRITE "${stage}/LICENSE-font.txt" "${font_notice}${apache_licence}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy "${web}/index.html" "${web}/manifest.webmanifest" "${site}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/LICENSE" "${site}/LICENSE.txt"
    COMMAND "${CMAKE_COMMAND}" -E copy "${stage}/LICENSE-font.txt" "${site}/LICENSE-font.txt"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${site}/icons"
    COMMAND "${CMAKE_COMMAND}" -E copy "${icons}/192x192/apps/icon.png" "${site}/icons/icon-192.png"
    COMMAND "${CMAKE_COMMAND}" -E copy "${icons}/512x512/apps/icon.png" "${site}/icons/icon-512.png"
    COMMAND "${CMAKE_COMMAND}" -E copy "${icons}/512x512/apps/icon-maskable.png" "${site}/icons/icon-maskable-512.png"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/finish_site.py" "${site}" "${web}/service-worker.js"
    VERBATIM)
endfunction()
