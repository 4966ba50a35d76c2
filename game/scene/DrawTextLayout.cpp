/*
 * Draws one laid-out message page, its characters, icons and ruby glyphs, onto a surface. The
 * options in the system data choose colour, look, weight and face, and the text record supplies
 * positions and cell sizes. A first pass hands the glyphs to PageAhead for rendering, and a second
 * pass draws them in page order, with the rubies last. Both passes must use the same size, face,
 * look and weight, or the glyphs made ahead are not the ones drawn.
 */
#include "game/scene/DrawTextLayout.h"

#include <algorithm>
#include <string>

#include "engine/math/Saturate.h"
#include "game/app/GameApp.h"
#include "game/data/FieldText.h"
#include "game/data/SystemData.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"

namespace {

struct Colour {
    int r, g, b;
};

// Later rules override earlier ones: white, then the speaker's colour, then the read-page colour.
// A speaker index outside the 40 characters leaves white, and the read colour needs the caller's
// permission as well as the option and a read page.
Colour PageColour(const MessageText& text, const SystemData& sys, uint32_t pageRead, int32_t permission) {
    Colour c{255, 255, 255};
    const int32_t speaker = text.speakerIndex;
    if (speaker >= 0 && speaker < SystemData::kCharacters && sys.speakerColours == 1) {
        const uint32_t ref = sys.characterColours[speaker];
        // Red is the low byte: 0x00FF8000 gives r 0, g 128, b 255.
        c = {static_cast<int>(ref & 0xFF), static_cast<int>(ref >> 8 & 0xFF), static_cast<int>(ref >> 16 & 0xFF)};
    }
    if (pageRead == 1 && sys.readColourOn == 1 && permission == 1)
        c = {sys.readColour[0], sys.readColour[1], sys.readColour[2]};
    return c;
}

// Sets mode, colour, size, position and face on each call, because the font object is shared and
// PageAhead or the previous glyph has left its own values in it. The weight is not set here.
void DrawOne(CFontDraw& font, CDirectDrawSurface* target, const char* s, int x, int y, int w, int h, int look,
             Colour c, const char* face) {
    font.SetMode(look);
    font.SetColor(c.r, c.g, c.b);
    font.SetSize(w, h);
    font.SetPos(x, y);
    font.SetFaceName(face);
    font.DrawText(target, s);
}

// Every glyph of the page is rendered before the first is drawn, runs of one cell size at a time,
// so that a page of new characters has them made on several threads rather than one by one.
class PageAhead {
public:
    PageAhead(CFontDraw& font, const char* face) : m_font(font), m_face(face) {}
    // Submits the last run, which no later change of size or look would flush.
    ~PageAhead() { Flush(); }
    void Add(const char* s, int w, int h, int look, int shadowLook) {
        // The pending run must be rendered with the old values, so this comes before they are
        // replaced. The first Add finds an empty run, for which Flush does nothing.
        if (w != m_w || h != m_h || look != m_look || shadowLook != m_shadowLook) Flush();
        m_w = w;
        m_h = h;
        m_look = look;
        m_shadowLook = shadowLook;
        m_run += s;
    }
    void Flush() {
        if (m_run.empty()) return;
        m_font.SetSize(m_w, m_h);
        m_font.SetFaceName(m_face);
        m_font.SetMode(m_look);
        m_font.RenderAhead(m_run.c_str());
        // -1 means no shadow. When the shadow has the same look as the text, the first pass has
        // already covered it; they differ only with the outline on.
        if (m_shadowLook >= 0 && m_shadowLook != m_look) {
            m_font.SetMode(m_shadowLook);
            m_font.RenderAhead(m_run.c_str());
        }
        m_run.clear();
    }

private:
    CFontDraw& m_font;
    const char* m_face;
    std::string m_run;
    int m_w = 0, m_h = 0, m_look = 0, m_shadowLook = -1;
};

// Loads the icon's picture for this one draw and scales it by the cell width: 25 gives a factor of
// 1024, 50 gives 2048. An unknown icon, an empty file name or a failed load draws nothing.
void DrawIcon(CDirectDrawSurface* target, const CIconList& icons, CArchive* archive, const MessageChar& ch, int x,
              int y) {
    char file[32] = {};
    if (!icons.GetFile(ch.iconIndex, file) || !file[0]) return;
    CDirectDrawSurface picture;
    if (picture.Load(file, archive) == 0 && picture.GetWidth() > 0)
        target->SmoothZoomBlt(x, y, &picture, SaturateToInt32(int64_t{ch.width} * 1024 / 25));
    picture.Release();
}

}  // namespace

// Without an application the context keeps its initial members; DrawTextLayout returns 0 if the
// font or script is null.
TextLayoutContext AppTextLayoutContext() {
    TextLayoutContext c;
    if (CGameApp* app = GameApp()) {
        c.font = app->GetFontDraw();
        c.script = app->GetScript();
        c.pictArchive = app->GetPictArchive();
    }
    return c;
}

