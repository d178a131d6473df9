/*
 * Collects drawing steps as a list of ops and serialises them into shape bytes through SwfBytes:
 * style arrays, 4-bit index widths, then bit-packed edge and style-change records. addFill and
 * addLine append to the latest style set and return 1-based indices. newStyles opens a new set and
 * records an op that points at it, so records after it use that set's index widths. withStyles
 * writes the first set's arrays before the records. outline writes no arrays and sizes its index
 * fields from the largest indices the changes use.
 */
#include "tests/support/swf/SwfShape.h"

#include <algorithm>

namespace swfw {

FillStyleSpec FillStyleSpec::Solid(Rgba c) {
  FillStyleSpec f;
  f.color = c;
  return f;
}

FillStyleSpec FillStyleSpec::Gradient(int type, const Matrix& m, std::vector<GradientStop> s) {
  FillStyleSpec f;
  f.type = type;
  f.matrix = m;
  f.stops = std::move(s);
  return f;
}

FillStyleSpec FillStyleSpec::Bitmap(int type, int id, const Matrix& m) {
  FillStyleSpec f;
  f.type = type;
  f.bitmapId = id;
  f.matrix = m;
  return f;
}

int ShapeBuilder::addFill(const FillStyleSpec& fill) {
  sets.back().fills.push_back(fill);
  // The new count is this fill's 1-based index in the current set.
  return static_cast<int>(sets.back().fills.size());
}

int ShapeBuilder::addLine(const LineStyleSpec& line) {
  sets.back().lines.push_back(line);
  return static_cast<int>(sets.back().lines.size());
}

void ShapeBuilder::newStyles() {
  sets.push_back(StyleSet());
  // The op stores the new set's position in sets, which writeRecords reads back.
  ops.push_back({kNewStyles, {static_cast<int32_t>(sets.size() - 1), 0, 0, 0}});
}

void ShapeBuilder::change(int fill0, int fill1, int line) {
  ops.push_back({kChange, {fill0, fill1, line, 0}});
}

void ShapeBuilder::moveTo(int32_t x, int32_t y) { ops.push_back({kMove, {x, y, 0, 0}}); }

void ShapeBuilder::lineTo(int32_t dx, int32_t dy) { ops.push_back({kLine, {dx, dy, 0, 0}}); }

void ShapeBuilder::curveTo(int32_t cdx, int32_t cdy, int32_t adx, int32_t ady) {
  ops.push_back({kCurve, {cdx, cdy, adx, ady}});
}

void ShapeBuilder::rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int fill, int line) {
  moveTo(x0, y0);
  // The move and the change are consecutive, so they share one record.
  change(0, fill, line);
  lineTo(x1 - x0, 0);
  lineTo(0, y1 - y0);
  lineTo(x0 - x1, 0);
  lineTo(0, y0 - y1);
}

void ShapeBuilder::writeStyles(SwfBytes& out, const StyleSet& set, bool withAlpha) const {
  const size_t fills = set.fills.size();
  // A count of 255 or more is written as an escape byte 0xFF followed by a 16-bit count: 300 fills
  // write FF and then 300.
  if (fills >= 255) {
    out.u8(0xFF);
    out.u16(static_cast<int>(fills));
  } else {
    out.u8(static_cast<int>(fills));
  }
  for (const FillStyleSpec& f : set.fills) {
    out.u8(f.type);
    // Type bits choose the body: 0x10 marks gradients (0x10, 0x12), 0x40 marks bitmaps (0x40,
    // 0x41), and anything else is a solid colour.
    if (f.type & 0x10) {
      out.matrix(f.matrix);
      out.u8(static_cast<int>(f.stops.size()));
      for (const GradientStop& s : f.stops) {
        out.u8(s.ratio);
        out.color(s.color, withAlpha);
      }
    } else if (f.type & 0x40) {
      out.u16(f.bitmapId);
      out.matrix(f.matrix);
    } else {
      out.color(f.color, withAlpha);
    }
  }
  const size_t lines = set.lines.size();
  if (lines >= 255) {
    out.u8(0xFF);
    out.u16(static_cast<int>(lines));
  } else {
    out.u8(static_cast<int>(lines));
  }
  for (const LineStyleSpec& l : set.lines) {
    out.u16(l.width);
    out.color(l.color, withAlpha);
  }
}

void ShapeBuilder::setIndexBits(int fillBits, int lineBits) {
  forcedFillBits = fillBits;
  forcedLineBits = lineBits;
}

