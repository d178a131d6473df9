/*
 * Plays a document's MP3 resource as the music plug-in through the shared SoundSystem from
 * Sound(). Init starts the sound layer and logs its version, output, mixer and driver. LoadMusic
 * replaces the one stream kept in m_pStream; Goto, Play and Stop act only while one is loaded;
 * Deinit closes it, then the layer. Load and Save read nothing and report failure.
 */
#include "media/mMP3/MP3Music.h"

#include <new>

#include "kernel/BaseResource.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel.h"
#include "kernel/Text.h"
#include "media/mMP3/SoundSystem.h"

namespace {

// Compared exactly with GetVersion, which returns this same literal, so the warning shows only for
// a layer reporting another version.
constexpr float kExpectedVersion = 3.33f;
constexpr unsigned kStreamMode = 0x8029;  // from memory, mono, 8-bit, no loop

// Indexed by error code, so the order matters and code 0 comes first; SoundErrorText sends
// negative codes and codes past the last entry to "Unknown error".
const char* const kErrorTexts[] = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Tried to use an advanced EAX2 command on a non EAX2 enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording not supported on this device",
    "Required Mediaplayer codec is not installed",
};

const char* OutputName(int code) {
  switch (code) {
    // Each name ends in its own newline because Init logs the label and the name in separate
    // calls.
    case 0: return "FSOUND_OUTPUT_NOSOUND\n";
    case 1: return "FSOUND_OUTPUT_WINMM\n";
    case 2: return "FSOUND_OUTPUT_DSOUND\n";
    case 3: return "FSOUND_OUTPUT_A3D\n";
    default: return "";
  }
}

const char* MixerName(int code) {
  switch (code) {
    case 1: return "FSOUND_MIXER_BLENDMODE\n";
    case 2: return "FSOUND_MIXER_MMXP5\n";
    case 3: return "FSOUND_MIXER_MMXP6\n";
    case 5: return "FSOUND_MIXER_QUALITY_FPU\n";
    case 6: return "FSOUND_MIXER_QUALITY_MMXP5\n";
    case 7: return "FSOUND_MIXER_QUALITY_MMXP6\n";
    default: return "";
  }
}

}  // namespace

const char* SoundErrorText(int code) {
  if (code < 0 || code >= static_cast<int>(sizeof kErrorTexts / sizeof kErrorTexts[0]))
    return "Unknown error";
  return kErrorTexts[code];
}

bool MP3Music::Init() {
  m_pStream = nullptr;
  SoundSystem& sound = Sound();
  DebugLog("fsound: Initializing...\n");
  if (sound.GetVersion() != kExpectedVersion)
    DebugLog("fsound: You are using the wrong DLL version!  You should be using FMOD %.02f\n",
             static_cast<double>(kExpectedVersion));
  sound.Init(44100, 16, 0);  // a failure shows when the stream open fails
  DebugLog("FSOUND Output Method : ");
  DebugLog("%s", OutputName(sound.GetOutput()));
  DebugLog("FSOUND Mixer         : ");
  DebugLog("%s", MixerName(sound.GetMixer()));
  DebugLog("FSOUND Driver        : %s\n", sound.GetDriverName(sound.GetDriver()));
  return true;
}

bool MP3Music::Deinit() {
  SoundSystem& sound = Sound();
  if (m_pStream) {
    sound.StreamClose(m_pStream);
    m_pStream = nullptr;
  }
  sound.Close();
  return true;
}

bool MP3Music::UpdateSettings() { return false; }
ClassCode MP3Music::ClassId() { return StringToId("mMP3"); }
int MP3Music::Kind() { return KindMusic; }
const char* MP3Music::Description() { return "MP3 Music Player"; }

bool MP3Music::Load(Kernel*, FileIO*) {
  DebugLog("MP3Music::Load()\n");
  return false;
}

bool MP3Music::Save(Kernel*, FileIO*) {
  DebugLog("MP3Music::Save()\n");
  return false;
}

// Gives null when memory runs out, where CreateClass_mMP3's plain new would throw.
BasePlugin* MP3Music::Create(const char*) { return new (std::nothrow) MP3Music(); }

bool MP3Music::LoadMusic(BaseResource* resource) {
  DebugLog("MP3Music::LoadMusic( %X )\n", AddressBits(resource));
  if (!resource) return false;
  DebugLog("\tfile is %d bytes\n", resource->GetSize());
  SoundSystem& sound = Sound();
  // A stream loaded before is closed first, so it cannot play on unheard.
  if (m_pStream) {
    sound.StreamClose(m_pStream);
    m_pStream = nullptr;
  }
  // StreamOpen refuses a null pointer or a non-positive size; m_pStream then stays null, so Goto,
  // Play and Stop do nothing.
  m_pStream = sound.StreamOpen(resource->GetData(), kStreamMode, resource->GetSize());
  if (!m_pStream) {
    DebugLog("fsound error: %s\n", SoundErrorText(sound.GetError()));
    return false;
  }
  DebugLog("fsound: Stream loading ok.\n");
  return true;
}

// 1.5 s gives 1500 ms; NaN or a time past the int range gives INT_MIN, which StreamSetTime raises
// to 0.
void MP3Music::Goto(TimeInfo time) {
  // Formed in double: in single precision 0.005 s would round up to 5 ms.
  if (m_pStream)
    Sound().StreamSetTime(m_pStream, TruncDoubleToInt(static_cast<double>(time.m_fTime) * 1000.0));
}

void MP3Music::Play(float) {
  // The sound layer picks the first free channel; a stream already playing keeps its channel and
  // position, so a repeated Play does not restart it.
  if (m_pStream) Sound().StreamPlay(SoundFreeChannel, m_pStream);
}

void MP3Music::Stop() {
  DebugLog("MP3Music::Stop()\n");
  if (m_pStream) Sound().StreamStop(m_pStream);
}

extern "C" void CreateClass_mMP3(void* kernel) {
  // Registers one instance with the kernel; a null kernel registers nothing.
  if (kernel) static_cast<Kernel*>(kernel)->RegisterPluginClass(new MP3Music());
}
