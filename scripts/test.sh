#!/usr/bin/env bash
# Builds everything and runs every test: the host build of the platform-free
# code under AddressSanitizer and UBSan, then the Windows builds under Wine.
# Both Windows builds are made; the x86_64 twin's tests run always, the i686
# product's where this machine executes 32-bit x86 code (ZQ_NO_32BIT=1 acts
# as a machine that does not).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

echo "== host build (ASan/UBSan)"
"$root/scripts/build.sh" host
(cd "$root/build/host" && ctest -j"$(nproc)" --output-on-failure)

runnable=$("$root/scripts/runnable-windows-builds.sh")
for kind in win win64; do
  echo "== Windows build $kind"
  "$root/scripts/build.sh" "$kind"
done
if ! grep -qx win <<<"$runnable"; then
  echo "== i686 tests NOT RUN: this machine cannot execute 32-bit x86 code (the i686 build was made)"
fi

run_windows_tests() {  # kind
  echo "== Windows tests of build/$1 under Wine"
  source "$root/scripts/wine-env.sh" "$root/build/$1"
  trap wine_env_stop EXIT
  (cd "$root/build/$1" && ctest -j4 --output-on-failure)
  wine_env_stop
  trap - EXIT
}
for kind in $runnable; do run_windows_tests "$kind"; done
