# The standard headers most sources include, parsed once for the libraries
# and once for the test programs, which
# add GoogleTest. <chrono> stays out (see platform/Clock.h).
set(TQ_PCH_HEADERS <algorithm> <atomic> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
    <map> <memory> <mutex> <set> <string> <vector>)
# GCC takes a precompiled header only where every macro it saw is defined the
# same way. The SDL flags define _REENTRANT for some targets; defined for all,
# one header serves every target (it changes nothing in glibc).
add_compile_definitions(_REENTRANT)

function(tq_precompile target)
  # Its unity batches are sized once every folder is added (tq_unity_exclusions).
  set_property(GLOBAL APPEND PROPERTY TQ_BATCHED_TARGETS ${target})
  # The libFuzzer builds (clang) go without: ccache would need clang's own switches.
  if(NOT TQ_PRECOMPILED_HEADERS OR TQ_BUILD_FUZZ)
    return()
  endif()
  # From a precompiled header the standard headers no longer count as system
  # headers, and GCC 12 then reports its known false bounds warnings inside
  # std::string's inlined copies (the address sanitizer builds check bounds).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)
  endif()
  if("TESTS" IN_LIST ARGN)
    target_precompile_headers(${target} REUSE_FROM tq_pch_tests)
  else()
    target_precompile_headers(${target} REUSE_FROM tq_pch_libs)
  endif()
endfunction()

# Test programs need neither optimisation nor debug information of their
# own: -O0 compiles them in 40% less time than -O1, and without line tables
# in a further 7% less (a failed check names its file and line itself; the
# libraries they test are compiled as for the program, line tables included,
# and the sanitizer builds keep all of it).
function(tq_test_options target)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O0;-g0>")
  # Nor do they keep the libraries' line tables: linked without them, a test
  # program links in 60% less time (the sanitizer builds keep them, for
  # their reports; the program and the tools keep them for the debuggers).
  target_link_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:LINKER:--strip-debug>")
  # A test batch holds a few hundred megabytes of GCC's heap: collected
  # only past 2 GB, it compiles in a tenth less time (the libraries gain
  # nothing from it).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE --param=ggc-min-expand=400 --param=ggc-min-heapsize=2097152)
  endif()
  # gtest's assertions are safe in an unbraced if; from a batch GCC no longer
  # sees that they come from a system header.
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-dangling-else)
  endif()
endfunction()

# gold (part of binutils, like the default linker) links the programs and
# the test programs in half the time.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=gold TQ_HAVE_GOLD)
  if(TQ_HAVE_GOLD)
    add_link_options(-fuse-ld=gold)
  endif()
  # A program loads only the shared libraries its code calls: a test program
  # that reaches no window or sound code starts without SDL2 and its fifty
  # dependencies (most of a short case's start).
  add_link_options(-Wl,--as-needed)
  # A hundred programs each carry the libraries' debug information: stored
  # compressed, a build takes a third of the disk (the debuggers read it).
  # zstd links in a third less time than zlib and packs tighter; gdb, perf
  # and binutils read it. The sanitizer builds keep zlib, which their
  # symbolizer reads.
  if(TQ_HAVE_GOLD)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=gold)
  endif()
  check_linker_flag(CXX -Wl,--compress-debug-sections=zlib TQ_HAVE_COMPRESSED_DEBUG)
  check_linker_flag(CXX -Wl,--compress-debug-sections=zstd TQ_HAVE_ZSTD_DEBUG)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(TQ_HAVE_ZSTD_DEBUG)
    add_link_options("-Wl,--compress-debug-sections=$<IF:$<CONFIG:RelWithDebInfo>,zstd,zlib>")
  elseif(TQ_HAVE_COMPRESSED_DEBUG)
    add_link_options(-Wl,--compress-debug-sections=zlib)
  endif()
endif()

# Optimised code with line tables only (functions, lines and frames for the
# debuggers, perf and the sanitizers' reports; no types or variables): full
# debug information made every library's compile a tenth longer and every
# link of it twice as long. The Debug presets (asan, tsan) keep it whole.
add_compile_options("$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>,$<CONFIG:RelWithDebInfo>>:-g1>")

