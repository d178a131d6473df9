#pragma once
// The TV-grain effect: in the last pass it reads the finished picture back
// at a working resolution, disturbs it like a badly tuned television
// (distortion bursts that smear rows into blocks, coloured vertical
// stripes, grey noise) and draws it back over the screen.
#include <cstdint>
#include <memory>

#include "kernel/BasePlugin.h"

class plug_xGRN : public BasePlugin {
 public:
  explicit plug_xGRN(const char* name);

  bool UpdateSettings() override;
  ClassCode ClassId() override;
  int Kind() override { return KindObject; }
  const char* Description() override;
  bool Load(Kernel*, FileIO*) override { return true; }
  bool Save(Kernel*, FileIO*) override { return true; }
  BasePlugin* Create(const char* name) override;
  void Render(const RenderContext* ctx) override;

  // a + (b - a) * (rand() & 1023) / 1024.
  static float GrainRandom(float a, float b);
  // (int)(amount * 2.55), the product formed in double.
  static int NoiseThreshold(float amount);
  // Adds value to every pixel word of one column (width is not used).
  void AddColumn(int column, int width, int value);
  void SmearRows(float amount, float phase, float frequency);
  void AddNoise(float amount, float sharpness);
  // The pixel work of one frame on the image, after the read-back: the
  // stripes (seeded with 12345), the noise (seeded with the tick), the
  // burst.
  void Disturb(float stripesAmount, float stripesCount, float stripesPhase, float noiseAmount,
               float noiseSharpness);
  bool HasImage() const { return m_pImage != nullptr; }

  enum Slot {
    kDistAmount = 48, kDistFrequency = 49, kStripesAmount = 50, kStripesCount = 51,
    kStripesPhase = 52, kNoiseAmount = 53, kNoiseSharpness = 54,
  };
  static constexpr int kWidthParameter = 32;
  static constexpr int kHeightParameter = 33;
  static constexpr unsigned kStripeSeed = 12345;
  // A working resolution beyond this, on either side, gives no image (as
  // one below 1 does): the image is read, disturbed and drawn every frame.
  static constexpr int kMaxResolution = 4096;
  // The channel allows 100; a document may widen the range, not the work.
  static constexpr int kMaxStripes = 1000;

  int m_iWidth = 0;
  int m_iHeight = 0;
  std::unique_ptr<uint32_t[]> m_pImage;  // m_iWidth x m_iHeight words, red in the low byte
  float m_fBurstAmount = 0.0f;
  float m_fBurstPhase = 0.0f;
  float m_fBurstFrequency = 0.0f;
};

extern "C" void CreateClass_xGRN(void* kernel);
