/*
 * Builds the whole production inside a Kernel and can save it as a document. BuildProduction first
 * sets the demo's size, length and music name. It then hangs every object under the root node in
 * drawing order: the clear-screen object, six scenes on consecutive spans from 0 to 64 s, a lens
 * overlay and two grain passes. Last it attaches the generated textures, movie, mesh and
 * soundtrack, under the file names that the objects' text parameters refer to. Times given to a
 * scene's children count from that scene's start, and drum accents come from the score's beat
 * predicates through Pulses. ProductionDocument runs this on a fresh kernel and returns the FXML
 * text that the writer streams into an in-memory file.
 */
#include "tools/production/Production.h"

#include <cmath>
#include <cstring>

#include "fileio/FXML_FileIO.h"
#include "kernel/BaseFile.h"
#include "kernel/BasePlugin.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "objects/o3DS/o3DS.h"
#include "objects/oCAM/plug_oCAM.h"
#include "objects/oCLS/plug_oCLS.h"
#include "objects/oPLA/plug_oPLA.h"
#include "objects/oSCN/plug_oSCN.h"
#include "objects/oTRE/plug_oTRE.h"
#include "objects/oTU1/plug_oTU1.h"
#include "objects/xGRN/plug_xGRN.h"
#include "player/StaticClasses.h"
#include "tests/support/DefaultChannels.h"
#include "tests/support/KernelTeardown.h"
#include "tools/production/Assets.h"
#include "tools/production/Authoring.h"
#include "tools/production/Score.h"

