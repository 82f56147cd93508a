# The Linux program: Qt widgets and POSIX services.

# Memory for streams that may grow large, and the text of what a child writes into them. A
# static library, so that every program linked with the modules that use them gets it.
add_library(vantrel_stream_memory STATIC
  platform/posix/stream_memory_posix.cpp
  platform/posix/child_output_text_posix.cpp)
target_link_libraries(vantrel_stream_memory PUBLIC vantrel_core)


add_library(vantrel_posix_process OBJECT
  platform/posix/process_posix.cpp
  platform/posix/child_process.cpp
  platform/posix/child_exit_watch.cpp
  platform/posix/write_no_sigpipe.cpp)
target_link_libraries(vantrel_posix_process PUBLIC vantrel_core)

add_library(vantrel_posix_arguments OBJECT platform/posix/program_arguments_posix.cpp)
target_link_libraries(vantrel_posix_arguments PUBLIC vantrel_core)

# The in-memory toolkit that runs the window without a display, for tests and benchmarks.
add_library(vantrel_headless OBJECT
  platform/headless/toolkit_headless.cpp
  platform/headless/shell_headless.cpp)
target_link_libraries(vantrel_headless PUBLIC vantrel_core)

find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(vantrel_qt OBJECT
  platform/qt/align_layout.cpp
  platform/qt/application_qt.cpp
  platform/qt/clickable_label_qt.cpp
  platform/qt/container_qt.cpp
  platform/qt/control_peers_qt.cpp
  platform/qt/file_filter.cpp
  platform/qt/message_boxes_qt.cpp
  platform/qt/open_dialog_qt.cpp
  platform/qt/shell_qt.cpp
  platform/qt/tab_order_qt.cpp
  platform/qt/toolkit_qt.cpp
  platform/qt/widget_peer_qt.cpp)
target_link_libraries(vantrel_qt PUBLIC vantrel_core Qt6::Widgets)
# The banner and the icon, the same files the Windows program carries.
qt_add_resources(vantrel_qt vantrel_pictures PREFIX "/" BASE ${PROJECT_SOURCE_DIR}/res
  FILES ${PROJECT_SOURCE_DIR}/res/banner.bmp ${PROJECT_SOURCE_DIR}/res/vantrel.ico)

# The program's own path.
add_library(vantrel_posix_program_file OBJECT platform/posix/program_file_posix.cpp)
target_link_libraries(vantrel_posix_program_file PUBLIC vantrel_core)

# The user's shell folders and the shortcuts placed in them.
add_library(vantrel_posix_shell OBJECT
  platform/posix/file_replace.cpp
  platform/posix/shortcuts_posix.cpp
  platform/posix/xdg_folders.cpp)
target_link_libraries(vantrel_posix_shell PUBLIC vantrel_core)

# The settings file: our own profile-file layer, written atomically.
add_library(vantrel_posix_settings OBJECT
  platform/profile_text.cpp
  platform/posix/ini_file_posix.cpp)
target_link_libraries(vantrel_posix_settings PUBLIC vantrel_core)

add_library(vantrel_posix_com OBJECT platform/posix/com_posix.cpp)
target_link_libraries(vantrel_posix_com PUBLIC vantrel_core)

add_executable(vantrel main.cpp)
target_link_libraries(vantrel PRIVATE vantrel_app vantrel_posix_process vantrel_posix_arguments
  vantrel_posix_settings vantrel_posix_shell vantrel_posix_program_file vantrel_posix_com
  vantrel_qt)
set_target_properties(vantrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
