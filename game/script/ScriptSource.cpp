#include "game/script/ScriptSource.h"

#include <cstring>

#include "game/script/SpeakerMarks.h"
#include "platform/Cp932.h"

namespace {

// One pass over the text. Tokens and labels are taken as slices of the text, never through a
// fixed buffer: a command with an open parenthesis, a stray bracket or an unclosed speaker token
// may run to the end of the text.
class Cutter {
public:
    Cutter(const char* text, size_t length, CScriptSource& source)
        : m_text(text), m_length(length), m_source(source) {}

    void Run() {
        while (m_pos < m_length) {
            size_t n = nuv::CharLength(m_text, m_pos, m_length);
            char c = m_text[m_pos];
            if (IsSpeakerOpen(n)) {
                if (!CutSpeaker()) return;
            } else if (n == 2) {
                if (!CutTextRun()) return;
            } else if (c == '\r') {
                m_line++;
                m_pos += 2;
            } else if (c == '/' && NextByteIs('/')) {
                if (!SkipLineComment()) return;
            } else if (c == '/' && NextByteIs('*')) {
                if (!SkipBlockComment()) return;
            } else if (c == '[') {
                if (!CutLabel()) return;
            } else if (c == '<') {
                if (!CutCommand()) return;
            } else {
                if (!CutTextRun()) return;
            }
        }
    }

private:
    bool IsSpeakerOpen(size_t n) const { return n == 2 && std::memcmp(m_text + m_pos, kSpeakerOpen, 2) == 0; }
    bool IsSpeakerClose(size_t n) const { return n == 2 && std::memcmp(m_text + m_pos, kSpeakerClose, 2) == 0; }
    bool NextByteIs(char c) const { return m_pos + 1 < m_length && m_text[m_pos + 1] == c; }
    void StoreFrom(size_t start) {
        size_t end = m_pos < m_length ? m_pos : m_length;
        m_source.AddToken(std::string_view(m_text + start, end - start), m_line);
    }

    // A line comment runs to the next carriage return; the byte after that is skipped.
    bool SkipLineComment() {
        m_pos += 2;
        while (size_t n = nuv::CharLength(m_text, m_pos, m_length)) {
            if (n == 1 && m_text[m_pos] == '\r') {
                m_line++;
                m_pos += 2;
                return true;
            }
            m_pos += n;
        }
        return false;
    }

    bool SkipBlockComment() {
        m_pos += 2;
        while (size_t n = nuv::CharLength(m_text, m_pos, m_length)) {
            if (n == 1 && m_text[m_pos] == '\r') {
                m_line++;
                m_pos += 2;
            } else if (n == 1 && m_text[m_pos] == '*' && NextByteIs('/')) {
                m_pos += 2;
                return true;
            } else {
                m_pos += n;
            }
        }
        return false;
    }

    // Line breaks inside a label stay in its text and are not counted.
    bool CutLabel() {
        size_t start = m_pos;
        while (size_t n = nuv::CharLength(m_text, m_pos, m_length)) {
            m_pos += n;
            if (n == 1 && m_text[m_pos - 1] == ']') {
                m_source.GetLabels().Add(std::string_view(m_text + start, m_pos - start), m_source.GetTokenCount());
                return true;
            }
        }
        return false;
    }

    // ">" closes the command only while no parenthesis is open; one ")" closes any number of
    // "(" (a flag, not a depth). An unfinished command is dropped.
    bool CutCommand() {
        size_t start = m_pos;
        bool inParens = false;
        m_pos += 1;
        while (size_t n = nuv::CharLength(m_text, m_pos, m_length)) {
            char c = m_text[m_pos];
            m_pos += n;
            if (n != 1) continue;
            if (c == '(') {
                inParens = true;
            } else if (c == ')') {
                inParens = false;
            } else if (c == '>' && !inParens) {
                m_source.AddToken(std::string_view(m_text + start, m_pos - start), m_line);
                return true;
            }
        }
        return false;
    }

    // From "【" up to and including "】"; stored as far as it goes when the text ends first.
    bool CutSpeaker() {
        size_t start = m_pos;
        m_pos += 2;
        while (size_t n = nuv::CharLength(m_text, m_pos, m_length)) {
            bool closes = IsSpeakerClose(n);
            m_pos += n;
            if (closes) {
                m_source.AddToken(std::string_view(m_text + start, m_pos - start), m_line);
                return true;
            }
        }
        m_source.AddToken(std::string_view(m_text + start, m_pos - start), m_line);
        return false;
    }

    // A text run goes on across line breaks (each line's part is a token of its own) until a
    // command, label, slash or speaker token begins or the text ends. The part collected so
    // far is always the bytes from `start` to the position.
    bool CutTextRun() {
        size_t start = m_pos;
        m_pos += nuv::CharLength(m_text, m_pos, m_length);
        while (size_t n = nuv::CharLength(m_text, m_pos, m_length)) {
            char c = m_text[m_pos];
            if (n == 1 && c == '\r') {
                if (m_pos > start) StoreFrom(start);
                m_line++;
                m_pos += 2;
                start = m_pos < m_length ? m_pos : m_length;
            } else if (n == 1 && (c == '<' || c == '[' || c == '/')) {
                StoreFrom(start);
                return true;
            } else if (IsSpeakerOpen(n)) {
                if (m_pos > start) StoreFrom(start);
                return CutSpeaker();
            } else {
                m_pos += n;
            }
        }
        StoreFrom(start < m_length ? start : m_length);
        return false;
    }

    const char* m_text;
    size_t m_length;
    CScriptSource& m_source;
    size_t m_pos = 0;
    int32_t m_line = 1;
};

}  // namespace

int32_t CScriptSource::Parse(const char* text) {
    size_t length = std::strlen(text);
    if (length == 0) return 0;
    Clear();
    Cutter(text, length, *this).Run();
    return 1;
}

bool CScriptSource::GetToken(int32_t index, std::string* text, int32_t* line) const {
    if (index < 0 || index >= GetTokenCount()) return false;
    *text = m_tokens[static_cast<size_t>(index)];
    *line = m_lines[static_cast<size_t>(index)];
    return true;
}

void CScriptSource::AddToken(std::string_view text, int32_t line) {
    m_tokens.emplace_back(text);
    m_lines.push_back(line);
}

void CScriptSource::Clear() {
    m_tokens.clear();
    m_lines.clear();
    m_labels.Clear();
}
