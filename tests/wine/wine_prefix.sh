#!/usr/bin/env bash
# Makes or removes the Wine prefix that each Wine test of one run copies, so that Wine boots once per
# run: wine_prefix.sh create|remove DIR.
set -euo pipefail
# shellcheck source=SCRIPTDIR/wine_lib.sh
. "$(dirname "$0")/wine_lib.sh"

[ $# = 2 ] || {
  echo "usage: wine_prefix.sh create|remove DIR" >&2
  exit 2
}
dir=$2
case $1 in
  create)
    skip_without_wine
    rm -rf "$dir"
    mkdir -p "$dir/home"
    # A new prefix links the user's folders to $HOME, so HOME is a folder of this run.
    wine_env "$dir/prefix" "$dir/home"
    unset DISPLAY
    "$WINE_LOADER" wineboot -i >"$dir/boot.log" 2>&1 || fail "wineboot failed: $(cat "$dir/boot.log")"
    # Unmanaged windows close as soon as they are answered; managed ones linger for two seconds.
    wine_reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
    # "My Pictures" names each test's own folder through a variable, which the lookup has to expand.
    wine_reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
      /v 'My Pictures' /t REG_EXPAND_SZ /d '%TAVO_TEST_PICTURES%' /f
    # A server started without a display keeps later windows from showing, so it must end here; -w
    # lets it save the registry and end by itself.
    "$WINESERVER" -w
    ;;
  remove)
    rm -rf "$dir"
    ;;
  *)
    echo "usage: wine_prefix.sh create|remove DIR" >&2
    exit 2
    ;;
esac
