# Windows services: the child-process runner, the command line, the shell, the shortcuts, the
# settings file, the program's own path, COM, and the text conversions they share. Each service
# is an object library, so that a program takes exactly the services it links with.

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

# Opening a document, over the owner form's window (WindowHandleOf, from the toolkit).
add_library(vantrel_win32_shell OBJECT ${VANTREL_WIN32_SERVICES}/shell_win32.cpp)
target_link_libraries(vantrel_win32_shell PUBLIC vantrel_core vantrel_win32_text
  vantrel_win32_toolkit shell32)

# The user's shell folders and the shell's link files in them. The folder lookup's owner is
# the application's main form (WindowHandleOf, from the toolkit); uuid: the link object's
# class and interface identifiers.
add_library(vantrel_win32_shortcuts OBJECT ${VANTREL_WIN32_SERVICES}/shortcuts_win32.cpp)
target_link_libraries(vantrel_win32_shortcuts PUBLIC vantrel_core vantrel_win32_text
  vantrel_win32_toolkit shell32 ole32 uuid)

# The settings file through the system's profile service; what a line cannot hold is refused
# by the same rule as on Linux.
add_library(vantrel_win32_settings OBJECT
  ${VANTREL_WIN32_SERVICES}/../profile_text.cpp
  ${VANTREL_WIN32_SERVICES}/ini_file_win32.cpp)
target_link_libraries(vantrel_win32_settings PUBLIC vantrel_core vantrel_win32_text)

# The program's own path.
add_library(vantrel_win32_program_file OBJECT ${VANTREL_WIN32_SERVICES}/program_file_win32.cpp)
target_link_libraries(vantrel_win32_program_file PUBLIC vantrel_core vantrel_win32_text)

add_library(vantrel_win32_com OBJECT ${VANTREL_WIN32_SERVICES}/com_win32.cpp)
target_link_libraries(vantrel_win32_com PUBLIC vantrel_core ole32)
