// The line parser of the script object: one token is classified as message text, the end of
// the story, a speaker line or a command, and a command line is cut into its name and arguments.
#include <algorithm>
#include <cstring>
#include <string>

#include "game/data/ScriptState.h"
#include "game/script/BoundedCopy.h"
#include "game/script/Script.h"
#include "game/script/SpeakerMarks.h"
#include "platform/Cp932.h"

int32_t CScript::ParseLine(ScriptState& state) {
    std::memset(m_command, 0, sizeof m_command);
    std::memset(m_arguments, 0, sizeof m_arguments);
    m_argumentCount = 0;

    std::string token;
    int32_t number = 0;
    // Past the last token the story has nowhere to go: it ends, as "#" would end it.
    if (!m_source.GetToken(state.lineIndex, &token, &number)) {
        m_storyEnded = 1;
        return kEndOfStory;
    }
    state.lineIndex++;
    char line[kLineSize];
    CopyBounded(line, sizeof line, token);
    std::string_view text(line);

    unsigned char first = static_cast<unsigned char>(line[0]);
    bool command;
    if (nuv::IsLeadByte(first)) {
        command = text.substr(0, 2) == kSpeakerOpen;
    } else {
        if (first == '#') {
            m_storyEnded = 1;
            return kEndOfStory;
        }
        command = first == '<';
    }
    if (!command) {
        AppendToWindow(state, line);
        return kExecute;
    }
    int32_t code = ParseCommand(state, line, static_cast<int32_t>(text.size()));
    if (code != kSpeaker) return code;
    // The speaker's text goes into the first window's text image at its usual place.
    state.windowRecords[3].x = WindowHome::kTextX;
    state.windowRecords[3].y = WindowHome::kTextY;
    return kSpeakerLine;
}

int32_t CScript::ParseCommand(ScriptState& state, const char* line, int32_t length) {
    // Slots of an earlier line never show through as arguments of this one.
    std::memset(m_command, 0, sizeof m_command);
    std::memset(m_arguments, 0, sizeof m_arguments);
    m_argumentCount = 0;
    std::string_view text(line, length > 0 ? static_cast<size_t>(length) : 0);
    text = text.substr(0, std::min(text.size(), std::strlen(line)));
    if (text.empty()) return kError;
    if (nuv::IsLeadByte(static_cast<unsigned char>(text[0]))) return ParseSpeaker(state, text);
    if (text[0] != '<') return kError;

    size_t end = text.find_first_of(" >", 1);
    if (end == std::string_view::npos) return kError;
    CopyBounded(m_command, sizeof m_command, text.substr(1, end - 1));
    if (text[end] == ' ') {
        int32_t code = ParseArguments(text, end + 1);
        if (code != kNext) return code;
    }
    return RunCommand(state);
}

int32_t CScript::ParseSpeaker(ScriptState& state, std::string_view line) {
    if (line.substr(0, 2) != kSpeakerOpen) return kNext;
    size_t pos = 2;
    std::string name;
    while (size_t n = nuv::CharLength(line.data(), pos, line.size())) {
        if (line.substr(pos, n) == kSpeakerClose) break;
        name.append(line.data() + pos, n);
        pos += n;
    }
    std::strcpy(m_command, "名前");
    StoreArgument(0, name);
    m_argumentCount = 1;

    MessageText& message = state.messages[state.CurrentWindow()];
    std::memset(message.speakerName, 0, sizeof message.speakerName);
    CopyBounded(message.speakerName, sizeof message.speakerName, name);
    message.speakerIndex = -1;
    const SystemData& system = m_gameData.GetSystemData();
    for (int32_t i = 0; i < SystemData::kCharacters; ++i) {
        const char* candidate = system.characterNames[i];
        if (std::string_view(candidate, strnlen(candidate, sizeof system.characterNames[i])) == m_arguments[0]) {
            message.speakerIndex = i;
            break;
        }
    }
    return kSpeaker;
}

void CScript::StoreArgument(int32_t slot, std::string_view text) {
    // Arguments past the 64 slots are read but dropped.
    if (slot < 0 || slot >= kMaxArguments) return;
    CopyBounded(m_arguments[slot], kArgumentSize, text);
}

int32_t CScript::ParseArguments(std::string_view line, size_t pos) {
    // Every byte the scan stops at lies below 0x40, so no trail byte can be mistaken for one.
    int32_t slot = 0;
    for (;;) {
        while (pos < line.size() && line[pos] == ' ') pos++;
        if (pos >= line.size()) return kError;
        std::string argument;
        // A parenthesised argument drops its "(" and every ")"; while open, ">" is its own.
        bool paren = line[pos] == '(';
        bool open = paren;
        if (paren) pos++;
        bool closed = false;
        for (;; ++pos) {
            if (pos >= line.size()) return kError;
            char c = line[pos];
            if (c == ',') break;
            if (c == '>' && !open) {
                closed = true;
                break;
            }
            if (c == ')' && paren) {
                open = false;
                continue;
            }
            if (c == ' ') continue;
            argument.push_back(c);
        }
        StoreArgument(slot, argument);
        slot++;
        if (slot <= kMaxArguments) m_argumentCount = slot;
        if (closed) return kNext;
        pos++;  // the comma
    }
}
