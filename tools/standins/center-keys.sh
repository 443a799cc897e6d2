# Sourced by the programs that drive an installed control center through the
# virtual scanner's keys (tools/standins/install-center.sh installs it): Wine
# paths, the scanner's control line, waiting for a log line, pressing a key
# and ending it all.
# Needs run (the build tree's wine-run) and bin (its binaries); waits take at
# most $deadline seconds (default 180).

winpath() { printf 'Z:%s' "${1//\//\\}"; }  # a path of this machine as Wine names it
scanner() {  # command: sent to the running virtual scanner, its reply printed
  "$run" "$bin/VirtualScanner.exe" --control "$1" 2>/dev/null | tr -d '\r'
}
count() {  # file text: the lines of FILE holding TEXT
  local n
  n=$(grep -c -F -- "$2" "$1" 2>/dev/null || true)
  echo "${n:-0}"
}
wait_for() {  # file text [count]: until FILE holds TEXT COUNT times (default once)
  local end=$((SECONDS + ${deadline:-180}))
  while [ "$(count "$1" "$2")" -lt "${3:-1}" ]; do
    [ $SECONDS -lt $end ] || { echo "no \"$2\" in $1 within ${deadline:-180} s"; return 1; }
    sleep 0.5
  done
}
polled_since() {  # line: until the control center has read its keys after that line of its trace
  # The key poller takes the line it compares with when it finds the scanner
  # again: a key held down before that would be part of it and never seen.
  local end=$((SECONDS + ${deadline:-180}))
  until tail -n +"$(($1 + 1))" center.trace 2>/dev/null | grep -q "key Down"; do
    [ $SECONDS -lt $end ] || { echo "the control center did not read its keys within ${deadline:-180} s"; return 1; }
    sleep 0.5
  done
}
press() {  # key: a finger on the key until the control center acts on it
  local before
  before=$(count center.trace "Execute $1 ")
  echo "press-key $1: $(scanner "press-key $1")"
  wait_for center.trace "Execute $1 " $((before + 1))
  local acted=$?
  scanner "release-key $1" >/dev/null
  return $acted
}
center_stop() {  # ends the programs and the scanner and unregisters the stand-ins
  "$run" taskkill /im PhotoStudioStandIn.exe >/dev/null 2>&1 || true
  "$run" taskkill /im TextBridgeStandIn.exe >/dev/null 2>&1 || true
  "$run" taskkill /im ZqCenter.exe >/dev/null 2>&1 || true
  sleep 2
  # What did not end on being closed (a message box still open) is ended.
  "$run" taskkill /f /im PhotoStudioStandIn.exe /im TextBridgeStandIn.exe /im ZqCenter.exe >/dev/null 2>&1 || true
  "$run" "$bin/VirtualScanner.exe" --quit >/dev/null 2>&1 || true
  # The registration goes with them: the tests of the build tree expect the
  # programs not installed.
  "$run" reg delete 'HKLM\SOFTWARE\ArcSoft\PhotoBase' /f >/dev/null 2>&1 || true
  "$run" reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\docuedit.exe' /f >/dev/null 2>&1 ||
    true
  wait
}
