// The embedded production through the real renderer at 640 x 480, headless
// with SDL_VIDEODRIVER=offscreen and LIBGL_ALWAYS_SOFTWARE=1:
// - BM_FirstFrame: the time from process start to the first presented
//   frame, along the player's own start-up (document, window, music,
//   textures and meshes, first frame), step by step; measured once, before
//   anything else runs;
// - BM_Production: every frame of the 64 seconds at 1/60 s steps (each
//   finished on the graphics side): median and worst frame, frames a
//   second, and the median of each scene;
// - BM_Without/<kind>: the production at 1/15 s steps with one object kind
//   switched off (its nodes never active) or one texture kind taken off
//   its objects; the difference from BM_Without/nothing is what the kind costs.
// Goals on the software renderer: median under 16.7 ms, worst under 33 ms,
// first frame under 0.5 s.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fileio/EmbeddedDocument.h"
#include "fileio/FXML_FileIO.h"
#include "fileio/MemoryFileSystem.h"
#include "kernel/BaseParameter.h"
#include "kernel/BaseRenderer.h"
#include "kernel/DebugLog.h"
#include "kernel/DemoSettings.h"
#include "kernel/Kernel.h"
#include "kernel/NamedList.h"
#include "platform/Platform.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixHeap.h"
#include "platform/posix/PosixLibraryLoader.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlDisplay.h"
#include "player/StaticClasses.h"
#include "tools/production/Production.h"

namespace {

double Seconds(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// When the process started, on the boot-time clock (field 22 of
// /proc/self/stat, in clock ticks).
double ProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return Seconds(CLOCK_BOOTTIME);
  unsigned long long start = 0;
  const char* p = text.c_str() + close + 2;
  for (int field = 3; field < 22; ++field) p = std::strchr(p, ' ') + 1;
  std::sscanf(p, "%llu", &start);
  return static_cast<double>(start) / sysconf(_SC_CLK_TCK);
}

struct StartUp {
  double toMain = 0, load = 0, init = 0, window = 0, audio = 0, stream = 0, objects = 0,
         firstFrame = 0, total = 0;
} g_startUp;

// When the settings update passes its landmarks, read off its trace: the
// music starts after the window is open, and the objects and textures are
// set up after the music is loaded.
double g_musicStarts = 0, g_streamOpens = 0, g_musicLoaded = 0;

bool StartsWith(const char* text, const char* head) {
  return std::strncmp(text, head, std::strlen(head)) == 0;
}

void Landmarks(const char* text) {
  if (StartsWith(text, "fsound: Initializing")) g_musicStarts = Seconds(CLOCK_BOOTTIME);
  if (StartsWith(text, "MP3Music::LoadMusic")) g_streamOpens = Seconds(CLOCK_BOOTTIME);
  if (StartsWith(text, "fsound: Stream loading ok") || StartsWith(text, "fsound error"))
    g_musicLoaded = Seconds(CLOCK_BOOTTIME);
}

Kernel* g_kernel = nullptr;

// The player's start-up (player/Player.cpp), timed step by step, in a
// window rather than full screen (the offscreen driver has no modes).
bool StartPlayer() {
  const double processStart = ProcessStart();
  const double atMain = Seconds(CLOCK_BOOTTIME);
  KeepFreedMemory();
  Platform services = {};
  services.display = &SdlDisplay();
  services.clock = &PosixClock();
  services.libraries = &PosixLibraryLoader();
  services.audio = &SdlAudioOutput();
  InstallPlatform(services);
  Kernel* k = new Kernel();
  RegisterStaticClasses(k);
  k->m_pRenderer = static_cast<BaseRenderer*>(k->CreateObject("rOGL", "Renderer"));
  if (!k->m_pRenderer) return false;
  MemoryFileSystem* files = new MemoryFileSystem();
  BaseFile* file = files->Open(EmbeddedDocument());
  FXML_FileIO* reader = static_cast<FXML_FileIO*>(k->CreateObject("fXML", "xmlreader"));
  reader->SetStream(file);
  reader->Load(k, nullptr);
  const double loaded = Seconds(CLOCK_BOOTTIME);
  k->m_pSettings->m_iRenderFlags = 80;
  k->m_pSettings->m_bFullscreen = 0;
  k->Init();
  const double initialised = Seconds(CLOCK_BOOTTIME);
  SetDebugLogSink(&Landmarks);
  const bool opened = k->UpdateSettings();
  SetDebugLogSink(nullptr);
  if (!opened) return false;
  const double updated = Seconds(CLOCK_BOOTTIME);
  if (g_musicStarts == 0 || g_streamOpens == 0 || g_musicLoaded == 0)  // no music
    g_musicStarts = g_streamOpens = g_musicLoaded = updated;
  k->Stop();
  k->Goto(0.0f);
  k->Play(1.0f);
  k->Tick();  // renders and presents the first frame
  glFinish();
  const double presented = Seconds(CLOCK_BOOTTIME);
  g_startUp = {atMain - processStart,       loaded - atMain,
               initialised - loaded,        g_musicStarts - initialised,
               g_streamOpens - g_musicStarts, g_musicLoaded - g_streamOpens,
               updated - g_musicLoaded,
               presented - updated,         presented - processStart};
  k->Stop();
  g_kernel = k;
  return true;
}

double FrameSeconds(float t) {
  const double start = Seconds(CLOCK_MONOTONIC);
  g_kernel->RenderFrame(t);
  glFinish();
  return Seconds(CLOCK_MONOTONIC) - start;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

void BM_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
  }
  // Process start is known to the clock tick (10 ms), so the first figure
  // and the total read up to that much high.
  state.counters["process_to_main_s"] = g_startUp.toMain;
  state.counters["document_s"] = g_startUp.load;
  state.counters["init_s"] = g_startUp.init;  // the tree's and resources' Init
  state.counters["window_s"] = g_startUp.window;  // window and GL context
  state.counters["audio_s"] = g_startUp.audio;    // the sound layer and its output started
  state.counters["stream_s"] = g_startUp.stream;  // the soundtrack opened as a stream
  state.counters["objects_s"] = g_startUp.objects;  // resources' and objects' settings: textures, meshes
  state.counters["first_frame_s"] = g_startUp.firstFrame;
  state.counters["start_to_first_frame_s"] = g_startUp.total;
}

