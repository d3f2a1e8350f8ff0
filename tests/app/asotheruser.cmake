# Runs a test function as the user nobody when the suite runs as root, whom folder permissions do
# not stop; as anyone else the test itself runs it. Its home and temporary folder are its own.
# -DPROGRAM=<test> -DFUNCTION=<test function> -DHOME=<folder>
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
    return()
endif()
file(REMOVE_RECURSE "${HOME}")
file(MAKE_DIRECTORY "${HOME}/tmp")
execute_process(COMMAND chown -R 65534:65534 "${HOME}" RESULT_VARIABLE owned)
if(NOT owned EQUAL 0)
    message(FATAL_ERROR "cannot give ${HOME} to nobody")
endif()
set(ENV{HOME} "${HOME}")
set(ENV{TMPDIR} "${HOME}/tmp")
execute_process(COMMAND setpriv --reuid=65534 --regid=65534 --clear-groups -- "${PROGRAM}"
    "${FUNCTION}" RESULT_VARIABLE result)
file(REMOVE_RECURSE "${HOME}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${FUNCTION} as nobody ended with ${result}")
endif()
