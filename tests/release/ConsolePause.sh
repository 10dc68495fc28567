#!/usr/bin/env bash
# The preview started with a console of its own, as a double-click or a folder dropped onto it
# starts it, waits for Enter before its window closes; run from cmd, or with its output
# redirected, it never waits. Wine gives a program started from a terminal a console of its own
# (the preview is then the only program on it), so each run goes through a terminal of script(1),
# whose input is a FIFO that keys are written into. What the preview shows there is what the
# console shows, as the terminal's UTF-8. The terminal itself echoes nothing: what is typed shows
# only where the console reads it for the program, so a key typed behind the prompt that shows
# tells that the preview reads, waiting for Enter.
#   ConsolePause.sh <unpacked preview archive> <unpacked mod archive> <work folder>
set -euo pipefail
preview=$1 mod=$2 work=$3
. "$(cd "$(dirname "$0")" && pwd)/../../scripts/wine-env"

rm -rf "$work"
mkdir -p "$work/game/Data/SKSE/Plugins"
touch "$work/game/TESV.exe"
cp "$mod/SKSE/Plugins/tamsorrel.dll" "$work/game/Data/SKSE/Plugins/"
# The message as Notepad saves it as ANSI, in code page 1252.
printf '[Main]\r\nMessage=Schl\xfcssel f\xfcr {quest name}\r\n' \
    >"$work/game/Data/SKSE/Plugins/tamsorrel.ini"
game="Z:${work//\//\\}\\game"
prompt="Press Enter to close this window."
typed="typed ahead"
shown="Schlüssel für The Lost Archive"

fail() {
    echo "FAIL: $*"
    exit 1
}

# Starts the shell command in a terminal that echoes nothing, whose input is the FIFO, kept open
# on descriptor 3; what the terminal shows goes into $work/<name>.txt.
start_in_terminal() {
    local name=$1 command=$2
    rm -f "$work/input"
    mkfifo "$work/input"
    (cd "$preview" &&
        exec script -qefc "stty -echo && $command" /dev/null <"$work/input" >"$work/$name.txt") &
    run=$!
    exec 3>"$work/input"
}

# Types the keys into the terminal; a run that has ended takes none.
trap '' PIPE
type_keys() {
    printf '%s' "$1" >&3 2>/dev/null || true
}

# Waits up to 60 s for the run to end; its exit code.
wait_for_end() {
    for _ in $(seq 600); do
        kill -0 "$run" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$run" 2>/dev/null && { kill "$run"; fail "$1: still running after 60 s"; }
    local status=0
    wait "$run" || status=$?
    exec 3>&-
    return "$status"
}

# Waits up to 60 s for the text to show in $work/<name>.txt; false when it has not shown by then
# or by the end of the run.
wait_for_text() {
    local name=$1 text=$2
    for _ in $(seq 600); do
        kill -0 "$run" 2>/dev/null || break
        grep -q "$text" "$work/$name.txt" && return 0
        sleep 0.1
    done
    grep -q "$text" "$work/$name.txt"
}

# Its own console: the run shows everything, asks for Enter and reads the keys typed behind the
# prompt, which the console shows as it reads them, until Enter.
start_in_terminal own "wine tamsorrel-preview.exe '$game'"
wait_for_text own "$prompt" || fail "own console: no prompt: $(cat "$work/own.txt")"
type_keys "$typed"
wait_for_text own "$typed" || fail "own console: did not wait for Enter: $(cat "$work/own.txt")"
type_keys $'\r'
wait_for_end "own console" || fail "own console: exit code $?"
grep -q "$shown" "$work/own.txt" || fail "own console: \"$shown\" not shown: $(cat "$work/own.txt")"

# From cmd, which shares the console: no prompt, no wait.
start_in_terminal cmd "wine cmd /c tamsorrel-preview.exe '$game'"
wait_for_end "from cmd" || fail "from cmd: exit code $?"
grep -q "$shown" "$work/cmd.txt" || fail "from cmd: \"$shown\" not shown: $(cat "$work/cmd.txt")"
grep -q "$prompt" "$work/cmd.txt" && fail "from cmd: asked for Enter"

# Its output redirected to a file: no prompt, no wait, and the file in UTF-8.
start_in_terminal redirected "wine tamsorrel-preview.exe '$game' >'$work/preview.txt'"
wait_for_end "redirected" || fail "redirected: exit code $?"
grep -q "$prompt" "$work/redirected.txt" "$work/preview.txt" && fail "redirected: asked for Enter"
grep -q "$shown" "$work/preview.txt" || fail "redirected: \"$shown\" not in the file"
echo "the preview waits for Enter on a console of its own, and only there"
