// The one DirectSound device of the process, its primary format, buffer creation and the list of
// streaming buffers restored when the application becomes active again. All state is static:
// every instance sees the same device and list.
#pragma once

#include <cstdint>

#include "engine/window/EventReceiver.h"
#include "platform/DSound.h"

class CSoundBuffer;

class CSoundManager : public CEventReceiver {
public:
    static constexpr HRESULT kNoDevice = static_cast<HRESULT>(0x800401F0);
    static constexpr uint32_t kFlagStatic = 1;
    static constexpr uint32_t kFlagStream = 2;

    CSoundManager();
    // With a device: releases every listed stream (waiting for its refill), then the device.
    ~CSoundManager() override;

    // 1 when already initialised; else DirectSound's code, 0 once device, priority level and the
    // 44100 Hz 16-bit stereo primary format are set.
    HRESULT Init(HWND window);
    static HRESULT SetPrimaryFormat(uint32_t channels, uint32_t rate, uint32_t bits);
    static IDirectSound* GetDirectSound() { return s_directSound; }
    // 1 when not initialised. Flags bit 0: static (its creation's code); else bit 1: stream (1 on
    // failure, else listed and 0); neither: 0 and nothing done.
    uint32_t CreateBuffer(CSoundBuffer* buffer, const void* data, uint32_t size, uint32_t flags);
    static void AddStream(CSoundBuffer* buffer);
    // 1 when it was listed; 0 otherwise or before Init.
    static uint32_t RemoveStream(CSoundBuffer* buffer);
    // Restores every listed stream; holds no list lock while it does.
    static void RestoreAll();
    // Restores the streams when the application becomes active; never consumes a message.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    static uint32_t IsInitialized() { return s_initialized; }
    static uint32_t GetStreamCount() { return s_streamCount; }

private:
    static IDirectSound* s_directSound;
    static uint32_t s_initialized;
    static uint32_t s_streamCount;
};
