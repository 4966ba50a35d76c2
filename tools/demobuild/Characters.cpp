// Stylised figures: every part is a smooth shape with a thin dark outline, lit from the upper left.
#include "tools/demobuild/Characters.h"

#include <cmath>

namespace demobuild {
namespace {

constexpr int kWidth = 320, kHeight = 520;
constexpr double kCx = 160;
const Rgb kLine{40, 30, 36};
const Rgb kSkin{250, 222, 200};

using Distance = std::function<double(double, double)>;

// A part: its outline first, then its fill shaded from light (upper left) to shadow.
void Part(Canvas& c, const Distance& d, Rgb colour, double shade = 0.18) {
    c.Shape(0, 0, kWidth, kHeight, [&](double x, double y) { return d(x, y) - 1.6; }, kLine);
    c.Shape(0, 0, kWidth, kHeight, d, [&](double x, double y) {
        const double k = Clamp01((x - kCx) / 260 + (y - 60) / 900);
        return Mix(colour, Scale(colour, 1 - 2 * shade), k);
    });
}

struct Look {
    Rgb hair, coat, accent;
    bool longHair;
};

void Body(Canvas& c, const Look& look) {
    // Coat from the shoulders to the hem, rounded.
    Part(c, [](double x, double y) {
        return PolygonDistance(x, y, {{kCx - 62, 236}, {kCx + 62, 236}, {kCx + 104, 512}, {kCx - 104, 512}}) - 8;
    }, look.coat);
    // Arms hang at the sides.
    for (int side = -1; side <= 1; side += 2) {
        Part(c, [side](double x, double y) { return CapsuleDistance(x, y, kCx + side * 66, 250, kCx + side * 88, 400, 17); }, look.coat);
        Part(c, [side](double x, double y) { return CircleDistance(x, y, kCx + side * 90, 410, 13); }, kSkin, 0.1);
    }
    // A seam and buttons down the front.
    c.Shape(0, 0, kWidth, kHeight, [](double x, double y) { return std::max(std::abs(x - kCx) - 1.2, std::abs(y - 380) - 130); },
            Scale(look.coat, 0.6));
    for (int i = 0; i < 4; ++i)
        c.Shape(0, 0, kWidth, kHeight, [i](double x, double y) { return CircleDistance(x, y, kCx + 10, 290 + 48 * i, 4); },
                look.accent);
}

void Face(Canvas& c, const Look& look, double eyeOpen) {
    Part(c, [](double x, double y) { return BoxDistance(x, y, kCx - 15, 180, kCx + 15, 240, 6); }, kSkin, 0.1);
    Part(c, [](double x, double y) { return EllipseDistance(x, y, kCx, 138, 56, 62); }, kSkin, 0.08);
    for (int side = -1; side <= 1; side += 2) {
        const double ex = kCx + side * 22;
        c.Shape(0, 0, kWidth, kHeight, [=](double x, double y) { return EllipseDistance(x, y, ex, 148, 6.5, 9 * eyeOpen); },
                Scale(look.hair, 0.45));
        c.Shape(0, 0, kWidth, kHeight, [=](double x, double y) { return CircleDistance(x, y, ex - 2, 144, 2.2); }, Rgb{255, 255, 255});
        c.Shape(0, 0, kWidth, kHeight, [=](double x, double y) { return EllipseDistance(x, y, ex + side * 6, 168, 10, 5); },
                Rgb{250, 150, 150}, 0.35);
        c.Shape(0, 0, kWidth, kHeight, [=](double x, double y) { return CapsuleDistance(x, y, ex - 8, 130, ex + 8, 128, 1.6); },
                Scale(look.hair, 0.6));
    }
    c.Shape(0, 0, kWidth, kHeight, [](double x, double y) {
        return std::max(std::abs(CircleDistance(x, y, kCx, 168, 10)) - 1.5, 174 - y);
    }, Rgb{170, 80, 80});
}

void Hair(Canvas& c, const Look& look) {
    // A cap over the crown with a scalloped fringe and locks at the sides.
    Part(c, [](double x, double y) {
        double cap = std::max(EllipseDistance(x, y, kCx, 116, 64, 58), y - 122);
        for (int i = -2; i <= 2; ++i) cap = std::min(cap, EllipseDistance(x, y, kCx + i * 24, 120, 15, 16));
        for (int side = -1; side <= 1; side += 2)
            cap = std::min(cap, CapsuleDistance(x, y, kCx + side * 56, 110, kCx + side * 56, 196, 13));
        return cap;
    }, look.hair, 0.22);
}

void BackHair(Canvas& c, const Look& look) {
    Part(c, [](double x, double y) {
        return std::min(EllipseDistance(x, y, kCx, 220, 86, 150), BoxDistance(x, y, kCx - 86, 150, kCx + 86, 330, 30));
    }, Scale(look.hair, 0.85), 0.2);
}

}  // namespace

// Ruka: short chestnut hair, a cream coat and an orange scarf.
Canvas Ruka() {
    Canvas c(kWidth, kHeight, true);
    const Look look{{150, 90, 56}, {236, 224, 200}, {230, 120, 60}, false};
    Body(c, look);
    Face(c, look, 1.0);
    Hair(c, look);
    Part(c, [](double x, double y) { return CapsuleDistance(x, y, kCx - 44, 226, kCx + 44, 226, 15); }, look.accent);
    Part(c, [](double x, double y) { return CapsuleDistance(x, y, kCx + 28, 232, kCx + 40, 318, 12); }, look.accent);
    return c;
}

// Mio: long blue-black hair with a ribbon, a blue dress and a small notebook in her hands.
Canvas Mio() {
    Canvas c(kWidth, kHeight, true);
    const Look look{{50, 56, 96}, {86, 120, 190}, {240, 240, 250}, true};
    BackHair(c, look);
    Body(c, look);
    // A white collar.
    for (int side = -1; side <= 1; side += 2)
        Part(c, [side](double x, double y) {
            return PolygonDistance(x, y, {{kCx, 240}, {kCx + side * 46, 232}, {kCx + side * 36, 268}});
        }, look.accent, 0.08);
    Face(c, look, 0.9);
    Hair(c, look);
    Part(c, [](double x, double y) {
        return std::min(EllipseDistance(x, y, kCx + 44, 74, 16, 10), EllipseDistance(x, y, kCx + 72, 70, 16, 10));
    }, Rgb{220, 70, 90});
    Part(c, [](double x, double y) { return BoxDistance(x, y, kCx - 34, 370, kCx + 34, 420, 4); }, Rgb{120, 70, 50}, 0.1);
    c.Shape(0, 0, kWidth, kHeight, [](double x, double y) { return CircleDistance(x, y, kCx, 395, 7); }, Rgb{230, 90, 110});
    return c;
}

// The lamplighter: a wide hat, a grey beard, a long dark coat and a lit lantern.
Canvas Lamplighter() {
    Canvas c(kWidth, kHeight, true);
    const Look look{{120, 120, 124}, {60, 72, 66}, {200, 170, 90}, false};
    Body(c, look);
    Face(c, look, 0.55);
    // Beard below the eyes, bushy brows above them.
    Part(c, [](double x, double y) {
        return std::min(EllipseDistance(x, y, kCx, 192, 44, 36), CapsuleDistance(x, y, kCx - 30, 170, kCx + 30, 170, 10));
    }, Rgb{214, 214, 220}, 0.12);
    for (int side = -1; side <= 1; side += 2)
        Part(c, [side](double x, double y) {
            return CapsuleDistance(x, y, kCx + side * 12, 134, kCx + side * 32, 138, 4);
        }, Rgb{214, 214, 220}, 0.12);
    c.Shape(0, 0, kWidth, kHeight, [](double x, double y) {
        return std::max(std::abs(CircleDistance(x, y, kCx, 176, 9)) - 1.5, 180 - y);
    }, Rgb{130, 80, 80});
    Part(c, [](double x, double y) { return EllipseDistance(x, y, kCx, 96, 104, 20); }, Rgb{54, 44, 40});
    Part(c, [](double x, double y) { return BoxDistance(x, y, kCx - 56, 30, kCx + 56, 98, 10); }, Rgb{54, 44, 40});
    c.Shape(0, 0, kWidth, kHeight, [](double x, double y) { return BoxDistance(x, y, kCx - 56, 78, kCx + 56, 90, 0); }, look.accent);
    // The lantern hangs from his right hand.
    const double lx = kCx + 92;
    Part(c, [=](double x, double y) { return std::abs(CapsuleDistance(x, y, lx, 416, lx, 432, 0)) - 2; }, kLine);
    Part(c, [=](double x, double y) { return BoxDistance(x, y, lx - 22, 432, lx + 22, 492, 4); }, Rgb{44, 38, 34});
    c.Shape(0, 0, kWidth, kHeight, [=](double x, double y) { return BoxDistance(x, y, lx - 15, 442, lx + 15, 484, 3); },
            [=](double x, double y) {
                const double d = std::hypot(x - lx, y - 463) / 22;
                return Mix(Rgb{255, 250, 210}, Rgb{255, 170, 70}, Clamp01(d));
            });
    return c;
}

}  // namespace demobuild