void ShapeBuilder::writeRecords(SwfBytes& out, bool withAlpha, int fillBits, int lineBits,
                                bool terminate) const {
  // Forced widths replace only the starting ones; a record that carries new styles switches to
  // that set's widths.
  if (forcedFillBits >= 0) fillBits = forcedFillBits;
  if (forcedLineBits >= 0) lineBits = forcedLineBits;
  out.bits(static_cast<uint32_t>(fillBits), 4);
  out.bits(static_cast<uint32_t>(lineBits), 4);
  // Moves and style changes that follow each other share one record.
  size_t i = 0;
  while (i < ops.size()) {
    const Op& op = ops[i];
    if (op.kind == kLine) {
      const int32_t dx = op.v[0], dy = op.v[1];
      // At least 2 bits, stored as n - 2 in 4 bits, so even a zero-length edge gets n = 2.
      const int n = std::max(2, SwfBytes::signedBits({dx, dy}));
      out.bits(3, 2);
      out.bits(static_cast<uint32_t>(n - 2), 4);
      // If both deltas are non-zero, the general flag is set and both values are written;
      // otherwise one value is written with a flag for vertical (dx 0) or horizontal, so (0, 0) is
      // written as vertical with dy = 0.
      if (dx != 0 && dy != 0) {
        out.bits(1, 1);
        out.sbits(dx, n);
        out.sbits(dy, n);
      } else {
        out.bits(0, 1);
        out.bits(dx == 0 ? 1 : 0, 1);
        out.sbits(dx == 0 ? dy : dx, n);
      }
      ++i;
      continue;
    }
    if (op.kind == kCurve) {
      // The control and anchor deltas share one width, the largest that any of the four needs.
      const int n = std::max(2, SwfBytes::signedBits({op.v[0], op.v[1], op.v[2], op.v[3]}));
      out.bits(2, 2);
      out.bits(static_cast<uint32_t>(n - 2), 4);
      for (int k = 0; k < 4; ++k) out.sbits(op.v[k], n);
      ++i;
      continue;
    }
    // Gather a move, a style change and new styles into one record.
    const Op* move = nullptr;
    const Op* styles = nullptr;
    const Op* fresh = nullptr;
    // A second op of a kind already taken ends this record and starts the next.
    while (i < ops.size() && ops[i].kind != kLine && ops[i].kind != kCurve) {
      if (ops[i].kind == kMove) {
        if (move) break;
        move = &ops[i];
      } else if (ops[i].kind == kChange) {
        if (styles) break;
        styles = &ops[i];
      } else {
        if (fresh) break;
        fresh = &ops[i];
      }
      ++i;
    }
    uint32_t flags = 0;
    if (move) flags |= 0x01;
    // A negative part of a change is left out of the record; 0 is written as is and selects no
    // style.
    if (styles && styles->v[0] >= 0) flags |= 0x02;
    if (styles && styles->v[1] >= 0) flags |= 0x04;
    if (styles && styles->v[2] >= 0) flags |= 0x08;
    if (fresh) flags |= 0x10;
    // A non-edge record is type bit 0 followed by five flags; change(-1, -1, -1) alone gives five
    // zero flags, the same bits as the end record.
    out.bits(0, 1);
    out.bits(flags, 5);
    if (move) {
      // The move width is stored in 5 bits with no minimum, unlike edge widths.
      const int n = SwfBytes::signedBits({move->v[0], move->v[1]});
      out.bits(static_cast<uint32_t>(n), 5);
      out.sbits(move->v[0], n);
      out.sbits(move->v[1], n);
    }
    // Indices in this record use the widths in force before any new styles the record carries.
    if (flags & 0x02) out.bits(static_cast<uint32_t>(styles->v[0]), fillBits);
    if (flags & 0x04) out.bits(static_cast<uint32_t>(styles->v[1]), fillBits);
    if (flags & 0x08) out.bits(static_cast<uint32_t>(styles->v[2]), lineBits);
    if (fresh) {
      const StyleSet& set = sets[static_cast<size_t>(fresh->v[0])];
      writeStyles(out, set, withAlpha);
      // Later records use widths taken from the new set's counts.
      fillBits = SwfBytes::unsignedBits(set.fills.size());
      lineBits = SwfBytes::unsignedBits(set.lines.size());
      out.bits(static_cast<uint32_t>(fillBits), 4);
      out.bits(static_cast<uint32_t>(lineBits), 4);
    }
  }
  if (terminate) out.bits(0, 6);  // end record
  // Pads to a byte boundary so the next field starts on a whole byte.
  out.align();
}

Bytes ShapeBuilder::withStyles(bool withAlpha, bool terminate) const {
  SwfBytes out;
  // The first set's counts give the starting index widths.
  writeStyles(out, sets.front(), withAlpha);
  writeRecords(out, withAlpha, SwfBytes::unsignedBits(sets.front().fills.size()),
               SwfBytes::unsignedBits(sets.front().lines.size()), terminate);
  return out.take();
}

Bytes ShapeBuilder::outline(bool terminate) const {
  // maxFill starts at 1 so the fill width is never sized for 0; -1 parts never raise either
  // maximum.
  int maxFill = 1, maxLine = 0;
  for (const Op& op : ops) {
    if (op.kind != kChange) continue;
    maxFill = std::max({maxFill, op.v[0], op.v[1]});
    maxLine = std::max(maxLine, op.v[2]);
  }
  SwfBytes out;
  writeRecords(out, false, SwfBytes::unsignedBits(static_cast<uint64_t>(maxFill)),
               SwfBytes::unsignedBits(static_cast<uint64_t>(maxLine)), terminate);
  return out.take();
}

Bytes SquareShape(Rgba color, int32_t side, bool withAlpha) {
  ShapeBuilder b;
  const int fill = b.addFill(FillStyleSpec::Solid(color));
  // Line index 0 gives the square a fill and no line.
  b.rectangle(0, 0, side, side, fill);
  return b.withStyles(withAlpha);
}

}  // namespace swfw
