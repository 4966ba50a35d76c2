// Message text of the script object: appending characters to a window's page and pushing the
// page into the backlog.
#include <cstring>
#include <string>

#include "engine/math/Saturate.h"
#include "game/data/ScriptState.h"
#include "game/scene/History.h"
#include "game/scene/MessageLayout.h"
#include "game/script/Script.h"
#include "platform/Cp932.h"

namespace {

constexpr char kIconMark[] = "\x81\xA1";  // ■

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// Overwrites the record from character `start` on, sets the count to the new end, lays the text
// out and returns how many characters were stored. Text beyond kMaxChars is dropped, so the result
// can be smaller than the text.
int32_t CScript::AppendText(MessageText& record, int32_t start, const FontRecord& font, const char* text, const RECT& box) {
    const SystemData& system = m_gameData.GetSystemData();
    start = Clamp(start, 0, MessageText::kMaxChars);
    size_t length = std::strlen(text);
    size_t pos = 0;
    int32_t i = start;
    for (; pos < length && i < MessageText::kMaxChars; ++i) {
        MessageChar& c = record.chars[i];
        std::memset(&c, 0, sizeof c);
        size_t n = nuv::CharLength(text, pos, length);
        int32_t bytes = static_cast<int32_t>(n);
        // The length test matters: the second byte of a double-byte character can have the value
        // of "{" or "}", and must not open or close an icon key.
        if (n == 1 && text[pos] == '{') {
            // The key runs to the next "}", or to the end of the text when none follows.
            std::string key;
            pos++;
            // The position moves before the test, so the closing brace is consumed but not added
            // to the key. CharLength giving 0 at the end of the text stops an unclosed key.
            while (size_t m = nuv::CharLength(text, pos, length)) {
                pos += m;
                if (m == 1 && text[pos - 1] == '}') break;
                key.append(text + pos - m, m);
            }
            // An icon takes the place of one double-byte character: "{key}" becomes a single
            // record of 2 bytes, however long the key is.
            std::memcpy(c.text, kIconMark, 2);
            c.isIcon = 1;
            c.iconIndex = static_cast<uint8_t>(m_iconList.Find(key.c_str()));
            bytes = 2;
        } else {
            std::memcpy(c.text, text + pos, n);
            pos += n;
        }
        // The cell width belongs to a double-byte character and a single-byte one gets half,
        // rounded down: with a width of 21 they take 21 and 10. The product is formed in 64 bits
        // so that it cannot overflow before it is saturated.
        c.width = c.text[0] == '\n' ? 0 : SaturateToInt32(int64_t{font.cellWidth} * bytes / 2);
        c.height = font.cellHeight;
        int32_t speaker = record.speakerIndex;
        if (speaker >= 0 && speaker < SystemData::kCharacters) {
            // A speaker inside the table overrides the font's colour. Red is in the lowest byte,
            // the order in which ReadNameRows packs it.
            uint32_t colour = system.characterColours[speaker];
            c.red = static_cast<uint8_t>(colour);
            c.green = static_cast<uint8_t>(colour >> 8);
            c.blue = static_cast<uint8_t>(colour >> 16);
        } else {
            c.red = font.red;
            c.green = font.green;
            c.blue = font.blue;
        }
    }
    record.charCount = i;
    LayoutMessageText(record, font, box);
    return i - start;
}

// Copies only the characters from the page's start to the window's end: with 50 characters and a
// page start of 30, the entry gets 20, beginning with the window's character 30. Does nothing
// without a backlog or with a window number out of range.
void CScript::PushHistoryPage(ScriptState& state) {
    if (!m_history) return;
    int32_t window = state.currentWindow;
    if (window < 0 || window >= ScriptState::kWindows) return;
    const MessageText& page = state.messages[window];
    HistoryEntry& entry = m_history->GetWriteEntry();
    entry.window = static_cast<uint32_t>(window);
    entry.font = state.fonts[window];
    MessageText& out = entry.text;
    ClearMessageText(out);

    // The second clamp uses the first one's result, so the start never exceeds the count and the
    // size copied below cannot be negative.
    int32_t count = Clamp(page.charCount, 0, MessageText::kMaxChars);
    int32_t first = Clamp(page.pageStart, 0, count);
    out.charCount = count - first;
    out.speakerIndex = page.speakerIndex;
    out.right = page.right;
    out.bottom = page.bottom;
    std::memcpy(out.speakerName, page.speakerName, sizeof out.speakerName);
    std::memcpy(out.voices, page.voices, sizeof out.voices);
    std::memcpy(out.chars, page.chars + first, sizeof(MessageChar) * static_cast<size_t>(out.charCount));
    // Ruby keeps its character indexes, which count from the window's first character.
    std::memcpy(out.ruby, page.ruby, sizeof out.ruby);
    out.rubyCount = page.rubyCount;
    // The glyph records and the glyph count, which shares the last record's final bytes.
    constexpr size_t kGlyphsFrom = offsetof(MessageText, glyphs);
    constexpr size_t kGlyphsTo = offsetof(MessageText, right);
    std::memcpy(reinterpret_cast<char*>(&out) + kGlyphsFrom, reinterpret_cast<const char*>(&page) + kGlyphsFrom,
                kGlyphsTo - kGlyphsFrom);

    static constexpr RECT kBox = {0, 0, 800, 200};
    // The page's first character now has index 0, so the copy is laid out anew, in a fixed 800 x
    // 200 box. The entry is complete before Advance moves the write position on.
    LayoutMessageText(out, entry.font, kBox);
    m_history->Advance();
}
