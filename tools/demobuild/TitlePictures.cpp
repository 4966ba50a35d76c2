/*
 * Draws the opening's logos, two scenes at four brightness steps each, the title's build-up and
 * the sheet of button looks, and returns them as named 24-bit pictures. TitlePictures is the only
 * entry point: it draws each scene once and hands it to the helpers, which darken it or lay
 * lettering over it. The finished title adds captions to the same scene the last build-up step
 * uses. The captions and the sheet both read kButtons, so a button's place, row and text are
 * changed there.
 */
#include "tools/demobuild/TitlePictures.h"

#include <cmath>

#include "tools/demobuild/Backgrounds.h"

namespace demobuild {
namespace {

using nuv::bmpwriter::Kind;

constexpr int kWidth = 800, kHeight = 600;
constexpr Rgb kKey{0, 255, 0};

// The title's buttons: their rectangles on the title picture and their rows in the sheet.
struct TitleButton {
    // left and top place the button on the 800 x 600 title; row is the y of its cells in the
    // sheet, so rows step by kButtonHeight.
    int left, top, row;
    const char* caption;
    bool onTitle;  // the extras button is drawn only by its cells
};
constexpr TitleButton kButtons[] = {
    {135, 479, 0, "はじめから", true},
    {280, 477, 40, "つづきから", true},
    {438, 475, 80, "おまけ", false},
    {571, 476, 120, "おわる", true},
};
constexpr int kButtonWidth = 120, kButtonHeight = 40, kCaptionCell = 20;

Canvas Scaled(const Canvas& source, double k) {
    // Works on a copy, so one drawn scene can be darkened several times from its full-brightness
    // original.
    Canvas c(source.Width(), source.Height(), false);
    c.Fill([&](double x, double y) { return Scale(source.At(static_cast<int>(x), static_cast<int>(y)), k); });
    return c;
}

// A see-through layer of the full picture size holding one centred line, so that Overlay can lay
// it down without any offset.
Canvas Lettering(const char* text, int cell, Rgb colour, double opacity, int y) {
    Canvas c(kWidth, kHeight, true);
    const int w = c.TextWidth(cell, text, true);
    c.Text((kWidth - w) / 2, y, cell, text, colour, true, opacity);
    return c;
}

// `over` (with its alpha) painted onto `base`.
void Overlay(Canvas& base, const Canvas& over) {
    // Pixels the layer left clear are skipped, so the base shows through unchanged there.
    for (int y = 0; y < base.Height(); ++y)
        for (int x = 0; x < base.Width(); ++x)
            if (over.AlphaAt(x, y) > 0) base.Paint(x, y, over.At(x, y), over.AlphaAt(x, y));
}

void Centred(Canvas& c, const char* text, int cell, Rgb colour, int y, double opacity = 1.0) {
    const int w = c.TextWidth(cell, text, true);
    c.Text((kWidth - w) / 2, y, cell, text, colour, true, opacity);
}

Canvas Logo(const char* name, const char* line) {
    Canvas c(kWidth, kHeight, false);
    Centred(c, name, 56, Rgb{236, 232, 250}, 250);
    // A null line leaves the name alone on the picture.
    if (line) Centred(c, line, 20, Rgb{160, 156, 190}, 330);
    return c;
}

// The lit hill under the game's name, the name at `strength` (0 none).
Canvas TitleScene(const Canvas& hill, double light, double strength) {
    Canvas c = Scaled(hill, light);
    // Strength 0 leaves only the dimmed hill. Otherwise glow, shadow and letters all scale with
    // it: at 0.4 the glow is 0.1 and the shadow 0.24. The shadow goes first and four pixels lower,
    // so the bright letters cover all but its lower edge.
    if (strength > 0) {
        c.Glow(400, 150, 180, Rgb{255, 210, 150}, 0.25 * strength);
        Overlay(c, Lettering("霧の町の灯守", 64, Rgb{20, 16, 30}, 0.6 * strength, 124));
        Overlay(c, Lettering("霧の町の灯守", 64, Rgb{255, 244, 222}, strength, 120));
        Overlay(c, Lettering("The Lamplighter of the Misty Town", 18, Rgb{250, 226, 190}, strength, 200));
    }
    return c;
}

Canvas TitlePicture(const Canvas& hill) {
    Canvas c = TitleScene(hill, 0.85, 1.0);
    for (const TitleButton& b : kButtons) {
        if (!b.onTitle) continue;
        const int w = c.TextWidth(kCaptionCell, b.caption, true);
        // Centres the caption in its 120 x 40 rectangle: with top 479 the text starts at 479 + (40
        // - 20) / 2 = 489. The dark copy one pixel down and right must be drawn first.
        const int x = b.left + (kButtonWidth - w) / 2, y = b.top + (kButtonHeight - kCaptionCell) / 2;
        c.Text(x + 1, y + 1, kCaptionCell, b.caption, Rgb{10, 8, 16}, true, 0.7);
        c.Text(x, y, kCaptionCell, b.caption, Rgb{236, 232, 250}, true);
    }
    return c;
}

// A lit plate with its caption; hard edges, so that no pixel mixes with the key.
void Cell(Canvas& sheet, int x, int y, const char* caption, bool pressed) {
    // The plate is drawn on its own clear canvas, so its alpha tells which pixels belong to it.
    // Those at 0.5 or more are copied fully opaque; the rest leave the sheet's key colour
    // untouched.
    Canvas cell(kButtonWidth, kButtonHeight, true);
    const Rgb plate = pressed ? Rgb{196, 150, 84} : Rgb{250, 222, 150};
    cell.Shape(0, 0, kButtonWidth, kButtonHeight,
               [](double px, double py) { return BoxDistance(px, py, 2, 2, kButtonWidth - 2, kButtonHeight - 2, 10); },
               plate);
    const int w = cell.TextWidth(kCaptionCell, caption, true);
    cell.Text((kButtonWidth - w) / 2 + (pressed ? 1 : 0), (kButtonHeight - kCaptionCell) / 2 + (pressed ? 1 : 0),
              kCaptionCell, caption, Rgb{60, 36, 16}, true);
    for (int cy = 0; cy < kButtonHeight; ++cy)
        for (int cx = 0; cx < kButtonWidth; ++cx)
            if (cell.AlphaAt(cx, cy) >= 0.5) sheet.Paint(x + cx, y + cy, cell.At(cx, cy), 1.0);
}

Canvas ButtonSheet() {
    // Three columns by four rows, 360 x 160. The column at x 0 stays plain key; the lit cells
    // start at x 120 and the pressed ones at x 240.
    Canvas sheet(3 * kButtonWidth, 4 * kButtonHeight, false);
    sheet.Fill([](double, double) { return kKey; });
    for (const TitleButton& b : kButtons) {
        Cell(sheet, kButtonWidth, b.row, b.caption, false);
        Cell(sheet, 2 * kButtonWidth, b.row, b.caption, true);
    }
    return sheet;
}

}  // namespace

std::vector<NamedPicture> TitlePictures() {
    std::vector<NamedPicture> out;
    auto add = [&](const char* name, const Canvas& c) { out.push_back({name, c.ToPicture(), Kind::Rgb24}); };
    add("black.bmp", Canvas(kWidth, kHeight, false));
    add("mrbc_logo01.bmp", Logo("MARBLECAT", nullptr));
    add("mrbc_logo02.bmp", Logo("MARBLECAT", "presents"));
    add("nuv_logo.bmp", Logo("NUV", "visual novel engine"));
    const Canvas dusk = Dusk();
    const double steps[] = {0.25, 0.5, 0.75, 1.0};
    const char* dusks[] = {"pamiru_01.bmp", "pamiru_02.bmp", "pamiru_03.bmp", "pamiru_04.bmp"};
    // One drawn scene serves all four steps, from a quarter of its brightness up to the full
    // picture.
    for (int i = 0; i < 4; ++i) add(dusks[i], Scaled(dusk, steps[i]));
    const Canvas street = Street();
    const char* streets[] = {"lisen_01.bmp", "lisen_02.bmp", "lisen_03.bmp", "lisen_04.bmp"};
    for (int i = 0; i < 4; ++i) add(streets[i], Scaled(street, steps[i]));
    const Canvas hill = Hill(true);
    // The hill brightens first and then holds at 0.85, while the lettering goes on from 0.8 to
    // full strength.
    add("title_01.bmp", TitleScene(hill, 0.4, 0));
    add("title_02.bmp", TitleScene(hill, 0.6, 0.4));
    add("title_03.bmp", TitleScene(hill, 0.85, 0.8));
    add("title_04.bmp", TitleScene(hill, 0.85, 1.0));
    add("title_05.bmp", TitlePicture(hill));
    add("title_button.bmp", ButtonSheet());
    return out;
}

}  // namespace demobuild
