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
#       FRONT_DOOR: the folder include/ beside the CMakeLists.txt, which holds
#       include/<name>/ with the declarations of the exports and the records
#       they pass, is the only include folder that callers get; callers write
#       #include "<name>/<header>.h". The module's own folder and INCLUDES are
#       private to its sources. White-box tests, fuzz targets and benchmarks
#       that reach the module's inner headers link <name>_internals, which
#       adds those private folders. Without FRONT_DOOR, the module's folder
#       and INCLUDES are public (modules not yet converted).
#   kr_front_door_test(name header [FOLDER folder])
#       A test of a FRONT_DOOR library's include rule: given the include
#       folders that a caller linking name gets, the compiler finds every
#       header under include/ and does not find header, one of the module's
#       private headers. A library whose front door is folder/<name>/ rather
#       than include/ (a piece of a module that other modules link) names
#       that folder.
#   kr_test(name SOURCES ... [LINKS ...] [WINDOW] [SHARDS n [APART filter]])
#       One GoogleTest program, registered as one ctest entry. Under the Windows
#       presets it runs through Wine with an Xvfb display (WINDOW marks a test
#       that opens windows). SHARDS splits a long program into n entries
#       name_shard_1..n by GoogleTest's sharding; the cases matching the
#       GoogleTest filter APART stay together in the entry called name (for
#       cases that share an outside peer), the shards run the rest.
#   kr_fuzz(fuzz_<name> SOURCES ... [LINKS ...] [RUNS n])
#       A libFuzzer target (fuzz preset), run boundedly over fuzz/corpus/<name>/.
#   kr_bench(name SOURCES ... [LINKS ...])
#       A Google Benchmark program (native-release preset).

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

add_compile_options(-Wall -Wextra)

# Each target's sources are compiled in batches, one translation unit a
# batch: the Windows, standard and test framework headers are parsed once a
# batch rather than once a file, which is most of a build's time. A source
# that cannot share a unit with others says so with the source property
# SKIP_UNITY_BUILD_INCLUSION.
option(KR_UNITY "Compile each target's sources in batches" ON)
set(KR_UNITY_BATCH 8 CACHE STRING "Sources in one batch of a unity build")
set(CMAKE_UNITY_BUILD ${KR_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KR_UNITY_BATCH})

if(WIN32)
  add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 WINVER=0x0601 _WIN32_WINNT=0x0601)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    add_compile_options(-msse2 -mfpmath=sse)
  endif()
  # Static runtime: the DLLs and programs need no mingw DLLs beside them.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Sections start on page boundaries in the file as in memory, so that the
  # loader can map a module's file rather than read it whole into memory
  # (Wine reads every section of a module whose sections are packed at 512
  # bytes, the debugging sections included, at every start).
  add_link_options(-Wl,--file-alignment=0x1000)
  set(CMAKE_SHARED_LIBRARY_PREFIX "")
  set(CMAKE_IMPORT_LIBRARY_PREFIX "")
endif()

if(KR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KR_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Lanes of the window tests under Wine (see kr_wine_lanes_assign below).
if(WIN32 AND KR_TESTS AND NOT DEFINED KR_WINE_LANES)
  execute_process(COMMAND nproc OUTPUT_VARIABLE kr_cores OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT kr_cores MATCHES "^[0-9]+$")
    set(kr_cores 2)
  endif()
  # Window tests wait on Wine and the X server much of the time: one lane
  # more than there are cores, at most four.
  math(EXPR kr_lanes "${kr_cores} + 1")
  if(kr_lanes GREATER 4)
    set(kr_lanes 4)
  endif()
  set(KR_WINE_LANES ${kr_lanes} CACHE STRING "Lanes (own Wine prefix and display) for window tests under Wine")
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
      COMMAND ${CMAKE_SOURCE_DIR}/testing/wine-prefix.sh start ${CMAKE_BINARY_DIR} ${KR_WINE_LANES})
    add_test(NAME wine_stop
      COMMAND ${CMAKE_SOURCE_DIR}/testing/wine-prefix.sh stop ${CMAKE_BINARY_DIR})
    set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
    set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
    add_test(NAME xvfb_start
      COMMAND ${CMAKE_SOURCE_DIR}/testing/xvfb.sh start ${CMAKE_BINARY_DIR} ${KR_WINE_LANES})
    add_test(NAME xvfb_stop
      COMMAND ${CMAKE_SOURCE_DIR}/testing/xvfb.sh stop ${CMAKE_BINARY_DIR} ${KR_WINE_LANES})
    set_tests_properties(xvfb_start PROPERTIES FIXTURES_SETUP xvfb)
    set_tests_properties(xvfb_stop PROPERTIES FIXTURES_CLEANUP xvfb)
  else()
    find_package(GTest REQUIRED)
    set(KR_GTEST_LIBS GTest::gtest GTest::gmock)
    set(KR_GTEST_MAIN GTest::gtest_main)
  endif()
