# The Windows program Tavo.exe: the core, the Win32 platform and the resources, one static GUI exe.
enable_language(RC)

add_executable(Tavo WIN32
  src/platform/win32/main_win32.cpp
  src/platform/win32/win32_folder_dialog.cpp
  src/platform/win32/win32_notices.cpp
  src/platform/win32/win32_platform.cpp
  src/platform/win32/win32_support.cpp
  src/platform/win32/win32_text.cpp
  res/tavo.rc
)
target_link_libraries(Tavo PRIVATE tavo_core shell32 ole32)
# wWinMain takes the command line as UTF-16; -static keeps the C++ runtime inside the exe; without a
# link time stamp the same sources give the same exe.
target_link_options(Tavo PRIVATE -municode -static -Wl,--no-insert-timestamp)
# The resource compiler finds the icon and the manifest beside the script.
set_source_files_properties(res/tavo.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/res/tavo.ico;${CMAKE_CURRENT_SOURCE_DIR}/res/tavo.manifest")
