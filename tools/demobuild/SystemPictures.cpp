/*
 * Draws the message window's parts, the name chips, the small icons and the note window as layered
 * shapes, and two pictures pixel by pixel. A shape is a distance function, negative inside: taking
 * a constant off it grows the shape, the minimum of two joins them, and the absolute value less a
 * constant leaves a line along the edge. Rims and shadows go down first and the brighter body over
 * them, so the order of the calls within a picture counts. WinParts is a sheet of fixed cells, and
 * the helpers before it each fill their own area of it.
 */
#include "tools/demobuild/SystemPictures.h"

#include <cmath>
#include <cstring>

namespace demobuild {
namespace {

// Button cells of the bottom bar: 80 x 16 at (x, 200) normal and (x, 216) lit.
struct Button {
    int x;
    const char* caption;
};
// The five cells end at x = 400, where the page-wait icons begin, so another button in this row
// would run into them.
constexpr Button kButtons[] = {{0, "SAVE"}, {80, "LOAD"}, {160, "AUTO"}, {240, "SKIP"}, {320, "LOG"}};
constexpr int kButtonRow = 200, kLitRow = 216, kButtonWidth = 80, kButtonHeight = 16;
// Page-wait icon frames: 24 x 24 cells at (400 + 24 n, 200).
constexpr int kWaitX = 400, kWaitY = 200, kWaitCell = 24;

// Draws a rounded button in its cell, the edge colour first and the fill over it. Both are
// translucent, so a change to the edge also tints the fill.
void ButtonCell(Canvas& c, int x, int y, const char* caption, bool lit) {
    // The box keeps inside its cell so that neighbours do not touch: for the cell at (0, 200) it
    // runs from 3 to 77 across and from 201.5 to 214.5 down.
    const double l = x + 3, t = y + 1.5, r = x + kButtonWidth - 3, b = y + kButtonHeight - 1.5;
    const Rgb fill = lit ? Rgb{250, 222, 150} : Rgb{22, 26, 44};
    const Rgb edge = lit ? Rgb{255, 244, 210} : Rgb{170, 180, 210};
    c.Shape(l - 1, t - 1, r + 1, b + 1, [=](double px, double py) { return BoxDistance(px, py, l, t, r, b, 6.5); }, edge,
            lit ? 0.95 : 0.6);
    // Drawn one pixel smaller on each side than the edge shape, which leaves a thin outline
    // showing.
    c.Shape(l, t, r, b, [=](double px, double py) { return BoxDistance(px, py, l + 1, t + 1, r - 1, b - 1, 5.5); }, fill,
            lit ? 0.9 : 0.62);
    const int cell = 12;
    const int w = c.TextWidth(cell, caption, true);
    const Rgb ink = lit ? Rgb{70, 44, 20} : Rgb{226, 230, 244};
    // Centred by the measured width; the 12-pixel text leaves 2 rows above and below in the 16-row
    // cell.
    c.Text(x + (kButtonWidth - w) / 2, y + (kButtonHeight - cell) / 2, cell, caption, ink, true);
}

// A down-pointing triangle that sinks a little further in each frame.
void WaitFrame(Canvas& c, int n) {
    // The top edge lies at y = 207, 209 and 211 in the three frames. In the last the tip is at 222
    // and its dark rim ends at 223.5, just inside the cell, which ends at 224.
    const double ox = kWaitX + kWaitCell * n + 12, oy = kWaitY + 7 + 2 * n;
    const double fade = 1.0 - 0.12 * n;
    // The dark triangle is grown by 1.5 and laid under the bright one as its rim.
    c.Shape(ox - 12, oy - 6, ox + 12, oy + 14, [=](double x, double y) {
        return PolygonDistance(x, y, {{ox - 8, oy}, {ox + 8, oy}, {ox, oy + 11}}) - 1.5;
    }, Rgb{120, 90, 40}, 0.5 * fade);
    c.Shape(ox - 12, oy - 6, ox + 12, oy + 14, [=](double x, double y) {
        return PolygonDistance(x, y, {{ox - 7, oy + 0.5}, {ox + 7, oy + 0.5}, {ox, oy + 10}});
    }, [=](double, double y) { return Mix(Rgb{255, 250, 220}, Rgb{250, 200, 110}, Clamp01((y - oy) / 10)); }, fade);
}

// Backlog cells, 20 x 20 unless said: scroll arrows in column 0 (pressed in column 20) on rows
// 232 (five pages up), 252 (one up), 272 (one down) and 292 (five down); the thumb's caps and its
// body row at rows 312, 314 and 315; the voice icon at (40, 252), playing at (40, 232).
constexpr int kCell = 20;

// Draws one scroll button with a single or double arrowhead; pressed swaps the dark fill and light
// ink for a light fill and dark ink.
void ArrowCell(Canvas& c, int x, int y, bool up, bool twice, bool pressed) {
    const Rgb fill = pressed ? Rgb{250, 222, 150} : Rgb{22, 26, 44};
    const Rgb ink = pressed ? Rgb{70, 44, 20} : Rgb{226, 230, 244};
    const double l = x + 1, t = y + 1, r = x + kCell - 1, b = y + kCell - 1;
    c.Shape(l, t, r, b, [=](double px, double py) { return BoxDistance(px, py, l, t, r, b, 4); }, fill, 0.85);
    const double cx = x + kCell / 2.0;
    for (int k = 0; k < (twice ? 2 : 1); ++k) {
        // Each head is 6 rows tall. A double one covers rows 4 to 16 of the cell in either
        // direction: the up tips are at 4 and 10, the down tips at 10 and 16. A single one points
        // to row 6 or row 14.
        const double tip = twice ? (up ? y + 4 + 6 * k : y + 10 + 6 * k) : (up ? y + 6 : y + 14);
        const double base = up ? tip + 6 : tip - 6;
        c.Shape(x, y, x + kCell, y + kCell, [=](double px, double py) {
            return PolygonDistance(px, py, {{cx - 5, base}, {cx + 5, base}, {cx, tip}});
        }, ink);
    }
}

void ThumbCells(Canvas& c) {
    const Rgb thumb{200, 206, 228};
    // Rows 312 and 313 form the upper cap and 315 and 316 the lower one. Their weaker end pixels
    // and shorter outer rows round the corners, while row 314 has the same strength over its whole
    // width.
    for (int x = 3; x < kCell - 3; ++x) {
        const bool edge = x == 3 || x == kCell - 4;
        c.Paint(x, 313, thumb, edge ? 0.6 : 0.9);
        c.Paint(x, 315, thumb, edge ? 0.6 : 0.9);
        c.Paint(x, 314, thumb, 0.9);
    }
    for (int x = 5; x < kCell - 5; ++x) {
        c.Paint(x, 312, thumb, 0.5);
        c.Paint(x, 316, thumb, 0.5);
    }
}

// Draws a loudspeaker from a box and a cone, with one sound wave at rest and two while playing.
void VoiceCell(Canvas& c, int x, int y, bool playing) {
    const Rgb ink = playing ? Rgb{255, 214, 120} : Rgb{226, 230, 244};
    c.Shape(x, y, x + kCell, y + kCell, [=](double px, double py) {
        return std::min(BoxDistance(px, py, x + 3, y + 7, x + 7, y + 13, 0.5),
                        PolygonDistance(px, py, {{x + 6.0, y + 8.0}, {x + 11.0, y + 3.0}, {x + 11.0, y + 17.0}, {x + 6.0, y + 12.0}}));
    }, ink);
    for (int ring = 0; ring < (playing ? 2 : 1); ++ring) {
        const double radius = 4.5 + 3.5 * ring;
        c.Shape(x, y, x + kCell, y + kCell, [=](double px, double py) {
            const double d = std::abs(CircleDistance(px, py, x + 11, y + 10, radius)) - 0.8;
            // A constant positive distance counts as outside, which cuts away the left of the ring
            // and leaves only the arc in front of the cone. The outer ring, of radius 8, reaches x
            // + 19.8 and so stays in the 20-pixel cell.
            return px < x + 12.5 ? 1.0 : d;
        }, ink, 0.9);
    }
}

void BacklogCells(Canvas& c) {
    // pressed serves both as the flag and as the column number, giving x = 0 and x = 20.
    for (int pressed = 0; pressed < 2; ++pressed) {
        const int x = pressed * kCell;
        ArrowCell(c, x, 232, true, true, pressed);
        ArrowCell(c, x, 252, true, false, pressed);
        ArrowCell(c, x, 272, false, false, pressed);
        ArrowCell(c, x, 292, false, true, pressed);
    }
    ThumbCells(c);
    VoiceCell(c, 40, 252, false);
    VoiceCell(c, 40, 232, true);
}

}  // namespace

// Fills the sheet's parts from row 200 down and leaves the rows above unpainted. The cells do not
// overlap, so the order of these calls is free; the wait frames end at x = 472, within the width
// of 480.
Canvas WinParts() {
    Canvas c(480, 320, true);
    for (const Button& b : kButtons) {
        ButtonCell(c, b.x, kButtonRow, b.caption, false);
        ButtonCell(c, b.x, kLitRow, b.caption, true);
    }
    for (int n = 0; n < 3; ++n) WaitFrame(c, n);
    BacklogCells(c);
    return c;
}

// Draws count chips side by side, reading speakers from 0 to count - 1, so the array must hold at
// least that many. A chip's place in the strip is its speaker's index.
Canvas NameChips(const Speaker* speakers, int count) {
    Canvas c(kNameChipWidth * count, kNameChipHeight, true);
    for (int i = 0; i < count; ++i) {
        // Each chip is 2 pixels in from both sides of its cell, so neighbours stand 4 pixels
        // apart.
        const double l = i * kNameChipWidth + 2, t = 4, r = l + kNameChipWidth - 4, b = kNameChipHeight - 4;
        const Rgb tone = speakers[i].colour;
        c.Shape(l - 1, t - 1, r + 1, b + 1, [=](double x, double y) { return BoxDistance(x, y, l, t, r, b, 8); },
                Mix(tone, Rgb{255, 255, 255}, 0.4));
        // The fill darkens the speaker's colour from 0.55 at the top to 0.3 at the bottom, which
        // keeps the white name readable on a bright colour.
        c.Shape(l, t, r, b, [=](double x, double y) { return BoxDistance(x, y, l + 1.5, t + 1.5, r - 1.5, b - 1.5, 6.5); },
                [=](double, double y) { return Mix(Scale(tone, 0.55), Scale(tone, 0.3), Clamp01((y - t) / (b - t))); }, 0.92);
        const int cell = 16;
        const int w = c.TextWidth(cell, speakers[i].name, true);
        const int tx = static_cast<int>(l) + (kNameChipWidth - 4 - w) / 2, ty = (kNameChipHeight - cell) / 2;
        // The shadow, one pixel down and right, has to be drawn before the name, or it would cover
        // it.
        c.Text(tx + 1, ty + 1, cell, speakers[i].name, Rgb{20, 16, 24}, true, 0.6);
        c.Text(tx, ty, cell, speakers[i].name, Rgb{255, 255, 255}, true);
    }
    return c;
}

// The highlight band of the mask choices: warm light strongest along the middle row.
Canvas HitBand() {
    Canvas c(800, 40, true);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 800; ++x) {
            // The half pixel makes the band symmetrical: rows 19 and 20 share the greatest value.
            const double v = std::sin((y + 0.5) / 40 * 3.14159265358979323846);
            // The second call has its edges reversed, so it falls from 640 to 800. The product is
            // full between 160 and 640 and fades at both ends, where the next line still keeps
            // 0.35 of the strength.
            const double h = Smooth(0, 160, x) * Smooth(800, 640, x);
            c.Paint(x, y, Mix(Rgb{255, 236, 190}, Rgb{255, 255, 240}, v), 0.55 * v * v * (0.35 + 0.65 * h));
        }
    return c;
}

