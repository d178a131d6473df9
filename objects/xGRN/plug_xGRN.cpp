/*
 * Puts a TV-grain look on the finished frame. Render acts only in pass 3, sub-pass 0. It reads the
 * seven channels at the local time and may start a distortion burst. It then reads the screen back
 * into m_pImage, lets Disturb add stripes, noise and row smearing, draws the image back and decays
 * the burst. UpdateSettings sizes m_pImage from the two resolution parameters; until it runs, or
 * when the size is out of range, only the random draws happen. The burst fields persist between
 * frames, and reseeding at fixed points makes the stripes repeat while noise and bursts follow the
 * tick.
 */
#include "objects/xGRN/plug_xGRN.h"

#include <cmath>
#include <new>

#include "kernel/BaseParameter.h"
#include "kernel/BaseRenderer.h"
#include "kernel/Kernel.h"
#include "kernel/Random.h"
#include "kernel/Text.h"
#include "objects/ObjectChannels.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

using objects::AddChannel;
using objects::ChannelValue;

namespace {

// A missing parameter reads as 0, which UpdateSettings treats as a size with no image.
int ParameterValue(const BaseParameter* p) { return p ? p->m_iValue : 0; }

// The millisecond tick counter, read anew for each seed.
unsigned Tick() { return CurrentPlatform().clock->TickMs(); }

}  // namespace

// The seven channels take slots 48 to 54, each with a default, a minimum and a maximum. The
// resolution parameters default to 256 x 256, but no image exists until UpdateSettings runs.
plug_xGRN::plug_xGRN(const char* name) : BasePlugin(name) {
  AddChannel(this, kDistAmount, "Dist Amount", 35.0f, 0.0f, 100.0f, 2);
  AddChannel(this, kDistFrequency, "Dist Frequency", 15.0f, 0.0f, 100.0f);
  AddChannel(this, kStripesAmount, "Stripes Amount", 20.0f, 0.0f, 100.0f, 3);
  AddChannel(this, kStripesCount, "Stripes Count", 8.0f, 0.0f, 100.0f);
  AddChannel(this, kStripesPhase, "Stripes Phase", 0.0f, 0.0f, 100.0f);
  AddChannel(this, kNoiseAmount, "Noise Amount", 25.0f, 0.0f, 100.0f, 2);
  AddChannel(this, kNoiseSharpness, "Noise Sharpness", 1.0f, 0.0f, 100.0f);
  m_pParameters[kWidthParameter] = new BaseParameter("Resolution Width", ParamInteger, 256);
  m_pParameters[kHeightParameter] = new BaseParameter("Resolution Height", ParamInteger, 256);
}

ClassCode plug_xGRN::ClassId() { return StringToId("xGRN"); }
const char* plug_xGRN::Description() { return "TV-Grain effect"; }
BasePlugin* plug_xGRN::Create(const char* name) { return new (std::nothrow) plug_xGRN(name); }

// The old image goes first, so an out-of-range size or a failed nothrow allocation leaves m_pImage
// null. The () zeroes the new words: 256 x 256 gives 65536 words of 0. Any burst in progress ends.
bool plug_xGRN::UpdateSettings() {
  m_iWidth = ParameterValue(m_pParameters[kWidthParameter]);
  m_iHeight = ParameterValue(m_pParameters[kHeightParameter]);
  m_pImage.reset();
  if (m_iWidth >= 1 && m_iHeight >= 1 && m_iWidth <= kMaxResolution &&
      m_iHeight <= kMaxResolution)
    m_pImage.reset(new (std::nothrow)
                       uint32_t[static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight)]());
  m_fBurstAmount = 0.0f;
  return true;
}

// Only the low 10 bits of the draw count, so the result takes 1024 steps in [a, b) and never
// reaches b; a 70, b 270 and r 512 give 170.
float plug_xGRN::GrainRandom(float a, float b) {
  const int r = RuntimeRand() & 1023;
  return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * r / 1024.0);
}

