#include "tools/demobuild/ExtrasPictures.h"

#include <cmath>
#include <iterator>
#include <string>

#include "tools/demobuild/Canvas.h"

namespace demobuild {
namespace {

using nuv::bmpwriter::Kind;

constexpr int kWidth = 800, kHeight = 600;
constexpr Rgb kKey{0, 255, 0};
constexpr Rgb kInk{236, 232, 250}, kDarkInk{60, 36, 16};

// The night behind every extras screen: a pure function of the place, so that the opaque cells
// of the parts sheet can carry the very colours of the place they are drawn at.
Rgb BackdropAt(double x, double y) {
    const Rgb top{14, 16, 36}, bottom{44, 34, 62};
    Rgb c = Mix(top, bottom, y / kHeight);
    const double dx = (x - 400) / 420, dy = (y - 640) / 300;
    return Mix(c, Rgb{120, 86, 70}, 0.35 * std::exp(-(dx * dx + dy * dy)));
}

Canvas Backdrop() {
    Canvas c(kWidth, kHeight, false);
    c.Fill(BackdropAt);
    return c;
}

// A rounded plate with its caption centred; `lit` is the hover look, `sunk` the pressed one.
void Plate(Canvas& c, double l, double t, double r, double b, const char* caption, int cell, bool lit, bool sunk) {
    const Rgb fill = sunk ? Rgb{196, 150, 84} : lit ? Rgb{250, 222, 150} : Rgb{30, 34, 60};
    const Rgb edge = lit || sunk ? Rgb{255, 244, 210} : Rgb{150, 160, 200};
    c.Shape(l, t, r, b, [=](double px, double py) { return BoxDistance(px, py, l, t, r, b, 10); }, edge);
    c.Shape(l, t, r, b, [=](double px, double py) { return BoxDistance(px, py, l + 2, t + 2, r - 2, b - 2, 8); }, fill);
    const int w = c.TextWidth(cell, caption, true);
    const int shift = sunk ? 1 : 0;
    c.Text(static_cast<int>((l + r - w) / 2) + shift, static_cast<int>((t + b - cell) / 2) + shift, cell, caption,
           lit || sunk ? kDarkInk : kInk, true);
}

// A cell of the sheet whose place on the screen is (atX, atY): the night of that place under
// the plate, so that an opaque copy matches the background around it.
void OpaqueCell(Canvas& sheet, int x, int y, int w, int h, int atX, int atY, const char* caption, int cell, bool sunk) {
    Canvas c(w, h, false);
    c.Fill([=](double px, double py) { return BackdropAt(atX + px, atY + py); });
    Plate(c, 2, 2, w - 2, h - 2, caption, cell, !sunk, sunk);
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w; ++cx) sheet.Paint(x + cx, y + cy, c.At(cx, cy), 1.0);
}

// A keyed cell: the plate alone with hard edges, pure green around it.
void KeyedCell(Canvas& sheet, int x, int y, int w, int h, const char* caption, int cell, bool sunk) {
    Canvas c(w, h, true);
    Plate(c, 2, 2, w - 2, h - 2, caption, cell, !sunk, sunk);
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w; ++cx)
            if (c.AlphaAt(cx, cy) >= 0.5) sheet.Paint(x + cx, y + cy, c.At(cx, cy), 1.0);
}

// A track's frame: a lit ring (hover) or a ring with a burning lamp at its left (the marked
// track); inside it the key, so the background's title shows through.
void TrackCell(Canvas& sheet, int x, int y, bool marked) {
    const int w = 290, h = 40;
    Canvas c(w, h, true);
    const Rgb ring = marked ? Rgb{255, 200, 110} : Rgb{250, 232, 180};
    c.Shape(0, 0, w, h, [=](double px, double py) {
        const double d = BoxDistance(px, py, 3, 3, w - 3, h - 3, 12);
        return std::fabs(d) - 1.5;
    }, ring);
    if (marked) c.Shape(8, 8, 32, 32, [](double px, double py) { return CircleDistance(px, py, 20, 20, 8); }, Rgb{255, 190, 90});
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w; ++cx)
            if (c.AlphaAt(cx, cy) >= 0.5) sheet.Paint(x + cx, y + cy, c.At(cx, cy), 1.0);
}

void Heading(Canvas& c, const char* text) {
    c.Text(41, 31, 36, text, Rgb{8, 6, 16}, true, 0.7);
    c.Text(40, 30, 36, text, Rgb{255, 236, 200}, true);
}

