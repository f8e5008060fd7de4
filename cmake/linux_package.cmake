# The Linux program on the desktop and as a Debian package: the desktop entries, the icons in the hicolor
# theme, the manual page and the package's own documents go under share/; `cpack -G DEB` in the build
# folder makes tavo_<version>_<arch>.deb from the same install rules.
find_program(GZIP gzip REQUIRED)

# Debian wants its documents and manual pages compressed, without a time stamp (-n) so that the same
# sources give the same package. The package date is the build's, or SOURCE_DATE_EPOCH when set.
string(TIMESTAMP TAVO_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(linux_dir ${CMAKE_BINARY_DIR}/linux)
# Five entries for folders: the page alone, the page with thumbnails, the pages of a whole tree, and
# the last two by date.
set(desktop_entries tavo tavo-thumbnails tavo-subfolders tavo-by-date tavo-subfolders-by-date)
foreach(entry IN LISTS desktop_entries)
  configure_file(res/${entry}.desktop.in ${linux_dir}/${entry}.desktop @ONLY)
endforeach()
configure_file(res/tavo.1.in ${linux_dir}/tavo.1 @ONLY)
configure_file(res/copyright.in ${linux_dir}/copyright @ONLY)
configure_file(res/changelog.in ${linux_dir}/changelog @ONLY)
foreach(document IN ITEMS tavo.1 changelog)
  add_custom_command(OUTPUT ${linux_dir}/${document}.gz
    COMMAND ${GZIP} -9 -n -c ${linux_dir}/${document} > ${linux_dir}/${document}.gz
    DEPENDS ${linux_dir}/${document} VERBATIM)
endforeach()
add_custom_target(linux_documents ALL DEPENDS ${linux_dir}/tavo.1.gz ${linux_dir}/changelog.gz)

list(TRANSFORM desktop_entries PREPEND ${linux_dir}/ OUTPUT_VARIABLE desktop_files)
list(TRANSFORM desktop_files APPEND .desktop)
install(FILES ${desktop_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES res/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME tavo.png)
foreach(size IN ITEMS 64 128 256)
  install(FILES res/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tavo.png)
endforeach()
install(FILES ${linux_dir}/tavo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${linux_dir}/copyright ${linux_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAVO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gallery page of a folder of pictures as one HTML file")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tavo writes one self-contained HTML page for a folder of pictures: thumbnails
with their names, a full-window zoom layer, keyboard navigation and a search
box, with no other file needed. File managers offer it for folders, also
with thumbnails made first; started from the menu it asks for a folder.")
# The C and C++ libraries, as dpkg-shlibdeps finds them; the dialogs and boxes need one of these.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity | kdialog")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