Canvas HeartIcon() {
    Canvas c(25, 25, true);
    // Two circles make the lobes and a triangle the point; the same function serves for the rim
    // and the body.
    auto heart = [](double x, double y) {
        double d = std::min(CircleDistance(x, y, 8, 9, 5.6), CircleDistance(x, y, 17, 9, 5.6));
        return std::min(d, PolygonDistance(x, y, {{3, 11}, {22, 11}, {12.5, 22}}));
    };
    c.Shape(0, 0, 25, 25, [&](double x, double y) { return heart(x, y) - 1.2; }, Rgb{110, 30, 50});
    // The shading runs along the diagonal, from light where x + y = 12 to dark where x + y = 36.
    c.Shape(0, 0, 25, 25, heart, [](double x, double y) { return Mix(Rgb{255, 130, 150}, Rgb{210, 40, 80}, Clamp01((x + y - 12) / 24)); });
    c.Shape(0, 0, 25, 25, [](double x, double y) { return EllipseDistance(x, y, 8, 8, 2.2, 1.6); }, Rgb{255, 235, 240}, 0.85);
    return c;
}

Canvas LampIcon() {
    Canvas c(25, 25, true);
    // Brass with a dark rim, so that it reads on a dark window as well as a light one.
    const Rgb brass{206, 160, 86}, rim{60, 40, 20};
    // Every lambda has a type of its own, so std::function is what lets them share one array and
    // be drawn twice.
    const std::function<double(double, double)> parts[] = {
        [](double x, double y) { return std::abs(CircleDistance(x, y, 12.5, 3.5, 2.6)) - 0.9; },
        [](double x, double y) { return PolygonDistance(x, y, {{6, 8}, {12.5, 4.5}, {19, 8}}) - 0.6; },
        [](double x, double y) { return BoxDistance(x, y, 6.5, 8, 18.5, 21, 1.5); },
        [](double x, double y) { return BoxDistance(x, y, 5, 20.5, 20, 23, 1); },
    };
    // All rims come before any brass. Drawn part by part, the rim of a later part would cut across
    // the brass of an earlier one.
    for (const auto& d : parts) c.Shape(0, 0, 25, 25, [&](double x, double y) { return d(x, y) - 1; }, rim);
    for (const auto& d : parts) c.Shape(0, 0, 25, 25, d, brass);
    c.Shape(0, 0, 25, 25, [](double x, double y) { return BoxDistance(x, y, 8.5, 9.5, 16.5, 19.5, 1); }, [](double x, double y) {
        return Mix(Rgb{255, 250, 210}, Rgb{255, 170, 60}, Clamp01(std::hypot(x - 12.5, y - 14.5) / 6));
    });
    return c;
}