int32_t DrawTextLayout(CDirectDrawSurface* target, const MessageText& text, int32_t xOffset, int32_t yOffset,
                       int32_t readPermission) {
    return DrawTextLayout(target, text, xOffset, yOffset, readPermission, AppTextLayoutContext());
}

int32_t DrawTextLayout(CDirectDrawSurface* target, const MessageText& text, int32_t xOffset, int32_t yOffset,
                       int32_t readPermission, const TextLayoutContext& context) {
    if (!target || !context.font || !context.script) return 0;
    CFontDraw& font = *context.font;
    CGameData& data = context.script->GetGameData();
    const SystemData& sys = data.GetSystemData();
    const int32_t width = target->GetWidth(), height = target->GetHeight();
    // Set once, before the ahead pass, since neither PageAhead nor DrawOne touches the weight.
    font.SetWeight(sys.bold ? 10 : 0);
    const Colour colour = PageColour(text, sys, data.GetPageRead(), readPermission);
    // Antialiasing with outline gives 4, antialiasing alone 2, outline alone 3, neither 0. The
    // shadow uses only 2 or 0, so it never has an outline.
    const int look = sys.antialias ? (sys.outline ? 4 : 2) : (sys.outline ? 3 : 0);
    const int shadowLook = sys.antialias ? 2 : 0;
    // A face name without its NUL inside the record is cut at the record's end.
    const FieldText faceField(sys.fontFace);
    const char* face = faceField.c_str();

    // The counts are limited to the arrays' capacity, as a loaded state may hold any number; a
    // negative one draws nothing.
    const int32_t count = text.charCount < 0 ? 0 : std::min(text.charCount, MessageText::kMaxChars);
    const int32_t rubies = text.rubyGlyphCount < 0 ? 0 : std::min(text.rubyGlyphCount, MessageText::kMaxRubyGlyphs);
    // In 64 bits: places and sizes from the script may lie anywhere in the 32-bit range.
    auto shown = [&](const MessageChar& ch) {
        const int64_t x64 = int64_t{ch.x} + xOffset, y64 = int64_t{ch.y} + yOffset;
        // The comparison is strict: on a target 800 wide, a cell of width 25 at x 775 ends at 800
        // and is left out. Line breaks take a place in chars but have no glyph.
        return x64 + ch.width < width && y64 + ch.height < height && ch.text[0] != '\n';
    };
    {
        // The enclosing block matters: its end destroys ahead and so flushes the last run before
        // drawing starts.
        PageAhead ahead(font, face);
        for (int32_t i = 0; i < count; ++i) {
            const MessageChar& ch = text.chars[i];
            if (!shown(ch) || ch.isIcon) continue;
            // The copy adds a NUL, so the string ends even when all three bytes are in use.
            const char s[4] = {ch.text[0], ch.text[1], ch.text[2], '\0'};
            ahead.Add(s, ch.width, ch.height, look, sys.shadow ? shadowLook : -1);
        }
        for (int32_t i = 0; i < rubies; ++i) {
            const RubyGlyph& g = text.GlyphAt(i);
            const char s[5] = {g.glyph[0], g.glyph[1], g.glyph[2], g.glyph[3], '\0'};
            ahead.Add(s, g.width, g.height, look, -1);
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const MessageChar& ch = text.chars[i];
        if (!shown(ch)) continue;
        const int64_t x64 = int64_t{ch.x} + xOffset, y64 = int64_t{ch.y} + yOffset;
        const int x = SaturateToInt32(x64), y = SaturateToInt32(y64);
        if (ch.isIcon) {
            DrawIcon(target, context.script->GetIconList(), context.pictArchive, ch, x, y);
            continue;
        }
        char s[4] = {ch.text[0], ch.text[1], ch.text[2], '\0'};
        // The shadow goes first, two pixels right and down, so that the glyph covers it.
        if (sys.shadow)
            DrawOne(font, target, s, SaturateToInt32(x64 + 2), SaturateToInt32(y64 + 2), ch.width, ch.height, shadowLook,
                    {0, 0, 0}, face);
        DrawOne(font, target, s, x, y, ch.width, ch.height, look, colour, face);
    }
    // Rubies are always white and unshadowed, and they do not go through the shown test; their
    // positions are only saturated to 32 bits.
    for (int32_t i = 0; i < rubies; ++i) {
        const RubyGlyph& g = text.GlyphAt(i);
        char s[5] = {g.glyph[0], g.glyph[1], g.glyph[2], g.glyph[3], '\0'};
        DrawOne(font, target, s, SaturateToInt32(int64_t{g.x} + xOffset), SaturateToInt32(int64_t{g.y} + yOffset), g.width,
                g.height, look, {255, 255, 255}, face);
    }
    return 1;
}
