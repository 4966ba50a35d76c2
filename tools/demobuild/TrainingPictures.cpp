#include "tools/demobuild/TrainingPictures.h"

#include <algorithm>

#include "tools/demobuild/Canvas.h"

namespace demobuild {
namespace {

using nuv::bmpwriter::Kind;

constexpr Rgb kKey{0, 255, 0};
constexpr Rgb kNavy{22, 26, 44}, kEdge{170, 180, 210}, kInk{226, 230, 244}, kLit{250, 222, 150}, kPressed{196, 150, 84},
    kBrown{70, 44, 20};

// The panels are 130 x 210; the screen draws the values right of the labels, 32 pixels apart.
constexpr int kPanelWidth = 130, kPanelHeight = 210;
// The command rows inside the command panel (the screen's rows less 156), 90 wide from x 36.
struct Row {
    int y, h;
    const char* caption;
};
constexpr Row kRows[] = {{5, 14, "ランプを磨く"}, {20, 16, "油を足す"},   {54, 14, "ひと休み"}, {68, 16, "地図を見る"},
                         {84, 16, "歌を歌う"},     {102, 14, "手紙を書く"}, {116, 16, "星を数える"}, {132, 16, "窓を拭く"},
                         {150, 14, "火の番"},      {164, 16, "話を聞く"}};
constexpr int kRowX = 36, kRowWidth = 90;

void Frame(Canvas& c, double l, double t, double r, double b, double opacity) {
    c.Shape(l - 1, t - 1, r + 1, b + 1, [=](double x, double y) { return BoxDistance(x, y, l, t, r, b, 6); }, kEdge, 0.8);
    c.Shape(l, t, r, b, [=](double x, double y) { return BoxDistance(x, y, l + 1.5, t + 1.5, r - 1.5, b - 1.5, 5); }, kNavy,
            opacity);
}

// A two-pixel border whose inside stays clear.
void Ring(Canvas& c, double l, double t, double r, double b, double opacity) {
    c.Shape(l - 1, t - 1, r + 1, b + 1, [=](double x, double y) {
        return std::max(BoxDistance(x, y, l, t, r, b, 6), -BoxDistance(x, y, l + 2, t + 2, r - 2, b - 2, 4));
    }, kEdge, opacity);
}

// A caption centred in the rectangle.
void Caption(Canvas& c, int x, int y, int w, int h, int cell, const char* text, Rgb colour, double opacity = 1.0) {
    const int tw = c.TextWidth(cell, text, true);
    c.Text(x + (w - tw) / 2, y + (h - cell) / 2, cell, text, colour, true, opacity);
}

// The six labels left of the value column, whose ground the screen lays itself.
Canvas ValuePanel() {
    Canvas c(kPanelWidth, kPanelHeight, true);
    Frame(c, 1, 1, 67, kPanelHeight - 2, 0.75);
    const char* labels[] = {"体力", "気力", "絆", "好奇心", "勇気", "技術"};
    for (int k = 0; k < 6; ++k) Caption(c, 2, 8 + 32 * k, 64, 24, 16, labels[k], kInk);
    return c;
}

// The lamp oil: its label over the box the screen draws the number in.
Canvas ExtraPanel() {
    Canvas c(kPanelWidth, kPanelHeight, true);
    Frame(c, 1, 1, kPanelWidth - 2, 36, 0.75);
    Caption(c, 1, 3, kPanelWidth - 2, 32, 16, "ランプの油", kLit);
    Ring(c, 67, 38, 125, 69, 0.8);
    return c;
}

// A frame around the date's ground; its inside stays clear.
Canvas DatePanel() {
    Canvas c(120, 60, true);
    Ring(c, 1, 4, 119, 56, 0.9);
    c.Glow(112, 8, 6, Rgb{255, 210, 120}, 0.9);
    for (int y = 0; y < 60; ++y)
        for (int x = 100; x < 120; ++x)
            if (CircleDistance(x + 0.5, y + 0.5, 112, 8, 4) < 0) c.Paint(x, y, Rgb{255, 226, 160}, 1.0);
    return c;
}

Canvas CommandPanel() {
    Canvas c(kPanelWidth, kPanelHeight, true);
    Frame(c, 1, 1, kPanelWidth - 2, 190, 0.7);
    for (const Row& r : kRows) Caption(c, kRowX, r.y, kRowWidth, r.h, 12, r.caption, kInk, 0.35);
    return c;
}

// Opaque plates at every row, copied as they are over the panel.
Canvas CommandPlates(bool pressed) {
    Canvas c(kPanelWidth, kPanelHeight, false);
    for (const Row& r : kRows) {
        c.Shape(kRowX, r.y, kRowX + kRowWidth, r.y + r.h, [](double, double) { return -1.0; }, kNavy);
        const double l = kRowX + 1, t = r.y + 0.5, rr = kRowX + kRowWidth - 1, b = r.y + r.h - 0.5;
        c.Shape(l, t, rr, b, [=](double x, double y) { return BoxDistance(x, y, l, t, rr, b, 5); }, pressed ? kPressed : kLit);
        Caption(c, kRowX + (pressed ? 1 : 0), r.y + (pressed ? 1 : 0), kRowWidth, r.h, 12, r.caption, kBrown);
    }
    return c;
}

// The end button on the colour key: hard edges, so that no pixel mixes with the key.
Canvas EndButton(bool pressed) {
    Canvas plate(kPanelWidth, 36, true);
    plate.Shape(0, 0, kPanelWidth, 36, [](double x, double y) { return BoxDistance(x, y, 2, 2, kPanelWidth - 2, 34, 10); },
                pressed ? kPressed : kLit);
    Caption(plate, pressed ? 1 : 0, pressed ? 1 : 0, kPanelWidth, 36, 18, "出発する", kBrown);
    Canvas c(kPanelWidth, 36, false);
    c.Fill([](double, double) { return kKey; });
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < kPanelWidth; ++x)
            if (plate.AlphaAt(x, y) >= 0.5) c.Paint(x, y, plate.At(x, y), 1.0);
    return c;
}

}  // namespace

std::vector<NamedPicture> TrainingPictures() {
    std::vector<NamedPicture> out;
    out.push_back({"パラメータ.BMP", ValuePanel().ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"コマンドA.BMP", CommandPlates(false).ToPicture(), Kind::Rgb24});
    out.push_back({"コマンドB.BMP", CommandPlates(true).ToPicture(), Kind::Rgb24});
    out.push_back({"コマンドC.BMP", CommandPanel().ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"Tavo体力.BMP", ExtraPanel().ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"日付.BMP", DatePanel().ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"調教終了A.BMP", EndButton(false).ToPicture(), Kind::Rgb24});
    out.push_back({"調教終了B.BMP", EndButton(true).ToPicture(), Kind::Rgb24});
    return out;
}

}  // namespace demobuild
