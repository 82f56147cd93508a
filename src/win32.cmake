# The Windows program: Win32 widgets and services.

# Processes, command line, shell, shortcuts, settings, COM, text conversion.
include(platform/win32/services.cmake)
# The window, its boxes and dialogs, resources and the program itself.
include(platform/win32/window.cmake)
