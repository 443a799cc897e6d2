# Sourced by the commands: installs what is missing, builds the Windows
# binaries this machine can run (i686, else the x86_64 twin), says which, and
# sets up Wine for that build tree (on a virtual X display). Sets kind; needs
# root. use_user_display moves Wine to the display the command started with.
zq_user_display=${DISPLAY:-}
"$root/scripts/install-deps.sh"
kind=$("$root/scripts/runnable-windows-builds.sh" | head -1)
echo "Building the Windows binaries ($([ "$kind" = win ] && echo i686 || echo "x86_64 twin: this machine cannot execute 32-bit code"))..."
"$root/scripts/build.sh" "$kind"
source "$root/scripts/wine-env.sh" "$root/build/$kind"

# Points DISPLAY at the user's display, with the prefix's desktop process
# restarted there too and the windows managed by the user's window manager;
# 1 when the command started without a display.
use_user_display() {
  [ -n "$zq_user_display" ] || return 1
  wineserver -k 2>/dev/null || true
  export DISPLAY=$zq_user_display
  wineserver -p 2>/dev/null || true
  "$zq_wine_run" reg.exe delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f </dev/null >/dev/null 2>&1 || true
}
