/*
 * Loads one sound from the archive into the channel's buffer and moves its volume over time for
 * fades. FadeIn and FadeOut record the target, mode and start time and put the channel into the
 * task and event lists. UpdateFade then sets the volume from the elapsed time until the target or
 * silence is reached, while EventProc can end the fade early on a key or click. Both end it
 * through EndOrStop, which marks the channel for removal; IsFading reports whether the task list
 * still holds it.
 */
#include "sound/channel/SoundChannel.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app/NUVApp.h"
#include "engine/file/Archive.h"
#include "engine/math/Saturate.h"
#include "engine/time/Clock.h"
#include "sound/manager/SoundManager.h"

namespace {
// Load's outcomes besides the play results.
constexpr int32_t kNothingLoaded = 1;
constexpr uint32_t kVkReturn = 0x0D;
}  // namespace

CSoundChannel::CSoundChannel() {
    SetHandler(0, &CSoundChannel::UpdateFade);
    m_link.Reset();
}

CSoundChannel::~CSoundChannel() {
    // A channel that goes during a fade leaves no pointer to itself in the lists.
    if (!g_pApp) return;
    if (g_pApp->GetTaskList()->Contains(this)) g_pApp->GetTaskList()->Unlink(this);
    CEventReceiverList* receivers = g_pApp->GetWindow()->GetReceiverList();
    for (CEventReceiver* r : receivers->GetReceivers()) {
        if (r == this) {
            SetRemoved(1);
            receivers->Purge();
            break;
        }
    }
}

CSoundManager* CSoundChannel::Manager() const {
    if (m_manager) return m_manager;
    return g_pApp ? g_pApp->GetSoundManager() : nullptr;
}

bool CSoundChannel::IsFading() const { return g_pApp && g_pApp->GetTaskList()->Contains(this); }

int32_t CSoundChannel::Load(uint32_t flags, const char* name, uint32_t loop) {
    m_flags = flags;
    std::strncpy(m_fileName, name ? name : "", kNameSize - 1);
    m_fileName[kNameSize - 1] = 0;
    m_loop = loop;
    if (!m_archive) return kNothingLoaded;
    uint32_t size = 0;
    if (!m_archive->GetFileSize(m_fileName, &size)) return kNothingLoaded;
    std::vector<uint8_t> block(size);
    if (!m_archive->ReadFile(m_fileName, block.data())) return kNothingLoaded;
    CSoundManager* manager = Manager();
    if (!manager || manager->CreateBuffer(&m_buffer, block.data(), size, flags) != 0) return -2;
    return 0;
}

int32_t CSoundChannel::LoadAndPlay(uint32_t flags, const char* name, uint32_t loop) {
    int32_t loaded = Load(flags, name, loop);
    // A missing archive or file counts as success: the caller gets 0 and the buffer keeps what it
    // held.
    if (loaded == kNothingLoaded) return 0;
    if (loaded != 0) return loaded;
    if (m_buffer.Play(loop == 1 ? 1 : 0) != 0) return -3;
    return 0;
}

int32_t CSoundChannel::PlayFile(uint32_t flags, const char* name, uint32_t loop) {
    StopTask();
    int32_t result = LoadAndPlay(flags, name, loop);
    if (result == 0) ApplyFinalVolume();
    return result;
}

int32_t CSoundChannel::LoadOnly(uint32_t flags, const char* name) {
    StopTask();
    Load(flags, name, 0);
    ApplyFinalVolume();
    return 0;
}

int32_t CSoundChannel::PlayLoaded(uint32_t loop) {
    StopTask();
    if (m_buffer.Play(loop == 1 ? 1 : 0) != 0) return -1;
    ApplyFinalVolume();
    return 0;
}

void CSoundChannel::Stop() {
    StopTask();
    Halt();
    ApplyFinalVolume();
}

uint32_t CSoundChannel::Halt() {
    if (!m_buffer.GetBuffer()) return 0;
    m_fileName[0] = 0;
    // Pausing keeps the cursor, so a later Play goes on from there unless a new sound has been
    // loaded.
    return m_buffer.Pause();
}

void CSoundChannel::Unload() {
    Halt();
    m_buffer.Release();
}

// A task ended by StopTask can stay listed with its kill flag for the rest of the frame, so a call
// right after it still finds IsFading true and lifts the volume from mid-fade to the target.
// Outside a fade nothing changes.
void CSoundChannel::ApplyFinalVolume() {
    if (IsFading()) m_buffer.SetVolume(m_fadeTarget);
}

void CSoundChannel::ComputeFadeStep() {
    // A target from a damaged setting may lie anywhere in the 32-bit range.
    m_fadeSpan = SaturateToInt32(int64_t{-kFadeSilence} - m_fadeTarget);
    uint32_t span = m_fadeSpan > 0 ? static_cast<uint32_t>(m_fadeSpan) : 0;
    uint32_t duration = m_fadeDuration ? m_fadeDuration : 1;
    // Small spans lengthen the time per step, large ones the volume per step. A span of 1000 over
    // 5000 ms gives 5 ms and 1 unit; 5000 over 2000 ms gives 1 ms and 2 units, which rounding down
    // stretches to 2500 ms. The floor of 1 ms keeps UpdateFade from dividing by zero.
    m_msPerStep = duration / (span ? span : 1);
    if (m_msPerStep < 1) m_msPerStep = 1;
    m_volumePerStep = span / duration;
    if (m_volumePerStep < 1) m_volumePerStep = 1;
}

