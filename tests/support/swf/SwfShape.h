#pragma once
// Shapes and glyph outlines: style arrays, index widths and shape records.
#include <vector>

#include "tests/support/swf/SwfBytes.h"

namespace swfw {

struct GradientStop {
  int ratio = 0;
  Rgba color;
};

struct FillStyleSpec {
  int type = 0x00;  // 0x00 solid, 0x10 linear, 0x12 radial, 0x40 / 0x41 bitmap
  Rgba color;
  Matrix matrix;
  std::vector<GradientStop> stops;
  int bitmapId = 0;

  static FillStyleSpec Solid(Rgba c);
  static FillStyleSpec Gradient(int type, const Matrix& m, std::vector<GradientStop> stops);
  static FillStyleSpec Bitmap(int type, int id, const Matrix& m);
};

struct LineStyleSpec {
  int width = 20;  // twips
  Rgba color;
};

// Builds the shape part of a DefineShape body or a glyph outline. Style
// indices are 1-based as in the file; 0 selects none.
class ShapeBuilder {
 public:
  // Styles of the current set (the first set, or the last newStyles one).
  int addFill(const FillStyleSpec& fill);
  int addLine(const LineStyleSpec& line);
  // Starts a new style set in a style change record.
  void newStyles();

  // A style change: each part only when asked for (-1 leaves it out).
  // Consecutive moves, changes and new styles share one record, at most
  // one of each in any order.
  void change(int fill0, int fill1, int line);
  void moveTo(int32_t x, int32_t y);
  void lineTo(int32_t dx, int32_t dy);  // relative, as edges are
  void curveTo(int32_t cdx, int32_t cdy, int32_t adx, int32_t ady);
  // A closed rectangle from (x0, y0) to (x1, y1) drawn clockwise (y down)
  // with fill1 = fill (fill0 0) and the given line.
  void rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int fill, int line = 0);

  // Index widths of the first set to write in place of the ones its counts
  // need: for shapes whose indices run past their arrays.
  void setIndexBits(int fillBits, int lineBits);

  // Styles (first set), index widths, records and the end record (left
  // out when terminate is false: a shape cut before its end).
  Bytes withStyles(bool withAlpha, bool terminate = true) const;
  // Index widths, records and end: a glyph outline (fill index widths
  // from the indices used, at least 1).
  Bytes outline(bool terminate = true) const;

 private:
  struct StyleSet {
    std::vector<FillStyleSpec> fills;
    std::vector<LineStyleSpec> lines;
  };
  enum OpKind { kChange, kMove, kLine, kCurve, kNewStyles };
  struct Op {
    OpKind kind;
    int32_t v[4];
  };
  void writeStyles(SwfBytes& out, const StyleSet& set, bool withAlpha) const;
  void writeRecords(SwfBytes& out, bool withAlpha, int fillBits, int lineBits,
                    bool terminate) const;

  std::vector<StyleSet> sets{StyleSet()};
  int forcedFillBits = -1;
  int forcedLineBits = -1;
  std::vector<Op> ops;
};

// The classic test square: a solid fill of the colour over (0, 0)-(side,
// side), in shape-with-styles form.
Bytes SquareShape(Rgba color, int32_t side, bool withAlpha);

}  // namespace swfw