endif()

function(kr_library name)
  cmake_parse_arguments(A "FRONT_DOOR" "" "SOURCES;DEF;LINKS;INCLUDES" ${ARGN})
  add_library(${name}_impl STATIC ${A_SOURCES})
  set_target_properties(${name}_impl PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(A_FRONT_DOOR)
    set(public_includes ${CMAKE_CURRENT_SOURCE_DIR}/include)
    if(NOT IS_DIRECTORY ${public_includes}/${name})
      message(FATAL_ERROR "${name}: FRONT_DOOR without ${public_includes}/${name}")
    endif()
    target_include_directories(${name}_impl PUBLIC ${public_includes})
    target_include_directories(${name}_impl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDES})
    add_library(${name}_internals INTERFACE)
    target_include_directories(${name}_internals INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDES})
    target_link_libraries(${name}_internals INTERFACE ${name}_impl)
  else()
    set(public_includes ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDES})
    target_include_directories(${name}_impl PUBLIC ${public_includes})
  endif()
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
    target_include_directories(${name} INTERFACE ${public_includes})
    if(A_FRONT_DOOR)
      # Sources given to the DLL itself (its entry, its resources) are the
      # module's own.
      target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDES})
    endif()
    if(KR_TESTS)
      add_test(NAME ${name}_exports
        COMMAND ${CMAKE_SOURCE_DIR}/testing/check-exports.sh ${CMAKE_OBJDUMP}
                $<TARGET_FILE:${name}> ${A_DEF})
    endif()
  else()
    add_library(${name} ALIAS ${name}_impl)
  endif()
endfunction()

function(kr_front_door_test name header)
  cmake_parse_arguments(A "" "FOLDER" "" ${ARGN})
  if(NOT KR_TESTS)
    return()
  endif()
  # The probe is never built: it stands for a caller, whose include folders
  # (those of the library and of what it links) the compiler is given. It
  # first checks that the caller sees the public headers.
  if(A_FOLDER)
    set(root ${CMAKE_CURRENT_SOURCE_DIR}/${A_FOLDER})
    file(GLOB public RELATIVE ${root} ${root}/${name}/*.h)
    if(NOT public)
      message(FATAL_ERROR "${name}: no front door in ${root}/${name}")
    endif()
  else()
    file(GLOB public RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/include ${CMAKE_CURRENT_SOURCE_DIR}/include/*/*.h)
  endif()
  set(text)
  foreach(file IN LISTS public)
    string(APPEND text "#if !__has_include(\"${file}\")\n#error \"${file} is not reached\"\n#endif\n")
  endforeach()
  string(APPEND text "#include \"${header}\"\n")
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/${name}_front_door_probe.cpp)
  file(CONFIGURE OUTPUT ${probe} CONTENT "${text}")
  add_library(${name}_front_door_probe OBJECT EXCLUDE_FROM_ALL ${probe})
  target_link_libraries(${name}_front_door_probe PRIVATE ${name})
  set(includes $<TARGET_PROPERTY:${name}_front_door_probe,INCLUDE_DIRECTORIES>)
  add_test(NAME ${name}_front_door
    COMMAND ${CMAKE_CXX_COMPILER} -fsyntax-only "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>" ${probe}
    COMMAND_EXPAND_LISTS)
  # The compiler's own words for a missing file (GCC, then Clang).
  string(REPLACE "." "\\." pattern ${header})
  set_tests_properties(${name}_front_door PROPERTIES
    PASS_REGULAR_EXPRESSION "${pattern}: No such file|'${pattern}' file not found"
    FAIL_REGULAR_EXPRESSION "is not reached")
endfunction()

