// Control tags and sprites: what happens in a frame.
#include <memory>
#include <new>

#include "flash/movie/ActionList.h"
#include "flash/movie/Sprite.h"
#include "flash/swf/SwfParser.h"
#include "flash/swf/TextCopy.h"

namespace swf {

void SwfParser::appendControl(std::unique_ptr<FrameControl> control) {
  // A false return marks the parse failed. parseTags then reports out of memory after this tag and
  // stops.
  if (!timeline->appendControl(std::move(control))) failed = true;
}

void SwfParser::readPlaceObject() {
  std::unique_ptr<FrameControl> c(new FrameControl);
  c->kind = kControlPlace;
  c->character = findCharacter(in.readU16());
  c->depth = in.readU16();
  c->matrix = in.readMatrixRecord();
  c->flags = kPlaceCharacter | kPlaceMatrix;
  // Since the reader ends at the tag's end, bytes left after the matrix can only be the transform,
  // which is read without alpha.
  if (in.remaining() > 0) {  // the colour transform is optional
    in.readColorTransformRecord(&c->cxform, false);
    c->flags |= kPlaceCxform;
  }
  appendControl(std::move(c));
}

void SwfParser::readPlaceObject2() {
  std::unique_ptr<FrameControl> c(new FrameControl);
  c->kind = kControlPlace2;
  // The flags byte decides which of the following fields are present, and it is kept as the
  // control's flags.
  c->flags = in.readU8();
  c->depth = in.readU16();
  if (c->flags & kPlaceCharacter) c->character = findCharacter(in.readU16());
  if (c->flags & kPlaceMatrix) c->matrix = in.readMatrixRecord();
  if (c->flags & kPlaceCxform) in.readColorTransformRecord(&c->cxform, true);
  if (c->flags & kPlaceRatio) c->ratio = in.readU16();
  if (c->flags & kPlaceName) c->name = CopyText(in.readCString());
  if (c->flags & kPlaceClipDepth) c->clipDepth = in.readU16();
  appendControl(std::move(c));
}

void SwfParser::readRemoveObject() {
  std::unique_ptr<FrameControl> c(new FrameControl);
  c->kind = kControlRemove;
  c->character = findCharacter(in.readU16());
  c->depth = in.readU16();
  appendControl(std::move(c));
}

void SwfParser::readRemoveObject2() {
  std::unique_ptr<FrameControl> c(new FrameControl);
  c->kind = kControlRemove2;
  c->depth = in.readU16();
  appendControl(std::move(c));
}

std::unique_ptr<ActionRecord> SwfParser::readActionRecord() {
  const int code = in.readU8();
  if (code == 0) return nullptr;  // the end record; also the tag's end
  std::unique_ptr<ActionRecord> a(new ActionRecord);
  a->code = code;
  // Codes below 0x80 have no length field and no payload.
  if (code < 0x80) return a;
  // Every code from 0x80 up has a length, but it is used only to step over codes not handled
  // below. Known codes read their own fields instead.
  const uint16_t length = in.readU16();
  switch (code) {
    case 0x81:
      a->frame = in.readU16();
      break;
    case 0x83:
      a->url = CopyText(in.readCString());
      a->target = CopyText(in.readCString());
      break;
    case 0x8A:
      a->frame = in.readU16();
      a->skipCount = in.readU8();
      break;
    case 0x8B:
      a->target = CopyText(in.readCString());
      break;
    case 0x8C:
      a->label = CopyText(in.readCString());
      break;
    default:
      skipBytes(length);
      break;
  }
  return a;
}

void SwfParser::readDoAction() {
  std::unique_ptr<FrameControl> c(new FrameControl);
  c->kind = kControlDoAction;
  ActionList actions;
  while (std::unique_ptr<ActionRecord> a = readActionRecord()) actions.append(std::move(a));
  c->actions = actions.release();
  appendControl(std::move(c));
}

void SwfParser::readStartSound() {
  std::unique_ptr<FrameControl> c(new FrameControl);
  c->kind = kControlStartSound;
  // If the id is not a sound, the control is still appended, with a null character.
  c->character = findOfType(in.readU16(), kSoundType);
  appendControl(std::move(c));
}

void SwfParser::readStopSound() {
  std::unique_ptr<FrameControl> c(new FrameControl);
  c->kind = kControlStopSound;
  appendControl(std::move(c));
}

void SwfParser::readSetBackgroundColor() {
  std::unique_ptr<FrameControl> c(new FrameControl);
  c->kind = kControlBackground;
  const int r = in.readU8();
  const int g = in.readU8();
  const int b = in.readU8();
  // The background is always fully opaque.
  c->color = MakeColor(r, g, b, 255);
  appendControl(std::move(c));
}

void SwfParser::readFrameLabel() {
  std::unique_ptr<char[]> label = CopyText(in.readCString());
  if (!timeline->setFrameLabel(std::move(label))) failed = true;
}

void SwfParser::readNameCharacter() {
  const int id = in.readU16();
  nameCharacter(id, in.readCString());
}

void SwfParser::readDefineSprite() {
  const int id = in.readU16();
  const int frames = in.readU16();
  // The sprite is skipped without reading its body. parseTags still moves position to the tag's
  // end.
  if (frames == 0 || spriteDepth >= kMaxSpriteNesting) return;
  std::unique_ptr<Sprite> sprite(new Sprite(timeline->getMovie(), id, frames));
  // A sprite without a timeline is treated as out of memory.
  if (!sprite->getTimeline()) {
    failed = true;
    return;
  }
  // The nested tags end at the sprite's own end; the level's position and
  // tag bounds are put back afterwards, whatever the nested loop did.
  Timeline* const outer = timeline;
  const uint32_t savedStart = tagStart, savedEnd = tagEnd, savedLength = tagLength;
  // Nested tags stop at this DefineSprite tag's end. A sprite tag ending at byte 400 never reads
  // inner tags past 400.
  const uint32_t end = tagEnd;
  // Position starts just after the id and frame count, at the first nested tag.
  position = in.getPosition();
  // The nested loop's status bits, such as its End tag, are not passed to the caller's status.
  int nestedStatus = 0;
  timeline = sprite->getTimeline();
  // SpriteDepth bounds the recursion through parseTags against kMaxSpriteNesting.
  ++spriteDepth;
  parseTags(nestedStatus, end);
  --spriteDepth;
  // Control tags go back to the outer timeline, restored before the failure check.
  timeline = outer;
  tagStart = savedStart;
  tagEnd = savedEnd;
  tagLength = savedLength;
  if (failed) return;  // the sprite is dropped; nothing points at it yet
  sprite->getTimeline()->resetToStart();
  // The character is added only after its whole nested timeline has parsed without failure.
  addCharacter(sprite.release());
}

}  // namespace swf
