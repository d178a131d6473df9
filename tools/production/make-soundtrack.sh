#!/bin/sh
# Remakes tools/production/soundtrack.mp3, the production's music: our own
# synthesiser plays the score (Score.h) into a WAV file, sox adds a room
# and a fade, lame encodes it. The MP3 is committed; sox and lame are needed
# only to run this. Then remake the document: tools/production/make-document.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build/release}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$build" --target soundtrack_synth
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/tools/production/soundtrack_synth" "$tmp/dry.wav"
sox "$tmp/dry.wav" "$tmp/room.wav" reverb 35 50 70 100 12 0 gain -n -1 fade t 0 64 3
lame --silent --noreplaygain -m j -b 96 -q 2 --resample 44.1 "$tmp/room.wav" "$here/soundtrack.mp3"
