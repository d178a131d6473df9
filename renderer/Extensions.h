#pragma once
// The multitexture check made when a window opens.
#include <string>

#include "renderer/DisplayState.h"

// The library's extension string with every space turned into a newline:
// one name per line. Null gives an empty list.
std::string ExtensionLines(const char* glExtensions);

// Logs and prints the list; when it names both GL_ARB_multitexture and
// GL_EXT_texture_env_combine, returns the glActiveTextureARB entry point
// from the platform, otherwise shows the list in a message box and returns
// null.
ActiveTextureFn CheckExtensionList(const char* glExtensions, DisplayPlatform& platform);
