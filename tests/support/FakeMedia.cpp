/*
 * Implements the recording fakes: each override appends a line made of the object's id and the
 * call to one shared log, then reports success. A texture fails to load only when the data's first
 * byte is 0xFF. Update keeps a copy of each non-null context.
 */
#include "tests/support/FakeMedia.h"

#include <cstdio>

#include "kernel/BaseResource.h"

std::vector<std::string>& FakeMediaLog() {
  // A function-local static is built on first use, and its entries last across tests until
  // something clears the vector.
  static std::vector<std::string> log;
  return log;
}

namespace {
void Note(const std::string& text) { FakeMediaLog().push_back(text); }
}  // namespace

bool FakeTexture::Init() { Note(m_id + " init"); return true; }
bool FakeTexture::Deinit() { Note(m_id + " deinit"); return true; }
bool FakeTexture::UpdateSettings() { Note(m_id + " update"); return true; }
BasePlugin* FakeTexture::Create(const char*) { return new FakeTexture(m_id.c_str()); }
bool FakeTexture::LoadTexture(BaseResource* resource) {
  Note(m_id + " load " + resource->m_szName);
  // An empty resource loads successfully; only a nonempty one whose first byte is 0xFF fails.
  return !(resource->GetSize() > 0 && resource->GetData()[0] == 0xFF);
}
bool FakeTexture::Update(const RenderContext* ctx) {
  Note(m_id + " texupdate");
  if (ctx) updates.push_back(*ctx);
  return true;
}

bool FakeMusic::Init() { Note(m_id + " init"); return true; }
bool FakeMusic::Deinit() { Note(m_id + " deinit"); return true; }
BasePlugin* FakeMusic::Create(const char*) { return new FakeMusic(m_id.c_str()); }
void FakeMusic::Goto(TimeInfo t) {
  char text[64];
  // %g gives a short form, so time 2.5 logs as "mFAK goto 2.5".
  std::snprintf(text, sizeof text, " goto %g", static_cast<double>(t.m_fTime));
  Note(m_id + text);
}
bool FakeMusic::LoadMusic(BaseResource* resource) {
  Note(m_id + " loadmusic " + resource->m_szName);
  return true;
}
void FakeMusic::Play(float speed) {
  char text[64];
  std::snprintf(text, sizeof text, " play %g", static_cast<double>(speed));
  Note(m_id + text);
}
void FakeMusic::Stop() { Note(m_id + " stop"); }
