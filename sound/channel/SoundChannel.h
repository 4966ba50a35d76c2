// A named sound channel: reads its files from one archive, owns one streaming buffer, remembers
// the file it plays and runs volume fades as a task.
#pragma once

#include <cstdint>

#include "engine/task/Task.h"
#include "engine/task/WaitLink.h"
#include "engine/window/EventReceiver.h"
#include "sound/buffer/SoundBuffer.h"

class CArchive;
class CSoundManager;

// The channels the script commands name, by index.
inline constexpr const char* kSoundChannelNames[8] = {"bgm01", "bgm02", "se01",    "se02",
                                                      "se03",  "voice01", "voice02", "voice03"};

class CSoundChannel : public CTask, public CEventReceiver {
public:
    static constexpr uint32_t kFadeIn = 0;
    static constexpr uint32_t kFadeOut = 1;
    static constexpr int32_t kFadeSilence = -5000;
    static constexpr uint32_t kFadePriority = 0x80000000;
    static constexpr size_t kNameSize = 260;

    CSoundChannel();
    ~CSoundChannel() override;

    // Null: every load does nothing.
    void SetArchive(CArchive* archive) { m_archive = archive; }
    // The manager buffers are created on (the game's); unset, the engine application's.
    void SetSoundManager(CSoundManager* manager) { m_manager = manager; }

    // 0; -2 creation failed; -3 play failed. A missing archive or entry: 0, nothing plays.
    int32_t PlayFile(uint32_t flags, const char* name, uint32_t loop);
    // Created and left stopped for a later PlayLoaded. 0.
    int32_t LoadOnly(uint32_t flags, const char* name);
    // 0; -1 play failed. Resumes a halted channel where it stopped.
    int32_t PlayLoaded(uint32_t loop);
    // PlayFile without ending a fade and without the final volume (inside FadeIn).
    int32_t LoadAndPlay(uint32_t flags, const char* name, uint32_t loop);
    void Stop();
    // Clears the file name and pauses; the stream stays loaded. Pause's result, or 0 when empty.
    uint32_t Halt();
    void Unload();
    // Name null: the loaded sound. The play's result.
    int32_t FadeIn(uint32_t flags, const char* name, uint32_t loop, uint32_t wait, uint32_t ms);
    void FadeOut(uint32_t wait, uint32_t ms);
    // While the task is listed (a fade runs or ended this frame): the buffer to the fade target.
    void ApplyFinalVolume();

    uint32_t UpdateFade();
    void ComputeFadeStep();
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    CSoundBuffer* GetSoundBuffer() { return &m_buffer; }
    CWaitLink* GetWaitLink() { return &m_link; }
    const char* GetFileName() const { return m_fileName; }
    int32_t GetChannelVolume() const { return m_channelVolume; }
    void SetChannelVolume(int32_t volume) { m_channelVolume = volume; }
    int32_t GetFadeTarget() const { return m_fadeTarget; }
    void SetFadeTarget(int32_t volume) { m_fadeTarget = volume; }
    uint32_t GetMsPerStep() const { return m_msPerStep; }
    uint32_t GetVolumePerStep() const { return m_volumePerStep; }
    int32_t GetFadeSpan() const { return m_fadeSpan; }
    bool IsFading() const;

private:
    int32_t Load(uint32_t flags, const char* name, uint32_t loop);
    void StartTask();
    void EndTask();
    void StopTask();
    void EndOrStop(bool signal);
    CSoundManager* Manager() const;

    CWaitLink m_link;
    CSoundBuffer m_buffer;
    uint32_t m_flags = 0;
    uint32_t m_loop = 0;
    CArchive* m_archive = nullptr;
    uint32_t m_inputSkip = 0;
    uint32_t m_fadeMode = kFadeIn;
    uint32_t m_wait = 0;
    uint32_t m_fadeDuration = 1;
    uint32_t m_fadeStart = 0;
    uint32_t m_msPerStep = 1;
    uint32_t m_volumePerStep = 1;
    int32_t m_fadeTarget = 0;
    int32_t m_fadeSpan = 0;
    int32_t m_channelVolume = 0;
    char m_fileName[kNameSize] = {};
    CSoundManager* m_manager = nullptr;
};
