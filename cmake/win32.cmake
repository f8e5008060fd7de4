# The Windows program Tavo.exe: the core, the Win32 platform and the resources, one static GUI exe.
enable_language(RC)

# The resource script and the manifest take the identity from CMakeLists.txt.
set(TAVO_ICON ${CMAKE_CURRENT_SOURCE_DIR}/res/tavo.ico)
set(TAVO_MANIFEST ${generated_dir}/tavo.manifest)
configure_file(res/tavo.manifest.in ${TAVO_MANIFEST} @ONLY)
configure_file(res/tavo.rc.in ${generated_dir}/tavo.rc @ONLY)

add_executable(Tavo WIN32
  src/main/main_win32.cpp
  src/platform/win32/media_decisions.cpp
  src/platform/win32/mf_poster_frame.cpp
  src/platform/win32/wic_picture_shrinker.cpp
  src/platform/win32/win32_console.cpp
  src/platform/win32/win32_folder_dialog.cpp
  src/platform/win32/win32_notices.cpp
  src/platform/win32/win32_output_file.cpp
  src/platform/win32/win32_platform.cpp
  src/platform/win32/win32_support.cpp
  src/platform/win32/win32_text.cpp
  src/platform/win32/win32_thumbnail_host.cpp
  ${generated_dir}/tavo.rc
)
# The Windows Imaging Component (windowscodecs) makes the thumbnails through COM (ole32); uuid
# holds the ids of its classes and interfaces, mfuuid those of Media Foundation. Media Foundation
# itself (mfplat, mfreadwrite) is loaded when a video needs it, not imported: "N" editions of Windows
# lack it, and the exe must start there.
target_link_libraries(Tavo PRIVATE tavo_core shell32 ole32 uuid mfuuid windowscodecs)
# wWinMain takes the command line as UTF-16; -static keeps the C++ runtime inside the exe; without a
# link time stamp the same sources give the same exe.
target_link_options(Tavo PRIVATE -municode -static -Wl,--no-insert-timestamp)
# The 32-bit exe may then use 4 GiB of address space on a 64-bit Windows instead of 2 GiB; the 64-bit
# linker sets the flag by itself.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_link_options(Tavo PRIVATE -Wl,--large-address-aware)
endif()
set_source_files_properties(${generated_dir}/tavo.rc PROPERTIES OBJECT_DEPENDS "${TAVO_ICON};${TAVO_MANIFEST}")
