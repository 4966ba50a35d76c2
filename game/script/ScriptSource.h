// The tokenizer: one script text cut once into a flat list of tokens (commands, speaker tokens,
// text runs), each with the physical line it was stored on, and its labels. Token indexes are
// stored in save files and read-flag ordinals, so the cut must never change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/script/ScriptLabels.h"

class CScriptSource {
public:
    // 0 for an empty text (the previous script stays); otherwise the tables are refilled and
    // the result is 1, also when the text ends inside a comment, label or command.
    int32_t Parse(const char* text);
    // False, outputs untouched, when the index is outside the tokens.
    bool GetToken(int32_t index, std::string* text, int32_t* line) const;
    void AddToken(std::string_view text, int32_t line);
    CScriptLabels& GetLabels() { return m_labels; }
    const CScriptLabels& GetLabels() const { return m_labels; }
    void Clear();

    int32_t GetTokenCount() const { return static_cast<int32_t>(m_tokens.size()); }

private:
    std::vector<std::string> m_tokens;
    std::vector<int32_t> m_lines;
    CScriptLabels m_labels;
};