# One precompiled header for every library and one for every test program
# (each is tens of megabytes): made by a target of its own, without the
# targets' own definitions (the test data folder), and reused by the others.
if(TQ_PRECOMPILED_HEADERS AND NOT TQ_BUILD_FUZZ)
  # Written only when it changes: a new configure must not make the two
  # targets, and every precompiled header after them, out of date.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tq_pch_owner.cpp CONTENT "int main() { return 0; }\n")
  add_library(tq_pch_libs STATIC ${CMAKE_BINARY_DIR}/tq_pch_owner.cpp)
  target_precompile_headers(tq_pch_libs PRIVATE ${TQ_PCH_HEADERS})
  if(TQ_BUILD_TESTS)
    add_executable(tq_pch_tests ${CMAKE_BINARY_DIR}/tq_pch_owner.cpp)
    target_link_libraries(tq_pch_tests PRIVATE GTest::gtest GTest::gmock)
    tq_test_options(tq_pch_tests)
    target_precompile_headers(tq_pch_tests PRIVATE ${TQ_PCH_HEADERS} <gtest/gtest.h>)
  endif()
endif()

# Unity builds: a batch parses the project headers its sources share once,
# which halves a cold build. A file whose file-local names clash with another's
# of its folder gets SKIP_UNITY_BUILD_INCLUSION. The libFuzzer builds go without.
if(TQ_UNITY_BUILD AND (NOT TQ_BUILD_FUZZ OR NOT TQ_FUZZ_LIBFUZZER))
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TQ_UNITY_BATCH_SIZE})
  # In a batch every source is an included file, so GCC takes the test
  # fixtures in anonymous namespaces for types of a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/UnityExclusions.cmake)
# The most sources a batch takes (see tq_unity_exclusions).
set(TQ_UNITY_BATCH_MOST ${TQ_UNITY_BATCH_SIZE})
if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  math(EXPR TQ_UNITY_BATCH_MOST "${TQ_UNITY_BATCH_SIZE} * 2")
endif()
# tq_even_batch(<count> <variable>): the batch size that splits <count>
# sources evenly into the fewest batches of at most TQ_UNITY_BATCH_MOST.
function(tq_even_batch count var)
  math(EXPR batches "(${count} + ${TQ_UNITY_BATCH_MOST} - 1) / ${TQ_UNITY_BATCH_MOST}")
  math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
  set(${var} ${size} PARENT_SCOPE)
endfunction()

