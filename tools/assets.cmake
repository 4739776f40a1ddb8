# Our generated art and sound.
#
# include(tools/assets.cmake) from the top-level CMakeLists.txt gives:
#   bakeshop_artgen, bakeshop_synth   the two generators (tools/artgen, tools/synth)
#   assets_gen                        runs them into ${CMAKE_BINARY_DIR}/assets_gen/ (part of ALL)
#   assets_test                       GoogleTest suite checking that every resource the game loads exists
#   BAKESHOP_ASSETS_DIR, BAKESHOP_ASSETS_GEN_DIR   the two resource roots, for the game's compile definitions
#
# The generators are plain C++20 with no dependencies, so a fresh machine needs nothing extra.

set(BAKESHOP_ASSETS_DIR "${CMAKE_CURRENT_LIST_DIR}/../assets")
get_filename_component(BAKESHOP_ASSETS_DIR "${BAKESHOP_ASSETS_DIR}" ABSOLUTE)
set(BAKESHOP_ASSETS_GEN_DIR "${CMAKE_BINARY_DIR}/assets_gen")

add_executable(bakeshop_artgen "${CMAKE_CURRENT_LIST_DIR}/artgen/artgen.cpp")
add_executable(bakeshop_synth "${CMAKE_CURRENT_LIST_DIR}/synth/synth.cpp")
foreach(tool bakeshop_artgen bakeshop_synth)
  target_compile_features(${tool} PRIVATE cxx_std_20)
  # The music takes a few seconds to render; keep the tools quick in debug builds too.
  target_compile_options(${tool} PRIVATE -O2)
endforeach()

set(_assets_stamp_art "${BAKESHOP_ASSETS_GEN_DIR}/.artgen.stamp")
set(_assets_stamp_snd "${BAKESHOP_ASSETS_GEN_DIR}/.synth.stamp")

# Each generator owns its folders and starts them afresh, so a renamed picture leaves no stale file.
add_custom_command(
  OUTPUT "${_assets_stamp_art}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${BAKESHOP_ASSETS_GEN_DIR}/Sprites" "${BAKESHOP_ASSETS_GEN_DIR}/Cakes" "${BAKESHOP_ASSETS_GEN_DIR}/Icons"
  COMMAND bakeshop_artgen "${BAKESHOP_ASSETS_GEN_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${_assets_stamp_art}"
  DEPENDS bakeshop_artgen
  COMMENT "Drawing sprites into ${BAKESHOP_ASSETS_GEN_DIR}"
  VERBATIM)
add_custom_command(
  OUTPUT "${_assets_stamp_snd}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${BAKESHOP_ASSETS_GEN_DIR}/Sounds" "${BAKESHOP_ASSETS_GEN_DIR}/Music"
  COMMAND bakeshop_synth "${BAKESHOP_ASSETS_GEN_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${_assets_stamp_snd}"
  DEPENDS bakeshop_synth
  COMMENT "Synthesising sounds and music into ${BAKESHOP_ASSETS_GEN_DIR}"
  VERBATIM)
add_custom_target(assets_gen ALL DEPENDS "${_assets_stamp_art}" "${_assets_stamp_snd}")

# The resource test (not in a packager's build without tests).
if(BUILD_TESTING AND NOT TARGET GTest::gtest_main)
  find_package(GTest QUIET)
endif()
if(BUILD_TESTING AND TARGET GTest::gtest_main)
  add_executable(assets_test "${CMAKE_CURRENT_LIST_DIR}/../tests/assets_test.cpp")
  target_compile_features(assets_test PRIVATE cxx_std_20)
  target_compile_definitions(assets_test PRIVATE
    BAKESHOP_ASSETS_DIR="${BAKESHOP_ASSETS_DIR}"
    BAKESHOP_ASSETS_GEN_DIR="${BAKESHOP_ASSETS_GEN_DIR}")
  find_package(nlohmann_json QUIET)
  if(TARGET nlohmann_json::nlohmann_json)
    target_link_libraries(assets_test PRIVATE nlohmann_json::nlohmann_json)
  endif()
  target_link_libraries(assets_test PRIVATE GTest::gtest_main)
  add_dependencies(assets_test assets_gen)
elseif(BUILD_TESTING)
  message(STATUS "GoogleTest not found: assets_test is not built")
endif()
