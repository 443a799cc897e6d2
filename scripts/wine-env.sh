# Sourced: sets up Wine for the build tree $1 (prefix created on first use)
# and starts one persistent wineserver for the run; wine_env_stop ends it.
# Programs of the tree run through "$1/wine-run", which picks the tree's loader.
zq_wine_run="$(realpath -m "$1")/wine-run"
zq_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX="$(realpath -m "$1")/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEARCH=$(sed -n 's/^export WINEARCH=//p' "$zq_wine_run")
# The x86_64 twin runs as on a machine without 32-bit code: every command of
# Wine that needs it fails.
zq_path=${zq_path:-$PATH}  # as before any tree's set-up
PATH=$zq_path
if [ "$WINEARCH" = win64 ]; then
  PATH="$("$zq_scripts/no-32bit.sh" "$(dirname "$zq_wine_run")/no-32bit"):$PATH"
fi
# Wine's spooler copies CUPS's printers into the prefix when a program loads
# it while no other program has it loaded; the others take the prefix's list
# as it is. So the PDF printer the printing tests use exists before any
# program starts.
"$zq_scripts/cups-pdf-printer.sh" >/dev/null
"$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh" "$WINEPREFIX" "$WINEARCH"
# Window tests draw on a virtual X display of the tree; Wine's desktop process,
# started with the services below, must see it.
"$zq_scripts/xvfb.sh" start "$1"
export DISPLAY=":$(head -1 "$(realpath -m "$1")/xvfb/display")"
wineserver -p 2>/dev/null || true  # one may run for this prefix already
# Start the prefix's services here, with no pipes to inherit: started from a
# test instead, they would hold the test runner's output pipe open. Windows
# are not handed to a window manager: the virtual display has none, and Wine
# would wait 2 s for one each time a managed window hides.
"$zq_wine_run" reg.exe add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
zq_winepath() { "$zq_scripts/wine-path.sh" "$zq_wine_run" "$1"; }
wine_env_stop() {
  wineserver -k 2>/dev/null || true
  "$zq_scripts/xvfb.sh" stop "$(dirname "$zq_wine_run")"
}
