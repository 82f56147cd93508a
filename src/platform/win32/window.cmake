# The Windows window: the Win32 toolkit (forms, controls, boxes, the open dialog), the
# program's resources, and the program itself.

set(VANTREL_WIN32_WINDOW ${CMAKE_CURRENT_LIST_DIR})
enable_language(RC)

add_library(vantrel_win32_toolkit STATIC
  ${VANTREL_WIN32_WINDOW}/clipboard_win32.cpp
  ${VANTREL_WIN32_WINDOW}/controls_win32.cpp
  ${VANTREL_WIN32_WINDOW}/controls_win32_line_breaks.cpp
  ${VANTREL_WIN32_WINDOW}/controls_win32_peer.cpp
  ${VANTREL_WIN32_WINDOW}/file_drop_win32.cpp
  ${VANTREL_WIN32_WINDOW}/folder_dialog_win32.cpp
  ${VANTREL_WIN32_WINDOW}/list_view_win32.cpp
  ${VANTREL_WIN32_WINDOW}/message_boxes_win32.cpp
  ${VANTREL_WIN32_WINDOW}/message_boxes_win32_look.cpp
  ${VANTREL_WIN32_WINDOW}/open_dialog_win32.cpp
  ${VANTREL_WIN32_WINDOW}/open_dialog_win32_filter.cpp
  ${VANTREL_WIN32_WINDOW}/pane_win32.cpp
  ${VANTREL_WIN32_WINDOW}/pane_win32_input.cpp
  ${VANTREL_WIN32_WINDOW}/pane_win32_paint.cpp
  ${VANTREL_WIN32_WINDOW}/pane_win32_view.cpp
  ${VANTREL_WIN32_WINDOW}/panel_win32.cpp
  ${VANTREL_WIN32_WINDOW}/toolkit_win32.cpp
  ${VANTREL_WIN32_WINDOW}/toolkit_win32_font.cpp
  ${VANTREL_WIN32_WINDOW}/toolkit_win32_form.cpp
  ${VANTREL_WIN32_WINDOW}/toolkit_win32_queue.cpp
  ${VANTREL_WIN32_WINDOW}/window_handle.cpp
  # The placing of aligned controls is the same rule as on Qt, and holds no Qt call.
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/qt/align_layout.cpp)
# The services: text conversions, and COM, which the application object holds on the main
# thread for the program's lifetime.
target_link_libraries(vantrel_win32_toolkit PUBLIC vantrel_core vantrel_win32
  user32 gdi32 comdlg32 comctl32 shell32)
# The system's names of resources and cursors in their UTF-16 form, as the W calls take them.
target_compile_definitions(vantrel_win32_toolkit PRIVATE UNICODE _UNICODE)

# The main icon, the banner picture and the version record. Programs that show the window
# link them, so that the window finds its pictures in its own program file.
add_library(vantrel_win32_resources OBJECT ${PROJECT_SOURCE_DIR}/res/vantrel.rc)
target_include_directories(vantrel_win32_resources PRIVATE ${PROJECT_SOURCE_DIR}/res)

# Links `target` with what a program that shows the main window needs: the program's modules
# with their services, the toolkit and the resources.
function(vantrel_link_win32_window target)
  target_link_libraries(${target} PRIVATE vantrel_app vantrel_win32_toolkit
    vantrel_win32_resources)
endfunction()

# The program: a window program (no console), one self-contained file.
add_executable(vantrel WIN32 main.cpp)
vantrel_link_win32_window(vantrel)
set_target_properties(vantrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
