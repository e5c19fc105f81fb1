#!/usr/bin/env bash
# Sound for real, without touching the machine's sound: a private PulseAudio
# server with a null sink in a temporary runtime folder, whose monitor
# records what the activities play. sox measures the recordings. The sink
# never rewinds: a rewind would hide the start of each sound from the monitor.
# Usage: sound_test.sh SOUND_PROBE
set -euo pipefail
probe=$(realpath "$1")
source "$(dirname "$0")/../program/wait_until.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [[ -n "${BELVANE_KEEP_SOUND_TEST:-}" ]]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
# A test run that is cut short (timeout, Ctrl-C) still stops the server.
trap 'exit 143' TERM INT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=belvane_null rate=44100 norewinds=1" --load=module-always-sink \
  --log-target=file:"$work/pulse.log" &
pids+=($!)
wait_until 10 pactl info >/dev/null 2>&1 || { echo "FAIL: PulseAudio did not start"; cat "$work/pulse.log"; exit 1; }
pactl set-default-sink belvane_null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
grown() { (($(stat -c %s "$1" 2>/dev/null || echo 0) > 8000)); }
# record NAME COMMAND...: runs COMMAND while recording the null sink into NAME.wav.
record() {
  local name=$1; shift
  parecord --device=belvane_null.monitor --file-format=wav --channels=1 --rate=44100 "$work/$name.wav" &
  local rec=$!
  pids+=("$rec")
  # The monitor streams silence at once: wait until the file grows.
  wait_until 5 grown "$work/$name.wav" || { fail "$name: nothing recorded"; return; }
  "$probe" "$@" >"$work/$name.out" 2>"$work/$name.err" || { fail "$name: probe exit $?"; cat "$work/$name.out" "$work/$name.err"; }
  kill -INT "$rec"; wait "$rec" || true
}
# The audible part of a recording (leading and trailing silence cut).
audible() { sox "$work/$1.wav" "$work/$1.cut.wav" silence 1 0.002 1% reverse silence 1 0.002 1% reverse; }
seconds() { soxi -D "$work/$1.cut.wav"; }
stat_of() { sox "$work/$1.$2" -n stat 2>&1 | awk -F: -v key="$3" '$1 ~ key { gsub(/ /, "", $2); print $2 }'; }
between() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }
said() { grep -qx "$2" "$work/$1.out" || fail "$1: no \"$2\" in: $(tr '\n' '|' <"$work/$1.out")"; }

# The beep: a 880 Hz tone of 400 ms.
record beep beep 880 400
said beep tone; said beep finished
audible beep
len=$(seconds beep); freq=$(stat_of beep cut.wav "Rough +frequency")
echo "beep: ${len} s, ${freq} Hz"
between "$len" 0.35 0.50 || fail "beep lasted $len s"
between "$freq" 860 900 || fail "beep at $freq Hz"

# 0 Hz is silence, and still finishes.
record silent beep 0 400
said silent silent; said silent finished
rms=$(stat_of silent wav "RMS +amplitude")
between "$rms" 0 0.001 || fail "0 Hz beep was heard (RMS $rms)"

# A wave file of 0.3 s repeats until stopped after 2 s (the player takes a
# moment to start). A loop that did not stop would go on 1.5 s longer.
sox -n -r 44100 -c 1 -b 16 "$work/chime.WAV" synth 0.3 sine 660 vol 0.5
record loop media "$work/chime.WAV" loop 2000
said loop wave; said loop "playing at stop"
grep -q "media stopped" "$work/loop.out" && fail "a stopped loop reported its end"
audible loop
len=$(seconds loop)
echo "looping wave: audible ${len} s"
between "$len" 1.5 2.4 || fail "looping wave audible for $len s (0.3 s file, stopped at 2 s)"

# Played once, a wave file reports its end (a hidden event window closes then).
record wave media "$work/chime.WAV" once
said wave wave; said wave "media stopped"
audible wave
len=$(seconds wave)
echo "wave once: audible ${len} s"
between "$len" 0.25 0.4 || fail "wave played $len s (0.3 s file)"

# Other media play once, keep their media controls and report their end.
sox -n -r 44100 -c 1 "$work/chime.flac" synth 0.5 sine 440 vol 0.5
record once media "$work/chime.flac" once
said once "media controls"; said once "media stopped"
audible once
len=$(seconds once)
echo "media once: audible ${len} s"
between "$len" 0.4 0.7 || fail "media played $len s (0.5 s file)"

# A repeating wave file the sound effect cannot read (32-bit samples) goes
# to the media player, which starts it over (not always audibly: a pass of
# its own at least).
sox -n -r 44100 -c 1 -b 32 "$work/deep32.wav" synth 0.4 sine 550 vol 0.5
record deep media "$work/deep32.wav" loop 1000
said deep wave; said deep "playing at stop"
audible deep
len=$(seconds deep)
echo "32-bit looping wave: audible ${len} s"
between "$len" 0.3 1.6 || fail "32-bit wave played $len s (0.4 s file, stopped at 1 s)"

# Repeating media through the media player keeps sounding pass after pass
# (0.5 s file, stopped at 3.5 s): every second of what is heard holds sound,
# and it ends with Stop.
sox -n -r 44100 -c 1 "$work/short.ogg" synth 0.5 sine 440 vol 0.5
record repeat media "$work/short.ogg" loop 3500
said repeat "media controls"; said repeat "playing at stop"
grep -q "media stopped" "$work/repeat.out" && fail "a stopped media loop reported its end"
audible repeat
len=$(seconds repeat)
echo "repeating media: audible ${len} s"
between "$len" 2.2 4.2 || fail "repeating media audible for $len s (0.5 s file, stopped at 3.5 s)"
for start in $(seq 0 1 "$(awk -v l="$len" 'BEGIN { print int(l) - 1 }')"); do
  sox "$work/repeat.cut.wav" "$work/repeat.part.wav" trim "$start" 1
  rms=$(stat_of repeat part.wav "RMS +amplitude")
  between "$rms" 0.01 1 || fail "repeating media silent in second $start (RMS $rms)"
done

# A file that is no media: reported, so the event can beep instead.
printf 'not a sound' >"$work/broken.mp3"
"$probe" media "$work/broken.mp3" once >"$work/broken.out" 2>&1 || true
grep -q "^failed: " "$work/broken.out" || fail "broken media: $(tr '\n' '|' <"$work/broken.out")"

# Speech is heard and ends.
record speech speak "Time for tea"
said speech speaking; said speech finished
rms=$(stat_of speech wav "RMS +amplitude")
echo "speech: RMS ${rms}"
between "$rms" 0.005 1 || fail "speech was silent (RMS $rms)"

if ((failures)); then echo "$failures failure(s)"; exit 1; fi
echo "all sound checks passed"