// The notebook page shown in the second message window: dark leather with a gilt edge and faint
// rules, so that the white text reads on it.
Canvas NoteWindow() {
    Canvas c(720, 150, true);
    c.Shape(0, 0, 720, 150, [](double x, double y) { return BoxDistance(x, y, 1, 1, 719, 149, 12); },
            [](double x, double y) {
                // The grain varies the brightness by at most 0.06, while the last term darkens the
                // page steadily by a quarter toward the bottom.
                const double grain = 0.06 * std::sin(x / 3.1 + std::sin(y / 5.0) * 2) * std::sin(y / 2.3);
                return Scale(Rgb{66, 44, 36}, 1 + grain - 0.25 * y / 150);
            }, 0.9);
    c.Shape(0, 0, 720, 150, [](double x, double y) { return std::abs(BoxDistance(x, y, 8, 8, 712, 142, 8)) - 1; },
            Rgb{214, 180, 110}, 0.9);
    // Under each text line: the text image lies 32 rows down, lines start 9 rows apart, 21 tall.
    for (int line = 0; line < 3; ++line) {
        // The first rule is at y = 64, 2 rows under the first line's text, and the others at 94
        // and 124, since 9 + 21 rows make the step of 30. A change to the text layout has to be
        // repeated here.
        const double ly = 32 + 9 + 21 + 2 + line * 30.0;
        c.Shape(30, ly - 1, 690, ly + 1, [=](double x, double y) { return BoxDistance(x, y, 30, ly - 0.5, 690, ly + 0.5, 0); },
                Rgb{150, 120, 90}, 0.35);
    }
    return c;
}

// The save picture's highlight mask for the dusk scene: its blue channel veils the sunset glow.
Canvas DuskMask() {
    Canvas c(800, 600, false);
    c.Fill([](double x, double y) {
        // Scaling the vertical distance by 1.6 flattens the glow into an ellipse around (600,
        // 430).
        const double d = std::hypot(x - 600, (y - 430) * 1.6) / 260.0;
        // The glow's centre lies below the cut at row 420, so only its upper part shows and the
        // value stays just under 90 of 255.
        const double v = y < 420 ? 90 * std::exp(-d * d) : 0;
        return Rgb{v, v, v};
    });
    return c;
}

}  // namespace demobuild
