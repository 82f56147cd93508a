# The Windows program: Win32 widgets and services.

add_library(vantrel_stream_memory STATIC platform/win32/stream_memory_win32.cpp)
target_link_libraries(vantrel_stream_memory PUBLIC vantrel_core)

# Processes, command line, shell, COM, text conversion.
include(platform/win32/services.cmake OPTIONAL)
# The window, its boxes and dialogs, resources and the program itself.
include(platform/win32/window.cmake OPTIONAL)
