#pragma once
// A text picture of what a parser built: header, every character with
// its data, and every timeline with its frames, controls and actions. Two
// parses that built the same things give the same text.
#include <string>

namespace swf {
class SwfParser;
class Timeline;
}

namespace flashtest {

std::string DumpParser(const swf::SwfParser& parser);
std::string DumpTimeline(const swf::Timeline& timeline);

}  // namespace flashtest
