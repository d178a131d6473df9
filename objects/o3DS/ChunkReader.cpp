/*
 * Reads one chunk header per Next and keeps where that chunk ends, clamped to the level's limit; a
 * caller handles the chunk, then Skip puts the stream at that end, ready for the next Next.
 */
#include "objects/o3DS/ChunkReader.h"

#include <algorithm>

#include "kernel/BaseFile.h"

namespace {

constexpr int64_t kHeaderBytes = 6;

}  // namespace

ChunkReader::ChunkReader(BaseFile* stream, int64_t limit)
    : m_pStream(stream), m_uId(0), m_iLimit(std::min<int64_t>(limit, stream->GetSize())),
      m_iNext(stream->Tell()) {}

bool ChunkReader::Next() {
  const int64_t position = m_pStream->Tell();
  // Set before the checks, so End gives the current position when the level is done.
  m_iNext = position;
  if (position < 0 || position + kHeaderBytes > m_iLimit) return false;
  uint8_t b[6];
  for (uint8_t& byte : b) byte = m_pStream->ReadByte();
  m_uId = static_cast<uint16_t>(b[0] | b[1] << 8);
  const int32_t length = static_cast<int32_t>(uint32_t{b[2]} | uint32_t{b[3]} << 8 |
                                              uint32_t{b[4]} << 16 | uint32_t{b[5]} << 24);
  // Taken as signed: anything below a bare header (2^31 and above included)
  // is a bare header.
  const int64_t span = length < kHeaderBytes ? kHeaderBytes : length;
  // A chunk at 100 with length 20 ends at 120; under a limit of 110 it ends at 110.
  m_iNext = std::min(position + span, m_iLimit);
  return true;
}

void ChunkReader::Skip() { m_pStream->Seek(static_cast<int>(m_iNext), 0); }
