# Sourced by the commands: installs what is missing, builds the Windows
# binaries this machine can run (i686, else the x86_64 twin), says which, and
# sets up Wine for that build tree. Sets kind; needs root.
"$root/scripts/install-deps.sh"
kind=$("$root/scripts/runnable-windows-builds.sh" | head -1)
echo "Building the Windows binaries ($([ "$kind" = win ] && echo i686 || echo "x86_64 twin: this machine cannot execute 32-bit code"))..."
"$root/scripts/build.sh" "$kind"
source "$root/scripts/wine-env.sh" "$root/build/$kind"