// 2.55f is a little below 2.55, so an amount of 25 gives 63 and an amount of 100 gives 254, not
// 255.
int plug_xGRN::NoiseThreshold(float amount) {
  return TruncDoubleToInt(static_cast<double>(amount) * static_cast<double>(2.55f));
}

void plug_xGRN::AddColumn(int column, int, int value) {
  // The stripe formula keeps columns between an eighth and seven eighths
  // of the width; the bound only guards the arithmetic.
  if (!m_pImage || column < 0 || column >= m_iWidth) return;
  // Unsigned addition carries out of the low byte into the others, and a negative value wraps,
  // subtracting modulo 2^32.
  const uint32_t add = static_cast<uint32_t>(value);
  uint32_t* p = &m_pImage[static_cast<size_t>(column)];
  for (int row = 0; row < m_iHeight; ++row, p += m_iWidth) *p += add;
}

// Replaces each row's pixels, left to right, in runs of block pixels by the first pixel of each
// run. The run length follows a sine over the rows, scaled by amount.
void plug_xGRN::SmearRows(float amount, float phase, float frequency) {
  if (!m_pImage) return;
  for (int r = 0; r < m_iHeight; ++r) {
    // n counts rows from the bottom, so the sine's argument starts at 2 * phase on the last row.
    const int n = m_iHeight - 1 - r;
    float s = static_cast<float>(
        std::sin(static_cast<double>(n) * frequency / m_iHeight + 2.0 * phase) * amount);
    if (s < 0.0f) s = 0.0f;
    const int block = TruncToInt(s);
    if (block <= 1) continue;  // runs of one pixel leave the row as it is
    uint32_t* row = &m_pImage[static_cast<size_t>(r) * m_iWidth];
    int countdown = 0;
    uint32_t sample = 0;
    for (int x = 0; x < m_iWidth; ++x) {
      // With block 3, a row a b c d e becomes a a a d d.
      if (countdown <= 0) {
        sample = row[x];
        countdown = block;
      }
      row[x] = sample;
      --countdown;
    }
  }
}

void plug_xGRN::AddNoise(float amount, float sharpness) {
  if (!m_pImage) return;
  // A pixel is replaced when its 8-bit draw is below the threshold: amount 25 gives 63, so 63 of
  // the 256 draw values replace it.
  const int threshold = NoiseThreshold(amount);
  const double product = static_cast<double>(GrainRandom(0.0f, 255.0f)) * sharpness;
  // Clamped to 0..255; a NaN sharpness gives black.
  const int level = product >= 255.0 ? 255 : (product > 0.0 ? static_cast<int>(product) : 0);
  // One grey level serves the whole frame, in all three colour bytes with the top byte set:
  // sharpness 1 and a draw of 128 give 0xFF808080.
  const uint32_t grey = 0xFF000000u | static_cast<uint32_t>(level) * 0x010101u;
  // One draw per pixel, replaced or not; written without a branch, which
  // the random outcome would mispredict.
  uint32_t* image = m_pImage.get();
  // Counting i down from the pixel count covers every word and does nothing for a count of zero.
  for (size_t i = static_cast<size_t>(m_iWidth) * m_iHeight; i-- > 0;) {
    const bool replace = (RuntimeRand() & 255) < threshold;
    image[i] = replace ? grey : image[i];
  }
}

