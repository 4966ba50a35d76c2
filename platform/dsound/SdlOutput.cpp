/*
 * Connects the mixer to an SDL audio device, whose callback asks Mixer::Mix for each block of
 * sound.
 */
#include "platform/dsound/SdlOutput.h"

#include <SDL.h>

#include "platform/dsound/Mixer.h"

namespace nuv::dsound {

namespace {
SDL_AudioDeviceID g_device = 0;

// A frame is two 16-bit samples, so 4096 bytes ask for 1024 frames.
void Pull(void* user, Uint8* stream, int bytes) {
    static_cast<Mixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream),
                                   static_cast<uint32_t>(bytes) / (Mixer::kChannels * 2));
}
}  // namespace

bool OpenSdlOutput(Mixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(Mixer::kRate);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(Mixer::kChannels);
    want.samples = 1024;
    want.callback = Pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // With no allowed changes SDL converts for the hardware itself, so Pull can rely on the
    // requested format.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void CloseSdlOutput() {
    if (g_device) SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace nuv::dsound
