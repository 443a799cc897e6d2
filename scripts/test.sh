#!/usr/bin/env bash
# Builds everything and runs every test: the host build of the platform-free
# code under AddressSanitizer and UBSan, then the Windows builds under Wine.
# Both Windows builds are made; the x86_64 twin's tests run always, the i686
# product's where this machine executes 32-bit x86 code (ZQ_NO_32BIT=1 acts
# as a machine that does not). The twin's tests run as on a machine without
# 32-bit code: Wine's commands that need it fail (scripts/no-32bit.sh).
# Once everything is built the suites run side by side, each build tree with
# its own Wine prefix, wineserver and X display, and so do the tests of a
# suite: those whose state lives in Wine each have a Wine of their own
# (scripts/own-wine.sh). The printing tests, which count the files of CUPS's
# one PDF folder, take turns through a lock.
# The output of each suite is in build/test-logs/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
logs=$root/build/test-logs

phases=()
timed() {  # name command...: runs the command and notes how long it took
  local start=$SECONDS
  "${@:2}"
  phases+=("$1: $((SECONDS - start)) s")
}

timed "install" "$root/scripts/install-deps.sh"
echo "== host build (ASan/UBSan)"
timed "host build" "$root/scripts/build.sh" host
runnable=$("$root/scripts/runnable-windows-builds.sh")
for kind in win win64; do
  echo "== Windows build $kind"
  timed "$kind build" "$root/scripts/build.sh" "$kind"
done
if ! grep -qx win <<<"$runnable"; then
  echo "== i686 tests NOT RUN: this machine cannot execute 32-bit x86 code (the i686 build was made)"
fi

# Wine's loader runs with address-space randomisation off (scripts/wine-exec.sh,
# same probe); where that is refused it runs as it is.
if ! setarch -R true 2>/dev/null; then
  echo "== setarch -R is refused here: Wine runs with address-space randomisation, so a process start" \
    "may fail now and again"
fi

suite() {  # kind: the tests of build/kind, Windows ones under Wine
  local kind=$1
  if [ "$kind" = host ]; then
    (cd "$root/build/host" && ctest -j"$(nproc)" --output-on-failure)
    return
  fi
  source "$root/scripts/wine-env.sh" "$root/build/$kind"
  trap wine_env_stop EXIT
  (cd "$root/build/$kind" && ctest -j"$("$root/scripts/wine-test-jobs.sh" "$(wc -w <<<"$runnable")")" --output-on-failure)
}

mkdir -p "$logs"
kinds=(host $runnable)
echo "== the suites of ${kinds[*]}, side by side"
pids=()
for kind in "${kinds[@]}"; do
  (
    start=$SECONDS
    status=0
    suite "$kind" >"$logs/$kind.log" 2>&1 || status=$?
    echo "$kind tests: $((SECONDS - start)) s" >"$logs/$kind.time"
    exit $status
  ) &
  pids+=($!)
done
failed=()
for i in "${!kinds[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "== tests of build/${kinds[$i]}"
  cat "$logs/${kinds[$i]}.log"
  phases+=("$(cat "$logs/${kinds[$i]}.time")")
  [ $status = 0 ] || failed+=("${kinds[$i]}")
done

echo "== phase times"
printf '  %s\n' "${phases[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "== FAILED: ${failed[*]}"
  exit 1
fi
