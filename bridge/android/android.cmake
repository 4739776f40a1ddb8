# The JNI clients and their tests against a real Java VM. Built whenever a JDK is found (javac, the
# JNI headers and libjvm); otherwise one configure line says they are skipped. The game program
# never links them.
find_package(Java 11 COMPONENTS Development QUIET)
if(Java_JAVAC_EXECUTABLE AND NOT DEFINED ENV{JAVA_HOME} AND NOT JAVA_HOME)
  # The JDK whose javac we use also gives the headers and the VM.
  get_filename_component(_javac "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(JAVA_HOME "${_javac}/../.." ABSOLUTE)
endif()
find_package(JNI QUIET)
if(NOT Java_FOUND OR NOT JNI_FOUND OR NOT JAVA_JVM_LIBRARY)
  message(STATUS "No JDK found (javac, jni.h, libjvm): the JNI bridge and its JVM tests are skipped")
  return()
endif()
message(STATUS "JDK found at ${JAVA_HOME}: building the JNI bridge and its JVM tests")
include(UseJava)
include(GoogleTest)

# Stand-ins for the platform and the native SDK, written for the tests; the game's own Java
# listener classes are compiled against them here, and against the real ones in an Android build.
file(GLOB_RECURSE _doubles CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/java/*.java")
add_jar(bakeshop_sdk_doubles SOURCES ${_doubles} OUTPUT_DIR "${CMAKE_BINARY_DIR}/java")
file(GLOB_RECURSE _glue CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/bridge/android/java/*.java")
add_jar(bakeshop_bridge_java SOURCES ${_glue} INCLUDE_JARS bakeshop_sdk_doubles OUTPUT_DIR "${CMAKE_BINARY_DIR}/java")

file(GLOB _android_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/bridge/android/*.cpp")
add_library(bridge_android STATIC ${_android_sources})
target_include_directories(bridge_android PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(bridge_android PUBLIC game)

get_target_property(_doubles_jar bakeshop_sdk_doubles JAR_FILE)
get_target_property(_glue_jar bakeshop_bridge_java JAR_FILE)
file(GLOB _jvm_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/jvm/*_test.cpp")
add_executable(bakeshop_jvm_tests ${_jvm_tests})
target_link_libraries(bakeshop_jvm_tests PRIVATE bridge_android engine_sdl ${JAVA_JVM_LIBRARY} GTest::gtest)
bakeshop_link_plain(bakeshop_jvm_tests)
target_compile_definitions(bakeshop_jvm_tests PRIVATE
  BAKESHOP_TEST_DIR="${CMAKE_SOURCE_DIR}/tests"
  BAKESHOP_JVM_CLASSPATH="${_glue_jar}:${_doubles_jar}")
add_dependencies(bakeshop_jvm_tests bakeshop_sdk_doubles bakeshop_bridge_java)
# The VM handles its own SIGSEGV (null checks, safepoints); the sanitizer must let it.
set(_jvm_env "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
gtest_discover_tests(bakeshop_jvm_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${_jvm_env}")
