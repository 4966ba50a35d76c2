/*
 * Holds the script engine's basic services: its base folder, access to the parsed command and its
 * arguments, sound channel lookup and the evaluation of operands. Commands get their numbers
 * through EvalOperand, which tries the variables before reading the text as a number. Out-of-range
 * argument and channel numbers are answered with an empty text or null.
 */
#include "game/script/Script.h"

#include <cstring>

#include "engine/app/NUVApp.h"
#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/app/ErrorBox.h"
#include "game/script/DecimalText.h"
#include "platform/Cp932.h"
#include "platform/Random.h"
#include "platform/Window.h"

CScript::CScript() : m_random(&nuv::Rand) {
    std::memset(m_highlights, 0, sizeof m_highlights);
    std::memset(m_namePlates, 0, sizeof m_namePlates);
}

CScript::~CScript() = default;

void CScript::SetBasePath(int32_t useInstallPath) {
    std::string path = g_appDirectory;
    // Without an application object the program's own folder is kept.
    if (useInstallPath && GameApp()) path = GameApp()->GetInstallPath();
    size_t n = nuv::CutToCharBoundary(path, sizeof m_basePath - 1);
    std::memcpy(m_basePath, path.data(), n);
    m_basePath[n] = 0;
}

void CScript::GetCommandName(char* out) const { std::memcpy(out, m_command, kArgumentSize); }

void CScript::GetArgument(char* out, int32_t n) const { std::memcpy(out, GetArgument(n), kArgumentSize); }

const char* CScript::GetArgument(int32_t n) const {
    // As large as a real slot, because the copying overload reads all 260 bytes whatever the
    // index.
    static const char kEmpty[kArgumentSize] = {};
    return n >= 0 && n < kMaxArguments ? m_arguments[n] : kEmpty;
}

CSoundChannel* CScript::GetSoundChannel(int32_t n) {
    return n >= 0 && n < kSoundChannels ? &m_channels[n] : nullptr;
}

CSoundBuffer* CScript::GetSoundStream(int32_t n) {
    CSoundChannel* channel = GetSoundChannel(n);
    return channel ? channel->GetSoundBuffer() : nullptr;
}

void CScript::StopAllSounds() {
    for (CSoundChannel& channel : m_channels) channel.Unload();
    m_systemSe.Unload();
    m_systemBgm.Unload();
}

int32_t CScript::EvalOperand(const char* text) const {
    // -1 doubles as the mark for a missing variable, so a variable that holds -1 falls through to
    // the number parsing below.
    int32_t value = m_gameData.GetVariables().Get(text);
    if (value != -1) return value;
    value = ParseDecimal(text);
    if (value != 0) return value;
    if (nuv::IsLeadByte(static_cast<unsigned char>(text[0]))) return -1;
    // A parsed 0 may also mean that there were no digits, so the first character decides: "0"
    // gives 0, while "abc" and "+0" give -1.
    return text[0] == '0' ? 0 : -1;
}

bool CScript::ArgumentIs(int32_t n, const char* keyword) const { return nuv::EqualsNoCase(GetArgument(n), keyword); }

void CScript::AppendToWindow(ScriptState& state, const char* text) {
    static constexpr RECT kBox = {0, 0, 800, 200};
    int32_t w = state.CurrentWindow();
    // Starting at the present character count adds the text after what the current window already
    // holds.
    AppendText(state.messages[w], state.messages[w].charCount, state.fonts[w], text, kBox);
}

void CScript::ShowError(const char* message) const { ShowErrorBox(message); }
