#!/bin/sh
# Remakes the README's pictures of the production (docs/production/), frames
# of the embedded document rendered headless by our own renderer.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build/release}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$build" --target production_pictures
mkdir -p "$root/docs/production"
SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 \
  "$build/tools/production/production_pictures" "$root/docs/production" 6 12 20 28 44 50 >/dev/null
