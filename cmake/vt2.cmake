# Helpers shared by the folders' CMakeLists.txt files.
#
# vt2_library(<name> [DEPS <targets>...])
#   A static library of every .cpp/.c file below the calling folder. Code
#   includes headers by their path below Shared/ or WindowsSources/, for
#   example "Elements/Logger.h" or "foundation/List.h".
function(vt2_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # Headers only, so far.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope}
    ${CMAKE_SOURCE_DIR}/Shared ${CMAKE_SOURCE_DIR}/WindowsSources)
  target_link_libraries(${name} ${scope} Threads::Threads ${ARG_DEPS})
endfunction()

# vt2_test(<name> [DEPS <targets>...] [LABELS <labels>...])
#   One GoogleTest program of every .cpp file in the calling folder; each test
#   becomes a CTest case. Tests run with a private user folder, SDL's offscreen
#   video driver and the assembled data folder beside the test program.
#   LABELS become the CTest labels of its cases; a program labelled "tsan"
#   also joins the target tsan_tests, which `make tsan` builds and runs under
#   ThreadSanitizer.
function(vt2_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VT2_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    VT2_DATA_DIR="${VT2_DATA_DIR}")
  add_dependencies(${name} gamedata)
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${home})
  set(labels "")
  if(ARG_LABELS)
    set(labels LABELS "${ARG_LABELS}")
    if("tsan" IN_LIST ARG_LABELS)
      if(NOT TARGET tsan_tests)
        add_custom_target(tsan_tests)
      endif()
      add_dependencies(tsan_tests ${name})
    endif()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${home}
    PROPERTIES ${labels} ENVIRONMENT
      "XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;TSAN_OPTIONS=halt_on_error=1")
endfunction()
