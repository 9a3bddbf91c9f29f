# quillamo_subsystem(NAME DEPS ...): one library per folder under src/.
#   <name>.cpp files       -> library quillamo_<name>
#   *_test.cpp             -> test executable <name>_test (GoogleTest), registered with CTest
#   *_bench.cpp            -> benchmark executable <name>_bench (Google Benchmark)
#   *_fuzz.cpp             -> one libFuzzer executable per file, when QUILLAMO_FUZZ is on;
#                             its seeds and regression cases (under tests/fuzz/<stem>/) replay in CTest,
#                             through libFuzzer or, in the other builds, a plain driver
# Extra test-only libraries go in TEST_DEPS.

# The headers nearly every source reads, which cost clang more to parse than
# most sources themselves. With QUILLAMO_PRECOMPILED_HEADERS (the instrumented
# build) each library precompiles them, and the first test program for all
# the tests. GCC's precompiled headers (150 MB, mapped by every compile) save
# little, and the main and release builds share their objects through the
# compiler cache, which a header precompiled in each tree would defeat.
set(quillamo_library_headers <filesystem> <map> <optional> <string> <vector>
  <fmt/format.h> <nlohmann/json.hpp>)
set(quillamo_test_headers ${quillamo_library_headers} <gmock/gmock.h> <gtest/gtest.h>)
function(quillamo_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;SUBDIRS" ${ARGN})
  set(globs *.cpp)
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND globs ${sub}/*.cpp)
  endforeach()
  file(GLOB all_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${globs})
  set(lib_sources "")
  set(test_sources "")
  set(bench_sources "")
  set(fuzz_sources "")
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${src})
    elseif(src MATCHES "_bench\\.cpp$")
      list(APPEND bench_sources ${src})
    elseif(src MATCHES "_fuzz\\.cpp$")
      list(APPEND fuzz_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()

  set(lib quillamo_${name})
  if(lib_sources)
    add_library(${lib} STATIC ${lib_sources})
    target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${lib} PUBLIC ${ARG_DEPS} PRIVATE quillamo_options)
    set_target_properties(${lib} PROPERTIES UNITY_BUILD ${QUILLAMO_UNITY_BUILD})
    if(QUILLAMO_PRECOMPILED_HEADERS)
      target_precompile_headers(${lib} PRIVATE ${quillamo_library_headers})
    endif()
  else()
    add_library(${lib} INTERFACE)
    target_include_directories(${lib} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${lib} INTERFACE ${ARG_DEPS})
  endif()

  if(test_sources AND QUILLAMO_TESTS)
    add_executable(${name}_test ${test_sources})
    target_link_libraries(${name}_test PRIVATE ${lib} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main quillamo_options)
    add_test(NAME ${name}_test COMMAND ${name}_test)
    set_target_properties(${name}_test PROPERTIES UNITY_BUILD ${QUILLAMO_UNITY_BUILD})
    if(QUILLAMO_SANITIZE)
      # Unoptimised under the sanitizers (the code they check keeps its -O1):
      # half the time to compile.
      target_compile_options(${name}_test PRIVATE -O0)
    endif()
    if(QUILLAMO_PRECOMPILED_HEADERS)
      # -pthread for all, as some get it from their libraries, so that one
      # precompiled header serves them all.
      target_compile_options(${name}_test PRIVATE -pthread)
      get_property(pch_owner GLOBAL PROPERTY quillamo_test_pch_owner)
      if(pch_owner)
        target_precompile_headers(${name}_test REUSE_FROM ${pch_owner})
      else()
        target_precompile_headers(${name}_test PRIVATE ${quillamo_test_headers})
        set_property(GLOBAL PROPERTY quillamo_test_pch_owner ${name}_test)
      endif()
    endif()
    set_tests_properties(${name}_test PROPERTIES ENVIRONMENT "QUILLAMO_SOURCE_DIR=${CMAKE_SOURCE_DIR};QUILLAMO_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endif()

  if(bench_sources AND QUILLAMO_TESTS AND QUILLAMO_BENCHMARKS)
    add_executable(${name}_bench ${bench_sources})
    target_link_libraries(${name}_bench PRIVATE ${lib} ${ARG_TEST_DEPS} benchmark::benchmark quillamo_options)
  endif()

  if(QUILLAMO_FUZZ AND lib_sources)
    # Coverage feedback and the same sanitizers for the library code the fuzz
    # targets reach (the fuzzer runtime itself is linked by the targets only).
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  endif()
  foreach(src IN LISTS fuzz_sources)
    get_filename_component(stem ${src} NAME_WE)
    set(cases ${CMAKE_SOURCE_DIR}/tests/fuzz/${stem})
    if(QUILLAMO_FUZZ)
      add_executable(${stem} ${src})
      target_compile_options(${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_options(${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_libraries(${stem} PRIVATE ${lib})
      target_include_directories(${stem} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz)
      if(QUILLAMO_TESTS)
        add_test(NAME ${stem}_replay COMMAND ${stem} -runs=0 ${cases})
      endif()
    elseif(QUILLAMO_TESTS)
      add_executable(${stem}_replay ${src} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
      target_link_libraries(${stem}_replay PRIVATE ${lib} quillamo_options)
      target_include_directories(${stem}_replay PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz)
      add_test(NAME ${stem}_replay COMMAND ${stem}_replay ${cases})
    endif()
  endforeach()
endfunction()
