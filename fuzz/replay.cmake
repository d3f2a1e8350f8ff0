# Feeds a target its corpus once in a temporary folder of its own, and fails when the target
# fails or leaves a run folder behind there: a folder per run would pile up in the real one.
# -DPROGRAM=<target file> -DCORPUS=<folder> [-DFLAGS=<one option>] -DTEMP=<folder>
file(REMOVE_RECURSE "${TEMP}")
file(MAKE_DIRECTORY "${TEMP}")
set(ENV{TMPDIR} "${TEMP}")
execute_process(COMMAND "${PROGRAM}" ${FLAGS} "${CORPUS}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
file(GLOB left "${TEMP}/Parvane_*")
if(left)
    message(FATAL_ERROR "left behind: ${left}")
endif()
file(REMOVE_RECURSE "${TEMP}")
