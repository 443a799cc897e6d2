#!/bin/sh
# no-32bit.sh DIR: fills DIR with stand-ins for every command of Wine that
# starts its 32-bit (i386) loader, each failing as on a machine whose kernel
# cannot execute 32-bit x86 code. With DIR first on PATH, a script that slips
# back to them fails here too; only Wine's 64-bit loader
# (/usr/lib/wine/wine64, with winepath.exe, wineboot.exe ... as arguments)
# and the build's own runner work. Prints DIR.
set -e
dir=$1
mkdir -p "$dir"
for name in wine wine32 wine-preloader wine32-preloader winepath wineboot winecfg wineconsole winedbg winefile \
  msiexec regedit regsvr32 notepad; do
  for command in "$name" "$name-stable"; do
    [ -x "$dir/$command" ] && continue
    printf '#!/bin/sh\necho "%s: exec: /usr/lib/wine/wine: Exec format error" >&2\nexit 126\n' "$command" \
      >"$dir/$command"
    chmod +x "$dir/$command"
  done
done
echo "$dir"
