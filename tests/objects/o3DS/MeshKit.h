#pragma once
// A kernel with the 3DS class, one object and one resource to read from,
// freed whole at the end of each test.
#include <cstring>
#include <string>

#include "kernel/BaseParameter.h"
#include "kernel/BaseResource.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "objects/o3DS/o3DS.h"
#include "tests/fileio/DocumentKit.h"
#include "tests/support/3ds/Writer3ds.h"

extern "C" void CreateClass_o3DS(void* kernel);

class MeshKit {
 public:
  MeshKit() : kernel(NewTestKernel()) {
    CreateClass_o3DS(kernel);
    mesh = static_cast<o3DS*>(kernel->CreateObject("o3DS", "mesh"));
    kernel->m_pRootNode->m_pChildren->AddUnnamed(mesh);
    SetText(Param3dsFile, "mesh.3ds");
    SetText(Param3dsObjectName, "Box01");
  }
  ~MeshKit() { DiscardKernel(kernel); }
  MeshKit(const MeshKit&) = delete;
  MeshKit& operator=(const MeshKit&) = delete;

  void SetText(int slot, const char* text) {
    BaseParameter* p = mesh->m_pParameters[slot];
    delete[] p->m_pData;
    p->m_pData = new char[std::strlen(text) + 1];
    std::strcpy(p->m_pData, text);
  }

  // Puts bytes in the resource named name (made on first use).
  void SetResource(const char* name, const writer3ds::Bytes& bytes) {
    BaseResource* r = kernel->FindResourceByName(name);
    if (!r) {
      AddResource(kernel, name, bytes.data(), static_cast<int>(bytes.size()));
      return;
    }
    r->SetData(bytes.data(), static_cast<int>(bytes.size()));
  }

  // Loads bytes as the object's 3DS resource; the settings update's result.
  bool Load(const writer3ds::Bytes& bytes) {
    SetResource("mesh.3ds", bytes);
    return mesh->UpdateSettings();
  }

  Kernel* kernel;
  o3DS* mesh;
};
