#pragma once
// Parsing writer-made movies in the tests: a parser with its own copy of
// the bytes, and the engine's messages caught on their way out.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "flash/swf/SwfParser.h"

namespace flashtest {

struct Parsed {
  std::vector<uint8_t> bytes;  // the parser's buffer (it may write into it)
  std::unique_ptr<swf::SwfParser> parser;
  int status = 0;

  swf::Character* find(int id) const { return parser->findCharacter(id); }
  template <typename T>
  T* as(int id) const {
    return static_cast<T*>(parser->findCharacter(id));
  }
};

Parsed ParseAll(std::vector<uint8_t> bytes);
// A one-frame movie of the given tags, parsed.
Parsed OneFrame(std::initializer_list<std::vector<uint8_t>> tags);

// Collects the standard-error messages and the trace texts while alive.
class Messages {
 public:
  Messages();
  ~Messages();
  const std::string& errors() const;
  const std::string& trace() const;
  void clear();
};

}  // namespace flashtest
