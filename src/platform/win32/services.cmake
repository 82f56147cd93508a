# Windows services: the child-process runner, the command line, the shell, COM, and the text
# conversions they share. Each service is an object library, so that a program takes exactly
# the services it links with.

set(VANTREL_WIN32_SERVICES ${CMAKE_CURRENT_LIST_DIR})

# UTF-8, UTF-16 and the ANSI code page. A static library, so that it reaches every program
# through any of the services below.
add_library(vantrel_win32_text STATIC ${VANTREL_WIN32_SERVICES}/wide_text.cpp)
target_link_libraries(vantrel_win32_text PUBLIC vantrel_core)

add_library(vantrel_win32_process OBJECT ${VANTREL_WIN32_SERVICES}/process_win32.cpp)
# user32: WaitForInputIdle.
target_link_libraries(vantrel_win32_process PUBLIC vantrel_core vantrel_win32_text user32)

add_library(vantrel_win32_arguments OBJECT ${VANTREL_WIN32_SERVICES}/program_arguments_win32.cpp)
target_link_libraries(vantrel_win32_arguments PUBLIC vantrel_core vantrel_win32_text)

add_library(vantrel_win32_shell OBJECT ${VANTREL_WIN32_SERVICES}/shell_win32.cpp)
target_link_libraries(vantrel_win32_shell PUBLIC vantrel_core vantrel_win32_text shell32)

add_library(vantrel_win32_com OBJECT ${VANTREL_WIN32_SERVICES}/com_win32.cpp)
target_link_libraries(vantrel_win32_com PUBLIC vantrel_core ole32)
