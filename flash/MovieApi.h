#pragma once
// The engine's API: a movie is created, fed its bytes, given a pixel
// target, then executed, sought and redrawn. Every function accepts a null
// movie and then does nothing (returning 0).
//
//   swf::MovieHandle movie = swf::MovieCreate();
//   swf::MovieParse(movie, 0, bytes, size);       // the whole movie at once
//   swf::MovieInitGraphics(movie, &target);       // 2, 3 or 4 bytes per pixel
//   swf::EngineTime wake;
//   swf::MovieExecute(movie, swf::ExecAdvance, nullptr, &wake);  // frame 0
//   swf::MovieGotoFrame(movie, 5);                 // rebuild, no actions
//   swf::MovieRenderNow(movie);                    // draw what changed
//   swf::MovieClose(movie);
#include <cstdint>

#include "flash/movie/MovieEvent.h"
#include "flash/movie/ParseStatus.h"
#include "flash/raster/RenderTarget.h"
#include "flash/records/EngineTime.h"

namespace swf {

class MovieInstance;
using MovieHandle = MovieInstance*;

// What the first level's header says; all 0 until it was read.
struct MovieInfo {
  int32_t frameRate = 0;  // whole frames per second
  int32_t frameCount = 0;
  int32_t frameWidth = 0;   // twips
  int32_t frameHeight = 0;  // twips
  int32_t version = 0;
};

// MovieExecute flags; the command sits in bits 4 to 7.
enum MovieExecFlags {
  ExecAdvance = 1,  // every level plays one frame
  ExecEvent = 2,    // deliver the event
};
enum MovieCommand {
  CmdStop = 0x10,
  CmdPlay = 0x20,
  CmdRewind = 0x30,
  CmdStep = 0x40,
};

// A new movie with an empty level 0; null only without memory.
MovieHandle MovieCreate();
// Parses what has arrived of level's movie (the data from its first byte;
// the parser may rewrite two bytes of a JPEG in place). Returns the
// ParseStatus bits, 0 for a level the movie does not have.
int MovieParse(MovieHandle movie, int level, uint8_t* data, int size);
void MovieGetInfo(MovieHandle movie, MovieInfo* info);
// Makes the device for the target's bytes per pixel (2, 3 or 4) and fits
// the movie frame into it; 0 for another size ("Unsupported depth").
int MovieInitGraphics(MovieHandle movie, RenderTarget* target);
// Runs a command, a frame and an event as flags ask; writes the time the
// host should call again to wakeUp (may be null). 1 when the display
// changed or a timer is pending.
int MovieExecute(MovieHandle movie, int flags, const MovieEvent* event, EngineTime* wakeUp);
void MovieClose(MovieHandle movie);
// Rebuilds the first level at frame (negative: 0; wrapped by the loaded
// frames) by replaying its frames from 0 without actions; draws nothing.
void MovieGotoFrame(MovieHandle movie, int frame);
// Redraws what changed.
void MovieRenderNow(MovieHandle movie);

}  // namespace swf
