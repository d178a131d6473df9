/*
 * Decodes ADPCM sound into 16-bit samples. takeBits and takeSignedBits draw fields from a 32-bit
 * buffer that refill tops up from the data. decode reads the code width once from the stream's
 * first two bits, then reads each frame as either a header or one code per channel. Predictor,
 * step index and frame counter live in members, so successive calls continue one stream. A frame
 * is started only when all of its bits remain.
 */
#include "flash/swf/AdpcmDecoder.h"

#include <cstring>

namespace swf {

namespace {

const int kStepSizes[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

const int kIndex2[2] = {-1, 2};
const int kIndex3[4] = {-1, -1, 2, 4};
const int kIndex4[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
const int kIndex5[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
const int* const kIndexTables[4] = {kIndex2, kIndex3, kIndex4, kIndex5};

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void Store(int16_t* out, size_t at, int value) {
  const int16_t v = static_cast<int16_t>(value);
  std::memcpy(out + at, &v, sizeof v);  // the buffer need not be aligned
}

}  // namespace

AdpcmDecoder::AdpcmDecoder(const uint8_t* data, size_t size, int st)
    : stereo(st ? 1 : 0), source(data), end(data ? data + size : data) {}

void AdpcmDecoder::refill(int n) {
  if (bitCount >= n) return;
  // The buffer is refilled only when fewer than n bits are held, and then up to 25 to 32 bits, so
  // any field of 16 bits or fewer comes from the buffer.
  while (bitCount <= 24) {
    const uint32_t byte = source < end ? *source++ : 0;  // zeros past the data
    bitBuffer = (bitBuffer << 8) | byte;
    bitCount += 8;
  }
}

uint32_t AdpcmDecoder::takeBits(int n) {
  refill(n);
  // Valid bits sit in the low bitCount bits; shifting left drops the older ones and shifting right
  // keeps the top n. Example: bitCount 10 and n 4 shift left by 22 and right by 28.
  const uint32_t r = (bitBuffer << (32 - bitCount)) >> (32 - n);
  bitCount -= n;
  return r;
}

int32_t AdpcmDecoder::takeSignedBits(int n) {
  refill(n);
  // The signed shift right carries the field's top bit down, sign-extending it.
  const int32_t r = static_cast<int32_t>(bitBuffer << (32 - bitCount)) >> (32 - n);
  bitCount -= n;
  return r;
}

int AdpcmDecoder::decode(int16_t* out, int frames) {
  if (codeBits == 0) {
    if (bitsLeft() < 2) return 0;
    // Two bits give a width of 2 to 5, which picks one of the four index tables.
    codeBits = static_cast<int>(takeBits(2)) + 2;
  }
  const int channels = stereo + 1;
  const int signBit = 1 << (codeBits - 1);
  const int topBit = 1 << (codeBits - 2);
  const int* indexTable = kIndexTables[codeBits - 2];
  const size_t headerBits = static_cast<size_t>(22 * channels);
  const size_t codeFrameBits = static_cast<size_t>(codeBits * channels);
  size_t at = 0;
  int done = 0;
  for (; done < frames; ++done) {
    const int c = sampleCounter;
    // The counter spans calls, so a header falls on every 4096th frame of the stream, not of the
    // call.
    if (c % 4096 == 0) {
      if (bitsLeft() < headerBits) break;  // the data is used up
      for (int ch = 0; ch < channels; ++ch) {
        // A header is 22 bits per channel: a 16-bit signed sample, which is output as the frame
        // itself, and a 6-bit step index.
        predicted[ch] = takeSignedBits(16);
        Store(out, at++, predicted[ch]);
        stepIndex[ch] = static_cast<int>(takeBits(6));
      }
    } else {
      if (bitsLeft() < codeFrameBits) break;
      for (int ch = 0; ch < channels; ++ch) {
        const int code = static_cast<int>(takeBits(codeBits));
        int step = kStepSizes[stepIndex[ch]];
        int diff = 0;
        // Each magnitude bit adds a halving share of the step, then half of the last share is
        // added. Example: 4-bit code 0101 with step 16 gives 16 + 4 + 2 = 22; the sign bit is
        // clear, so the predictor rises by 22.
        for (int mask = topBit; mask != 0; mask >>= 1) {
          if (code & mask) diff += step;
          step >>= 1;
        }
        diff += step;
        if (code & signBit)
          predicted[ch] -= diff;
        else
          predicted[ch] += diff;
        // Clamping the index to 0..88 keeps it inside the 89-entry step table, including after a
        // 6-bit header index; in the example above the index table adds 4 for magnitude 5.
        stepIndex[ch] = Clamp(stepIndex[ch] + indexTable[code & ~signBit], 0, 88);
        predicted[ch] = Clamp(predicted[ch], -32768, 32767);
        Store(out, at++, predicted[ch]);
      }
    }
    sampleCounter = c + 1;
  }
  return done;
}

}  // namespace swf
