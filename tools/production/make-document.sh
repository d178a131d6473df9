#!/bin/sh
# Remakes fileio/document.fxml, the production the player embeds, from the
# scene tree built in Production.cpp, the images, mesh and movie our own
# writers make, and the committed soundtrack.mp3. Rebuild afterwards.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build/release}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$build" --target production_document
"$build/tools/production/production_document" "$here/soundtrack.mp3" "$root/fileio/document.fxml"
