#pragma once
#include "platform/AudioOutput.h"

// The machine's sound device through SDL2's audio callback. Without a
// device (SDL finds none, or cannot open it) it keeps time silently, as
// the null output does.
AudioOutput& SdlAudioOutput();
