#pragma once
#include "kernel/BasePlugin.h"

class BaseFile;

// A named block of bytes from the project document.
class BaseResource : public BasePlugin {
 public:
  explicit BaseResource(const char* name);

  bool Deinit() override;
  ClassCode ClassId() override;
  int Kind() override;
  bool Load(Kernel* kernel, FileIO* io) override;
  bool Save(Kernel* kernel, FileIO* io) override;
  BasePlugin* Create(const char* name) override;

  // These three report false even when they succeed; nothing reads it.
  virtual bool SetData(const void* data, int length);
  virtual bool ImportFromFile(BaseFile* file);
  virtual bool ExportToFile(BaseFile* file);
  virtual int GetSize();
  virtual const unsigned char* GetData();
  // New reader over the bytes, owned by the caller; it must not outlive
  // the resource.
  virtual BaseFile* GetFileReader();

  int m_iType;
  int m_iLength;
  unsigned char* m_pData;

 protected:
  void ReplaceData(unsigned char* data, int length);
};
