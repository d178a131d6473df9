/*
 * Checks the graphics library's extension string for multitexture support. ExtensionLines puts one
 * name on each line, so HasExtension can match whole lines; a name that is only the start of a
 * longer one does not count. CheckExtensionList logs and prints the list, and fetches
 * glActiveTextureARB from the platform only when both required extensions are present.
 */
#include "renderer/Extensions.h"

#include <cstdio>
#include <cstring>

#include "kernel/DebugLog.h"
#include "renderer/rOGL.h"

std::string ExtensionLines(const char* glExtensions) {
  std::string lines = glExtensions ? glExtensions : "";
  for (char& c : lines)
    if (c == ' ') c = '\n';
  return lines;
}

// Compares lengths before contents. Example: searching for GL_ARB_multitexture (19 characters) in
// a list holding only GL_ARB_multitexture_ext (23 characters) fails.
bool rOGL::HasExtension(const char* list, const char* name) {
  if (!list || !name) return false;
  const size_t length = std::strlen(name);
  for (const char* line = list;;) {
    const char* end = std::strchr(line, '\n');
    const size_t lineLength = end ? static_cast<size_t>(end - line) : std::strlen(line);
    if (lineLength == length && std::strncmp(line, name, length) == 0) return true;
    // The last line has no trailing newline, so reaching it ends the search.
    if (!end) return false;
    line = end + 1;
  }
}

ActiveTextureFn CheckExtensionList(const char* glExtensions, DisplayPlatform& platform) {
  const std::string lines = ExtensionLines(glExtensions);
  DebugLog("OpenGL Extensions: %s\n", lines.c_str());
  std::printf("OpenGL Extensions: %s\n", lines.c_str());
  std::fflush(stdout);
  if (rOGL::HasExtension(lines.c_str(), "GL_ARB_multitexture") &&
      rOGL::HasExtension(lines.c_str(), "GL_EXT_texture_env_combine"))
    return reinterpret_cast<ActiveTextureFn>(platform.GetProcAddress("glActiveTextureARB"));
  platform.ShowMessage(lines.c_str(), "Can you find a GL_ARB_multitexture in here? no, i guess not.",
                       MessageButtons::Ok, MessageIcon::Warning);
  return nullptr;
}
