# The Linux program: Qt widgets and POSIX services.

# Every POSIX service: the child-process runner, the command line, the settings file, the
# user's shell folders and the shortcuts placed in them, the program's own path, COM, and the
# memory for streams with the text of what a child writes into them.
add_library(vantrel_posix STATIC
  platform/posix/check_guard.cpp
  platform/posix/check_process.cpp
  platform/posix/child_exit_watch.cpp
  platform/posix/child_output_text_posix.cpp
  platform/posix/child_process.cpp
  platform/posix/com_posix.cpp
  platform/posix/file_replace.cpp
  platform/posix/ini_file_posix.cpp
  platform/posix/exec_child.cpp
  platform/posix/files_posix.cpp
  platform/posix/paths_posix.cpp
  platform/posix/process_posix.cpp
  platform/posix/process_tree.cpp
  platform/posix/regular_file.cpp
  platform/posix/program_arguments_posix.cpp
  platform/posix/program_file_posix.cpp
  platform/posix/program_start_posix.cpp
  platform/posix/project_files_posix.cpp
  platform/posix/settings_place_posix.cpp
  platform/posix/shortcuts_posix.cpp
  platform/posix/stream_memory_posix.cpp
  platform/posix/write_no_sigpipe.cpp
  platform/posix/xdg_folders.cpp)
target_link_libraries(vantrel_posix PUBLIC vantrel_core)
target_link_libraries(vantrel_app PUBLIC vantrel_posix)

# The in-memory toolkit that runs the window without a display, for tests and benchmarks.
add_library(vantrel_headless STATIC
  platform/headless/clipboard_headless.cpp
  platform/headless/toolkit_headless.cpp
  platform/headless/file_watch_headless.cpp
  platform/headless/folder_watch_headless.cpp
  platform/headless/program_start_headless.cpp
  platform/headless/shell_headless.cpp)
target_link_libraries(vantrel_headless PUBLIC vantrel_core)

find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(Fontconfig REQUIRED)
add_library(vantrel_qt STATIC
  platform/qt/align_layout.cpp
  platform/qt/application_qt.cpp
  platform/qt/clickable_label_qt.cpp
  platform/qt/clipboard_qt.cpp
  platform/qt/container_qt.cpp
  platform/qt/control_peers_qt.cpp
  platform/qt/file_filter.cpp
  platform/qt/file_drop_qt.cpp
  platform/qt/file_watch_qt.cpp
  platform/qt/folder_dialog_qt.cpp
  platform/qt/folder_watch_qt.cpp
  platform/qt/list_model_qt.cpp
  platform/qt/list_view_qt.cpp
  platform/qt/banded_fill_qt.cpp
  platform/qt/banded_scroll_bar_qt.cpp
  platform/qt/pane_view_qt.cpp
  platform/qt/picture_qt.cpp
  platform/qt/message_boxes_qt.cpp
  platform/qt/open_dialog_qt.cpp
  platform/qt/shell_qt.cpp
  platform/qt/shown_folder_qt.cpp
  platform/qt/tab_order_qt.cpp
  platform/qt/text_qt.cpp
  platform/qt/toolkit_qt.cpp
  platform/qt/widget_peer_qt.cpp)
target_link_libraries(vantrel_qt PUBLIC vantrel_core vantrel_posix Qt6::Widgets
  PRIVATE Fontconfig::Fontconfig)
# The banner, the same file the Windows program carries, and the window's icon in the sizes the
# icon theme gets: PNG needs no image plugin, where the Windows icon file would load them all.
set(window_icon_sizes 16 24 32 48 64)
list(TRANSFORM window_icon_sizes REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/res/icons/hicolor/\\1x\\1/apps/vantrel.png"
  OUTPUT_VARIABLE window_icons)
qt_add_resources(vantrel_qt vantrel_pictures PREFIX "/" BASE ${PROJECT_SOURCE_DIR}/res
  FILES ${PROJECT_SOURCE_DIR}/res/banner.bmp ${window_icons})

add_executable(vantrel main.cpp)
target_link_libraries(vantrel PRIVATE vantrel_app vantrel_qt)
set_target_properties(vantrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
