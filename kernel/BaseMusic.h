#pragma once
#include "kernel/BasePlugin.h"

class BaseResource;

// The music object the kernel drives with play, stop and jumps. A music
// whose LoadMusic failed still receives those calls and must ignore them.
//
// Binary contract: LoadMusic, Play and Stop follow BasePlugin's operations
// in the virtual table, in this order; plug-in music relies on it. Append only.
class BaseMusic : public BasePlugin {
 public:
  BaseMusic() : BasePlugin() {}

  bool Init() override = 0;
  bool Deinit() override = 0;
  bool Load(Kernel* kernel, FileIO* io) override = 0;
  bool Save(Kernel* kernel, FileIO* io) override = 0;
  void Goto(TimeInfo time) override = 0;  // seeks to time.m_fTime

  virtual bool LoadMusic(BaseResource* resource) = 0;
  virtual void Play(float speed) = 0;
  virtual void Stop() = 0;
};