// Stripes come first under the fixed seed. The generator is then reseeded from the tick for the
// noise, and the burst smears last, so smeared rows carry stripes and noise alike.
void plug_xGRN::Disturb(float stripesAmount, float stripesCount, float stripesPhase,
                        float noiseAmount, float noiseSharpness) {
  // The same numbers every frame: with a constant phase the stripes stand still.
  RuntimeSrand(kStripeSeed);
  if (stripesAmount > 0.0f) {
    // Integer halving: width 257 gives 128.
    const float half = static_cast<float>(m_iWidth / 2);
    // A fractional count rounds up: 2.5 stripes run i = 0, 1 and 2.
    for (int i = 0; i < kMaxStripes && static_cast<double>(i) < stripesCount; ++i) {
      const float p = GrainRandom(70.0f, 270.0f);
      const float q = GrainRandom(70.0f, 270.0f);
      const float wd = GrainRandom(1.0f, 4.0f);
      GrainRandom(30.0f, 200.0f);  // unused; keeps the sequence
      // sin(3t) takes t before it is stored as a float; the rest take the float.
      const double exact = static_cast<double>(q) * p + stripesPhase;
      const float t = static_cast<float>(exact);
      // Each term is bounded by its coefficient, so pos lies within plus or minus 0.75.
      const float pos = static_cast<float>(static_cast<double>(0.3f) * std::sin(3.0 * exact) +
                                           static_cast<double>(0.2f) * std::cos(1.5 * t) +
                                           0.25 * std::sin(t / 3.0));
      // The column is half * pos + half, so width 256 and pos 0.5 give 192. The truncated t is the
      // amount added to that column's words.
      AddColumn(TruncDoubleToInt(static_cast<double>(half) * pos + half), TruncToInt(wd),
                TruncToInt(t));
    }
  }
  RuntimeSrand(Tick());
  if (noiseAmount > 0.0f) AddNoise(noiseAmount, noiseSharpness);
  if (m_fBurstAmount > 0.0f) SmearRows(m_fBurstAmount, m_fBurstPhase, m_fBurstFrequency);
}

void plug_xGRN::Render(const RenderContext* ctx) {
  if (!ctx || ctx->m_iPass != 3 || ctx->m_iSubPass != 0) return;
  BaseRenderer* r = ctx->m_pRenderer;
  const float t = ctx->m_fLocalTime;
  const float distAmount = ChannelValue(this, kDistAmount, t);
  const float distFrequency = ChannelValue(this, kDistFrequency, t);
  const float stripesAmount = ChannelValue(this, kStripesAmount, t);
  const float stripesCount = ChannelValue(this, kStripesCount, t);
  const float stripesPhase = ChannelValue(this, kStripesPhase, t);
  const float noiseAmount = ChannelValue(this, kNoiseAmount, t);
  const float noiseSharpness = ChannelValue(this, kNoiseSharpness, t);

  // Seeded from the tick each frame; under a clock that stands still, every frame makes the same
  // burst decisions.
  RuntimeSrand(Tick());
  // distFrequency is a percent chance per frame: with 15, draws below 15 out of [0, 100) start a
  // burst, about 15% of frames.
  if (GrainRandom(0.0f, 100.0f) < distFrequency) {
    m_fBurstPhase = GrainRandom(-10.0f, 10.0f);
    m_fBurstAmount = GrainRandom(0.0f, distAmount);
    m_fBurstFrequency = GrainRandom(0.0f, 15.0f);
  }
  // Without an image the generator still runs its course; only the pixel
  // work and the screen transfers are left out.
  const bool transfer = r && m_pImage &&
                        (m_fBurstAmount > 0.0f || stripesAmount > 0.0f || noiseAmount > 0.0f);
  if (transfer) r->ReadScreenImage(m_pImage.get(), m_iWidth, m_iHeight);
  Disturb(stripesAmount, stripesCount, stripesPhase, noiseAmount, noiseSharpness);
  if (transfer) r->DrawScreenImage(m_pImage.get(), m_iWidth, m_iHeight);
  RenderChildren(ctx);

  // Each step stored in single precision; NaN ends the burst as 0 does.
  float burst = static_cast<float>(m_fBurstAmount * 0.66);
  burst = static_cast<float>(burst - 0.05);
  // From 10 a burst falls to 6.55, 4.27, 2.77, 1.78 and so on, and reaches 0 on the eleventh
  // frame.
  m_fBurstAmount = burst > 0.0f ? burst : 0.0f;
}

extern "C" void CreateClass_xGRN(void* kernel) {
  // Registers one instance named "dummy" with the kernel; Create returns new instances, or null
  // when allocation fails.
  static_cast<Kernel*>(kernel)->RegisterPluginClass(new plug_xGRN("dummy"));
}