void BM_Production(benchmark::State& state) {
  const int frames = static_cast<int>(g_kernel->m_pSettings->m_fLength * 60.0f);
  std::vector<double> times;
  for (auto _ : state) {
    times.clear();
    for (int f = 0; f < frames; ++f) times.push_back(FrameSeconds(f / 60.0f));
  }
  double sum = 0.0, worst = 0.0;
  int worstFrame = 0;
  for (int f = 0; f < frames; ++f) {
    sum += times[f];
    if (times[f] > worst) worst = times[f], worstFrame = f;
  }
  // The slowest frames, for where to look.
  std::vector<int> order(frames);
  for (int f = 0; f < frames; ++f) order[f] = f;
  std::partial_sort(order.begin(), order.begin() + 5, order.end(),
                    [&](int a, int b) { return times[a] > times[b]; });
  for (int i = 0; i < 5; ++i)
    std::fprintf(stderr, "slow frame at %.3f s: %.1f ms\n", order[i] / 60.0, times[order[i]] * 1e3);
  state.counters["median_ms"] = Median(times) * 1e3;
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  state.counters["p99_ms"] = sorted[static_cast<size_t>(sorted.size() * 0.99)] * 1e3;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["worst_at_s"] = worstFrame / 60.0;
  state.counters["fps"] = frames / sum;
  for (const production::SceneSpan& scene : production::kScenes) {
    std::vector<double> part(times.begin() + static_cast<int>(scene.from * 60),
                             times.begin() + static_cast<int>(scene.to * 60));
    state.counters[std::string(scene.name) + "_median_ms"] = Median(part) * 1e3;
  }
}

// Every node below node, with the node itself.
void ForEachNode(BasePlugin* node, const std::function<void(BasePlugin*)>& visit) {
  visit(node);
  for (int i = 0; node->m_pChildren && i < node->m_pChildren->Count(); ++i)
    if (BasePlugin* child = node->m_pChildren->Nth<BasePlugin>(i)) ForEachNode(child, visit);
}

bool Is(BasePlugin* node, const char* id) { return node->ClassId() == StringToId(id); }

// Image parameters of the objects: plane and tunnel textures, the 3DS maps.
std::vector<BaseParameter*> ImageParameters(BasePlugin* node) {
  std::vector<BaseParameter*> out;
  if (Is(node, "oPLA") || Is(node, "oTU1")) out.push_back(node->m_pParameters[32]);
  if (Is(node, "o3DS"))
    for (int slot : {50, 51}) out.push_back(node->m_pParameters[slot]);
  return out;
}

bool EndsWith(const char* text, const char* tail) {
  const size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && std::strcmp(text + n - m, tail) == 0;
}

// Switches a kind off, runs, and puts everything back.
void BM_Without(benchmark::State& state, const char* kind) {
  std::vector<std::pair<BasePlugin*, float>> spans;
  std::vector<std::pair<BaseParameter*, std::string>> images;
  std::vector<BasePlugin*> changed;
  ForEachNode(g_kernel->m_pRootNode, [&](BasePlugin* node) {
    if (node == g_kernel->m_pRootNode) return;
    if (kind[0] != '.' && Is(node, kind)) {
      spans.push_back({node, node->m_fTo});
      node->m_fTo = node->m_fFrom;  // never active
    }
    if (kind[0] == '.')
      for (BaseParameter* p : ImageParameters(node))
        if (p->Text() && EndsWith(p->Text(), kind)) {
          images.push_back({p, p->Text()});
          p->m_pData[0] = '\0';
          changed.push_back(node);
        }
  });
  for (BasePlugin* node : changed) node->UpdateSettings();
  const int frames = static_cast<int>(g_kernel->m_pSettings->m_fLength * 15.0f);
  double sum = 0.0;
  int runs = 0;
  for (auto _ : state) {
    for (int f = 0; f < frames; ++f) sum += FrameSeconds(f / 15.0f);
    ++runs;
  }
  state.counters["mean_frame_ms"] = sum / (runs * frames) * 1e3;
  for (auto& s : spans) s.first->m_fTo = s.second;
  for (auto& i : images) std::strcpy(i.first->m_pData, i.second.c_str());
  for (BasePlugin* node : changed) node->UpdateSettings();
}

}  // namespace

int main(int argc, char** argv) {
  if (!StartPlayer()) {
    std::fprintf(stderr, "no renderer or window on this display\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_FirstFrame", BM_FirstFrame)->Iterations(1);
  // Twice: the first pass also pays for the graphics driver compiling the
  // states it meets for the first time.
  for (const char* name : {"BM_Production/first_pass", "BM_Production/second_pass"})
    benchmark::RegisterBenchmark(name, BM_Production)->Iterations(1)->Unit(benchmark::kSecond);
  for (const char* kind : {"nothing", "oCLS", "oTU1", "oTRE", "o3DS", "oPLA", "xGRN", ".jpg", ".gif", ".swf"})
    benchmark::RegisterBenchmark((std::string("BM_Without/") + kind).c_str(),
                                 [kind](benchmark::State& s) { BM_Without(s, kind); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
