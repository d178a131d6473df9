/*
 * Checks how BaseResource stores and serialises data, its file readers, import and export through
 * BaseFile, and how BaseMaterial turns its parameters into texture layers. A resource saves three
 * items: a type byte, a length and the data string. Load must consume all three even when the
 * length gives no data. The material tests register a texture class and three one-byte resources
 * in a kernel. UpdateSettings then looks up each parameter's resource name, creates a texture by
 * extension and loads it, while FakeMediaLog records each texture call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/BaseFile.h"
#include "kernel/BaseMaterial.h"
#include "kernel/BaseParameter.h"
#include "kernel/BaseTexture.h"
#include "kernel/Channel.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FakeMedia.h"
#include "kernel/Kernel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "tests/support/KernelTeardown.h"
#include "tests/support/RecordingFileIO.h"

namespace {

// The saved dump must match, item for item, the recording it was loaded from.
TEST(BaseResource, LoadAndSaveTheThreeItems) {
  RecordingFileIO io;
  io.WriteDataByte(0, "type");
  io.WriteDataInteger(5, "length");
  io.WriteDataString("hello", 5, "data");
  Scoped<BaseResource> r("r");
  EXPECT_TRUE(r.Load(nullptr, &io));
  EXPECT_EQ(r.m_iType, 0);
  EXPECT_EQ(r.GetSize(), 5);
  EXPECT_EQ(std::memcmp(r.GetData(), "hello", 5), 0);
  RecordingFileIO out;
  EXPECT_TRUE(r.Save(nullptr, &out));
  EXPECT_EQ(out.Dump(), io.Dump());
}

// Even with a zero or negative length the data item is read, so the 77 after it comes next, and no
// buffer is kept.
TEST(BaseResource, ZeroAndNegativeLengthsConsumeTheStringItem) {
  for (int length : {0, -4}) {
    RecordingFileIO io;
    io.WriteDataByte(2, "type");
    io.WriteDataInteger(length, "length");
    io.WriteDataString("", 0, "data");
    io.WriteDataInteger(77, "after");
    Scoped<BaseResource> r("r");
    r.Load(nullptr, &io);
    EXPECT_EQ(r.GetSize(), 0) << length;
    EXPECT_EQ(r.GetData(), nullptr) << length;
    EXPECT_EQ(io.ReadDataInteger(), 77) << length;
  }
}

TEST(BaseResource, IdentityAndNoChannels) {
  Scoped<BaseResource> r("res");
  EXPECT_EQ(r.ClassId(), StringToId("rsrc"));
  EXPECT_EQ(r.Kind(), KindResource);
  EXPECT_NE(r.m_pChildren, nullptr);
  for (Channel* c : r.m_pChannels) EXPECT_EQ(c, nullptr);
  Scoped<BaseMaterial> m("mat");
  EXPECT_EQ(m.ClassId(), StringToId("matr"));
  EXPECT_STREQ(m.Description(), "BaseMaterial");
  EXPECT_EQ(Owned<BasePlugin>(m.Create("x"))->ClassId(), StringToId("matr"));
}

TEST(BaseResource, FileReadersAreIndependent) {
  Scoped<BaseResource> r("r");
  // The two readers keep separate positions. Reads are little-endian, so the first two bytes read
  // as 0x0201.
  r.SetData("\x01\x02\x03\x04", 4);
  std::unique_ptr<BaseFile> a(r.GetFileReader());
  std::unique_ptr<BaseFile> b(r.GetFileReader());
  EXPECT_EQ(a->ReadU16(), 0x0201);
  EXPECT_EQ(b->Tell(), 0);
  EXPECT_EQ(b->ReadInt32(), 0x04030201);
  EXPECT_EQ(a->GetSize(), 4);
}

// Deinit frees the bytes but leaves GetSize at 3. A reader then yields 0, and Save writes length 0
// with empty data.
TEST(BaseResource, DeinitReleasesTheDataButKeepsTheLength) {
  Scoped<BaseResource> r("r");
  r.SetData("abc", 3);
  EXPECT_TRUE(r.Deinit());
  EXPECT_EQ(r.GetData(), nullptr);
  EXPECT_EQ(r.GetSize(), 3);
  // Nothing reads through the released pointer afterwards.
  std::unique_ptr<BaseFile> reader(r.GetFileReader());
  EXPECT_EQ(reader->ReadByte(), 0);
  RecordingFileIO io;
  r.Save(nullptr, &io);
  EXPECT_EQ(io.Dump(), "byte type 0\nint length 0\nstring data ''\n");
}

// A file whose Read hands out its bytes, as a memory file does.
class ReadableFile : public BaseFile {
 public:
  ReadableFile(const void* data, int size) : BaseFile(data, size) {}
  // Hands out a new[] copy of the first length bytes, which the caller owns, and does not move any
  // position.
  unsigned char* Read(int length) override {
    unsigned char* out = new unsigned char[length];
    std::memcpy(out, m_pData, length);
    return out;
  }
  // Counts the bytes written instead of storing them.
  int Write(const void*, int length) override {
    written += length;
    return length;
  }
  int written = 0;
};

TEST(BaseResource, ImportAndExport) {
  ReadableFile file("xyz", 3);
  Scoped<BaseResource> r("r");
  EXPECT_FALSE(r.ImportFromFile(&file));  // reports false by design
  EXPECT_EQ(r.GetSize(), 3);
  EXPECT_EQ(std::memcmp(r.GetData(), "xyz", 3), 0);
  // Export writes all 3 bytes to the file and still reports false.
  EXPECT_FALSE(r.ExportToFile(&file));
  EXPECT_EQ(file.written, 3);
  BaseFile plain("abcd", 4);  // a plain file's Read gives nothing
  r.ImportFromFile(&plain);
  EXPECT_EQ(r.GetSize(), 0);
  EXPECT_EQ(r.GetData(), nullptr);
  // A null source with a nonzero length is refused and leaves the size at 0.
  EXPECT_FALSE(r.SetData(nullptr, 10));
  EXPECT_EQ(r.GetSize(), 0);
}

struct MaterialFixture : testing::Test {
  // tJPG is the only texture class. bad.jpg carries a byte the fake texture fails to load, and
  // b.xyz has no class for its extension.
  void SetUp() override {
    FakeMediaLog().clear();
    kernel.RegisterPluginClass(new FakeTexture("tJPG"));
    AddResource("a.jpg", "\x01");
    AddResource("bad.jpg", "\xFF");
    AddResource("b.xyz", "\x01");
    // Created through the kernel so that the material can reach its resources and classes.
    material.reset(static_cast<BaseMaterial*>(kernel.CreateObject("matr", "mat")));
  }
  void AddResource(const char* name, const char* bytes) {
    BaseResource* r = new BaseResource(name);
    r->SetData(bytes, 1);
    kernel.m_pResources->AddNamed(r, name);
  }
  FakePlatform platform;
  ScopedKernel kernel;
  Owned<BaseMaterial> material;
};

// Parameters 0 to 4 feed layers 0 to 4. A loaded texture and a failed one both get a nonzero code.
// A missing resource, an unknown extension and a non-text parameter each leave code 0 and no
// texture.
TEST_F(MaterialFixture, LayersFromParameters) {
  material->m_pParameters[0] = new BaseParameter("p0", ParamResourceName, "a.jpg");
  material->m_pParameters[1] = new BaseParameter("p1", ParamResourceName, "bad.jpg");
  material->m_pParameters[2] = new BaseParameter("p2", ParamResourceName, "missing.jpg");
  material->m_pParameters[3] = new BaseParameter("p3", ParamResourceName, "b.xyz");
  material->m_pParameters[4] = new BaseParameter("p4", ParamInteger, 5);  // no text
  // Channel 10 holds 50 and feeds layer 0's amount.
  Channel* amount = new Channel("amount", 50.0f, 0.0f, 100.0f);
  material->m_pChannels[10] = amount;
  EXPECT_TRUE(material->UpdateSettings());
  const int codes[8] = {33, 34, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(material->m_Layers[i].m_iCode, codes[i]) << i;
  EXPECT_NE(material->m_pTextures[0], nullptr);
  EXPECT_NE(material->m_pTextures[1], nullptr);  // a failed load keeps object and code
  for (int i = 2; i < 8; ++i) EXPECT_EQ(material->m_pTextures[i], nullptr) << i;
  EXPECT_EQ(material->m_Layers[0].m_fAmount, 50.0f);
  EXPECT_EQ(material->m_Layers[1].m_fAmount, 0.0f);  // no amount channel
  // The failed load gets init and load but no update.
  EXPECT_EQ(FakeMediaLog(), (std::vector<std::string>{"tJPG init", "tJPG load a.jpg", "tJPG update",
                                                      "tJPG init", "tJPG load bad.jpg"}));
  FakeMediaLog().clear();
  // The old textures are deinitialised first, then forgotten.
  Owned<BaseTexture> old0(material->m_pTextures[0]), old1(material->m_pTextures[1]);
  material->UpdateSettings();
  EXPECT_EQ(FakeMediaLog().front(), "tJPG deinit");
  EXPECT_NE(material->m_pTextures[0], old0.get());
}

// A material not created by the kernel has no kernel to look resources up in, so every layer keeps
// code 0 and no texture.
TEST_F(MaterialFixture, MaterialOutsideTheKernelHasNoTextures) {
  Scoped<BaseMaterial> loose("loose");
  loose.m_pParameters[0] = new BaseParameter("p0", ParamResourceName, "a.jpg");
  EXPECT_TRUE(loose.UpdateSettings());
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(loose.m_Layers[i].m_iCode, 0);
    EXPECT_EQ(loose.m_pTextures[i], nullptr);
  }
}

}  // namespace
