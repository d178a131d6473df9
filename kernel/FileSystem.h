#pragma once
#include <cstdint>

#include "kernel/BasePlugin.h"

class BaseFile;

// Opens a BaseFile at a location. Slots 12 to 18 keep their positions for
// plug-in libraries; nothing calls them.
//
// Binary contract: these operations follow BasePlugin's in the virtual
// table in this order. Append only.
class FileSystem : public BasePlugin {
 public:
  FileSystem() : BasePlugin() {}

  virtual BaseFile* Open(const void* location) = 0;
  virtual BaseFile* Reserved12(const void* location) = 0;
  virtual void* Reserved13(uint32_t) = 0;
  virtual void Reserved14(uint32_t) = 0;
  virtual void Reserved15(uint32_t, uint32_t) = 0;
  virtual void Reserved16(uint32_t) = 0;
  virtual uint32_t Reserved17(uint32_t, uint32_t) = 0;
  virtual uint32_t Reserved18() = 0;
};