# The test support library (tests/support/), linked into every test program:
# its headers, reached as "support/…" (the temporary data root, the trace
# capture, the shared fakes), and its sources, which give each program a
# data root of its own in the temporary folder unless a test chooses one,
# never the folder the program runs in. Objects, not an archive: nothing
# calls the default root's registration, which a linker would drop.
if(TQ_BUILD_TESTS)
  file(GLOB tq_support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(tq_test_support OBJECT ${tq_support_sources})
  target_include_directories(tq_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(tq_test_support PUBLIC GTest::gtest tq_platform)
endif()

# Called once every folder is added: marks the listed sources in the folder
# whose target compiles them (tests/<folder>/ sources in src/<folder>/).
function(tq_unity_exclusions)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  foreach(file IN LISTS TQ_UNITY_EXCLUDED)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${file})
      continue()
    endif()
    get_filename_component(dir ${file} DIRECTORY)
    string(REGEX REPLACE "^tests/" "src/" dir ${dir})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  # A batch parses the headers its sources include and emits the inline
  # functions they use (at -O0 every one of them: a test batch's objects are
  # mostly the standard library's and GoogleTest's templates) once. The
  # default build takes up to twice TQ_UNITY_BATCH_SIZE sources a batch, each
  # target's split evenly: a cold build takes about a tenth less CPU
  # time, and a batch of 32 test sources holds about 1.3 GB of GCC's memory.
  # The sanitizer builds (full debug information, many jobs) keep the size.
  get_property(targets GLOBAL PROPERTY TQ_BATCHED_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    set(n 0)
    foreach(src IN LISTS sources)
      get_source_file_property(skip ${src} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(src MATCHES "\\.cpp$" AND NOT skip)
        math(EXPR n "${n} + 1")
      endif()
    endforeach()
    if(n GREATER 0)
      tq_even_batch(${n} size)
      set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
    endif()
  endforeach()
endfunction()

# tq_test_cases(<target> <prefix> <shares> [COST <n>]): the test program's
# cases as <shares> tests "<prefix>.Cases.<i>/<shares>", each one process that
# runs every <shares>-th case (GoogleTest's sharding); a failure names its
# case in the output. A process a case spent half the cases' CPU time in
# starting and ending thousands of processes (the loader, the kernel, CTest):
# a share is about eight test sources' cases. One case alone:
# `build/<folder>/<target> --gtest_filter=Suite.Case`.
function(tq_test_cases target prefix shares)
  cmake_parse_arguments(ARG "" "COST" "" ${ARGN})
  if(shares LESS 1)
    set(shares 1)
  endif()
  foreach(i RANGE 1 ${shares})
    math(EXPR index "${i} - 1")
    set(test ${prefix}.Cases.${i}/${shares})
    add_test(NAME ${test} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${test} PROPERTIES TIMEOUT 1800
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shares};GTEST_SHARD_INDEX=${index}")
    if(ARG_COST)
      set_tests_properties(${test} PROPERTIES COST ${ARG_COST})
    endif()
  endforeach()
endfunction()

# tq_library(<folder> [DEPS <targets>...])
#
# One static library per subsystem folder, named tq_<folder> with '/' as '_'.
# Sources are every .cpp of the folder, so adding a class needs no edit here.
# When tests/<folder>/ holds .cpp files they become tq_<name>_tests, run by
# CTest under the prefix "<last folder name>.".
function(tq_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  string(REPLACE "/" "_" name ${folder})
  get_filename_component(leaf ${folder} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(tq_${name} STATIC ${sources})
  target_include_directories(tq_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(tq_${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  # What its tests drive it with (kernels, servers), for the fuzz targets too.
  set_property(TARGET tq_${name} PROPERTY TQ_TEST_DEPS ${ARG_TEST_DEPS})
  tq_precompile(tq_${name})

  if(TQ_BUILD_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    if(tests)
      add_executable(tq_${name}_tests ${tests})
      target_link_libraries(tq_${name}_tests PRIVATE tq_${name} ${ARG_TEST_DEPS}
                            GTest::gtest GTest::gtest_main GTest::gmock)
      target_link_libraries(tq_${name}_tests PRIVATE tq_test_support)
      tq_precompile(tq_${name}_tests TESTS)
      tq_test_options(tq_${name}_tests)
      target_compile_definitions(tq_${name}_tests PRIVATE
        TQ_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/${folder}/data")
      list(LENGTH tests count)
      math(EXPR shares "(${count} + 7) / 8")
      tq_test_cases(tq_${name}_tests ${leaf} ${shares})
    endif()
  endif()
endfunction()

# tq_leaves_folder_empty(<folder>): the folder's test program, run whole
# once more from an empty temporary folder, must leave that folder empty
# ("<last folder name>.<name>_leaves_its_folder_empty").
function(tq_leaves_folder_empty folder)
  if(NOT TQ_BUILD_TESTS)
    return()
  endif()
  string(REPLACE "/" "_" name ${folder})
  get_filename_component(leaf ${folder} NAME)
  add_test(NAME ${leaf}.${name}_leaves_its_folder_empty
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tq_${name}_tests> -DARGS=--gtest_brief=1
                   -P ${CMAKE_SOURCE_DIR}/cmake/RunInEmptyFolder.cmake)
  set_tests_properties(${leaf}.${name}_leaves_its_folder_empty PROPERTIES TIMEOUT 1200)
endfunction()
