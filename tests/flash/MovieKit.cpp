/*
 * Builds small test movies with the SWF writer and runs them through the engine's API. MovieRun
 * parses the bytes at level 0 into one movie and puts a 4-byte packed target over its own pixel
 * vector. It attaches that target only when graphics is set, and it closes the movie when
 * destroyed. Tests then call advance and read pixels or the main display list.
 */
#include "tests/flash/MovieKit.h"

#include "tests/support/swf/SwfMovie.h"
#include "tests/support/swf/SwfShape.h"
#include "tests/support/swf/SwfTags.h"

namespace flashtest {

swfw::Bytes RectShape(int id, int x0, int y0, int x1, int y1, swfw::Rgba color) {
  swfw::ShapeBuilder b;
  const int fill = b.addFill(swfw::FillStyleSpec::Solid(color));
  b.rectangle(x0, y0, x1, y1, fill);
  return swfw::DefineShape(1, id, {x0, x1, y0, y1}, b.withStyles(false));
}

swfw::Bytes MovieOf(int frames, int width, int height, std::initializer_list<swfw::Bytes> tags) {
  // Pixels become twips at 20 each, so a 16 x 16 movie gets a 320 x 320 twip frame.
  swfw::SwfMovie m(frames, {0, width * 20, 0, height * 20}, 0x0C00, 6);
  for (const swfw::Bytes& t : tags) m.add(t);
  return m.bytes();
}

MovieRun::MovieRun(swfw::Bytes b, int w, int h, bool graphics)
    : bytes(std::move(b)), width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {
  movie = swf::MovieCreate();
  status = swf::MovieParse(movie, 0, bytes.data(), static_cast<int>(bytes.size()));
  // The target is made over the pixel words seen as bytes, 4 per pixel, whether or not graphics is
  // attached, so at() reads each pixel as one word.
  target = swf::PackedTarget(reinterpret_cast<uint8_t*>(pixels.data()), w, h, 4);
  if (graphics) swf::MovieInitGraphics(movie, &target);
}

MovieRun::~MovieRun() { swf::MovieClose(movie); }

int MovieRun::advance(int command) {
  return swf::MovieExecute(movie, swf::ExecAdvance | command, nullptr, &wake);
}

bool MovieRun::filled(int x0, int y0, int x1, int y1, uint32_t rgb) const {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (at(x, y) != rgb) return false;
  return true;
}

std::vector<int> MovieRun::depths() const {
  std::vector<int> out;
  for (swf::DisplayEntry* e = list().getEntries(); e; e = e->next) out.push_back(e->depth);
  return out;
}

}  // namespace flashtest
