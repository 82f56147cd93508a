# Starts the program-file helper from a path longer than the 261 UTF-16 units of the first
# buffer that ProgramFilePath offers the system, so that the buffer has to grow, and checks the
# path it prints. A Windows program cannot start another from such a path; the emulator (Wine),
# given the path on Linux, can.
#
# Variables: EMULATOR, the emulator's command; HELPER, the helper program; FOLDER, a folder
# for the copy, removed afterwards.
string(REPEAT "d" 120 first)
string(REPEAT "e" 120 second)
set(deep "${FOLDER}/${first}/${second}")
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${deep}")
file(COPY_FILE "${HELPER}" "${deep}/vantrel.exe")
execute_process(COMMAND ${EMULATOR} "${deep}/vantrel.exe"
  OUTPUT_VARIABLE printed ERROR_VARIABLE ignored RESULT_VARIABLE result)
file(REMOVE_RECURSE "${FOLDER}")

set(tail "\\${first}\\${second}\\vantrel.exe")
string(LENGTH "${printed}" length)
string(LENGTH "${tail}" tailLength)
string(FIND "${printed}" "${tail}" at REVERSE)
math(EXPR expectedAt "${length} - ${tailLength}")
if(NOT result EQUAL 0 OR length LESS_EQUAL 261 OR NOT at EQUAL expectedAt)
  message(FATAL_ERROR "exit code ${result}, ${length} bytes printed: '${printed}'")
endif()
message(STATUS "${length} bytes: ${printed}")
