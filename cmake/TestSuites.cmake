# Run by ctest (through the include file vt2_test writes): lists the cases of
# one GoogleTest program and makes one CTest test per test suite, which runs
# that suite's cases in one process. A process per case would start the
# sanitized program, its shared libraries and the leak check more than a
# thousand times; a suite is small enough to keep ctest's parallelism and to
# tell where a failure is.
#
# Inputs: VT2_EXE (the program), VT2_PROGRAM (its target name), VT2_EXECUTOR
# (the command list that runs it with its private folders), VT2_WORKDIR,
# VT2_LABELS, VT2_COST (empty, or ctest's COST for every suite),
# VT2_PROCESSORS (empty, or ctest's PROCESSORS for every suite),
# VT2_TIMEOUT, VT2_CMAKE (the cmake program), VT2_OUT (the file of add_test
# lines to write).

# The private folder may have been cleared since configuring.
file(MAKE_DIRECTORY "${VT2_WORKDIR}" "${VT2_WORKDIR}/tmp")
execute_process(
  COMMAND ${VT2_EXECUTOR} "${VT2_EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${VT2_WORKDIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 120)
if(NOT result EQUAL 0)
  # A program that cannot even list its cases is one failing test.
  # Nothing is kept, so the next ctest run lists again.
  file(REMOVE "${VT2_OUT}")
  add_test([=[${VT2_PROGRAM}:listing]=] [=[${VT2_CMAKE}]=] -E false)
  message(WARNING "${VT2_EXE} --gtest_list_tests failed (${result}):\n${output}\n${errors}")
  return()
endif()

string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(content "")
set(count 0)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with '.', possibly followed
  # by a "  # TypeParam = ..." comment; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_" OR suite MATCHES "/DISABLED_")
      continue()
    endif()
    set(test "${VT2_PROGRAM}:${suite}")
    set(cmd "")
    foreach(part IN LISTS VT2_EXECUTOR)
      string(APPEND cmd " [==[${part}]==]")
    endforeach()
    string(APPEND content
      "add_test([==[${test}]==]${cmd} [==[${VT2_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${VT2_WORKDIR}]==]"
      " TIMEOUT ${VT2_TIMEOUT}")
    if(VT2_COST)
      string(APPEND content " COST ${VT2_COST}")
    endif()
    if(VT2_PROCESSORS)
      string(APPEND content " PROCESSORS ${VT2_PROCESSORS}")
    endif()
    if(VT2_LABELS)
      string(APPEND content " LABELS [==[${VT2_LABELS}]==]")
    endif()
    string(APPEND content ")\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  string(APPEND content
    "add_test([=[${VT2_PROGRAM}:no cases]=] [=[${CMAKE_COMMAND}]=] -E false)\n")
endif()
file(WRITE "${VT2_OUT}" "${content}")
