// The game main task's sound: the mute and volume settings on the channels, the BGM lowered
// while a voice plays, and the display side of SndPlay and SndStop.
#include "engine/time/Clock.h"
#include "game/data/SettingVolume.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"

namespace {

constexpr int32_t kDuckSteps = 10;

using command::Is;

// The channel's own volume, its fade's end point and its buffer follow the setting.
void ApplyVolume(CSoundChannel* channel, int32_t setting) {
    const int32_t volume = SettingVolume(setting);
    channel->SetChannelVolume(volume);
    channel->SetFadeTarget(volume);
    channel->GetSoundBuffer()->SetVolume(volume);
}

// Channels 0-1 are music, 2-4 effects, 5-7 voices.
int32_t GroupVolume(const SystemData& s, int32_t channel) {
    return channel < 2 ? s.bgmVolume : channel < CScript::kFirstVoiceChannel ? s.seVolume : s.voiceVolume;
}

int32_t GroupMute(const SystemData& s, int32_t channel) {
    return channel < 2 ? s.bgmMute : channel < CScript::kFirstVoiceChannel ? s.seMute : s.voiceMute;
}

}  // namespace

void ApplyMuteAndVolume(CSoundChannel* channel, int32_t mute, int32_t setting) {
    channel->GetSoundBuffer()->SetMute(static_cast<uint32_t>(mute));
    ApplyVolume(channel, setting);
}

void ApplySoundSettings(CScript* script) {
    if (!script) return;
    const SystemData& s = script->GetGameData().GetSystemData();
    for (int32_t c = 0; c < CScript::kSoundChannels; ++c)
        ApplyMuteAndVolume(script->GetSoundChannel(c), GroupMute(s, c), GroupVolume(s, c));
}

void CGameMain::ApplySoundSettingsAll() {
    const bool listed = IsActiveTask() != 0;
    if (listed) RefreshWindows();
    ApplySoundSettings(m_script);
    const SystemData& s = m_script->GetGameData().GetSystemData();
    ApplyMuteAndVolume(m_script->GetSystemBgm(), s.bgmMute, s.bgmVolume);
    ApplyMuteAndVolume(m_script->GetSystemSe(), s.seMute, s.seVolume);
    // The music is at its full setting again: lowered anew at the next frame if a voice plays.
    m_bgmDucked = 0;
    if (listed) m_windowsRedraw = 1;
}

void CGameMain::DuckBgmForVoice() {
    const SystemData& s = m_script->GetGameData().GetSystemData();
    CSoundBuffer* music[2] = {m_script->GetSoundStream(0), m_script->GetSoundStream(1)};
    const bool musicPlaying = music[0]->IsPlaying() || music[1]->IsPlaying();
    // Lowered once when a voice starts, back when it ends; also back when the music stops or the
    // option goes off meanwhile, so that the next music under a voice is lowered again.
    const bool lower = s.lowerBgmForVoice && musicPlaying && VoicePlaying();
    if (lower == (m_bgmDucked != 0)) return;
    // Only the buffers change: the channel volume stays the one the setting gives.
    const int32_t volume = lower ? SettingVolume(s.bgmVolume, kDuckSteps) : SettingVolume(s.bgmVolume);
    for (CSoundBuffer* b : music) b->SetVolume(volume);
    m_bgmDucked = lower ? 1 : 0;
}

void CGameMain::ExecSound(const char* name) {
    int32_t channel = -1;
    for (int32_t c = 0; c < CScript::kSoundChannels; ++c)
        if (Is(m_script->GetArgument(0), kSoundChannelNames[c])) channel = c;
    // The script side refuses other names, so such a line never gets here.
    if (channel < 0) return;
    // SndPlay: channel, file, loop, -, fade word, ms. SndStop: channel, fade word, ms.
    const bool play = Is(name, "SndPlay");
    const char* fade = m_script->GetArgument(play ? 4 : 1);
    if (Is(fade, "FADE")) return;
    if (Is(fade, "FADES")) {
        // The script waits as long as the fade runs.
        const int32_t ms = m_script->EvalOperand(m_script->GetArgument(play ? 5 : 2));
        // A negative or non-numeric length would hold the story for ever.
        if (!m_skip && ms >= 0) m_waitTimer.Start(GetTime(), static_cast<uint32_t>(ms));
        return;
    }
    ApplyVolume(m_script->GetSoundChannel(channel), GroupVolume(m_script->GetGameData().GetSystemData(), channel));
}
