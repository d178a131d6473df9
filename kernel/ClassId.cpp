/*
 * Converts between four-character class text and the packed ClassCode, with the first character in
 * the highest byte.
 */
#include "kernel/ClassId.h"

ClassCode StringToId(const char* text) {
  ClassCode id = 0;
  bool ended = (text == nullptr);
  for (int i = 0; i < 4; ++i) {
    // After a zero byte every later byte is zero and no further text is read, so "ab" gives
    // 0x61620000.
    unsigned char c = ended ? 0 : static_cast<unsigned char>(text[i]);
    if (c == 0) ended = true;
    id = (id << 8) | c;
  }
  return id;
}

char* IdToString(ClassCode id) {
  char* text = new char[5];
  for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
  text[4] = '\0';
  return text;
}
