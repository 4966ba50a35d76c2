#include "game/scene/MessageLayout.h"

#include <algorithm>
#include <cstring>

#include "engine/math/Saturate.h"

namespace {

constexpr int32_t kLineGap = 9;
constexpr int32_t kMaxLineOffset = 89;  // the break that ends a tenth line goes past it
constexpr int32_t kRubySize = 7;

bool IsLineFeed(const MessageChar& c) { return c.text[0] == '\n' && c.text[1] == 0; }

// A character that may follow the 30th of a line on that line: a closing mark, an icon, or the
// end of the text.
bool MayEndLine(const MessageText& text, int32_t next, int32_t count) {
    if (next >= count) return true;
    const MessageChar& c = text.chars[next];
    return c.isIcon || IsClosingMark(c.text);
}

void PlaceRuby(MessageText& text, const RubyRecord& ruby, const MessageChar& base, int32_t y) {
    // In 64 bits: a font size from the script may be anything.
    int64_t n = static_cast<int64_t>(strnlen(ruby.text, sizeof ruby.text)) / 2;
    int64_t span = (int64_t{base.width} + 1) * (ruby.baseLength / 2) - 1;
    int64_t gap = 0;
    int64_t extra = 0;
    if (kRubySize * n < span && n > 1) {
        extra = span - kRubySize * n;
        if (extra > kRubySize) extra -= kRubySize;
        gap = extra / (n - 1);
    }
    for (int32_t k = 0; k < n && text.rubyGlyphCount < MessageText::kMaxRubyGlyphs; ++k) {
        RubyGlyph& g = text.GlyphAt(text.rubyGlyphCount++);
        std::memset(g.glyph, 0, sizeof g.glyph);
        std::memcpy(g.glyph, ruby.text + 2 * k, 2);
        g.width = kRubySize;
        g.height = kRubySize;
        g.x = SaturateToInt32(base.x + span / 2 - (extra + kRubySize * n) / 2 + k * (kRubySize + gap));
        g.y = y;
    }
}

}  // namespace

bool IsClosingMark(const char* character) {
    static const char* const kMarks[] = {"、", "。", "」", "！", "？", "）", "〕", "］", "｝", "〉", "》", "』", "】"};
    for (const char* mark : kMarks)
        if (std::strncmp(character, mark, 3) == 0) return true;
    return false;
}

void LayoutMessageText(MessageText& text, const FontRecord& font, const RECT& box) {
    int32_t count = text.charCount;
    if (count < 0) count = 0;
    if (count > MessageText::kMaxChars) count = MessageText::kMaxChars;
    int32_t rubyCount = text.rubyCount;
    if (rubyCount < 0) rubyCount = 0;
    if (rubyCount > MessageText::kMaxRuby) rubyCount = MessageText::kMaxRuby;

    text.rubyGlyphCount = 0;
    text.right = 0;
    text.bottom = 0;
    // Places in 64 bits, stored saturated: a font size from the script may be anything.
    int64_t x = font.originX;
    int64_t lineTop = font.originY;
    int32_t lineOffset = 0;
    int32_t lineStart = 0;
    int32_t lineChars = 0;
    int32_t lineHeight = 0;
    int32_t autoBreaks = 0;  // automatic breaks that no line feed has taken up yet
    int32_t nextRuby = 0;

    for (int32_t i = 0; i < count; ++i) {
        MessageChar& c = text.chars[i];
        c.x = SaturateToInt32(x);
        c.y = SaturateToInt32(lineTop);
        x += int64_t{c.width} + 1;
        if (c.height > lineHeight) lineHeight = c.height;

        bool breaks = false;
        if (IsLineFeed(c)) {
            if (autoBreaks > 0) {
                // This line feed stands for the line end an automatic break already made.
                autoBreaks--;
                lineChars--;
            } else {
                breaks = true;
            }
        } else {
            if (lineChars >= 29 && !MayEndLine(text, i + 1, count)) {
                breaks = true;
                autoBreaks++;
            }
            if (lineChars >= 31) {
                breaks = true;
                autoBreaks++;
            }
        }

        if (nextRuby < rubyCount && text.ruby[nextRuby].firstChar == i) {
            PlaceRuby(text, text.ruby[nextRuby], c, SaturateToInt32(int64_t{c.y} + lineOffset));
            nextRuby++;
        }

        if (!breaks && (x + c.width > box.right || i == count - 1)) {
            breaks = true;
            autoBreaks++;
        }

        lineChars++;
        if (breaks) {
            x = font.originX;
            lineOffset += kLineGap;
            if (lineOffset > kMaxLineOffset) return;
            for (int32_t k = lineStart; k <= i; ++k) text.chars[k].y = SaturateToInt32(lineTop + lineOffset);
            lineTop += lineHeight;
            lineHeight = 0;
            lineStart = i + 1;
            lineChars = 0;
        }

        text.right = std::max(text.right, SaturateToInt32(int64_t{c.x} + c.width));
        text.bottom = std::max(text.bottom, SaturateToInt32(int64_t{c.y} + c.height));
    }
}
