#!/bin/sh
# Makes the MP3 fixtures of these tests from synthesised sound (sox, lame).
# The outputs are committed; run this only to make them again.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# marker.mp3: 44100 Hz stereo, 1 s of silence, then 1 s of a 440 Hz tone.
sox -n -r 44100 -c 2 -b 16 "$tmp/s.wav" trim 0 1
sox -n -r 44100 -c 2 -b 16 "$tmp/t.wav" synth 1 sine 440 vol 0.5
sox "$tmp/s.wav" "$tmp/t.wav" "$tmp/m.wav"
lame --silent -b 64 "$tmp/m.wav" marker.mp3
# mono22k.mp3: 22050 Hz mono, 0.5 s of silence, then 0.5 s of a 1000 Hz tone.
sox -n -r 22050 -c 1 -b 16 "$tmp/s1.wav" trim 0 0.5
sox -n -r 22050 -c 1 -b 16 "$tmp/t1.wav" synth 0.5 sine 1000 vol 0.5
sox "$tmp/s1.wav" "$tmp/t1.wav" "$tmp/m1.wav"
lame --silent -b 32 "$tmp/m1.wav" mono22k.mp3