// The back buttons' resting looks, as every gallery shows them.
void BackButtons(Canvas& c) {
    Plate(c, 634, 59, 798, 111, "戻る", 20, false, false);
    Plate(c, 634, 2, 798, 54, "タイトルへ", 20, false, false);
}

void PageButtons(Canvas& c, int page) {
    Plate(c, 259, 101, 311, 137, "<", 20, false, false);
    Plate(c, 489, 101, 541, 137, ">", 20, false, false);
    const std::string label = "ページ " + std::to_string(page);
    const int w = c.TextWidth(20, label.c_str(), true);
    c.Text(400 - w / 2, 109, 20, label.c_str(), kInk, true);
}

Canvas MenuBackground() {
    Canvas c = Backdrop();
    Heading(c, "おまけ");
    Plate(c, 218, 188, 582, 272, "CG モード", 28, false, false);
    Plate(c, 218, 288, 582, 372, "回想モード", 28, false, false);
    Plate(c, 218, 388, 582, 472, "音楽モード", 28, false, false);
    Plate(c, 634, 2, 798, 54, "タイトルへ", 20, false, false);
    return c;
}

// The track rows: where a button is drawn, and the sheet row of its marked cell.
constexpr int kLeftRows[] = {190, 230, 271, 311, 351, 392, 431, 472};
constexpr int kPressedRows[] = {412, 452, 493, 533, 573, 614, 653, 694};

Canvas MusicBackground() {
    Canvas c = Backdrop();
    Heading(c, "音楽モード");
    BackButtons(c);
    const char* titles[] = {"01  霧の町の灯守", "02  夕暮れの鐘", "03  夜の坂道", "04  おまけの小径"};
    for (int r = 0; r < 8; ++r) {
        for (int x : {103, 411}) {
            if (x == 411 && r >= 5) continue;
            c.Shape(x, kLeftRows[r], x + 290, kLeftRows[r] + 40, [=](double px, double py) {
                return BoxDistance(px, py, x + 3, kLeftRows[r] + 3, x + 287, kLeftRows[r] + 37, 12);
            }, Rgb{26, 30, 54}, 0.8);
        }
        if (r < 4) c.Text(103 + 44, kLeftRows[r] + 10, 20, titles[r], kInk, true);
    }
    return c;
}

// The 800 x 600 window at (x, y) of a story picture, boxed down to w x h.
Canvas Thumbnail(const NamedPicture& p, int x, int y, int w, int h) {
    Canvas c(w, h, false);
    const double sx = 800.0 / w, sy = 600.0 / h;
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int yy = static_cast<int>(ty * sy); yy < static_cast<int>((ty + 1) * sy); ++yy)
                for (int xx = static_cast<int>(tx * sx); xx < static_cast<int>((tx + 1) * sx); ++xx) {
                    const int px = x + xx, py = y + yy;
                    if (px < 0 || py < 0 || px >= p.picture.width || py >= p.picture.height) continue;
                    const size_t i = (static_cast<size_t>(py) * p.picture.width + px) * 3;
                    b += p.picture.bgr[i];
                    g += p.picture.bgr[i + 1];
                    r += p.picture.bgr[i + 2];
                    ++n;
                }
            if (n) c.Paint(tx, ty, Rgb{r / n, g / n, b / n}, 1.0);
        }
    return c;
}

const NamedPicture* Find(const std::vector<NamedPicture>& story, const std::string& name) {
    for (const NamedPicture& p : story)
        if (p.name == name) return &p;
    return nullptr;
}

// A thumbnail framed in a thin light edge, placed into its sheet.
void PlaceThumbnail(Canvas& sheet, const Canvas& t, int x, int y) {
    for (int ty = 0; ty < t.Height(); ++ty)
        for (int tx = 0; tx < t.Width(); ++tx) {
            const bool edge = tx == 0 || ty == 0 || tx == t.Width() - 1 || ty == t.Height() - 1;
            sheet.Paint(x + tx, y + ty, edge ? Rgb{230, 220, 200} : t.At(tx, ty), 1.0);
        }
}

// A slot that shows nothing yet: a dark recess with a question mark.
void LockedSlot(Canvas& c, int x, int y, int w, int h) {
    c.Shape(x, y, x + w, y + h, [=](double px, double py) { return BoxDistance(px, py, x + 1, y + 1, x + w - 1, y + h - 1, 4); },
            Rgb{10, 10, 22}, 0.85);
    const int tw = c.TextWidth(32, "？", true);
    c.Text(x + (w - tw) / 2, y + (h - 32) / 2, 32, "？", Rgb{90, 90, 130}, true);
}

}  // namespace

