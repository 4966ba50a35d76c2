// One FreeType face, shared by every font made from it, with the two-level glyphs it has
// rendered. Callers hold the GDI table's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/FontMatch.h"

namespace nuv::gdi {

struct Glyph {
    int left = 0;     // from the pen position
    int top = 0;      // rows above the baseline
    int width = 0;
    int height = 0;
    int advance = 0;  // pixels
    // The ink as runs, row by row (drawing fills runs rather than testing every pixel).
    struct Run {
        int row, from, to;  // columns from..to-1
    };
    std::vector<Run> runs;
};

struct FontFace {
    ~FontFace();
    // The face at that place, opened once; null when FreeType cannot read it.
    static std::shared_ptr<FontFace> Open(const FaceLocation& where);
    // A face of its own with an empty glyph cache, not shared; null when FreeType cannot read it.
    static std::shared_ptr<FontFace> Load(const FaceLocation& where);

    // Rows of a cell of that height above the baseline.
    int Ascent(int cellHeight) const;
    // The cell height whose em is `em` pixels.
    int CellForEm(int em) const;
    // The glyph of a Unicode code point for a cell height (the missing glyph when there is none).
    const Glyph& Render(int cellHeight, bool embolden, uint32_t codePoint);
    // Renders those of the code points that are not yet kept, several at once on worker threads
    // with faces of their own, and keeps them as Render would.
    void RenderAhead(int cellHeight, bool embolden, const std::vector<uint32_t>& codePoints);

    // A face of the same file for one more thread, sized for nothing yet.
    struct Helper {
        void* face = nullptr;  // FT_Face
        int sizedFor = -1;
    };

    std::string file;
    int index = 0;
    void* face = nullptr;  // FT_Face
    int unitsPerEm = 1000;
    int winAscent = 880;
    int winDescent = 120;
    int sizedFor = -1;  // the cell height the face is sized for
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::vector<Helper> helpers;
};

// The Unicode code point of one CP932 character of 1 or 2 bytes (0xFFFD when it has none).
uint32_t CodePointOf(const char* bytes, int length);

}  // namespace nuv::gdi
