#pragma once
// The production record the kernel owns.
struct DemoSettings {
  float m_fWidth = 640.0f;
  float m_fHeight = 480.0f;
  float m_fLength = 0.0f;        // the clock never runs past it
  char m_szMusic[128] = {};      // name of the resource holding the music
  int m_iRenderFlags = 0;
  int m_bFullscreen = 0;
  float m_fTime = 0.0f;          // production time, seconds
  float m_fLastTick = 0.0f;      // GetTime at the last tick, play or stop
  float m_fSpeed = 0.0f;         // 0 while stopped
  char m_szLoadedMusic[128] = {};
};
