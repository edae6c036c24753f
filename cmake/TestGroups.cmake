# Read by ctest when it starts: lists the cases of one GoogleTest binary and registers them as
# CTest tests of up to GROUP_SIZE cases of one suite each. A process per case spent more time
# starting (sanitizer runtime, toolkit, drivers) than most cases take to run.

# merivane_test_groups(<exe> <work dir> <groups file> <group size> [LAUNCHER <command>...]
#                      [PROPERTIES <property> <value>...])
# Writes <groups file> (add_test and set_tests_properties calls) from the binary's own list of
# its cases; a case whose name starts with DISABLED_ is left out, as GoogleTest leaves it out.
# With a launcher command, each group runs as that command followed by the binary; the
# properties are set on every group besides its own.
function(merivane_test_groups exe workdir groups_file group_size)
  cmake_parse_arguments(ARG "" "" "LAUNCHER;PROPERTIES" ${ARGN})
  set(launcher "")
  foreach(word IN LISTS ARG_LAUNCHER)
    string(APPEND launcher "[==[${word}]==] ")
  endforeach()
  set(properties "")
  foreach(word IN LISTS ARG_PROPERTIES)
    string(APPEND properties " [==[${word}]==]")
  endforeach()
  execute_process(COMMAND "${exe}" --gtest_list_tests
    WORKING_DIRECTORY "${workdir}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE rc
    TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${exe} --gtest_list_tests failed (${rc}):\n${listing}\n${errors}")
  endif()

  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "  #.*$" "" line "${line}")
    if(line MATCHES "^([^ ]+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      string(MAKE_C_IDENTIFIER "${suite}" key)
      list(APPEND suites "${suite}")
      set(cases_${key} "")
    elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
      set(name "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "^DISABLED_|/DISABLED_" AND NOT name MATCHES "^DISABLED_")
        list(APPEND cases_${key} "${suite}.${name}")
      endif()
    endif()
  endforeach()

  set(script "")
  foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(LENGTH cases_${key} count)
    if(count EQUAL 0)
      continue()
    endif()
    math(EXPR parts "(${count} + ${group_size} - 1) / ${group_size}")
    set(part 0)
    set(filter "")
    set(in_part 0)
    foreach(case IN LISTS cases_${key})
      if(filter STREQUAL "")
        set(filter "${case}")
      else()
        string(APPEND filter ":${case}")
      endif()
      math(EXPR in_part "${in_part} + 1")
      if(in_part EQUAL group_size)
        math(EXPR part "${part} + 1")
        _merivane_group_test(script "${suite}" ${part} ${parts} "${launcher}" "${properties}" "${exe}" "${workdir}" "${filter}" ${in_part})
        set(filter "")
        set(in_part 0)
      endif()
    endforeach()
    if(NOT filter STREQUAL "")
      math(EXPR part "${part} + 1")
      _merivane_group_test(script "${suite}" ${part} ${parts} "${launcher}" "${properties}" "${exe}" "${workdir}" "${filter}" ${in_part})
    endif()
  endforeach()
  file(WRITE "${groups_file}" "${script}")
endfunction()

# One group as a CTest test named after its suite ("Suite" or "Suite.part2of3"). The cost makes a
# fresh run start the larger groups first.
function(_merivane_group_test out suite part parts launcher properties exe workdir filter count)
  if(parts EQUAL 1)
    set(test_name "${suite}")
  else()
    set(test_name "${suite}.part${part}of${parts}")
  endif()
  set(text "${${out}}")
  string(APPEND text
    "add_test([==[${test_name}]==] ${launcher}[==[${exe}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${test_name}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]"
    " TIMEOUT 600 COST ${count}${properties})\n")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
