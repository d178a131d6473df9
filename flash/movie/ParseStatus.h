#pragma once

namespace swf {

// Bits of the status each parse call returns; 0 means the movie was
// rejected. A call in the tag phase returns at least one of NeedData,
// EndOfMovie and OutOfMemory.
enum ParseStatus {
  ParseHeaderDone = 1,   // the header was read in this call
  ParseNeedData = 2,     // stopped at a tag (or header) not yet received whole
  ParseEndOfMovie = 4,   // the main timeline's End tag was read in this call
  ParseWakeUp = 8,       // a ShowFrame of the main timeline was read: a new frame
  ParseOutOfMemory = 16, // a tag reader ran out of memory; the call stopped after it
};

}  // namespace swf