std::vector<NamedPicture> ExtrasPictures(const std::vector<NamedPicture>& story) {
    std::vector<NamedPicture> out;
    auto add = [&](const char* name, const Canvas& c) { out.push_back({name, c.ToPicture(), Kind::Rgb24}); };
    add("addmode_01.bmp", MenuBackground());

    Canvas parts(736, 1072, false);
    parts.Fill([](double, double) { return kKey; });
    const char* galleries[] = {"CG モード", "回想モード", "音楽モード"};
    for (int i = 0; i < 3; ++i) {
        KeyedCell(parts, 0, 100 * i, 368, 88, galleries[i], 28, true);
        KeyedCell(parts, 368, 100 * i, 368, 88, galleries[i], 28, false);
    }
    OpaqueCell(parts, 0, 288, 168, 56, 632, 0, "タイトルへ", 20, false);
    OpaqueCell(parts, 0, 344, 168, 56, 632, 0, "タイトルへ", 20, true);
    OpaqueCell(parts, 168, 288, 168, 56, 632, 57, "戻る", 20, false);
    OpaqueCell(parts, 168, 344, 168, 56, 632, 57, "戻る", 20, true);
    OpaqueCell(parts, 336, 288, 56, 40, 257, 99, "<", 20, false);
    OpaqueCell(parts, 392, 288, 56, 40, 487, 99, ">", 20, false);
    for (int r = 0; r < 8; ++r)
        for (int x : {6, 314}) {
            TrackCell(parts, x, kPressedRows[r], true);
            TrackCell(parts, x, kPressedRows[r] + 336, false);
        }
    add("addmode_parts.bmp", parts);
    add("bgm_mode.bmp", MusicBackground());

    // The CG gallery: one page of the story's pictures, each slot's first picture as it is shown.
    struct Slot {
        const char* name;
        int x, y;
    };
    const Slot cgs[] = {{"bg_dusk.bmp", 0, 0},     {"bg_street.bmp", 0, 0}, {"bg_slope.bmp", 0, 600},
                        {"bg_workshop.bmp", 0, 0}, {"bg_hill.bmp", 0, 0},   {"bg_town_wide.bmp", 0, 0}};
    Canvas cgPage = Backdrop();
    Heading(cgPage, "CG モード");
    BackButtons(cgPage);
    PageButtons(cgPage, 1);
    const int cgX[] = {60, 200, 340, 480, 620}, cgY[] = {168, 273, 379, 484};
    for (int k = 0; k < 20; ++k) LockedSlot(cgPage, cgX[k % 5], cgY[k / 5], 120, 90);
    add("cgmode_p1.bmp", cgPage);
    Canvas cgSheet(700, 416, false);
    cgSheet.Fill([](double, double) { return kKey; });
    for (int k = 0; k < static_cast<int>(std::size(cgs)); ++k)
        if (const NamedPicture* p = Find(story, cgs[k].name))
            PlaceThumbnail(cgSheet, Thumbnail(*p, cgs[k].x, cgs[k].y, 120, 90), (k % 5) * 140 + 4, (k / 5) * 105 + 4);
    add("cgmode_samnail.bmp", cgSheet);

    // The scene gallery: one page, the workshop's scene first.
    Canvas scenePage = Backdrop();
    Heading(scenePage, "回想モード");
    BackButtons(scenePage);
    PageButtons(scenePage, 1);
    const int sceneX[] = {27, 222, 419, 616}, sceneY[] = {180, 405};
    for (int k = 0; k < 8; ++k) LockedSlot(scenePage, sceneX[k % 4], sceneY[k / 4], 160, 120);
    scenePage.Text(27, 310, 18, "灯守の小屋", kInk, true);
    add("kaiso_p1.bmp", scenePage);
    Canvas sceneSheet(640, 240, false);
    sceneSheet.Fill([](double, double) { return kKey; });
    if (const NamedPicture* p = Find(story, "bg_workshop.bmp")) PlaceThumbnail(sceneSheet, Thumbnail(*p, 0, 0, 160, 120), 0, 0);
    add("kaiso_samnail.bmp", sceneSheet);
    return out;
}

}  // namespace demobuild
