#pragma once
#include "platform/LibraryLoader.h"

// Loads plug-in libraries with dlopen. It takes only a bare file name (no
// directory part) and opens that file from the executable's own directory,
// never from the working directory or the library search path.
LibraryLoader& PosixLibraryLoader();

// The symbol that stands for a decorated or ordinal export name; exposed
// for tests. Writes at most size bytes; returns false if it does not fit.
bool PlatformExportSymbol(const char* name, char* out, int size);
bool PlatformOrdinalSymbol(int ordinal, char* out, int size);
