# Windows services: the child-process runner, the command line, the shell, the shortcuts, the
# settings file, the program's own path, COM, memory for streams, and the text conversions
# they share (UTF-8, UTF-16 and the ANSI code page, in which a child's output is read).

set(VANTREL_WIN32_SERVICES ${CMAKE_CURRENT_LIST_DIR})

add_library(vantrel_win32 STATIC
  ${VANTREL_WIN32_SERVICES}/child_output_text_win32.cpp
  ${VANTREL_WIN32_SERVICES}/com_win32.cpp
  ${VANTREL_WIN32_SERVICES}/file_watch_win32.cpp
  ${VANTREL_WIN32_SERVICES}/folder_watch_win32.cpp
  ${VANTREL_WIN32_SERVICES}/ini_file_win32.cpp
  ${VANTREL_WIN32_SERVICES}/notice_window_win32.cpp
  ${VANTREL_WIN32_SERVICES}/process_win32.cpp
  ${VANTREL_WIN32_SERVICES}/program_arguments_win32.cpp
  ${VANTREL_WIN32_SERVICES}/files_win32.cpp
  ${VANTREL_WIN32_SERVICES}/paths_win32.cpp
  ${VANTREL_WIN32_SERVICES}/program_file_win32.cpp
  ${VANTREL_WIN32_SERVICES}/program_start_win32.cpp
  ${VANTREL_WIN32_SERVICES}/project_files_win32.cpp
  ${VANTREL_WIN32_SERVICES}/settings_place_win32.cpp
  ${VANTREL_WIN32_SERVICES}/shell_win32.cpp
  ${VANTREL_WIN32_SERVICES}/shortcuts_win32.cpp
  ${VANTREL_WIN32_SERVICES}/stream_memory_win32.cpp
  ${VANTREL_WIN32_SERVICES}/wide_text.cpp)
# The toolkit: the shell and the folder lookup act over the owner form's window
# (WindowHandleOf). user32: WaitForInputIdle; uuid: the link object's class and interface
# identifiers.
target_link_libraries(vantrel_win32 PUBLIC vantrel_core vantrel_win32_toolkit
  user32 shell32 ole32 uuid)
target_link_libraries(vantrel_app PUBLIC vantrel_win32)
