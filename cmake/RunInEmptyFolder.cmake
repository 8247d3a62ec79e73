# Runs a program from an empty temporary folder of its own and fails when it
# fails or leaves anything there: tests write into their own temporary data
# roots, never into the folder they are started from.
#   cmake -DPROGRAM=<program> [-DARGS=<a;b;...>] -P RunInEmptyFolder.cmake
if(NOT DEFINED PROGRAM OR PROGRAM STREQUAL "")
  message(FATAL_ERROR "PROGRAM is not set")
endif()
execute_process(COMMAND mktemp -d /tmp/tq_run_folder_XXXXXX OUTPUT_VARIABLE folder RESULT_VARIABLE made
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT made EQUAL 0 OR NOT IS_DIRECTORY "${folder}")
  message(FATAL_ERROR "no temporary folder to run in")
endif()
execute_process(COMMAND ${PROGRAM} ${ARGS} WORKING_DIRECTORY "${folder}" RESULT_VARIABLE rc)
# What is left at the top of the folder (a folder names all it holds).
file(GLOB left LIST_DIRECTORIES true RELATIVE "${folder}" "${folder}/*" "${folder}/.*")
list(REMOVE_DUPLICATES left)
list(SORT left)
file(REMOVE_RECURSE "${folder}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc}")
endif()
if(left)
  list(JOIN left ", " names)
  message(FATAL_ERROR "left in the folder it ran in: ${names}")
endif()
message(STATUS "the folder it ran in is empty")
