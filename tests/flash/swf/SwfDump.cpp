/*
 * Renders a parsed movie as text for comparing parses. DumpParser writes the header, passes every
 * character through a type switch that prints its fields and hashes of its byte buffers, then
 * prints the main timeline; DumpTimeline prints one timeline alone. The helpers share one ostream
 * and each writes a fragment, so a field's place in the line is fixed by call order. Linked lists
 * of controls, actions, records and conditions are followed to their null next pointer. Absent
 * pointers print as null, none or -1, so they stay distinct from empty values.
 */
#include "tests/flash/swf/SwfDump.h"

#include <cstdio>
#include <sstream>

#include "flash/movie/BitmapCharacter.h"
#include "flash/movie/ButtonCharacter.h"
#include "flash/movie/FontCharacter.h"
#include "flash/movie/ShapeCharacter.h"
#include "flash/movie/SoundCharacter.h"
#include "flash/movie/Sprite.h"
#include "flash/movie/TextCharacter.h"
#include "flash/swf/SwfParser.h"

namespace flashtest {

namespace {

// 32-bit FNV-1a: each byte is xor'd in and the result multiplied by the prime, so buffers too long
// to print are compared by a fingerprint; an empty buffer gives the start value.
uint32_t Hash(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// Quotes a string, or prints null for a null pointer, so a missing string and an empty one dump
// differently.
std::string Text(const char* s) { return s ? std::string("\"") + s + "\"" : "null"; }

void Matrix(std::ostream& o, const swf::AffineMatrix& m) {
  o << "[" << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.tx << " " << m.ty << "]";
}

void Cxform(std::ostream& o, const swf::ColorTransform& c) {
  o << "{" << c.rMul << "," << c.gMul << "," << c.bMul << "," << c.aMul << " +" << c.rAdd << ","
    << c.gAdd << "," << c.bAdd << "," << c.aAdd << "}";
}

// -1 marks a null character pointer, so it cannot be confused with id 0, which font glyphs carry.
int IdOf(const swf::Character* c) { return c ? c->getId() : -1; }

// Walks the action list to its end, printing every field for every record whatever its code, so
// unused fields show as their defaults.
void Actions(std::ostream& o, const swf::ActionRecord* a) {
  o << " actions(";
  for (; a; a = a->next)
    o << " " << a->code << ":" << a->frame << "," << Text(a->url.get()) << ","
      << Text(a->target.get()) << "," << Text(a->label.get()) << "," << a->skipCount;
  o << ")";
}

// Shape bytes are summarised by size and hash; dict prints only whether a dictionary is set, not
// its address, which differs between runs.
void Shape(std::ostream& o, const swf::ShapeCharacter& s) {
  o << " shape bounds=" << s.bounds.xmin << "," << s.bounds.xmax << "," << s.bounds.ymin << ","
    << s.bounds.ymax << " styles=" << s.hasStyles << " alpha=" << s.withAlpha
    << " dict=" << (s.dictionary != nullptr) << " size=" << s.getShapeSize()
    << " hash=" << Hash(s.getShapeData(), s.getShapeSize());
}

void Timeline(std::ostream& o, const swf::Timeline& t) {
  o << "timeline total=" << t.getTotalFrames() << " loaded=" << t.getLoadedFrames()
    << " loading=" << t.getLoadingFrame() << " current=" << t.getCurrentFrame()
    << " next=" << t.getNextFrame() << "\n";
  // Only frames with a control or a label are listed, and each frame's controls print in list
  // order.
  for (int f = 0; f < t.getTotalFrames(); ++f) {
    const swf::FrameControl* c = t.getFrameControls(f);
    const char* label = t.getFrameLabel(f);
    if (!c && !label) continue;
    o << " frame " << f << " label=" << Text(label) << "\n";
    for (; c; c = c->next) {
      o << "  control kind=" << c->kind << " char=" << IdOf(c->character) << " depth=" << c->depth
        << " flags=" << c->flags << " m=";
      Matrix(o, c->matrix);
      o << " cx=";
      Cxform(o, c->cxform);
      o << " ratio=" << c->ratio << " clip=" << c->clipDepth << " name=" << Text(c->name.get())
        << " color=" << int(c->color.red) << "," << int(c->color.green) << ","
        << int(c->color.blue) << "," << int(c->color.alpha);
      Actions(o, c->actions);
      o << "\n";
    }
  }
}

void Character(std::ostream& o, swf::Character* c) {
  o << "char id=" << c->getId() << " type=" << c->getType() << " name=" << Text(c->getName());
  // The type code selects the subclass for the static_cast; types without a case print only id,
  // type and name.
  switch (c->getType()) {
    case swf::kShapeType:
      Shape(o, *static_cast<swf::ShapeCharacter*>(c));
      break;
    case swf::kFontType: {
      auto* f = static_cast<swf::FontCharacter*>(c);
      o << " font name=" << Text(f->getFontName()) << " flags=" << f->getFontFlags() << " codes(";
      for (int code : f->getCodeTable()) o << " " << code;
      o << ") glyphs:";
      for (int i = 0; i < f->getGlyphCount(); ++i) {
        o << "\n  glyph " << i;
        Shape(o, *f->getGlyph(i));
      }
      break;
    }
    case swf::kTextType: {
      auto* t = static_cast<swf::TextCharacter*>(c);
      const swf::BoundsRect& b = t->getTextBounds();
      o << " text bounds=" << b.xmin << "," << b.xmax << "," << b.ymin << "," << b.ymax << " m=";
      Matrix(o, t->getTextMatrix());
      for (const swf::TextRecord* r = t->getRecords(); r; r = r->next) {
        o << "\n  record flags=" << r->flags << " font=" << IdOf(r->font)
          << " height=" << r->height << " color=" << int(r->color.red) << "," << int(r->color.green)
          << "," << int(r->color.blue) << "," << int(r->color.alpha) << " x=" << r->xOffset
          << " y=" << r->yOffset << " n=" << r->glyphCount << " glyphs(";
        for (const swf::GlyphEntry& g : r->glyphs)
          o << " " << g.index << "/" << g.advance << "/" << g.code;
        o << ")";
      }
      break;
    }
    case swf::kButtonType: {
      auto* b = static_cast<swf::ButtonCharacter*>(c);
      o << " button menu=" << b->menu << " sounds=";
      // All four sound slots print, -1 for an empty one, each followed by a comma.
      for (int i = 0; i < 4; ++i) o << IdOf(b->getStateSound(i)) << ",";
      for (const swf::ButtonRecord* r = b->getRecords(); r; r = r->next) {
        o << "\n  record mask=" << r->stateMask << " char=" << IdOf(r->character)
          << " depth=" << r->depth << " m=";
        Matrix(o, r->matrix);
        o << " cx=";
        // A record without its own transform prints none rather than an identity transform.
        if (r->cxform)
          Cxform(o, *r->cxform);
        else
          o << "none";
      }
      o << "\n  pending";
      Actions(o, b->getPendingActions());
      for (const swf::ButtonCondition* k = b->getConditions(); k; k = k->next) {
        o << "\n  condition " << k->flags;
        Actions(o, k->actions);
      }
      break;
    }
    case swf::kSoundType: {
      auto* s = static_cast<swf::SoundCharacter*>(c);
      o << " sound rate=" << s->sampleRate << " stereo=" << s->stereo
        << " bytes=" << s->bytesPerSample << " count=" << s->sampleCount
        << " size=" << s->getSampleBytes() << " hash=" << Hash(s->samples.get(), s->getSampleBytes());
      break;
    }
    case swf::kBitmapType: {
      auto* b = static_cast<swf::BitmapCharacter*>(c);
      // The pixel buffer length is bytesPerLine × height, formed in size_t so two ints are not
      // multiplied in int. The alpha plane is hashed over the same length, or prints 0 when
      // absent.
      const size_t n = static_cast<size_t>(b->bytesPerLine) * static_cast<size_t>(b->height);
      o << " bitmap " << b->width << "x" << b->height << " line=" << b->bytesPerLine
        << " depth=" << b->sourceDepth << " tag=" << b->tagVersion << " colors=" << b->colorCount
        << " pixels=" << Hash(b->pixels.get(), n) << " alpha="
        << (b->alphaPlane ? Hash(b->alphaPlane.get(), n) : 0) << " map(";
      for (int i = 0; i < b->colorCount; ++i)
        o << " " << int(b->colorMap[i].red) << "," << int(b->colorMap[i].green) << ","
          << int(b->colorMap[i].blue) << "," << int(b->colorMap[i].alpha);
      o << ")";
      break;
    }
    case swf::kSpriteType: {
      auto* s = static_cast<swf::Sprite*>(c);
      o << " sprite ";
      // A sprite without a timeline prints nothing after its type.
      if (s->getTimeline()) Timeline(o, *s->getTimeline());
      break;
    }
    default:
      break;
  }
  o << "\n";
}

}  // namespace

std::string DumpTimeline(const swf::Timeline& t) {
  std::ostringstream o;
  Timeline(o, t);
  return o.str();
}

std::string DumpParser(const swf::SwfParser& p) {
  std::ostringstream o;
  o << "movie v=" << p.getVersion() << " length=" << p.getFileLength() << " rate="
    << p.getFrameRate() << " frames=" << p.getFrameCount() << " rect=" << p.getFrameRect().xmin
    << "," << p.getFrameRect().xmax << "," << p.getFrameRect().ymin << ","
    << p.getFrameRect().ymax << " failed=" << p.hasFailed() << "\n";
  // Characters come in forEachCharacter's order, then the main timeline if there is one.
  p.forEachCharacter([&o](swf::Character* c) { Character(o, c); });
  if (p.getMainTimeline()) Timeline(o, *p.getMainTimeline());
  return o.str();
}

}  // namespace flashtest
