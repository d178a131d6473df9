/*
 * Builds a byte table of integer square roots for 0 to 65535 once, on first call.
 */
#include "flash/raster/SqrtTable.h"

namespace swf {

namespace {
struct Table {
  uint8_t entries[65536];
  Table() {
    int root = 0;
    for (int i = 0; i < 65536; ++i) {
      while ((root + 1) * (root + 1) <= i) ++root;
      entries[i] = static_cast<uint8_t>(root);
    }
  }
};
}  // namespace

const uint8_t* SqrtTable() {
  static const Table table;
  return table.entries;
}

}  // namespace swf
