# Helpers shared by the folders' CMakeLists.txt files.

# vt2_read_layers(<file>)
#   Reads the layer list (see cmake/layers.txt): sets VT2_LIBRARY_DIRS, the
#   library folders in build order, and remembers each folder's layer rank.
macro(vt2_read_layers file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} _vt2_layer_lines REGEX "^[A-Za-z]")
  set(VT2_LIBRARY_DIRS "")
  set(_vt2_layers "")
  foreach(_line IN LISTS _vt2_layer_lines)
    # "<layer> <folder>" or "<layer> <folder>, <folder>, ...", then an
    # optional "# comment".
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    string(REGEX MATCH "^([A-Za-z]+)[ \t]+([^ \t,].*)$" _match "${_line}")
    if(NOT _match)
      message(FATAL_ERROR "${file}: malformed line \"${_line}\"")
    endif()
    set(_layer ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" _dirs)
    string(REGEX REPLACE "[ \t,]+" ";" _dirs "${_dirs}")
    if(NOT _layer IN_LIST _vt2_layers)
      list(APPEND _vt2_layers ${_layer})
    endif()
    list(FIND _vt2_layers ${_layer} _rank)
    foreach(_dir IN LISTS _dirs)
      string(REGEX REPLACE "/+$" "" _dir "${_dir}")
      list(APPEND VT2_LIBRARY_DIRS ${_dir})
      set_property(GLOBAL PROPERTY VT2_LAYER_RANK_${_dir} ${_rank})
      set_property(GLOBAL PROPERTY VT2_LAYER_NAME_${_dir} ${_layer})
    endforeach()
  endforeach()
endmacro()

# vt2_library(<name> [DEPS <targets>...])
#   A static library of every .cpp/.c file below the calling folder. Code
#   includes headers by their path below Shared/ or WindowsSources/, for
#   example "Elements/Logger.h" or "foundation/List.h". A library sees its own
#   root folder (Shared/ or WindowsSources/) and, through DEPS, what the
#   libraries it uses show: the platform's libraries never see the game's
#   headers. DEPS may name libraries of the library's own layer or of a lower
#   one (checked by vt2_check_library_layers).
function(vt2_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # A sub-folder with a CMakeLists.txt of its own is a library of its own.
  file(GLOB_RECURSE sublists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(sublist IN LISTS sublists)
    get_filename_component(subdir ${sublist} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${subdir}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    # The sanitizer tree's optimisation and fuzzing hooks (CMakeLists.txt).
    target_compile_options(${name} PRIVATE ${VT2_LIBRARY_COMPILE_OPTIONS})
    set(scope PUBLIC)
    # Libraries link in layer order. Libraries of one layer may still call
    # one another (world, nations and military do): CMake repeats such a
    # cycle on a program's link line by itself.
  else()
    # Headers only, so far.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  # A library may sit in a sub-folder of a listed folder (DirectXCompat/core):
  # it takes the layer of the nearest listed folder above it.
  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(own ${dir})
  get_property(rank GLOBAL PROPERTY VT2_LAYER_RANK_${dir})
  while("${rank}" STREQUAL "" AND dir MATCHES "/")
    get_filename_component(dir ${dir} DIRECTORY)
    get_property(rank GLOBAL PROPERTY VT2_LAYER_RANK_${dir})
  endwhile()
  if("${rank}" STREQUAL "")
    message(FATAL_ERROR "Library folder ${own} is not listed in cmake/layers.txt")
  endif()
  string(REGEX REPLACE "/.*" "" top ${dir})
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR}/${top})
  target_link_libraries(${name} ${scope} Threads::Threads ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY VT2_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY VT2_LIBRARY_DIR_${name} ${dir})
  set_property(GLOBAL PROPERTY VT2_LIBRARY_DEPS_${name} ${ARG_DEPS})
endfunction()

# vt2_check_library_layers()
#   After every library is defined: refuses a library that uses a library of a
#   higher layer.
function(vt2_check_library_layers)
  get_property(libraries GLOBAL PROPERTY VT2_LIBRARIES)
  foreach(lib IN LISTS libraries)
    get_property(dir GLOBAL PROPERTY VT2_LIBRARY_DIR_${lib})
    get_property(rank GLOBAL PROPERTY VT2_LAYER_RANK_${dir})
    get_property(layer GLOBAL PROPERTY VT2_LAYER_NAME_${dir})
    get_property(deps GLOBAL PROPERTY VT2_LIBRARY_DEPS_${lib})
    foreach(dep IN LISTS deps)
      get_property(depDir GLOBAL PROPERTY VT2_LIBRARY_DIR_${dep})
      if(depDir)
        get_property(depRank GLOBAL PROPERTY VT2_LAYER_RANK_${depDir})
        get_property(depLayer GLOBAL PROPERTY VT2_LAYER_NAME_${depDir})
        if(depRank GREATER rank)
          message(FATAL_ERROR "${lib} (${layer} layer, ${dir}) must not use ${dep} (${depLayer} layer, ${depDir})")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# vt2_test(<name> [DEPS <targets>...] [LABELS <labels>...] [COST <n>])
#   One GoogleTest program of every .cpp file in the calling folder; each test
#   suite becomes a CTest test "<program>:<suite>" that runs the suite's cases
#   in one process. Tests run with a private user folder, SDL's offscreen
#   video driver and the assembled data folder beside the test program.
#   COST, for suites that take far longer than the others, makes ctest
#   start them first even before it has timed a run, so that they do not
#   trail a parallel run.
#   PROCESSORS, for suites whose every case runs several programs at once
#   (the loopback games' two to four players), is the number of ctest's
#   parallel slots one such suite takes, so that `ctest -j N` keeps to N
#   busy programs rather than starting N suites of several each.
#   LABELS become the CTest labels of its suites; a program labelled "tsan"
#   also joins the target tsan_tests, which `make tsan` builds and runs under
#   ThreadSanitizer.
function(vt2_test name)
  cmake_parse_arguments(ARG "" "COST;TIMEOUT;PROCESSORS" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # GoogleTest's header and the standard headers the tests use most, which
  # every test file parses first, are precompiled once for all test programs
  # (they are most of a test file's parsing). Only clang takes one header
  # for programs whose definitions differ; gcc would refuse it.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND VT2_TEST_PCH)
    if(NOT TARGET vt2_test_pch)
      set(pch_source ${CMAKE_BINARY_DIR}/vt2_test_pch.cpp)
      if(NOT EXISTS ${pch_source})
        file(WRITE ${pch_source} "// The precompiled header of the test programs.\n")
      endif()
      add_library(vt2_test_pch OBJECT ${pch_source})
      target_link_libraries(vt2_test_pch PRIVATE GTest::gtest)
      target_precompile_headers(vt2_test_pch PRIVATE <gtest/gtest.h> <algorithm> <cstring> <filesystem>
        <fstream> <functional> <memory> <sstream> <string> <vector>)
    endif()
    target_precompile_headers(${name} REUSE_FROM vt2_test_pch)
  endif()
  vt2_use_test_paths(${name})
  file(RELATIVE_PATH source_subdir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE VT2_TEST_SOURCE_SUBDIR="${source_subdir}")
  add_dependencies(${name} gamedata)
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${home} ${home}/tmp)
  if(ARG_LABELS)
    if("tsan" IN_LIST ARG_LABELS)
      if(NOT TARGET tsan_tests)
        add_custom_target(tsan_tests)
      endif()
      add_dependencies(tsan_tests ${name})
    endif()
  endif()
  # Every suite runs through `cmake -E env` with its private folders and the
  # headless drivers. (The ENVIRONMENT property of tests added at test time
  # keeps only its first variable on this CMake, so the tests would use the
  # real user's configuration folder.) Scratch folders go under the tree's
  # own tmp (TEST_TMPDIR), so two trees testing side by side never share one.
  # AddressSanitizer records the stack of every allocation and release, to
  # name them in a report: with 30 frames (its default) unwinding and storing
  # them took about a seventh of the long network runs' time, with ten about
  # a ninth. Ten frames still lead from the allocating call to the caller
  # that owns the memory, and what it finds is the same: the shadow, the red
  # zones and the quarantine do not change.
  # The leak check does not follow __tls_get_addr: this toolchain's leak
  # tracer guesses where a dynamic thread-local block begins from a header it
  # expects before blocks at 16 bytes past a page, and a GL driver's block
  # that malloc happens to place there sends the tracer into garbage (a
  # SIGSEGV in the tracer at exit that came and went with the heap's layout).
  # Those blocks stay reachable through the thread's own table, so the check
  # sees the same roots without the guess.
  set(executor
    "${CMAKE_COMMAND};-E;env;TEST_TMPDIR=${home}/tmp/;XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1:malloc_context_size=10:intercept_tls_get_addr=0;UBSAN_OPTIONS=print_stacktrace=1;TSAN_OPTIONS=halt_on_error=1")
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${executor}")
  # One CTest test per test suite (cmake/TestSuites.cmake), named
  # "<program>:<suite>"; the suites are listed when ctest runs and the
  # program, or this file's settings (labels, cost, time limit), are newer
  # than the last listing.
  # Five minutes a suite, unless the program asks for another limit (0: none,
  # for the long runs outside make test).
  set(timeout 300)
  if(DEFINED ARG_TIMEOUT)
    set(timeout ${ARG_TIMEOUT})
  endif()
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(NOT EXISTS [==[$<TARGET_FILE:${name}>]==])
  # Not built in this tree (the ThreadSanitizer tree builds only its own).
  add_test([==[${name}_NOT_BUILT]==] [==[${CMAKE_COMMAND}]==] -E false)
  return()
endif()
if(NOT EXISTS [==[${suites_file}]==] OR [==[$<TARGET_FILE:${name}>]==] IS_NEWER_THAN [==[${suites_file}]==]
   OR [==[${include_file}]==] IS_NEWER_THAN [==[${suites_file}]==])
  set(VT2_EXE [==[$<TARGET_FILE:${name}>]==])
  set(VT2_PROGRAM [==[${name}]==])
  set(VT2_EXECUTOR \"${executor}\")
  set(VT2_WORKDIR [==[${home}]==])
  set(VT2_LABELS \"${ARG_LABELS}\")
  set(VT2_COST \"${ARG_COST}\")
  set(VT2_PROCESSORS \"${ARG_PROCESSORS}\")
  set(VT2_TIMEOUT ${timeout})
  set(VT2_CMAKE [==[${CMAKE_COMMAND}]==])
  set(VT2_OUT [==[${suites_file}]==])
  include([==[${VT2_TEST_SUITES_SCRIPT}]==])
endif()
include([==[${suites_file}]==] OPTIONAL)
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

set(VT2_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake)

# vt2_use_test_paths(<target>)
#   The test program or harness finds the trees' folders through
#   tests/paths/TestPaths.h, which it reads first: VT2_TEST_SOURCE_DIR,
#   VT2_DATA_DIR (the data folder) and VT2_PROGRAM_PATH (with
#   VT2_PROGRAM_SUBPATH set). No absolute path reaches its compile lines, so
#   every clone compiles it to the same objects and the compiler cache serves
#   a fresh clone; only vt2_test_paths, one small file, names the roots.
function(vt2_use_test_paths target)
  if(NOT TARGET vt2_test_paths)
    set(roots ${CMAKE_BINARY_DIR}/vt2_test_roots.cpp)
    file(CONFIGURE OUTPUT ${roots} CONTENT
"// The roots of the trees, for tests/paths/TestPaths.cpp (written by CMake).
extern const char kVt2TestSourceRoot[] = \"@CMAKE_SOURCE_DIR@\";
extern const char kVt2TestBuildRoot[] = \"@CMAKE_BINARY_DIR@\";
" @ONLY)
    add_library(vt2_test_paths STATIC ${CMAKE_SOURCE_DIR}/tests/paths/TestPaths.cpp ${roots})
    target_include_directories(vt2_test_paths PUBLIC ${CMAKE_SOURCE_DIR}/tests/paths)
  endif()
  file(RELATIVE_PATH data_subdir ${CMAKE_BINARY_DIR} ${VT2_DATA_DIR})
  target_link_libraries(${target} PRIVATE vt2_test_paths)
  target_compile_options(${target} PRIVATE "SHELL:-include TestPaths.h")
  target_compile_definitions(${target} PRIVATE VT2_DATA_SUBDIR="${data_subdir}")
endfunction()
