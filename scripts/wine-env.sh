# Sourced: sets up Wine for the build tree $1 (prefix created on first use)
# and starts one persistent wineserver for the run; wine_env_stop ends it.
export WINEPREFIX="$(realpath -m "$1")/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh" "$WINEPREFIX"
wineserver -p
# Start the prefix's services here, with no pipes to inherit: started from a
# test instead, they would hold the test runner's output pipe open.
wine cmd /c exit </dev/null >/dev/null 2>&1
wine_env_stop() { wineserver -k 2>/dev/null || true; }