namespace production {

namespace {

using Cam = plug_oCAM;
using Cls = plug_oCLS;
using Pla = plug_oPLA;
using Tre = plug_oTRE;
using Tu1 = plug_oTU1;
using Grn = plug_xGRN;

// Float copies of the score's beat and bar lengths in seconds, used to place keys on the music.
constexpr float kBeat = static_cast<float>(score::kBeat);
constexpr float kBar = static_cast<float>(score::kBar);

// Production-wide beat numbers of a scene's local span.
int FirstBeat(float sceneFrom) { return static_cast<int>(sceneFrom / kBeat); }

// A value that jumps to `peak` on every listed beat and eases back to
// `rest` within `decay` seconds: the pictures' accents on the drums.
std::vector<Key> Pulses(float sceneFrom, float sceneTo, bool (*hit)(int), float rest, float peak,
                        float decay) {
  std::vector<Key> keys{Ease(0.0f, rest)};
  // Walks every production-wide beat from the one containing sceneFrom up to sceneTo and converts
  // each hit to scene-local time. For example, a hit 2 s into the scene with rest 0.06, peak 0.26
  // and decay 0.35 adds (1.98, 0.06), (2, 0.26) and (2.35, 0.06).
  for (int b = FirstBeat(sceneFrom); b * kBeat < sceneTo; ++b) {
    if (!hit(b)) continue;
    const float t = b * kBeat - sceneFrom;
    // The key just before the hit holds the value at rest until the jump, so easing from the
    // previous key cannot ramp up early; at t = 0 the opening key already does this.
    if (t > 0.0f) keys.push_back(Ease(t - 0.02f, rest));
    keys.push_back(Ease(t, peak));
    keys.push_back(Ease(t + decay, rest));
  }
  return keys;
}

// Plain functions of the exact bool(int) type that Pulses takes, wrapping the score's kick and
// snare tests.
bool AnyKick(int beat) { return score::KickOn(beat); }
bool AnySnare(int beat) { return score::SnareOn(beat); }

// A small hash in [0, 1) for scattering sparks and embers.
float Scatter(int i, int salt) {
  // Multiplies and xor-shifts the index and salt together. Each property uses its own salt, so one
  // index gets unrelated values for position, size and colour.
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  // Only the low 16 bits are kept, giving 0 to 65535/65536, so the result never reaches 1.
  return static_cast<float>(h & 0xFFFF) / 65536.0f;
}

BasePlugin* Camera(Kernel* k, BasePlugin* scene, const char* name, float from, float to) {
  BasePlugin* cam = Add(k, scene, "oCAM", name, from, to);
  // Every camera starts aimed at the origin; scenes that need another target override these three
  // channels afterwards.
  Triple(cam, Cam::kTargetX, 0.0f, 0.0f, 0.0f);
  return cam;
}

// A flat or billboarded textured quad of half sizes w and h.
BasePlugin* Plane(Kernel* k, BasePlugin* parent, const char* name, float from, float to,
                  const char* texture, float w, float h, bool billboard) {
  BasePlugin* p = Add(k, parent, "oPLA", name, from, to);
  // A null texture leaves the parameter unset, which the bark strips use to stay untextured.
  if (texture) Text(p, Pla::kTextureParameter, texture);
  Constant(p, Pla::kWidth, w);
  Constant(p, Pla::kHeight, h);
  Constant(p, Pla::kBillboarded, billboard ? 1.0f : 0.0f);
  return p;
}

BasePlugin* Glow(Kernel* k, BasePlugin* parent, const char* name, float from, float to, float size) {
  BasePlugin* g = Plane(k, parent, name, from, to, "glow.gif", size, size, true);
  // Glows are square billboards, the same size on both axes, and always face the camera.
  Constant(g, ChBlendType, 1.0f);  // Additive
  return g;
}

// ---- the clear-screen object: palettes and feedback per scene ----

void ClearScreen(Kernel* k, BasePlugin* root) {
  // The clear object spans all 64 s, so its stepped channels carry one setting per scene,
  // switching at the cuts.
  BasePlugin* clear = Add(k, root, "oCLS", "clear", 0.0f, 64.0f);
  // Its quad fills the screen at the pass's own projection (90 degrees, 4:3)
  // one unit away; a little larger, each frame's copy grows out of the last.
  Triple(clear, ChPositionX, 0.0f, 0.0f, -1.0f);
  Steps(clear, ChScaleX, {{0, 136.0f}, {24, 134.5f}, {56, 137.0f}});
  Steps(clear, ChScaleY, {{0, 102.0f}, {24, 101.0f}, {56, 102.5f}});
  Steps(clear, ChAngle, {{0, 0.4f}, {24, -0.3f}, {32, 0.0f}, {56, -0.5f}});
  Colour(clear, 100.0f, 96.0f, 100.0f);
  Steps(clear, ChOpacity, {{0, 86.0f}, {24, 78.0f}, {32, 84.0f}, {56, 92.0f}});
  // Feedback is on (60) for the title, forest, first half of the chrome scene and the outro. It is
  // off (0) in the tunnel, from the chrome drop at 40 s, and through the broadcast.
  Steps(clear, Cls::kFeedback, {{0, 60}, {8, 0}, {24, 60}, {40, 0}, {56, 60}});
  // The palette: one clear colour a scene.
  Steps(clear, Cls::kClearRed, {{0, 7}, {8, 0}, {16, 12}, {24, 2}, {32, 5}, {48, 9}, {56, 7}});
  Steps(clear, Cls::kClearGreen, {{0, 4}, {8, 5}, {16, 3}, {24, 9}, {32, 7}, {48, 3}, {56, 4}});
  Steps(clear, Cls::kClearBlue, {{0, 18}, {8, 9}, {16, 4}, {24, 8}, {32, 13}, {48, 13}, {56, 18}});
}

// ---- 0 - 8 s: the title card ----

void Embers(Kernel* k, BasePlugin* scene, float length, float r, float g, float b, int salt) {
  // Seven glows drift upward from y = -2.6 over the whole span. Their x lies in [-3.2, 3.2), z in
  // (-3.5, -1], and the rise is 3 to 6 units with up to ±0.4 sideways drift.
  for (int i = 0; i < 7; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "ember %d", i + 1);
    // Salts salt to salt + 5 feed the properties, so the callers' salts 7, 31 and 57 keep the
    // three ember sets apart.
    BasePlugin* e = Glow(k, scene, name, 0.0f, length, 0.25f + 0.35f * Scatter(i, salt));
    const float x = -3.2f + 6.4f * Scatter(i, salt + 1), z = -1.0f - 2.5f * Scatter(i, salt + 2);
    const float rise = 3.0f + 3.0f * Scatter(i, salt + 3);
    Keys(e, ChPositionX, {Linear(0, x), Linear(length, x + 0.8f * (Scatter(i, salt + 4) - 0.5f))});
    Keys(e, ChPositionY, {Linear(0, -2.6f), Linear(length, -2.6f + rise)});
    Constant(e, ChPositionZ, z);
    // Only green varies, from 0.8 to 1.2 times g, shifting each ember's hue slightly.
    Colour(e, r, g * (0.8f + 0.4f * Scatter(i, salt + 5)), b);
    Constant(e, ChOpacity, 70.0f);
  }
}

void TitleScene(Kernel* k, BasePlugin* root) {
  // The scene's span is absolute production time; everything below it counts from 0 at its start.
  BasePlugin* scene = Add(k, root, "oSCN", "title", 0.0f, 8.0f);
  BasePlugin* cam = Camera(k, scene, "title camera", 0.0f, 8.0f);
  Keys(cam, ChPositionX, {Ease(0, -1.2f), Ease(8, 0.5f)});
  Keys(cam, ChPositionY, {Ease(0, 0.8f), Ease(8, 0.1f)});
  // The camera eases in from z = 10 to 5.8 while the field of view narrows from 58 to 48.
  Keys(cam, ChPositionZ, {Ease(0, 10.0f), Ease(8, 5.8f)});
  Keys(cam, Cam::kFov, {Ease(0, 58.0f), Ease(8, 48.0f)});
  Keys(cam, Cam::kUpX, {Ease(0, -0.12f), Ease(8, 0.05f)});

  // The horizon glow swells with the riser in the last bar.
  BasePlugin* horizon = Glow(k, scene, "horizon", 0.0f, 8.0f, 5.0f);
  Triple(horizon, ChPositionX, 0.0f, -0.4f, -4.0f);
  Colour(horizon, 90.0f, 25.0f, 60.0f);
  Keys(horizon, ChOpacity, {Ease(0, 20), Ease(6, 45), Ease(8, 100)});

  BasePlugin* card = Plane(k, scene, "title card", 0.0f, 8.0f, "title.swf", 2.0f, 1.5f, false);
  // Texture time follows scene time one to one, so the card plays the movie's title section from
  // its first frame.
  Keys(card, Pla::kTextureTime, {Linear(0, 0), Linear(8, 8)});
  // The axis is y, so the card turns like a door, swinging from -14 to 6 degrees.
  Triple(card, ChAxisX, 0.0f, 1.0f, 0.0f);
  Keys(card, ChAngle, {Ease(0, -14.0f), Ease(8, 6.0f)});
  Colour(card, 100.0f, 100.0f, 100.0f);
  Keys(card, ChOpacity, {Ease(0, 0), Ease(1.5f, 100)});

  Embers(k, scene, 8.0f, 100.0f, 55.0f, 25.0f, 7);
}

// ---- 8 - 24 s: the tunnel ----

void TunnelScene(Kernel* k, BasePlugin* root) {
  const float from = 8.0f, to = 24.0f, length = to - from;
  BasePlugin* scene = Add(k, root, "oSCN", "tunnel", from, to);
  BasePlugin* cam = Camera(k, scene, "tunnel camera", 0.0f, length);
  std::vector<Key> x, y, roll;
  // Nine curve keys, one every 2 s, cover the 16 s scene.
  for (int i = 0; i <= 8; ++i) {
    const float t = i * 2.0f;
    x.push_back(Curve(t, 0.6f * std::sin(i * 1.3f)));
    y.push_back(Curve(t, 0.4f * std::cos(i * 1.7f)));
    // The roll is zero at both ends, so the camera enters and leaves the tunnel level.
    roll.push_back(Curve(t, i == 0 || i == 8 ? 0.0f : 0.35f * std::sin(i * 2.1f)));
  }
  Keys(cam, ChPositionX, x);
  Keys(cam, ChPositionY, y);
  Constant(cam, ChPositionZ, 8.0f);
  Triple(cam, Cam::kTargetX, 0.0f, 0.0f, -20.0f);
  Keys(cam, Cam::kUpX, roll);
  // A rush into the tube at the cut, then a punch on every snare.
  std::vector<Key> fov = Pulses(from, to, AnySnare, 78.0f, 90.0f, 0.3f);
  // The opening key is replaced by 110 degrees for the rush.
  fov.front() = Ease(0, 110.0f);
  // A key is inserted second so the view eases from 110 to the resting 78 over the first second,
  // ahead of the snare keys.
  fov.insert(fov.begin() + 1, Ease(1.0f, 78.0f));
  Keys(cam, Cam::kFov, fov);

  BasePlugin* tube = Add(k, scene, "oTU1", "tube", 0.0f, length);
  Text(tube, Tu1::kTextureParameter, "tunnel.gif");
  Triple(tube, Tu1::kWidth, 2.6f, 2.6f, 40.0f);
  Constant(tube, Tu1::kSegments, 48.0f);
  // The ring count changes every 2 s, a step per bar of the tunnel's pattern.
  Steps(tube, Tu1::kRings, {{0, 0}, {2, 3}, {4, 4}, {6, 3}, {8, 5}, {10, 6}, {12, 4}, {14, 6}});
  Keys(tube, Tu1::kAmplitude, Pulses(from, to, AnyKick, 0.06f, 0.26f, 0.35f));
  Constant(tube, Tu1::kUTiling, 6.0f);
  Constant(tube, Tu1::kVTiling, 4.0f);
  // Scrolling -24 over 16 s moves the texture 1.5 units a second along the tube, giving the
  // flight.
  Keys(tube, Tu1::kUOffset, {Linear(0, 0), Linear(length, -24.0f)});
  Constant(tube, Tu1::kVOffset, 0.0f);
  Constant(tube, Tu1::kDepthCurve, 2.0f);
  // The tube turns 240 degrees over the scene.
  Keys(tube, ChAngle, {Linear(0, 0), Linear(length, 240.0f)});
  // The tint switches from cyan to orange 8 s in, at 16 s in production time.
  Steps(tube, ChColorR, {{0, 40}, {8, 100}});
  Steps(tube, ChColorG, {{0, 95}, {8, 58}});
  Steps(tube, ChColorB, {{0, 100}, {8, 24}});

  // Sparks fly past, three a bar.
  for (int bar = 0; bar < 8; ++bar)
    for (int i = 0; i < 3; ++i) {
      const int n = bar * 3 + i;
      char name[32];
      std::snprintf(name, sizeof name, "spark %d", n + 1);
      // Each spark lives one bar from its start; the three in a bar are 0.6 s apart.
      const float start = bar * kBar + i * 0.6f;
      BasePlugin* s = Glow(k, scene, name, start, start + kBar, 0.22f);
      // Each spark sits on a ring of radius 1.2 to 2.1 at a scattered angle and flies from z = -18
      // to 7 past the camera at z = 8.
      const float a = 6.2831853f * Scatter(n, 3), r = 1.2f + 0.9f * Scatter(n, 4);
      Constant(s, ChPositionX, r * std::cos(a));
      Constant(s, ChPositionY, r * std::sin(a));
      Keys(s, ChPositionZ, {Linear(0, -18.0f), Linear(kBar, 7.0f)});
      if (bar < 4)
        Colour(s, 60.0f, 100.0f, 100.0f);
      else
        Colour(s, 100.0f, 75.0f, 35.0f);
    }
}

// ---- 24 - 32 s: the forest ----

void ForestScene(Kernel* k, BasePlugin* root) {
  const float from = 24.0f, to = 32.0f, length = to - from;
  BasePlugin* scene = Add(k, root, "oSCN", "forest", from, to);
  BasePlugin* cam = Camera(k, scene, "forest camera", 0.0f, length);
  std::vector<Key> x, z;
  // The camera orbits one key a second, from -40 to 140 degrees in 22.5-degree steps, while the
  // radius shrinks from 7.6 to 6.64. At i = 0 it is at x ≈ -4.89, z ≈ 5.82.
  for (int i = 0; i <= 8; ++i) {
    const float a = (-40.0f + 22.5f * i) * 3.14159265f / 180.0f;
    const float r = 7.6f - 0.12f * i;
    x.push_back(Curve(static_cast<float>(i), r * std::sin(a)));
    z.push_back(Curve(static_cast<float>(i), r * std::cos(a)));
  }
  Keys(cam, ChPositionX, x);
  Keys(cam, ChPositionY, {Ease(0, 1.6f), Ease(length, 3.4f)});
  Keys(cam, ChPositionZ, z);
  Keys(cam, Cam::kTargetY, {Ease(0, 2.0f), Ease(length, 2.7f)});
  Constant(cam, Cam::kFov, 55.0f);

  // The ground is a 14 by 14 plane, turned -90 degrees about x to lie flat.
  BasePlugin* ground = Plane(k, scene, "moss", 0.0f, length, "ground.jpg", 7.0f, 7.0f, false);
  Triple(ground, ChAxisX, 1.0f, 0.0f, 0.0f);
  Constant(ground, ChAngle, -90.0f);
  Colour(ground, 100.0f, 100.0f, 100.0f);

  BasePlugin* tree = Add(k, scene, "oTRE", "tree", 0.0f, length);
  Constant(tree, ChPositionY, 1.1f);
  // One level a beat, a new tree every bar.
  Steps(tree, Tre::kMaxDepth, {{0, 1}, {0.5f, 2}, {1.0f, 3}, {1.5f, 4}, {2.0f, 5}, {2.5f, 6}});
  Steps(tree, Tre::kSeed, {{0, 11}, {2, 23}, {4, 58}, {6, 97}});
  Constant(tree, Tre::kLength, 1.1f);
  Constant(tree, Tre::kScaleMin, 72.0f);
  Constant(tree, Tre::kScaleMax, 86.0f);
  Constant(tree, Tre::kRotXMin, -36.0f);
  Constant(tree, Tre::kRotXMax, 36.0f);
  Constant(tree, Tre::kRotZMin, -36.0f);
  Constant(tree, Tre::kRotZMax, 36.0f);
  Constant(tree, Tre::kProbability, 92.0f);
  Constant(tree, Tre::kMinChildren, 2.0f);
  Constant(tree, Tre::kMaxChildren, 4.0f);
  // At every branch point: the branch that led there, in two crossed
  // strips, and a leaf glowing on the kicks.
  for (int i = 0; i < 2; ++i) {
    // The children of the tree are drawn at each branch point. A strip of half height 0.55 is
    // lowered by 0.55, so its full 1.1 matches kLength and reaches back down the branch. The
    // second strip is turned 90 degrees so one of the pair faces the camera.
    BasePlugin* bark = Plane(k, tree, i ? "bark across" : "bark", 0.0f, length, nullptr, 0.05f, 0.55f, false);
    Constant(bark, ChPositionY, -0.55f);
    Triple(bark, ChAxisX, 0.0f, 1.0f, 0.0f);
    Constant(bark, ChAngle, i ? 90.0f : 0.0f);
    Colour(bark, 52.0f, 34.0f, 20.0f);
  }
  BasePlugin* leaf = Glow(k, tree, "leaf", 0.0f, length, 0.3f);
  // The same Pulses call for width and height keeps the leaf square as it swells from 0.3 to 0.42
  // on kicks.
  Keys(leaf, Pla::kWidth, Pulses(from, to, AnyKick, 0.3f, 0.42f, 0.3f));
  Keys(leaf, Pla::kHeight, Pulses(from, to, AnyKick, 0.3f, 0.42f, 0.3f));
  Keys(leaf, ChColorR, {Ease(0, 55), Ease(length, 100)});
  Keys(leaf, ChColorG, {Ease(0, 100), Ease(length, 80)});
  Keys(leaf, ChColorB, {Ease(0, 35), Ease(length, 25)});
  Constant(leaf, ChOpacity, 85.0f);

  Embers(k, scene, length, 70.0f, 100.0f, 40.0f, 31);
}

// ---- 32 - 48 s: the chrome knot ----

void ChromeScene(Kernel* k, BasePlugin* root) {
  const float from = 32.0f, to = 48.0f, length = to - from;
  BasePlugin* scene = Add(k, root, "oSCN", "chrome", from, to);
  // In the drop's last bar the scene's clock jumps back: the knot and the
  // camera repeat half beats, a stutter on the snares.
  Steps(scene, plug_oSCN::kTimeOffset, {{0, 0}, {14.0f, -0.5f}, {14.5f, -1.0f}, {15.0f, -1.25f},
                                        {15.25f, -1.5f}, {15.5f, 0.0f}});

  // The wide camera covers 0 to 8 s and the close camera 8 to 16 s.
  BasePlugin* wide = Camera(k, scene, "wide camera", 0.0f, 8.0f);
  Keys(wide, ChPositionX, {Curve(0, -3.0f), Curve(4, 0.5f), Curve(8, 3.0f)});
  Keys(wide, ChPositionY, {Ease(0, 1.0f), Ease(8, 2.2f)});
  Keys(wide, ChPositionZ, {Curve(0, 7.0f), Curve(4, 7.4f), Curve(8, 6.2f)});
  Keys(wide, Cam::kFov, {Ease(0, 50.0f), Ease(8, 42.0f)});
  Keys(wide, Cam::kDolly, {Ease(0, -2.0f), Ease(8, 0.0f)});

  // The drop's camera: later in the list, so it wins from 8 s on.
  BasePlugin* close = Camera(k, scene, "close camera", 8.0f, length);
  Keys(close, ChPositionX, {Curve(0, 1.6f), Curve(4, -1.2f), Curve(8, 0.8f)});
  Keys(close, ChPositionY, {Curve(0, 0.6f), Curve(4, -0.4f), Curve(8, 0.9f)});
  Constant(close, ChPositionZ, 4.6f);
  Constant(close, Cam::kFov, 60.0f);
  // Beats are measured from the drop at from + 8, the start of this camera's span.
  Keys(close, Cam::kDolly, Pulses(from + 8.0f, to, AnyKick, 0.0f, 0.45f, 0.3f));
  Steps(close, Cam::kUpX, {{0, 0.0f}, {4, 0.12f}, {6, -0.1f}});

  BasePlugin* halo = Glow(k, scene, "halo", 0.0f, length, 3.4f);
  Triple(halo, ChPositionX, 0.0f, 0.0f, -3.0f);
  Steps(halo, ChColorR, {{0, 25}, {8, 70}});
  Steps(halo, ChColorG, {{0, 45}, {8, 40}});
  Steps(halo, ChColorB, {{0, 100}, {8, 30}});
  // The halo rests at 55 and flashes to 100 on kicks.
  std::vector<Key> glow = Pulses(from, to, AnyKick, 55.0f, 100.0f, 0.4f);
  // Replacing the opening key makes the halo start dimmer at 35 and ease up to rest before the
  // first kick.
  glow.front() = Ease(0, 35.0f);
  Keys(halo, ChOpacity, glow);

  BasePlugin* knot = Add(k, scene, "o3DS", "knot", 0.0f, length);
  Text(knot, Param3dsFile, "knot.3ds");
  Text(knot, Param3dsObjectName, "Knot");
  Text(knot, ParamDiffuseMap, "chrome.jpg");
  Text(knot, ParamReflectionMap, "sky.jpg");
  Triple(knot, ChAxisX, 0.3f, 1.0f, 0.15f);
  // The knot turns 400 degrees about a tilted axis over 16 s.
  Keys(knot, ChAngle, {Linear(0, 0), Linear(length, 400.0f)});
  std::vector<Key> scale = Pulses(from + 8.0f, to, AnyKick, 100.0f, 114.0f, 0.35f);
  // Pulses measures from the drop, so each key moves 8 s later onto the knot's clock, which starts
  // with the scene.
  for (Key& key : scale) key.time += 8.0f;
  // The new first key holds 100 through the first half; the pulses start only after 8 s.
  scale.insert(scale.begin(), Ease(0, 100.0f));
  Keys(knot, ChScaleX, scale);
  Keys(knot, ChScaleY, scale);
  Keys(knot, ChScaleZ, scale);
  // The tint steps at the drop, from cool to warm.
  Steps(knot, ChColorR, {{0, 78}, {8, 105}});
  Steps(knot, ChColorG, {{0, 90}, {8, 96}});
  Steps(knot, ChColorB, {{0, 112}, {8, 88}});
}

// ---- 48 - 56 s: the broadcast ----

void BroadcastScene(Kernel* k, BasePlugin* root) {
  const float from = 48.0f, to = 56.0f, length = to - from;
  BasePlugin* scene = Add(k, root, "oSCN", "broadcast", from, to);
  BasePlugin* cam = Camera(k, scene, "studio camera", 0.0f, length);
  // A hand-held camera, knocked on every snare.
  std::vector<Step> shakeX{{0, 0.0f}}, shakeY{{0, 0.0f}};
  for (int b = FirstBeat(from); b * kBeat < to; ++b) {
    if (!score::SnareOn(b)) continue;
    const float t = b * kBeat - from;
    shakeX.push_back({t, 0.06f * (Scatter(b, 8) - 0.5f)});
    shakeY.push_back({t, 0.05f * (Scatter(b, 9) - 0.5f)});
    shakeX.push_back({t + 0.12f, 0.0f});
    shakeY.push_back({t + 0.12f, 0.0f});
  }
  Steps(cam, ChPositionX, shakeX);
  Steps(cam, ChPositionY, shakeY);
  Keys(cam, ChPositionZ, {Ease(0, 6.0f), Ease(length, 4.6f)});
  Constant(cam, Cam::kFov, 52.0f);

  BasePlugin* tube = Add(k, scene, "oTU1", "studio tube", 0.0f, length);
  Text(tube, Tu1::kTextureParameter, "tunnel.gif");
  // The tube is centred 12 units behind the origin, away from the camera at z 6 to 4.6.
  Triple(tube, ChPositionX, 0.0f, 0.0f, -12.0f);
  Triple(tube, Tu1::kWidth, 3.4f, 2.6f, 30.0f);
  Constant(tube, Tu1::kSegments, 40.0f);
  Constant(tube, Tu1::kRings, 6.0f);
  Keys(tube, Tu1::kAmplitude, Pulses(from, to, AnyKick, 0.08f, 0.2f, 0.3f));
  Constant(tube, Tu1::kUTiling, 4.0f);
  Constant(tube, Tu1::kVTiling, 6.0f);
  Keys(tube, Tu1::kUOffset, {Linear(0, 0), Linear(length, -8.0f)});
  Constant(tube, Tu1::kDepthCurve, 1.5f);
  Keys(tube, ChAngle, {Linear(0, 0), Linear(length, -90.0f)});
  Colour(tube, 70.0f, 30.0f, 100.0f);

  BasePlugin* card = Plane(k, scene, "on air card", 0.0f, length, "title.swf", 2.0f, 1.5f, false);
  // onAir is the movie time in seconds where the ON AIR section begins. Starting the texture clock
  // there keeps the card on that section for the whole scene.
  const float onAir = static_cast<float>(kMovieTitleFrames) / kMovieRate;
  Keys(card, Pla::kTextureTime, {Linear(0, onAir), Linear(length, onAir + length)});
  Triple(card, ChAxisX, 0.0f, 1.0f, 0.0f);
  Keys(card, ChAngle, {Curve(0, 8.0f), Curve(4, -6.0f), Curve(8, 4.0f)});
  Colour(card, 100.0f, 100.0f, 100.0f);
}

// ---- 56 - 64 s: the outro ----

void OutroScene(Kernel* k, BasePlugin* root) {
  const float from = 56.0f, to = 64.0f, length = to - from;
  BasePlugin* scene = Add(k, root, "oSCN", "outro", from, to);
  BasePlugin* cam = Camera(k, scene, "outro camera", 0.0f, length);
  Keys(cam, ChPositionX, {Ease(0, 0.3f), Ease(length, -0.4f)});
  Keys(cam, ChPositionY, {Ease(0, 0.0f), Ease(length, 0.5f)});
  Keys(cam, ChPositionZ, {Ease(0, 5.5f), Ease(length, 9.5f)});
  Keys(cam, Cam::kFov, {Ease(0, 48.0f), Ease(length, 56.0f)});

  BasePlugin* card = Plane(k, scene, "end card", 0.0f, length, "title.swf", 2.0f, 1.5f, false);
  // The end card replays the title section from 2.5 s to 7.9 s of movie time, stretched over the 8
  // s scene.
  Keys(card, Pla::kTextureTime, {Linear(0, 2.5f), Linear(length, 7.9f)});
  // All three colours hold full until 4 s, then ease to black at 7.5 s.
  Keys(card, ChColorR, {Ease(0, 100), Ease(4, 100), Ease(7.5f, 0)});
  Keys(card, ChColorG, {Ease(0, 100), Ease(4, 100), Ease(7.5f, 0)});
  Keys(card, ChColorB, {Ease(0, 100), Ease(4, 100), Ease(7.5f, 0)});

  Embers(k, scene, length, 100.0f, 45.0f, 60.0f, 57);
}

// ---- overlays: a lens in front of every camera, the grain ----

void Lens(Kernel* k, BasePlugin* root) {
  // The lens spans 32 to 56 s, the chrome and broadcast scenes. Added after them, it draws on top.
  BasePlugin* scene = Add(k, root, "oSCN", "lens", 32.0f, 56.0f);
  BasePlugin* cam = Camera(k, scene, "lens camera", 0.0f, 24.0f);
  // The lens camera looks straight down -z at planes placed 1.5 units ahead.
  Triple(cam, Cam::kTargetX, 0.0f, 0.0f, -1.0f);
  // 1.5 units away the 90-degree view is 4 x 3 units: the planes fill it.
  BasePlugin* vignette = Plane(k, scene, "vignette", 0.0f, 16.0f, "vignette.jpg", 2.0f, 1.5f, false);
  Constant(vignette, ChPositionZ, -1.5f);
  Colour(vignette, 100.0f, 100.0f, 100.0f);
  Constant(vignette, ChBlendType, 3.0f);  // Multiplying

  BasePlugin* lines = Plane(k, scene, "scan lines", 16.0f, 24.0f, "scanlines.gif", 2.0f, 1.5f, false);
  Constant(lines, ChPositionZ, -1.5f);
  // Top and bottom both drop by 1 over 8 s, keeping their 3.75 span, so the lines scroll by one
  // texture height.
  Keys(lines, Pla::kTop, {Linear(0, 0.0f), Linear(8, -1.0f)});
  Keys(lines, Pla::kBottom, {Linear(0, 3.75f), Linear(8, 2.75f)});
  Colour(lines, 100.0f, 100.0f, 100.0f);
  Constant(lines, ChOpacity, 70.0f);
  Constant(lines, ChBlendType, 2.0f);  // Subtractive
}

void Grain(Kernel* k, BasePlugin* root) {
  // Row bursts at the cuts, over the full picture.
  BasePlugin* glitch = Add(k, root, "xGRN", "cut glitch", 0.0f, 48.0f);
  Integer(glitch, Grn::kWidthParameter, 640);
  Integer(glitch, Grn::kHeightParameter, 480);
  Constant(glitch, Grn::kDistAmount, 45.0f);
  std::vector<Step> bursts{{0, 0.0f}};
  // For each listed time, frequency jumps to 100 from 0.06 s before to 0.05 s after, and is 0
  // otherwise.
  for (float cut : {8.0f, 16.0f, 24.0f, 32.0f, 40.0f}) {
    bursts.push_back({cut - 0.06f, 100.0f});
    bursts.push_back({cut + 0.05f, 0.0f});
  }
  Steps(glitch, Grn::kDistFrequency, bursts);
  Constant(glitch, Grn::kStripesAmount, 0.0f);
  Constant(glitch, Grn::kNoiseAmount, 0.0f);

  // The television: from the broadcast to the end, at a quarter of the pixels.
  BasePlugin* tv = Add(k, root, "xGRN", "television", 48.0f, 64.0f);
  Integer(tv, Grn::kWidthParameter, 320);
  Integer(tv, Grn::kHeightParameter, 240);
  Constant(tv, Grn::kDistAmount, 30.0f);
  // Snares spike the distortion frequency from 6 to 100 for 0.04 s.
  std::vector<Step> snares{{0, 6.0f}};
  for (int b = FirstBeat(48.0f); b * kBeat < 56.0f; ++b)
    if (score::SnareOn(b)) {
      snares.push_back({b * kBeat - 48.0f, 100.0f});
      snares.push_back({b * kBeat - 48.0f + 0.04f, 6.0f});
    }
  Steps(tv, Grn::kDistFrequency, snares);
  Constant(tv, Grn::kStripesAmount, 30.0f);
  Constant(tv, Grn::kStripesCount, 6.0f);
  // The stripe phase moves 0 to 100 over the 16 s span.
  Keys(tv, Grn::kStripesPhase, {Linear(0, 0.0f), Linear(16, 100.0f)});
  // Noise rises slowly, then climbs to 100 at 15.2 s, near the production's end.
  Keys(tv, Grn::kNoiseAmount, {Ease(0, 12.0f), Ease(8, 18.0f), Ease(13, 40.0f), Ease(15.2f, 100.0f)});
  Keys(tv, Grn::kNoiseSharpness, {Ease(0, 1.0f), Ease(15.2f, 0.8f)});
}

// Writes into a string what the document writer writes.
class TextFile : public BaseFile {
 public:
  // Collects the writer's output in memory; Tell reports the length written so far.
  TextFile() : BaseFile(nullptr, "production") {}
  // Each value is cut to its low byte.
  void WriteByte(uint32_t value) override { text.push_back(static_cast<char>(value)); }
  void WriteString(const char* s) override { text += s; }
  int Tell() override { return static_cast<int>(text.size()); }
  std::string text;
};

}  // namespace

