#!/usr/bin/env bash
# Makes the default reminder sound, sound_01.mp3: a short two-note chime (E6 then C6, each a
# sine with a quick attack and a soft decay), mono, 44.1 kHz. Needs sox with mp3 support
# (packages sox and libsox-fmt-mp3). The result is committed; run this only to remake it.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
note() {  # note <file> <frequency> <seconds>
  sox -n -r 44100 -c 1 "$1" synth "$3" sine "$2" sine "$(awk "BEGIN { print $2 * 2 }")" \
      remix 1,2 fade q 0.01 "$3" 0.45 gain -n -6
}
note "$work/high.wav" 1318.51 0.6
note "$work/low.wav" 1046.50 0.9
sox "$work/high.wav" "$work/low.wav" "$work/chime.wav" splice -q 0.45,0.05
sox "$work/chime.wav" -C 128 sound_01.mp3 reverb 30 gain -n -3
echo "made $(pwd)/sound_01.mp3"