function(kr_test name)
  cmake_parse_arguments(A "WINDOW" "SHARDS;APART" "SOURCES;LINKS" ${ARGN})
  if(NOT KR_TESTS)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS} kr_testing ${KR_GTEST_LIBS} ${KR_GTEST_MAIN})
  target_compile_definitions(${name} PRIVATE
    KR_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    KR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  set(env "KR_BUILD_DIR=${CMAKE_BINARY_DIR};KR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  set(entries ${name})
  if(A_SHARDS)
    # Every case runs exactly once: the APART cases in the entry called name,
    # the others spread over the shards by their index.
    set(entries)
    if(A_APART)
      add_test(NAME ${name} COMMAND ${name} --gtest_filter=${A_APART})
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
      list(APPEND entries ${name})
      set(rest --gtest_filter=-${A_APART})
    endif()
    foreach(shard RANGE 1 ${A_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${name}_shard_${shard} COMMAND ${name} ${rest})
      set_tests_properties(${name}_shard_${shard} PROPERTIES
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${index};KR_TEST_SHARD=${shard}")
      list(APPEND entries ${name}_shard_${shard})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  endif()
  set_tests_properties(${entries} PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  if(WIN32)
    # Every Wine test gets the display: the first program of a wineserver
    # session starts Wine's desktop, and a desktop started without a display
    # stays without one for every later program of that session.
    set_tests_properties(${entries} PROPERTIES FIXTURES_REQUIRED "wine;xvfb")
    if(A_WINDOW)
      # Window tests share a display and its focus: one at a time on each.
      set_tests_properties(${entries} PROPERTIES RESOURCE_LOCK display)
    endif()
    kr_wine_lanes_at_end()
  endif()
endfunction()

# Window tests under Wine run in lanes: lane 0 is the build's own Wine prefix
# and display (lock "display"); lane k (1..KR_WINE_LANES-1) has a copy of
# that prefix and a display of its own under lanes/k (lock "display_k"), so
# the registry and the focus of one lane never meet another's. At the end of
# each folder that registers a test, every test there holding the "display"
# lock moves to a lane: tests named in testing/wine-lanes.txt (name and
# seconds taken) as spread there by longest first onto the least loaded lane,
# others onto the least loaded lane when they are met. A test's lane reaches
# the Wine runner as KR_WINE_LANE.
if(WIN32 AND KR_TESTS)
  file(STRINGS ${CMAKE_SOURCE_DIR}/testing/wine-lanes.txt kr_lane_lines REGEX "^[A-Za-z0-9_]+ [0-9]+$")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/testing/wine-lanes.txt)
  # Longest first onto the least loaded lane.
  set(kr_lane_costs)
  foreach(line IN LISTS kr_lane_lines)
    string(REPLACE " " ";" pair "${line}")
    list(GET pair 0 test)
    list(GET pair 1 cost)
    math(EXPR key "1000000 + ${cost}")
    list(APPEND kr_lane_costs "${key}:${test}")
    set_property(GLOBAL PROPERTY KR_WINE_COST_${test} ${cost})
  endforeach()
  list(SORT kr_lane_costs COMPARE NATURAL ORDER DESCENDING)
  math(EXPR kr_last_lane "${KR_WINE_LANES} - 1")
  foreach(lane RANGE 0 ${kr_last_lane})
    set_property(GLOBAL PROPERTY KR_WINE_LOAD_${lane} 0)
  endforeach()
endif()

# The least loaded lane, charged with cost seconds.
function(kr_wine_lane_take cost out)
  math(EXPR last "${KR_WINE_LANES} - 1")
  set(best 0)
  get_property(best_load GLOBAL PROPERTY KR_WINE_LOAD_0)
  foreach(lane RANGE ${last})
    get_property(load GLOBAL PROPERTY KR_WINE_LOAD_${lane})
    if(load LESS best_load)
      set(best ${lane})
      set(best_load ${load})
    endif()
  endforeach()
  math(EXPR load "${best_load} + ${cost}")
  set_property(GLOBAL PROPERTY KR_WINE_LOAD_${best} ${load})
  set(${out} ${best} PARENT_SCOPE)
endfunction()

if(WIN32 AND KR_TESTS)
  foreach(entry IN LISTS kr_lane_costs)
    string(REGEX REPLACE "^[0-9]+:" "" test "${entry}")
    get_property(cost GLOBAL PROPERTY KR_WINE_COST_${test})
    kr_wine_lane_take(${cost} lane)
    set_property(GLOBAL PROPERTY KR_WINE_LANE_OF_${test} ${lane})
  endforeach()
endif()

function(kr_wine_lanes_at_end)
  get_property(done DIRECTORY PROPERTY KR_WINE_LANES_DEFERRED)
  if(NOT done)
    set_property(DIRECTORY PROPERTY KR_WINE_LANES_DEFERRED ON)
    cmake_language(DEFER CALL kr_wine_lanes_assign)
  endif()
endfunction()

function(kr_wine_lanes_assign)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} RESOURCE_LOCK locks)
    if(NOT locks OR NOT "display" IN_LIST locks)
      continue()
    endif()
    get_property(lane GLOBAL PROPERTY KR_WINE_LANE_OF_${test})
    get_property(cost GLOBAL PROPERTY KR_WINE_COST_${test})
    if("${lane}" STREQUAL "")
      set(cost 20)
      kr_wine_lane_take(${cost} lane)
    endif()
    # The longest start first, whatever ctest measured before.
    set_tests_properties(${test} PROPERTIES COST ${cost})
    if(lane EQUAL 0)
      continue()
    endif()
    list(TRANSFORM locks REPLACE "^display$" "display_${lane}")
    set_tests_properties(${test} PROPERTIES RESOURCE_LOCK "${locks}")
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "KR_WINE_LANE=${lane}")
  endforeach()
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
