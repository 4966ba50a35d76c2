// The sound commands and the state flags of the script object.
#include <cstring>

#include "engine/time/Clock.h"
#include "game/data/ScriptState.h"
#include "game/script/BoundedCopy.h"
#include "game/script/Script.h"
#include "platform/Cp932.h"

namespace {

constexpr uint32_t kStreaming = 2;

}  // namespace

// The index found here is shared by m_channels, m_loaded and state.soundSlots, so the three must
// stay in the order of kSoundChannelNames. A name that is not in the list gives -1, which callers
// must check before indexing.
int32_t CScript::ChannelIndex() const {
    for (int32_t i = 0; i < kSoundChannels; ++i)
        if (ArgumentIs(0, kSoundChannelNames[i])) return i;
    return -1;
}

int32_t CScript::CmdSndLoad(ScriptState& state) {
    int32_t ch = ChannelIndex();
    const char* file = GetArgument(1);
    if (ch < 0 || !FitsField(file, sizeof state.soundSlots[ch].name)) return kError;
    CSoundChannel& channel = m_channels[ch];
    channel.Stop();
    CopyBounded(state.soundSlots[ch].name, sizeof state.soundSlots[ch].name, file);
    // A second copy is needed because SndStop, and SndPlay without "loop", clear the slot's name;
    // "BUF" can still find the file here.
    CopyBounded(m_loaded[ch], sizeof m_loaded[ch], file);
    channel.LoadOnly(kStreaming, file);
    return kExecute;
}

// Starts a sound on the channel of argument 0. Argument 1 is a file or "BUF", 2 may be "loop", 4
// may be "FADE" or "FADES", and 5 is the fade time.
int32_t CScript::CmdSndPlay(ScriptState& state) {
    int32_t ch = ChannelIndex();
    if (ch < 0) return kError;
    bool buffered = ArgumentIs(1, "BUF");
    // "BUF" plays what SndLoad loaded: that file is what a loaded game has to start again.
    const char* file = buffered ? m_loaded[ch] : GetArgument(1);
    ScriptSoundSlot& slot = state.soundSlots[ch];
    if (!FitsField(file, sizeof slot.name)) return kError;
    uint32_t loop = ArgumentIs(2, "loop") ? 1 : 0;
    bool fadeWait = ArgumentIs(4, "FADES");
    bool fade = fadeWait || ArgumentIs(4, "FADE");

    // The voice is noted in the current window's message before the skip test, so the message
    // keeps its voice file even when skipping leaves it unplayed.
    if (ch >= kFirstVoiceChannel) {
        MessageText& message = state.messages[state.CurrentWindow()];
        char* voice = message.voices[ch - kFirstVoiceChannel];
        std::memset(voice, 0, sizeof message.voices[0]);
        CopyBounded(voice, sizeof message.voices[0], file);
        if (m_skipMode) return kError;
    }
    CSoundChannel& channel = m_channels[ch];
    bool playing = channel.GetSoundBuffer()->IsPlaying() != 0;
    // A looping sound that is already running goes on without a break. One started without "loop"
    // has an empty slot name, so naming its file again stops and restarts it.
    if (playing && std::strcmp(slot.name, file) == 0) return kSound;
    if (playing) channel.Stop();

    slot.loop = loop;
    slot.replay = loop;
    std::memset(slot.name, 0, sizeof slot.name);
    // Only a looping sound leaves its name in the slot.
    if (loop) CopyBounded(slot.name, sizeof slot.name, file);

    uint32_t ms = static_cast<uint32_t>(Value(5));
    if (buffered) {
        if (fade)
            channel.FadeIn(kStreaming, nullptr, loop, fadeWait ? 1 : 0, ms);
        else
            channel.PlayLoaded(loop);
    } else if (fade) {
        channel.FadeIn(kStreaming, file, loop, fadeWait ? 1 : 0, ms);
    } else {
        channel.PlayFile(kStreaming, file, loop);
    }
    return kSound;
}

// The slot is emptied before the sound ends. If the same file is played again during a fade-out,
// the names differ, so SndPlay stops the channel and starts afresh instead of taking the sound as
// running.
int32_t CScript::CmdSndStop(ScriptState& state) {
    int32_t ch = ChannelIndex();
    if (ch < 0) return kError;
    ScriptSoundSlot& slot = state.soundSlots[ch];
    slot.replay = 0;
    std::memset(slot.name, 0, sizeof slot.name);
    CSoundChannel& channel = m_channels[ch];
    bool fadeWait = ArgumentIs(1, "FADES");
    if (fadeWait || ArgumentIs(1, "FADE"))
        channel.FadeOut(fadeWait ? 1 : 0, static_cast<uint32_t>(Value(2)));
    else
        channel.Stop();
    return kSound;
}

// Anything other than "ON", a missing argument included, switches the flag off.
int32_t CScript::CmdWaitIcon(ScriptState& state) {
    state.waitIcon = ArgumentIs(0, "ON") ? 1 : 0;
    return kExecute;
}

int32_t CScript::CmdSysLock(ScriptState& state) {
    state.sysLock = ArgumentIs(0, "ON") ? 1 : 0;
    return kExecute;
}

int32_t CScript::CmdSyncStart(ScriptState& state) {
    state.syncStart = GetTime();
    return kExecute;
}

// Stores the time passed since SyncStart: a start at 5000 and a reading of 6200 give 1200. The
// start is kept, so several SyncEnd commands can measure from the same point.
int32_t CScript::CmdSyncEnd(ScriptState& state) {
    GetVariables().Set(GetArgument(0), static_cast<int32_t>(GetTime() - state.syncStart));
    return kExecute;
}
