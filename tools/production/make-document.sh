#!/bin/sh
# Remakes fileio/document.fxml, the production the player embeds, from the
# scene tree built in Production.cpp, the images, mesh and movie our own
# writers make, and the committed soundtrack.mp3. Rebuild afterwards.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build/release}
cmake --build "$build" --target production_document
"$build/tools/production/production_document" "$here/soundtrack.mp3" "$root/fileio/document.fxml"
