#!/usr/bin/env bash
# The Debian package. Usage: package_case.sh deb|install BUILD_DIR WORK_DIR VERSION SAMPLES
#   deb:     makes the package from BUILD_DIR into WORK_DIR with cpack, and checks its control fields,
#            its files, its two desktop entries (desktop-file-validate) and lintian's verdict (no error, no
#            warning);
#   install: installs WORK_DIR's package on this machine with apt-get, runs the installed tavo on a
#            copy of SAMPLES, with and without --thumbnails, and removes the package again (needs
#            root; exit 77 skips).
set -euo pipefail
case_name=$1 build=$2 work=$3 version=$4 samples=$5
fail() { echo "FAIL: $*" >&2; exit 1; }

case $case_name in
deb)
  for tool in cpack dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate; do
    command -v $tool >/dev/null || { echo "skipped: $tool is not installed (tools/install-test-deps.sh installs it)" >&2; exit 77; }
  done
  rm -rf "$work" && mkdir -p "$work"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" || { cat "$work/cpack.log"; exit 1; }
  deb=$(ls "$work"/tavo_*.deb)
  [ "$(basename "$deb")" = "tavo_${version}_$(dpkg --print-architecture).deb" ] || fail "package name $deb"
  dpkg-deb --info "$deb"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version"
  # The dialogs are a suggestion: the package runs, and prints its notices, without them.
  [ "$(dpkg-deb -f "$deb" Suggests)" = "zenity | kdialog" ] || fail "Suggests"
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ $depends == *libc6* && $depends != *zenity* && $depends != *kdialog* ]] || fail "Depends: $depends"
  # The modules' libraries, as dpkg-shlibdeps finds them: libvips for thumbnails, FFmpeg's for posters.
  for library in libvips42 libavformat59 libavcodec59 libswscale6 libavutil57; do
    [[ $depends == *"$library "* || $depends == *"$library" ]] || fail "Depends lacks $library: $depends"
  done

  dpkg-deb -x "$deb" "$work/root"
  for file in usr/bin/tavo usr/libexec/tavo/tavo-vips.so usr/libexec/tavo/tavo-frames.so usr/share/applications/tavo.desktop usr/share/man/man1/tavo.1.gz \
              usr/share/doc/tavo/copyright usr/share/doc/tavo/changelog.gz \
              usr/share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/tavo.png; do
    [ -f "$work/root/$file" ] || fail "missing $file"
  done
  # Five entries for folders, each offered under Open With: the page alone, the page with thumbnails,
  # the pages of every folder below, and the last two by date.
  for entry in "tavo:tavo %f" "tavo-thumbnails:tavo --thumbnails %f" \
               "tavo-subfolders:tavo --subfolders --thumbnails %f" "tavo-by-date:tavo --by-date --thumbnails %f" \
               "tavo-subfolders-by-date:tavo --subfolders --by-date --thumbnails %f"; do
    file=$work/root/usr/share/applications/${entry%%:*}.desktop
    [ -f "$file" ] || fail "missing ${file#$work/root/}"
    desktop-file-validate "$file"
    grep -qx "Exec=${entry#*:}" "$file" || fail "Exec of $file"
    grep -qx 'MimeType=inode/directory;' "$file" || fail "MimeType of $file"
  done
  zcat "$work/root/usr/share/man/man1/tavo.1.gz" | grep -q "^\.SH EXIT STATUS" || fail "manual page"
  # Its --thumbnails names what every kind of file gets: AVIF thumbnails and a phone's stand-ins.
  for made in '" .avif$' 'IMG_1_t.HEIC.jpg ", " IMG_1_w.HEIC.jpg' 'video a poster frame'; do
    zcat "$work/root/usr/share/man/man1/tavo.1.gz" | grep -q -e "$made" || fail "manual page: --thumbnails lacks $made"
  done
  [ "$("$work/root/usr/bin/tavo" --version)" = "tavo $version" ] || fail "--version"

  # lintian refuses nothing as root but says so; its verdict is what counts.
  lintian --fail-on error,warning --info "$deb" 2>&1 | grep -v "running with root privileges" || true
  lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian reports errors or warnings"
  echo "package $deb: checked"
  ;;
install)
  [ "$(id -u)" = 0 ] || { echo "skipped: installing the package needs root" >&2; exit 77; }
  command -v apt-get >/dev/null || { echo "skipped: no apt-get" >&2; exit 77; }
  if dpkg-query -W -f='${db:Status-Abbrev}' tavo 2>/dev/null | grep -q '^ii'; then
    echo "skipped: a tavo package is installed already; not replacing it" >&2
    exit 77
  fi
  deb=$(ls "$work"/tavo_*.deb)
  apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@"; }
  trap 'apt_get purge tavo >/dev/null' EXIT
  apt_get install "$deb" >/dev/null
  [ "$(command -v tavo)" = /usr/bin/tavo ] || fail "tavo is not /usr/bin/tavo"
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"; apt_get purge tavo >/dev/null' EXIT
  cp -r "$samples/." "$folder"
  env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 tavo "$folder" | tee "$folder.out"
  grep -q "«!pictures.html» has been generated." "$folder.out" || fail "no completion notice"
  rm -f "$folder.out"
  grep -q '<figure>' "$folder/!pictures.html" || fail "no page"
  [ -f "$folder/_create-Thumbnails.cmd" ] || fail "no thumbnail script"
  # The installed program finds its libvips module in its private folder.
  rm -f "$folder"/*_t.*
  env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 tavo --thumbnails "$folder" | tee "$folder.out"
  grep -q "^Thumbnails: 6 made, 0 up to date, 0 failed.$" "$folder.out" || fail "thumbnails not made"
  rm -f "$folder.out"
  man -w tavo | grep -q '^/usr/share/man/man1/tavo.1.gz$' || fail "man cannot find tavo(1)"
  desktop-file-validate /usr/share/applications/tavo.desktop /usr/share/applications/tavo-thumbnails.desktop \
    /usr/share/applications/tavo-subfolders.desktop /usr/share/applications/tavo-by-date.desktop \
    /usr/share/applications/tavo-subfolders-by-date.desktop
  # A tree: the top's page of folders leads to the page below.
  mkdir "$folder/below"
  mv "$folder"/*.* "$folder/below/"
  env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 tavo --subfolders "$folder" >/dev/null || fail "tavo --subfolders"
  [ -f "$folder/!folders.html" ] && [ -f "$folder/below/!pictures.html" ] || fail "no pages of the tree"
  apt_get purge tavo >/dev/null
  for entry in tavo tavo-thumbnails tavo-subfolders tavo-by-date tavo-subfolders-by-date; do
    [ ! -e "/usr/share/applications/$entry.desktop" ] || fail "$entry.desktop stays after removal"
  done
  trap 'rm -rf "$folder"' EXIT
  echo "installed, ran on the samples, removed"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
