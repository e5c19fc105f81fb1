#!/usr/bin/env bash
# The program links none of the libraries its modules load at their first use
# (sound and speech, mail, the secret service): each costs memory in every
# run, and most runs never need them. The modules link them instead.
set -euo pipefail
program="$1"; shift
fail() { echo "FAIL: $*" >&2; exit 1; }
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[[ -n "$needed" ]] || fail "readelf found no NEEDED entries in $program"
for library in libQt6Multimedia libQt6TextToSpeech libqt6keychain libQt6Network; do
  grep -q "^$library\." <<<"$needed" && fail "$program links $library"$'\n'"$needed"
done
# Each module is where the program looks for it and links what it stands for.
folder=$(dirname "$program")
for pair in belvane_media:libQt6Multimedia belvane_mail:libQt6Network belvane_keychain:libqt6keychain; do
  module="$folder/lib${pair%%:*}.so"
  [[ -f "$module" ]] || fail "$module is missing"
  readelf -d "$module" | grep -q "(NEEDED).*\[${pair#*:}\." || fail "$module does not link ${pair#*:}"
done
echo "PASS"
