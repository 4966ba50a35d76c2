// SDL2 audio output at 44100 Hz, 16-bit stereo, pulling from the mixer on SDL's audio thread.
#pragma once

namespace nuv::dsound {

class Mixer;

// False when SDL opens no device.
bool OpenSdlOutput(Mixer& mixer);
void CloseSdlOutput();

}  // namespace nuv::dsound
