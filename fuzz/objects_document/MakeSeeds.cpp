// objects_document_seeds <dir>: writes the object fuzz target's seeds, a
// production with every object kind and variants with damaged values.
#include <cmath>
#include <cstdio>
#include <string>

#include "fuzz/SeedFile.h"
#include "kernel/BaseParameter.h"
#include "kernel/BasePlugin.h"
#include "kernel/Channel.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "tests/fileio/DocumentKit.h"
#include "tests/objects/kit/EveryObjectDocument.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/support/DefaultChannels.h"

namespace {

// Picks the i-th entry of parent's child list; the seeds below rely on the fixed order of the
// built document.
BasePlugin* Child(BasePlugin* parent, int i) { return parent->m_pChildren->Nth<BasePlugin>(i); }

// Widens a channel's range so the document may carry any value, then sets it.
void Force(BasePlugin* node, int slot, float value) {
  node->m_pChannels[slot]->m_fMin = -1e30f;
  node->m_pChannels[slot]->m_fMax = 1e30f;
  objtest::SetConstant(node, slot, value);
}

// The production after a change, with default channels left out.
std::string Variant(void (*change)(Kernel*)) {
  // A fresh kernel for each variant means one variant's changes never reach the next; a null
  // change gives the unaltered production.
  Kernel* k = NewTestKernel();
  objtest::RegisterObjectClasses(k);
  objtest::BuildEveryObjectDocument(k);
  if (change) change(k);
  // Defaults are dropped after the change, so any channel the change set still differs from its
  // default and is saved.
  DropDefaultChannels(k, k->m_pRootNode);
  std::string text = SaveDocument(k);
  DiscardKernel(k);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <dir>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  // Each later seed is combined with && ok, so all files are attempted and any failure makes main
  // return 1.
  bool ok = WriteSeed(dir, "every-object.fxml", Variant(nullptr));
  // Scene children: 0 sign, 1 camera, 2 tunnel, 3 tree (leaf), 4 box, 5 movie.
  ok = WriteSeed(dir, "big-counts.fxml", Variant([](Kernel* k) {
         BasePlugin* scene = Child(k->m_pRootNode, 1);
         BasePlugin* tree = Child(scene, 3);
         Force(tree, 49, 60.0f);
         Force(tree, 58, 100.0f);
         Force(tree, 59, 100.0f);
         Force(tree, 60, 100.0f);
         // Scene child 2 is the tunnel, and root child 2 is the node the last variant calls grain.
         Force(Child(scene, 2), 51, 1e9f);
         Force(Child(k->m_pRootNode, 2), 51, 1e9f);
         // These are integer parameters rather than channels, so they are set directly to 65536,
         // without Force.
         Child(k->m_pRootNode, 2)->m_pParameters[32]->m_iValue = 65536;
         Child(k->m_pRootNode, 2)->m_pParameters[33]->m_iValue = 65536;
       })) && ok;
  ok = WriteSeed(dir, "negative-and-keyless.fxml", Variant([](Kernel* k) {
         BasePlugin* scene = Child(k->m_pRootNode, 1);
         objtest::MakeKeyless(Child(scene, 1), 48);
         objtest::MakeKeyless(Child(scene, 1), 50);
         objtest::MakeKeyless(Child(scene, 2), 51);
         Force(Child(scene, 3), 49, -5.0f);
         Force(Child(scene, 3), 59, -100.0f);
         Force(Child(k->m_pRootNode, 2), 51, -3.0f);
         // The same parameter as in big-counts, here set to -1.
         Child(k->m_pRootNode, 2)->m_pParameters[32]->m_iValue = -1;
       })) && ok;
  ok = WriteSeed(dir, "wrong-textures.fxml", Variant([](Kernel* k) {
         BasePlugin* scene = Child(k->m_pRootNode, 1);
         objtest::SetText(Child(scene, 0), 32, "song.mp3");
         objtest::SetText(Child(scene, 2), 32, "");
         objtest::SetText(Child(scene, 5), 32, "missing.jpg");
         objtest::SetText(Child(scene, 4), 48, "skin.jpg");  // not a mesh
         objtest::SetText(Child(scene, 4), 50, "song.mp3");
         // Adds song.mp3 as a three-byte resource holding ID3, so the names set to it refer to a
         // file the document carries.
         AddResource(k, "song.mp3", "ID3", 3);
       })) && ok;
  ok = WriteSeed(dir, "feedback-and-bursts.fxml", Variant([](Kernel* k) {
         BasePlugin* clear = Child(k->m_pRootNode, 0);
         objtest::SetConstant(clear, 48, 100.0f);
         BasePlugin* grain = Child(k->m_pRootNode, 2);
         objtest::SetConstant(grain, 49, 100.0f);
         objtest::SetConstant(grain, 53, 60.0f);
         // Slot 52 gets NaN through Force, while slots 48, 49 and 53 are set plainly.
         Force(grain, 52, NAN);
       })) && ok;
  return ok ? 0 : 1;
}
