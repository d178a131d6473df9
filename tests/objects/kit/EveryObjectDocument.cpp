/*
 * Builds one production holding each scene-object class and turns it into document text. Node
 * creates an object spanning 0 to 10 s and appends it to a parent's children. Colour and Position
 * each fill three constant channels through the kit's SetConstant. BuildEveryObjectDocument needs
 * the classes registered first, and it embeds the image, movie and mesh resources that the nodes
 * name. EveryObjectDocumentText runs the whole sequence on a fresh kernel and frees it afterwards.
 */
#include "tests/objects/kit/EveryObjectDocument.h"

#include <cstdint>
#include <vector>

#include "kernel/BasePlugin.h"
#include "kernel/Channel.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "kernel/Keyframe.h"
#include "kernel/NamedList.h"
#include "tests/fileio/DocumentKit.h"
#include "tests/objects/kit/ObjectTestKit.h"
#include "tests/support/3ds/SampleMeshes.h"
#include "tests/support/DefaultChannels.h"
#include "tests/support/gif/GifWriter.h"
#include "tests/support/jpeg/JpegWriter.h"

namespace objtest {

namespace {

// Every node gets the span 0 to 10 s, the same as the production length set at the start of
// BuildEveryObjectDocument. AddUnnamed appends, so children keep the order in which they are
// built.
BasePlugin* Node(Kernel* k, BasePlugin* parent, const char* id, const char* name) {
  BasePlugin* node = k->CreateObject(id, name);
  node->m_fFrom = 0.0f;
  node->m_fTo = 10.0f;
  parent->m_pChildren->AddUnnamed(node);
  return node;
}

void Colour(BasePlugin* node, float r, float g, float b) {
  SetConstant(node, ChColorR, r);
  SetConstant(node, ChColorG, g);
  SetConstant(node, ChColorB, b);
}

void Position(BasePlugin* node, float x, float y, float z) {
  SetConstant(node, ChPositionX, x);
  SetConstant(node, ChPositionY, y);
  SetConstant(node, ChPositionZ, z);
}

}  // namespace

void BuildEveryObjectDocument(Kernel* k) {
  k->m_pSettings->m_fLength = 10.0f;
  // The root's children end up as clear, scene and grain in that order. Scene holds the remaining
  // objects, and the leaf sits under the tree.
  BasePlugin* root = k->m_pRootNode;

  BasePlugin* clear = Node(k, root, "oCLS", "clear");
  // Flag 2 makes these keys linear, so this channel runs from 10 to 50 between 0 and 4 s. The keys
  // at 4.9 and 5 s below switch channel 48 from 0 to 50 within a tenth of a second.
  SetKeys(clear, 50, {Key{0.0f, 10.0f, 2}, Key{4.0f, 50.0f, 2}});
  SetConstant(clear, 51, 20.0f);
  SetConstant(clear, 52, 30.0f);
  SetKeys(clear, 48, {Key{0.0f, 0.0f, 2}, Key{4.9f, 0.0f, 2}, Key{5.0f, 50.0f, 2}});
  Position(clear, 0.0f, 0.0f, -1.0f);
  SetConstant(clear, ChScaleX, 133.33f);
  SetConstant(clear, ChOpacity, 90.0f);

  BasePlugin* scene = Node(k, root, "oSCN", "scene");

  BasePlugin* sign = Node(k, scene, "oPLA", "sign");
  SetConstant(sign, 54, 0.0f);
  SetConstant(sign, 48, 0.5f);
  SetConstant(sign, 49, 0.5f);
  Colour(sign, 0.0f, 100.0f, 0.0f);
  SetKeys(sign, ChPositionX, {Key{0.0f, 1.5f, 2}, Key{4.0f, -1.5f, 2}});

  BasePlugin* cam = Node(k, scene, "oCAM", "cam");
  Position(cam, 0.0f, 0.0f, -8.0f);
  SetConstant(cam, 18, 0.0f);
  SetConstant(cam, 48, 60.0f);

  BasePlugin* tube = Node(k, scene, "oTU1", "tube");
  // Text slots name resources by file name. Each file name used here is added with AddResource at
  // the end of the build, so the saved document carries its own data.
  SetText(tube, 32, "wall.gif");
  SetConstant(tube, 48, 6.0f);
  SetConstant(tube, 49, 6.0f);
  SetConstant(tube, 50, 40.0f);
  SetConstant(tube, 51, 24.0f);
  SetConstant(tube, 53, 4.0f);
  SetConstant(tube, 54, 0.1f);
  Colour(tube, 100.0f, 20.0f, 20.0f);

  BasePlugin* tree = Node(k, scene, "oTRE", "tree");
  Position(tree, 4.0f, -2.0f, 2.0f);
  SetConstant(tree, 58, 80.0f);
  BasePlugin* leaf = Node(k, tree, "oPLA", "leaf");
  SetText(leaf, 32, "leaf.gif");
  SetConstant(leaf, 48, 0.3f);
  SetConstant(leaf, 49, 0.3f);
  Colour(leaf, 20.0f, 20.0f, 100.0f);
  SetConstant(leaf, ChBlendType, 1.0f);

  BasePlugin* box = Node(k, scene, "o3DS", "box");
  SetText(box, 48, "box.3ds");
  // Box01 matches the object name inside the mesh built by BoxFile below.
  SetText(box, 49, "Box01");
  SetText(box, 50, "skin.jpg");
  Position(box, -4.0f, -2.5f, 2.0f);
  Colour(box, 20.0f, 60.0f, 100.0f);

  BasePlugin* movie = Node(k, scene, "oPLA", "movie");
  SetText(movie, 32, "clip.swf");
  SetConstant(movie, 54, 0.0f);
  SetConstant(movie, 49, 0.75f);
  SetKeys(movie, 55, {Key{0.0f, 0.0f, 2}, Key{10.0f, 10.0f, 2}});
  Position(movie, -4.0f, 2.0f, 4.0f);

  BasePlugin* grain = Node(k, root, "xGRN", "grain");
  SetConstant(grain, 49, 0.0f);
  SetConstant(grain, 53, 0.0f);

  // Images near white, so the node colours show through them.
  gif::Image checker{4, 4, {}};
  // Index (i + i / 4) % 2 is the parity of row plus column, a 4 x 4 checkerboard. For example, i =
  // 4 (row 1, column 0) gives 5 % 2 = 1, the grey entry, and i = 5 gives 6 % 2 = 0, white.
  for (int i = 0; i < 16; ++i) checker.indices.push_back(static_cast<uint8_t>((i + i / 4) % 2));
  const std::vector<uint8_t> wall = gif::WriteGif(checker, {{255, 255, 255}, {230, 230, 230}});
  AddResource(k, "wall.gif", wall.data(), static_cast<int>(wall.size()));
  // Every index is 0, so the leaf image is plain white and the black palette entry goes unused.
  gif::Image plain{2, 2, {0, 0, 0, 0}};
  const std::vector<uint8_t> leafImage = gif::WriteGif(plain, {{255, 255, 255}, {0, 0, 0}});
  AddResource(k, "leaf.gif", leafImage.data(), static_cast<int>(leafImage.size()));
  // These are 8 x 8 RGB pixels of three bytes each, all 255.
  const std::vector<uint8_t> white(8 * 8 * 3, 255);
  const std::vector<uint8_t> skin = jpegw::WriteJpeg(white.data(), 8, 8, jpegw::Kind::Rgb);
  AddResource(k, "skin.jpg", skin.data(), static_cast<int>(skin.size()));
  // Only three bytes are stored, with no movie content after them.
  AddResource(k, "clip.swf", "FWS", 3);
  const writer3ds::Bytes mesh = writer3ds::BoxFile();
  AddResource(k, "box.3ds", mesh.data(), static_cast<int>(mesh.size()));
}

std::string EveryObjectDocumentText(bool compact) {
  Kernel* k = NewTestKernel();
  RegisterObjectClasses(k);
  BuildEveryObjectDocument(k);
  // Pruning happens after the whole build, so only channels still at their class default are
  // dropped.
  if (compact) DropDefaultChannels(k, k->m_pRootNode);
  // The text must be saved before DiscardKernel frees the objects it is written from.
  std::string text = SaveDocument(k);
  DiscardKernel(k);
  return text;
}

}  // namespace objtest
