# Helpers that turn the folder layout into targets, so adding a file never means editing a list.

function(ph_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  # GCC 12 reports false overlaps inside libstdc++'s string copies at -O3 (its bug 105651).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# ph_unity(target [ALWAYS]): with PH_UNITY (or ALWAYS), compiles the target's sources in unity batches (see
# the top CMakeLists.txt).
function(ph_unity target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ALWAYS" "" "")
  if(NOT PH_UNITY AND NOT arg_ALWAYS)
    return()
  endif()
  # One batch per folder: a file added to one folder never reshuffles the batches of the others.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    cmake_path(GET source PARENT_PATH folder)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    # Files without a group compile on their own.
    if(NOT folder IN_LIST PH_UNITY_ALONE)
      string(MAKE_C_IDENTIFIER "${folder}" group)
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
    endif()
  endforeach()
  # GCC reads a .cpp included into a batch as a header and flags its file-local types, falsely here; and
  # GCC 12 at -O3 sees impossible lengths in std::string copies inlined across a batch.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage -Wno-stringop-overflow -Wno-array-bounds)
  endif()
endfunction()

# ph_layer(name FOLDERS folder... DEPS target...): a static library of every .cpp below the folders
# (an interface target while they hold none).
function(ph_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;DEPS")
  set(sources "")
  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_DEPS})
    ph_warnings(${name})
    ph_unity(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${arg_DEPS})
  endif()
endfunction()

# ph_test_headers(target [REUSE_FROM owner]): with PH_PCH, the headers nearly every test unit parses (GoogleTest,
# gmock, json, glm, the standard library) come precompiled; every test program reuses the one the test
# support library builds, as they compile with the same flags. Only the test programs: the libraries' files
# must go on including what they use.
function(ph_test_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "REUSE_FROM" "")
  if(NOT PH_PCH)
    return()
  endif()
  if(arg_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
    <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp> <glm/gtc/quaternion.hpp>
    <algorithm> <array> <chrono> <cmath> <cstdint> <cstdlib> <filesystem> <fstream> <functional> <map>
    <memory> <optional> <span> <sstream> <string> <string_view> <thread> <unordered_map> <vector>)
endfunction()

# ph_tests(folder library): tests/<folder>/**.cpp as one GoogleTest executable, registered with CTest.
function(ph_tests folder library)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # tests/common: helpers every test binary shares (child processes, a loopback HTTP server).
  if(NOT TARGET ph_test_support)
    file(GLOB support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/common/*.cpp)
    add_library(ph_test_support STATIC ${support})
    ph_warnings(ph_test_support)
    ph_unity(ph_test_support ALWAYS)
    target_compile_options(ph_test_support PRIVATE ${PH_TEST_FLAGS})
    target_include_directories(ph_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
    # GoogleTest's definitions too: the test programs reuse this library's precompiled headers.
    target_link_libraries(ph_test_support PUBLIC ph_third_party PRIVATE GTest::gtest GTest::gmock)
    ph_test_headers(ph_test_support)
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  ph_warnings(${target})
  ph_unity(${target} ALWAYS)
  target_compile_options(${target} PRIVATE ${PH_TEST_FLAGS})
  ph_test_headers(${target} REUSE_FROM ph_test_support)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${library} ph_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    PH_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures" PH_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets"
    PH_BUILD_ASSETS="${PROJECT_BINARY_DIR}/assets" PH_BINARY="$<TARGET_FILE:pulsehop>")
  add_dependencies(${target} pulsehop)
  include(GoogleTest)
  # Tests never touch the player's own data folder.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-data")
endfunction()

# Each bench/*.cpp is its own Google Benchmark program; built, never run as a test.
function(ph_benchmarks)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    add_executable(bench_${stem} ${source})
    ph_warnings(bench_${stem})
    target_link_libraries(bench_${stem} PRIVATE ph_scenes ph_import benchmark::benchmark)
    target_compile_definitions(bench_${stem} PRIVATE PH_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets"
      PH_BUILD_ASSETS="${PROJECT_BINARY_DIR}/assets" PH_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  endforeach()
endfunction()

# Each tests/fuzz/*.cpp is a libFuzzer target (clang only).
# They read outside input through the level and chart readers alone: linking the importer would build the
# whole game with clang 14, which cannot compile it (lambdas capturing structured bindings).
function(ph_fuzzers)
  # The chart reader by name: the rest of src/import/chart scores and mixes through the importer.
  add_library(ph_fuzz_readers STATIC ${PROJECT_SOURCE_DIR}/src/import/chart/MidiFile.cpp)
  target_link_libraries(ph_fuzz_readers PUBLIC ph_levels)
  ph_unity(ph_fuzz_readers)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    add_executable(fuzz_${stem} ${source})
    target_compile_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${stem} PRIVATE ph_fuzz_readers)
    target_compile_definitions(fuzz_${stem} PRIVATE PH_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
  endforeach()
endfunction()
