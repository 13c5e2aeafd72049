# Run by ctest through a test program's include file (velmora_suite_tests): lists the program's
# tests once after each build and declares one test per suite, run in a process of its own.
# Expects velmora_program, velmora_prefix, velmora_alone, velmora_list_file and velmora_workdir.

if(NOT EXISTS "${velmora_program}")
  get_filename_component(name "${velmora_program}" NAME)
  add_test("${velmora_prefix}${name}_NOT_BUILT" "${name}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${velmora_list_file}" OR "${velmora_program}" IS_NEWER_THAN "${velmora_list_file}")
  execute_process(COMMAND "${velmora_program}" --gtest_list_tests
    WORKING_DIRECTORY "${velmora_workdir}"
    RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors
    TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${velmora_program} did not list its tests (${result}):\n${errors}")
  endif()
  set(script "")
  # gtest's listing: "Suite." (a parameterised suite "Prefix/Suite.  # TypeParam = ..."), then
  # each of its tests indented by two spaces.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "^.*/" "" base "${suite}")
      list(FIND velmora_alone "${base}" alone)
      if(alone EQUAL -1)
        string(APPEND script "add_test([==[${velmora_prefix}${suite}]==] [==[${velmora_program}]==] [==[--gtest_filter=${suite}.*]==])\n"
          "set_tests_properties([==[${velmora_prefix}${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${velmora_workdir}]==] ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
        set(suite "")
      endif()
    elseif(suite AND line MATCHES "^  ([^ #]+)")
      # A suite whose tests each need a process of their own.
      set(test "${suite}.${CMAKE_MATCH_1}")
      string(APPEND script "add_test([==[${velmora_prefix}${test}]==] [==[${velmora_program}]==] [==[--gtest_filter=${test}]==])\n"
        "set_tests_properties([==[${velmora_prefix}${test}]==] PROPERTIES WORKING_DIRECTORY [==[${velmora_workdir}]==] ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
    endif()
  endforeach()
  file(WRITE "${velmora_list_file}" "${script}")
endif()
include("${velmora_list_file}")
