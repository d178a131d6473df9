// Definition tags for shapes and buttons.
#include <memory>
#include <new>

#include "flash/movie/ButtonCharacter.h"
#include "flash/movie/ShapeCharacter.h"
#include "flash/swf/SwfParser.h"

namespace swf {

void SwfParser::readDefineShape(int version) {
  std::unique_ptr<ShapeCharacter> shape(new ShapeCharacter(in.readU16(), version));
  shape->dictionary = this;
  const BoundsRect b = in.readRectRecord();
  shape->setBounds(b.xmin, b.xmax, b.ymin, b.ymax);
  // Shapes keep their bytes and are decoded when drawn.
  if (!shape->setShapeData(bodyHere(), bodyLeft())) {
    failed = true;
    return;
  }
  shape->hasStyles = true;
  shape->withAlpha = version == 3;
  addCharacter(shape.release());
}

std::unique_ptr<ButtonRecord> SwfParser::readButtonRecord(bool withCxform) {
  const int flags = in.readU8();
  if (flags == 0) return nullptr;  // the list's end; also the tag's end
  std::unique_ptr<ButtonRecord> r(new ButtonRecord);
  r->stateMask = flags;
  r->character = findCharacter(in.readU16());
  r->depth = in.readU16();
  r->matrix = in.readMatrixRecord();
  if (withCxform) {
    // Without memory the record has no transform; it is read all the same.
    r->cxform.reset(new (std::nothrow) ColorTransform);
    in.readColorTransformRecord(r->cxform.get(), true);
  }
  return r;
}

void SwfParser::readDefineButton() {
  std::unique_ptr<ButtonCharacter> button(new ButtonCharacter(in.readU16()));
  while (std::unique_ptr<ButtonRecord> r = readButtonRecord(false)) button->addRecord(std::move(r));
  while (std::unique_ptr<ActionRecord> a = readActionRecord()) button->addAction(std::move(a));
  addCharacter(button.release());
}

void SwfParser::readDefineButton2() {
  std::unique_ptr<ButtonCharacter> button(new ButtonCharacter(in.readU16()));
  in.readU8();  // the menu flag is not used
  uint32_t size = in.readU16();  // ActionOffset, then each CondActionSize: only tested for 0
  while (std::unique_ptr<ButtonRecord> r = readButtonRecord(true)) button->addRecord(std::move(r));
  // A list that runs to the tag's end without a last size of 0 is complete.
  while (size != 0 && in.remaining() > 0) {
    size = in.readU16();
    const int conditions = in.readU16();
    while (std::unique_ptr<ActionRecord> a = readActionRecord()) button->addAction(std::move(a));
    if (!button->addCondition(conditions)) throw std::bad_alloc();
  }
  addCharacter(button.release());
}

void SwfParser::readDefineButtonCxform() {
  auto* button = static_cast<ButtonCharacter*>(findOfType(in.readU16(), kButtonType));
  if (!button) return;
  for (ButtonRecord* r = button->getRecords(); r && in.remaining() > 0; r = r->next) {
    std::unique_ptr<ColorTransform> cx(new ColorTransform);
    in.readColorTransformRecord(cx.get(), false);
    r->cxform = std::move(cx);
  }
}

void SwfParser::skipSoundInfo() {
  const int flags = in.readU8();
  if (flags & 0x01) in.readU32();  // in point
  if (flags & 0x02) in.readU32();  // out point
  if (flags & 0x04) in.readU16();  // loop count
  if (flags & 0x08) skipBytes(uint64_t(in.readU8()) * 8);  // envelope points
}

void SwfParser::readDefineButtonSound() {
  auto* button = static_cast<ButtonCharacter*>(findOfType(in.readU16(), kButtonType));
  if (!button) return;
  for (int slot = 0; slot < ButtonCharacter::kStateSounds; ++slot) {
    const int id = in.readU16();
    if (Character* sound = findOfType(id, kSoundType)) button->setStateSound(sound, slot);
    if (id != 0) skipSoundInfo();
    if (in.remaining() == 0) break;
  }
}

}  // namespace swf
