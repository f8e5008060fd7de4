# Sourced by the benchmarks: builds Tavo.exe and readies a Wine prefix to run it in without a
# display (bench/out/wine), or says why it cannot. After `tavo_exe_ready`, run it as
#   env -u DISPLAY HOME="$wine_dir/home" /usr/lib/wine/wine64 "$tavo_exe" ARGUMENTS...
# Without a display its notice box cannot open, so nothing waits for a click.
# shellcheck shell=bash disable=SC2034
tavo_exe=$PWD/build/win64/Tavo.exe
wine_dir=$PWD/bench/out/wine

tavo_exe_ready() {
  if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || [ ! -x /usr/lib/wine/wine64 ]; then
    echo "$1: it needs mingw-w64 and Wine (tools/install-test-deps.sh installs them)" >&2
    return 1
  fi
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 --target Tavo >/dev/null
  [ -d "$wine_dir/prefix" ] || tests/wine/wine_prefix.sh create "$wine_dir" >/dev/null
  export WINEPREFIX=$wine_dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}
