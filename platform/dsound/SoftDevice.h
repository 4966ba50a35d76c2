// The DirectSound device object: creates buffers on the shared mixer.
#pragma once

#include "platform/DSound.h"

namespace nuv::dsound {

class Mixer;

class SoftDevice : public IDirectSound {
public:
    explicit SoftDevice(Mixer& mixer) : m_mixer(mixer) {}

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) override;

private:
    ~SoftDevice() override;

    Mixer& m_mixer;
    ULONG m_refs = 1;
    DWORD m_level = 0;
};

}  // namespace nuv::dsound
