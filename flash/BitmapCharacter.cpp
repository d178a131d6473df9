/*
 * The destructor calls reset on tablesOwner when one is set.
 */
#include "flash/BitmapCharacter.h"

#include "flash/JpegTablesDecoder.h"

namespace swf {

BitmapCharacter::~BitmapCharacter() {
  if (tablesOwner) tablesOwner->reset();
}

}  // namespace swf