void CSoundChannel::StartTask() {
    // A fade ended earlier in this frame is still listed with its kill flag: it runs on.
    SetKill(0);
    if (g_pApp) {
        g_pApp->GetWindow()->GetReceiverList()->Add(this, kKindGame);
        g_pApp->GetTaskList()->Add(this, kFadePriority);
    }
    SetRemoved(0);
    m_link.SetStopped(0);
}

void CSoundChannel::EndOrStop(bool signal) {
    if (signal && m_wait == 1) m_link.Signal();
    SetKill(1);
    SetRemoved(1);
    m_link.SetStopped(1);
}

void CSoundChannel::EndTask() { EndOrStop(true); }

void CSoundChannel::StopTask() {
    if (IsFading()) EndOrStop(false);
}

int32_t CSoundChannel::FadeIn(uint32_t flags, const char* name, uint32_t loop, uint32_t wait, uint32_t ms) {
    // An unfinished fade's target must be applied before the next line replaces it.
    ApplyFinalVolume();
    m_fadeTarget = m_channelVolume;
    if (m_fadeTarget <= kFadeSilence && !m_buffer.IsMute())
        return name ? PlayFile(flags, name, loop) : PlayLoaded(loop);
    // Play applies the stored volume, so silence has to be set before it or the start would be
    // heard at the old level.
    m_buffer.SetVolume(kFadeSilence);
    int32_t result;
    if (name) {
        result = LoadAndPlay(flags, name, loop);
    } else {
        result = m_buffer.Play(loop == 1 ? 1 : 0) == 0 ? 0 : -1;
    }
    if (result != 0) {
        m_buffer.SetVolume(m_fadeTarget);
        StopTask();
        return result;
    }
    m_wait = wait;
    m_fadeMode = kFadeIn;
    StartTask();
    m_fadeStart = GetTime();
    m_fadeDuration = ms ? ms : 1;
    ComputeFadeStep();
    m_buffer.SetVolume(kFadeSilence);
    return 0;
}

void CSoundChannel::FadeOut(uint32_t wait, uint32_t ms) {
    ApplyFinalVolume();
    m_fadeTarget = m_channelVolume;
    if (m_fadeTarget <= kFadeSilence && !m_buffer.IsMute()) {
        Stop();
        return;
    }
    m_wait = wait;
    m_fadeMode = kFadeOut;
    StartTask();
    m_fadeStart = GetTime();
    m_fadeDuration = ms ? ms : 1;
    ComputeFadeStep();
}

uint32_t CSoundChannel::UpdateFade() {
    if (!m_link.Wake()) return 0;
    if (!m_buffer.GetBuffer()) return 0;
    ComputeFadeStep();
    // The volume follows from the time since the start and not from the previous frame, so skipped
    // frames do not slow the fade. At 5 ms and 1 unit per step, 50 ms give 10 units.
    uint32_t steps = (GetTime() - m_fadeStart) / m_msPerStep;
    if (steps == 0) return 0;
    int64_t delta = static_cast<int64_t>(steps) * m_volumePerStep;
    if (m_fadeMode == kFadeIn) {
        // A frame that steps past the target ends the fade at it, not louder.
        int64_t volume = std::min<int64_t>(delta + kFadeSilence, m_fadeTarget);
        m_buffer.SetVolume(static_cast<int32_t>(volume));
        if (volume >= m_fadeTarget) EndTask();
    } else {
        int64_t volume = m_fadeTarget - delta;
        if (volume < kFadeSilence) volume = kFadeSilence;
        m_buffer.SetVolume(static_cast<int32_t>(volume));
        if (volume <= kFadeSilence) {
            // The sound is paused before its volume goes back up, so the jump is not heard.
            Halt();
            m_buffer.SetVolume(m_fadeTarget);
            EndTask();
        }
    }
    return 0;
}

LRESULT CSoundChannel::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (m_link.IsStopped() || !m_buffer.GetBuffer()) return 0;
    if (!m_inputSkip) return 0;
    bool skip = (message == WM_KEYUP && wParam == kVkReturn) || message == WM_LBUTTONUP;
    if (!skip) return 0;
    // A skip leaves things as the finished fade would: a fade-in jumps to its target, a fade-out
    // pauses the sound and then puts the target volume back for the next play.
    if (m_fadeMode == kFadeIn) {
        EndTask();
        m_buffer.SetVolume(m_fadeTarget);
    } else {
        Halt();
        EndTask();
        m_buffer.SetVolume(m_fadeTarget);
    }
    return 0;
}
