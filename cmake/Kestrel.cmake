# Build helpers shared by every folder.
#
#   kr_library(name SOURCES ... [DEF files...] [LINKS ...] [INCLUDES ...])
#       A product library. Its sources go into the static library <name>_impl,
#       which tests link to reach internal functions. On Windows <name>.dll is
#       built from the same objects and exports exactly the names of its .def
#       files (one name per line; a library whose exports grow area by area
#       keeps one file per area, joined here under LIBRARY/EXPORTS). A test
#       compares the DLL's export table with those names. Natively <name> is an
#       alias of the static library.
#   kr_test(name SOURCES ... [LINKS ...] [WINDOW])
#       One GoogleTest program, registered as one ctest entry. Under the Windows
#       presets it runs through Wine with an Xvfb display (WINDOW marks a test
#       that opens windows).
#   kr_fuzz(fuzz_<name> SOURCES ... [LINKS ...] [RUNS n])
#       A libFuzzer target (fuzz preset), run boundedly over fuzz/corpus/<name>/.
#   kr_bench(name SOURCES ... [LINKS ...])
#       A Google Benchmark program (native-release preset).

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

add_compile_options(-Wall -Wextra)

if(WIN32)
  add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 WINVER=0x0601 _WIN32_WINNT=0x0601)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    add_compile_options(-msse2 -mfpmath=sse)
  endif()
  # Static runtime: the DLLs and programs need no mingw DLLs beside them.
  add_link_options(-static -static-libgcc -static-libstdc++)
  set(CMAKE_SHARED_LIBRARY_PREFIX "")
  set(CMAKE_IMPORT_LIBRARY_PREFIX "")
endif()

if(KR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KR_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KR_TESTS)
  if(WIN32)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set(KR_GTEST_LIBS gtest gmock)
    set(KR_GTEST_MAIN gtest_main)
    # Tests under Wine share one prefix, set up once before the first of them.
    add_test(NAME wine_start
      COMMAND ${CMAKE_SOURCE_DIR}/testing/wine-prefix.sh start ${CMAKE_BINARY_DIR})
    add_test(NAME wine_stop
      COMMAND ${CMAKE_SOURCE_DIR}/testing/wine-prefix.sh stop ${CMAKE_BINARY_DIR})
    set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
    set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
    add_test(NAME xvfb_start COMMAND ${CMAKE_SOURCE_DIR}/testing/xvfb.sh start ${CMAKE_BINARY_DIR})
    add_test(NAME xvfb_stop COMMAND ${CMAKE_SOURCE_DIR}/testing/xvfb.sh stop ${CMAKE_BINARY_DIR})
    set_tests_properties(xvfb_start PROPERTIES FIXTURES_SETUP xvfb)
    set_tests_properties(xvfb_stop PROPERTIES FIXTURES_CLEANUP xvfb)
  else()
    find_package(GTest REQUIRED)
    set(KR_GTEST_LIBS GTest::gtest GTest::gmock)
    set(KR_GTEST_MAIN GTest::gtest_main)
  endif()
endif()

function(kr_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEF;LINKS;INCLUDES" ${ARGN})
  add_library(${name}_impl STATIC ${A_SOURCES})
  set_target_properties(${name}_impl PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name}_impl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDES})
  target_link_libraries(${name}_impl PUBLIC ${A_LINKS})
  if(WIN32)
    # The DLL's only own source is its .def; the objects come from the archive.
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
    set(text "LIBRARY ${name}\nEXPORTS\n")
    foreach(part IN LISTS A_DEF)
      file(READ ${part} part_text)
      string(APPEND text "${part_text}\n")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${part})
    endforeach()
    file(CONFIGURE OUTPUT ${def} CONTENT "${text}" @ONLY)
    add_library(${name} SHARED ${def})
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
    target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${name}_impl -Wl,--no-whole-archive)
    target_link_libraries(${name} PRIVATE ${A_LINKS})
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDES})
    if(KR_TESTS)
      add_test(NAME ${name}_exports
        COMMAND ${CMAKE_SOURCE_DIR}/testing/check-exports.sh ${CMAKE_OBJDUMP}
                $<TARGET_FILE:${name}> ${A_DEF})
    endif()
  else()
    add_library(${name} ALIAS ${name}_impl)
  endif()
endfunction()

function(kr_test name)
  cmake_parse_arguments(A "WINDOW" "" "SOURCES;LINKS" ${ARGN})
  if(NOT KR_TESTS)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS} kr_testing ${KR_GTEST_LIBS} ${KR_GTEST_MAIN})
  target_compile_definitions(${name} PRIVATE
    KR_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    KR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    ENVIRONMENT "KR_BUILD_DIR=${CMAKE_BINARY_DIR};KR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(WIN32)
    # Every Wine test gets the display: the first program of a wineserver
    # session starts Wine's desktop, and a desktop started without a display
    # stays without one for every later program of that session.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "wine;xvfb")
    if(A_WINDOW)
      # Window tests share one display and its focus: one at a time.
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
    endif()
  endif()
endfunction()

# Adds target to the group target group (made on first use), so that a preset
# that only runs fuzz targets or benchmarks builds just those and what they link.
function(kr_group_target group target)
  if(NOT TARGET ${group})
    add_custom_target(${group})
  endif()
  add_dependencies(${group} ${target})
endfunction()

function(kr_fuzz name)
  cmake_parse_arguments(A "" "RUNS" "SOURCES;LINKS" ${ARGN})
  if(NOT KR_FUZZ)
    return()
  endif()
  if(NOT A_RUNS)
    set(A_RUNS 20000)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  kr_group_target(kr_fuzz_targets ${name})
  # New inputs go to the build folder; the corpus in the tree is only read.
  string(REGEX REPLACE "^fuzz_" "" corpus ${name})
  set(scratch ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  file(MAKE_DIRECTORY ${scratch})
  add_test(NAME ${name}
    COMMAND ${name} -runs=${A_RUNS} -seed=1 -max_len=70000 -rss_limit_mb=2048
            ${scratch} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${corpus})
endfunction()

function(kr_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT KR_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS} benchmark::benchmark benchmark::benchmark_main)
  kr_group_target(kr_bench_targets ${name})
endfunction()
