# The Windows program: Win32 widgets and services.

# Memory for streams, and the text of what a child writes into them (the ANSI code page).
add_library(vantrel_stream_memory STATIC
  platform/win32/stream_memory_win32.cpp
  platform/win32/child_output_text_win32.cpp)
target_link_libraries(vantrel_stream_memory PUBLIC vantrel_core vantrel_win32_text)

# Processes, command line, shell, COM, text conversion.
include(platform/win32/services.cmake OPTIONAL)
# The window, its boxes and dialogs, resources and the program itself.
include(platform/win32/window.cmake OPTIONAL)

# The toolkit's application object holds COM on the main thread for the program's lifetime.
if(TARGET vantrel_win32_toolkit AND TARGET vantrel_win32_com)
  target_link_libraries(vantrel_win32_toolkit PUBLIC vantrel_win32_com)
endif()
