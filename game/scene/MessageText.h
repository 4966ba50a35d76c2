// The laid-out text of one message window's page. Save files and the backlog hold it raw, so
// the layout is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

struct MessageChar {
    uint32_t drawState;  // 0 when appended; the text drawing uses it
    char text[3];        // one byte or two, then NUL; "■" for an icon; a line feed for a break
    uint8_t reserved7;
    int32_t width;       // cell width for two bytes or an icon, half of it for one, 0 for a break
    int32_t height;
    int32_t x;
    int32_t y;
    uint8_t red, green, blue;
    uint8_t zero[2];
    uint8_t isIcon;
    uint8_t iconIndex;   // into CIconList; 255 when the key is not listed
    uint8_t reserved31;
};
static_assert(sizeof(MessageChar) == 32);
static_assert(offsetof(MessageChar, drawState) == 0);
static_assert(offsetof(MessageChar, text) == 4);
static_assert(offsetof(MessageChar, reserved7) == 7);
static_assert(offsetof(MessageChar, width) == 8);
static_assert(offsetof(MessageChar, height) == 12);
static_assert(offsetof(MessageChar, x) == 16);
static_assert(offsetof(MessageChar, y) == 20);
static_assert(offsetof(MessageChar, red) == 24);
static_assert(offsetof(MessageChar, green) == 25);
static_assert(offsetof(MessageChar, blue) == 26);
static_assert(offsetof(MessageChar, zero) == 27);
static_assert(offsetof(MessageChar, isIcon) == 29);
static_assert(offsetof(MessageChar, iconIndex) == 30);
static_assert(offsetof(MessageChar, reserved31) == 31);

struct RubyRecord {
    int32_t firstChar;   // index of the first base character
    char text[16];
    int32_t baseLength;  // bytes of the base text, each icon counted as 2
};
static_assert(sizeof(RubyRecord) == 24);
static_assert(offsetof(RubyRecord, firstChar) == 0);
static_assert(offsetof(RubyRecord, text) == 4);
static_assert(offsetof(RubyRecord, baseLength) == 20);

// The written part of a ruby glyph record; the record's last 12 bytes are reserved.
struct RubyGlyph {
    char glyph[4];
    int32_t width;
    int32_t height;
    int32_t x;
    int32_t y;
};
static_assert(sizeof(RubyGlyph) == 20);
static_assert(offsetof(RubyGlyph, glyph) == 0);
static_assert(offsetof(RubyGlyph, width) == 4);
static_assert(offsetof(RubyGlyph, height) == 8);
static_assert(offsetof(RubyGlyph, x) == 12);
static_assert(offsetof(RubyGlyph, y) == 16);

struct RubyGlyphSlot {
    RubyGlyph glyph;
    uint8_t reserved[12];
};
static_assert(sizeof(RubyGlyphSlot) == 32);
static_assert(offsetof(RubyGlyphSlot, glyph) == 0);
static_assert(offsetof(RubyGlyphSlot, reserved) == 20);

struct MessageText {
    static constexpr int32_t kMaxChars = 197;
    static constexpr int32_t kMaxRuby = 16;
    static constexpr int32_t kMaxRubyGlyphs = 64;

    MessageChar chars[kMaxChars];
    char voices[3][32];          // voice files of the page for voice01 to voice03
    char speakerName[32];
    int32_t charCount;
    RubyRecord ruby[kMaxRuby];
    int32_t rubyCount;
    uint8_t reserved6824[4];
    // 64 glyph records of 32 bytes, but the last one's final 4 bytes are the glyph count: the
    // 64th is declared apart and only written field by field (GlyphAt).
    RubyGlyphSlot glyphs[kMaxRubyGlyphs - 1];
    RubyGlyph lastGlyph;
    uint8_t lastGlyphReserved[8];
    int32_t rubyGlyphCount;
    int32_t right;               // largest x + width of the placed characters
    int32_t bottom;              // largest y + height
    int32_t speakerIndex;        // 0 to 39 into the character names, -1 none
    int32_t pageStart;           // first character of the current page

    RubyGlyph& GlyphAt(int32_t i) { return i < kMaxRubyGlyphs - 1 ? glyphs[i].glyph : lastGlyph; }
    const RubyGlyph& GlyphAt(int32_t i) const { return i < kMaxRubyGlyphs - 1 ? glyphs[i].glyph : lastGlyph; }
};
static_assert(sizeof(MessageText) == 8892);
static_assert(offsetof(MessageText, chars) == 0);
static_assert(offsetof(MessageText, voices) == 6304);
static_assert(offsetof(MessageText, speakerName) == 6400);
static_assert(offsetof(MessageText, charCount) == 6432);
static_assert(offsetof(MessageText, ruby) == 6436);
static_assert(offsetof(MessageText, rubyCount) == 6820);
static_assert(offsetof(MessageText, reserved6824) == 6824);
static_assert(offsetof(MessageText, glyphs) == 6828);
static_assert(offsetof(MessageText, lastGlyph) == 6828 + 63 * 32);
static_assert(offsetof(MessageText, lastGlyphReserved) == 6828 + 63 * 32 + 20);
static_assert(offsetof(MessageText, rubyGlyphCount) == 8872);
static_assert(offsetof(MessageText, right) == 8876);
static_assert(offsetof(MessageText, bottom) == 8880);
static_assert(offsetof(MessageText, speakerIndex) == 8884);
static_assert(offsetof(MessageText, pageStart) == 8888);

// Zeroes the record; the speaker index becomes -1.
void ClearMessageText(MessageText& text);