void BuildProduction(Kernel* k, const std::vector<uint8_t>& soundtrack) {
  // The settings live in the kernel, so they are saved with the objects.
  DemoSettings& s = *k->m_pSettings;
  s.m_fWidth = 640.0f;
  s.m_fHeight = 480.0f;
  s.m_fLength = static_cast<float>(score::kLength);
  // snprintf cuts the name to the buffer and keeps the string terminated.
  std::snprintf(s.m_szMusic, sizeof s.m_szMusic, "%s", kSoundtrackName);

  // Order is drawing order: the clear first (it erases what came before),
  // the scenes, the lens over them, the grain over everything.
  BasePlugin* root = k->m_pRootNode;
  // Each call appends its objects to root, so this call order sets the drawing order.
  ClearScreen(k, root);
  TitleScene(k, root);
  TunnelScene(k, root);
  ForestScene(k, root);
  ChromeScene(k, root);
  BroadcastScene(k, root);
  OutroScene(k, root);
  Lens(k, root);
  Grain(k, root);
  DropDefaultChannels(k, root);

  // Resources are stored under the same names the objects' texture and file parameters use, so
  // those names must match exactly.
  AddResource(k, "title.swf", TitleMovie());
  AddResource(k, "tunnel.gif", TunnelGif());
  AddResource(k, "glow.gif", GlowGif());
  AddResource(k, "scanlines.gif", ScanlineGif());
  AddResource(k, "ground.jpg", GroundJpeg());
  AddResource(k, "chrome.jpg", ChromeJpeg());
  AddResource(k, "sky.jpg", SkyJpeg());
  AddResource(k, "vignette.jpg", VignetteJpeg());
  AddResource(k, "knot.3ds", KnotMesh());
  // The soundtrack is stored under the name also written into m_szMusic.
  AddResource(k, kSoundtrackName, soundtrack);
}

std::string ProductionDocument(const std::vector<uint8_t>& soundtrack) {
  Kernel* kernel = new Kernel();
  // Classes are registered first, since the build creates objects by class names such as oSCN and
  // oCAM.
  RegisterStaticClasses(kernel);
  BuildProduction(kernel, soundtrack);
  TextFile file;
  FXML_FileIO writer;
  writer.SetStream(&file);
  // Save streams the document through TextFile's byte and string writes into file.text.
  writer.Save(kernel, nullptr);
  // The kernel is deleted before returning; the text already sits in the local file object.
  DeleteKernel(kernel);
  return file.text;
}

}  // namespace production
