// The story's scenes, 800 x 600 each: the town at dusk, the misty lamp street, the lamplighter's
// workshop and the hill with the lighthouse, dark and lit.
#include "tools/demobuild/Backgrounds.h"

#include <cmath>

namespace demobuild {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The town under an evening sky. The ground below the roofs stays dark (30, 26, 40): the message
// window lies over it.
Canvas Dusk() {
    Canvas c(800, 600, false);
    const Rgb top{34, 40, 96}, horizon{236, 150, 110}, ground{30, 26, 40};
    c.Fill([&](double x, double y) {
        if (y >= 420) return ground;
        const double t = y / 420.0;
        Rgb sky = Mix(top, horizon, t * t);
        // The sun has just gone: a warm glow low on the right.
        const double d = std::hypot(x - 600, (y - 430) * 1.6) / 260.0;
        // The glow's centre lies 10 pixels below the skyline. Stretching the vertical distance by
        // 1.6 flattens it: it falls to 1/e at 260 pixels sideways but at about 160 upwards.
        sky = Mix(sky, Rgb{255, 196, 140}, 0.55 * std::exp(-d * d));
        return sky;
    });
    // Thin clouds lit from below.
    for (int i = 0; i < 5; ++i) {
        const double cy = 120 + 45 * i, cx = 120 + 150 * i + 60 * Hash(i, 7);
        // The ellipses shrink from 150 to 102 in half-width and grow from 5 to 9 in half-height,
        // so this one box has room for all five.
        c.Shape(cx - 160, cy - 12, cx + 160, cy + 12,
                [=](double x, double y) { return EllipseDistance(x, y, cx, cy, 150 - 12 * i, 5 + i); },
                Rgb{250, 170, 150}, 0.25);
    }
    // Houses: blocks with gabled roofs, a bell tower among them.
    const Rgb far{70, 56, 80}, near{44, 36, 56};
    // The far row is painted first so that the near one covers it.
    for (int row = 0; row < 2; ++row) {
        const Rgb wall = row == 0 ? far : near;
        const double base = 420, scale = row == 0 ? 0.7 : 1.0;
        // No step in the loop header: x moves on at the end of the body by the width of the house
        // just drawn plus a gap.
        for (double x = -20 + row * 35; x < 820;) {
            // The house's left edge is its seed. Adding 1000 keeps the rows apart, as x stays
            // below 820.
            const int n = static_cast<int>(x) + row * 1000;
            // A Hash of 0.5 for both gives a near house 70 wide and 65 high, and a far one 49 by
            // 45.5.
            const double w = (50 + 40 * Hash(n, 1)) * scale, h = (40 + 50 * Hash(n, 2)) * scale;
            // Far houses rise 30 pixels more, so their roofs show above the near row, while their
            // walls still reach down to the same base.
            const double roof = h * 0.45, top = base - h - (row == 0 ? 30 : 0);
            c.Shape(x, top, x + w, base, [=](double px, double py) { return BoxDistance(px, py, x, top, x + w, base + 10, 0); }, wall);
            // The roof overhangs the wall by 4 pixels on each side and overlaps it by 1, so no gap
            // opens between them.
            c.Shape(x - 4, top - roof, x + w + 4, top + 1, [=](double px, double py) {
                return PolygonDistance(px, py, {{x - 4, top + 1}, {x + w / 2, top - roof}, {x + w + 4, top + 1}});
            }, Scale(wall, 0.85));
            // Lit windows in the near row.
            if (row == 1) {
                // A near house 70 wide and 65 high has room for three rows of four windows. Each
                // window is decided by its own position, so some stay dark.
                for (double wy = top + 8; wy + 10 < base - 4; wy += 18)
                    for (double wx = x + 8; wx + 8 < x + w - 4; wx += 16)
                        if (Hash(static_cast<int>(wx), static_cast<int>(wy)) < 0.45)
                            c.Shape(wx, wy, wx + 7, wy + 10,
                                    [=](double px, double py) { return BoxDistance(px, py, wx, wy, wx + 7, wy + 10, 1); },
                                    Rgb{250, 214, 120});
            }
            x += w + 4 + 12 * Hash(n, 3);
        }
    }
    // The bell tower.
    const double tx = 250;
    c.Shape(tx - 22, 240, tx + 22, 420, [=](double x, double y) { return BoxDistance(x, y, tx - 22, 240, tx + 22, 430, 0); }, near);
    c.Shape(tx - 30, 190, tx + 30, 242, [=](double x, double y) {
        return PolygonDistance(x, y, {{tx - 30, 242}, {tx, 190}, {tx + 30, 242}});
    }, Scale(near, 0.85));
    // min joins the two shapes: a box with a disc on its top edge makes the round-headed opening.
    // It has to be painted before the bell that hangs in it.
    c.Shape(tx - 10, 252, tx + 10, 280, [=](double x, double y) {
        return std::min(BoxDistance(x, y, tx - 9, 262, tx + 9, 282, 0), CircleDistance(x, y, tx, 262, 9));
    }, Rgb{236, 160, 110});
    c.Shape(tx - 7, 262, tx + 7, 278, [=](double x, double y) { return EllipseDistance(x, y, tx, 271, 6, 7); }, Rgb{90, 64, 50});
    // Mist gathers between the houses.
    for (int y = 300; y < 420; ++y)
        for (int x = 0; x < 800; ++x) c.Paint(x, y, Rgb{150, 120, 140}, 0.18 * std::exp(-std::pow((y - 405) / 22.0, 2)));
    return c;
}

// A cobbled street climbing into the fog at night; its lamps are all out.
namespace {
// The vanishing point, shared by the roof line, the house test and the picture; the three agree
// only while they all use it.
constexpr double kStreetVx = 400, kStreetVy = 250;
// The roof line climbs half a pixel for each pixel away from the middle, and each house bay lifts
// it by a further multiple of 12. The bay number must be worked out as in Street, or the steps
// would not fall on the borders between houses. The comparison with kStreetVx serves as a 0 or 1
// seed, so the two sides differ.
double StreetWallTop(double x) {
    const double dx = std::abs(x - kStreetVx);
    return kStreetVy - dx * 0.5 - 12 * std::floor(Hash(static_cast<int>(3000.0 / (dx + 30) / 9.0), x < kStreetVx) * 3);
}
}  // namespace

// Tells whether a point lies on a house front, by the same test that Street paints with; change
// both together. At x = 600 the road edge is at 440 and the roof line at 150 or higher, so y = 300
// is a house and y = 500 is road.
bool StreetHouseAt(double x, double y) {
    const double roadEdge = kStreetVy + std::abs(x - kStreetVx) * 0.95;
    return y >= StreetWallTop(x) && (y < roadEdge || y < kStreetVy);
}

Canvas Street(int litLamps) {
    Canvas c(800, 600, false);
    const double vx = kStreetVx, vy = kStreetVy;
    const Rgb fog{92, 108, 132}, skyTop{14, 20, 44}, wallNear{34, 38, 56}, stone{64, 66, 80};
    c.Fill([&](double x, double y) {
        const double dx = std::abs(x - vx);
        const double wallTop = StreetWallTop(x), roadEdge = vy + dx * 0.95;
        Rgb col;
        double depth;  // 0 near, 1 at the vanishing point
        if (y < wallTop) {
            col = Mix(skyTop, fog, Smooth(0, vy, y) * 0.8);
            depth = 1;
        } else if (y < roadEdge || y < vy) {
            // House fronts along both sides: windows dark, a few glowing faintly.
            const double s = 3000.0 / (dx + 30);
            // Runs from 0 at the roof line to 1 at the road edge. The max guards the division near
            // the vanishing point, where the front can shrink to no height.
            const double v = (y - wallTop) / std::max(1.0, roadEdge - wallTop);
            // Equal steps of s / 9 give perspective: bay 1 covers distances of about 137 to 303
            // pixels from the middle, bay 2 only 81 to 137.
            const int bay = static_cast<int>(std::floor(s / 9.0));
            const double f = s / 9.0 - bay;
            col = Mix(wallNear, Rgb{48, 50, 70}, Hash(bay, x < vx ? 1 : 2) * 0.5);
            const bool window = f > 0.35 && f < 0.65 && ((v > 0.2 && v < 0.32) || (v > 0.5 && v < 0.62));
            // v * 3 truncates to 0 across the upper window and 1 across the lower, so a whole
            // window shares one draw. The 5 and 9 keep the two sides apart.
            if (window) col = Hash(bay, static_cast<int>(v * 3) + (x < vx ? 5 : 9)) < 0.15 ? Rgb{150, 120, 80} : Rgb{20, 24, 36};
            depth = 1 - dx / 400.0;
        } else {
            // Cobbles: rows get narrower with distance.
            const double z = 300.0 / (y - vy + 1);
            // Dividing by the depth below the horizon makes the stones shrink towards it; the 1
            // keeps the divisor from zero at the horizon itself.
            const double across = (x - vx) / (y - vy + 1);
            const int rowN = static_cast<int>(std::floor(z * 6));
            // Odd rows are shifted by half a stone, so the joints do not line up from row to row.
            const double u = across * 5 + (rowN % 2) * 0.5;
            const double fu = u - std::floor(u), fz = z * 6 - rowN;
            // Measures how far the point is from the nearest joint, across or along the road. At 0
            // the mix below gives the dark joint colour, from 1/3 upwards the full stone colour.
            const double grout = std::min(std::min(fu, 1 - fu) * (y - vy) / 20, std::min(fz, 1 - fz) * 5);
            col = Mix(Rgb{30, 32, 42}, Mix(stone, Rgb{80, 84, 100}, Hash(rowN, static_cast<int>(std::floor(u)))), Clamp01(grout * 3));
            // The road is wet: a faint sheen down the middle.
            col = Mix(col, Rgb{120, 130, 160}, 0.18 * std::exp(-std::pow((x - vx) / (y - vy + 40) * 2.5, 2)));
            depth = 1 - (y - vy) / 350.0;
        }
        // Squaring holds the fog back nearby: depth 0.5 mixes in 22.5 percent, depth 1 the full
        // 90.
        return Mix(col, fog, Clamp01(depth * depth * 0.9));
    });
    // Lamp posts on both sides, nearest first.
    for (int i = 4; i >= 0; --i) {
        // i = 4 is the farthest pair, with its foot at about y = 327, and i = 0 the nearest, at
        // 590. Counting down paints the far posts first, so nearer ones overlap them.
        const double base = vy + 340 / (1 + i * 0.85);
        const double h = (base - vy) * 1.25, w = std::max(1.5, h * 0.022);
        // Follows the road's own fog formula, so a post fades as much as the cobbles at its foot.
        const double fogK = Clamp01(std::pow(1 - (base - vy) / 350.0, 2) * 0.9);
        // Lamps light from the far end, a pair at a time: litLamps = 2 lights i = 4 and i = 3, 0
        // none, and 5 or more all of them.
        const bool lit = 4 - i < litLamps;
        const Rgb iron = Mix(Rgb{16, 18, 26}, fog, fogK);
        const Rgb glass = lit ? Rgb{255, 222, 150} : Mix(Rgb{58, 66, 84}, fog, fogK);
        for (int side = -1; side <= 1; side += 2) {
            // The factor 1.05 is close to 1 / 0.95, the slope of the road edge, so each post
            // stands at the foot of the houses.
            const double x = vx + side * (base - vy) * 1.05;
            const double top = base - h;
            c.Shape(x - w * 2, top, x + w * 2, base, [=](double px, double py) {
                return BoxDistance(px, py, x - w / 2, top + h * 0.08, x + w / 2, base, 0);
            }, iron);
            c.Shape(x - w * 4, base - h * 0.05, x + w * 4, base, [=](double px, double py) {
                return BoxDistance(px, py, x - w * 1.6, base - h * 0.04, x + w * 1.6, base, w * 0.5);
            }, iron);
            const double lw = h * 0.07;
            c.Shape(x - lw, top - lw * 0.4, x + lw, top + h * 0.1, [=](double px, double py) {
                return PolygonDistance(px, py, {{x - lw * 0.75, top}, {x + lw * 0.75, top}, {x + lw * 0.5, top + h * 0.09},
                                                {x - lw * 0.5, top + h * 0.09}});
            }, glass);
            c.Shape(x - lw, top - lw * 0.5, x + lw, top + 1, [=](double px, double py) {
                return PolygonDistance(px, py, {{x - lw, top + 1}, {x, top - lw * 0.5}, {x + lw, top + 1}});
            }, iron);
            if (lit) {
                // The flame's halo in the fog and its pool of light on the cobbles.
                c.Glow(x, top + h * 0.05, h * 0.16, Rgb{255, 180, 90}, 0.9);
                c.Glow(x, base, h * 0.22, Rgb{200, 140, 70}, 0.25);
            }
        }
    }
    // Drifting mist.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // The inner sine bends the bands so that they do not stand as straight columns. k
            // stays between 0 and 1, which caps the mist at 0.12.
            const double k = 0.5 + 0.5 * std::sin(x / 90.0 + std::sin(y / 40.0) * 1.5);
            c.Paint(x, y, fog, 0.12 * k * std::exp(-std::pow((y - 330) / 120.0, 2)));
        }
    return c;
}

// Inside the lamplighter's workshop: plank walls, a misty window, shelves of lanterns.
Canvas Workshop() {
    Canvas c(800, 600, false);
    c.Fill([](double x, double y) {
        if (y >= 470) {
            // The divisor grows with y, so boards widen towards the viewer: the first is about 9
            // pixels deep, the fifth about 38.
            const int board = static_cast<int>(std::floor((y - 470) / (8 + (y - 470) * 0.12)));
            Rgb floor = Mix(Rgb{70, 44, 30}, Rgb{96, 62, 40}, Hash(board, 3));
            return Scale(floor, 0.75 + 0.25 * (y - 470) / 130);
        }
        const int plank = static_cast<int>(x / 58);
        const double fx = x / 58 - plank;
        Rgb wood = Mix(Rgb{104, 66, 42}, Rgb{128, 84, 52}, Hash(plank, 11));
        // The first 4 percent of each 58-pixel plank, a little over 2 pixels, forms the dark seam.
        wood = Mix(wood, Rgb{60, 36, 24}, fx < 0.04 ? 0.7 : 0.0);
        // The plank number shifts the grain's phase, so it does not run on unbroken from one plank
        // to the next.
        wood = Mix(wood, Rgb{90, 58, 38}, 0.15 * (0.5 + 0.5 * std::sin(y / 7.0 + plank * 3 + std::sin(y / 31.0) * 2)));
        return Scale(wood, 0.55 + 0.45 * y / 470);
    });
    // Skirting board.
    c.Shape(0, 462, 800, 474, [](double x, double y) { return BoxDistance(x, y, -10, 462, 810, 474, 0); }, Rgb{54, 32, 22});
    // The window: fog outside, a cross of bars.
    const Rgb frame{50, 30, 20};
    // Painted from back to front: the frame, the pane set 12 pixels inside it, then the bars
    // across the pane.
    c.Shape(80, 100, 300, 340, [](double x, double y) { return BoxDistance(x, y, 80, 100, 300, 340, 4); }, frame);
    c.Shape(92, 112, 288, 328, [](double x, double y) { return BoxDistance(x, y, 92, 112, 288, 328, 2); },
            [](double, double y) { return Mix(Rgb{60, 80, 110}, Rgb{140, 156, 176}, Smooth(112, 328, y)); });
    c.Shape(186, 112, 194, 328, [](double x, double y) { return BoxDistance(x, y, 186, 112, 194, 328, 0); }, frame);
    c.Shape(92, 216, 288, 224, [](double x, double y) { return BoxDistance(x, y, 92, 216, 288, 224, 0); }, frame);
    c.Shape(70, 336, 310, 352, [](double x, double y) { return BoxDistance(x, y, 70, 338, 310, 350, 3); }, Rgb{70, 42, 28});
    // Shelves with lanterns, some glowing.
    for (int s = 0; s < 2; ++s) {
        const double sy = 190 + s * 120;
        c.Shape(480, sy, 770, sy + 12, [=](double x, double y) { return BoxDistance(x, y, 480, sy, 770, sy + 12, 2); }, Rgb{62, 38, 26});
        for (int k = 0; k < 4; ++k) {
            const double lx = 515 + k * 70, top = sy - 62;
            // A chequered pattern: lanterns 0 and 2 glow on the upper shelf, 1 and 3 on the lower.
            const bool lit = (s + k) % 2 == 0;
            const Rgb glass = lit ? Rgb{255, 214, 130} : Rgb{120, 110, 100};
            c.Shape(lx - 20, top, lx + 20, sy, [=](double x, double y) {
                return BoxDistance(x, y, lx - 16, top + 14, lx + 16, sy, 3);
            }, Rgb{40, 34, 30});
            c.Shape(lx - 14, top + 16, lx + 14, sy - 4, [=](double x, double y) {
                return BoxDistance(x, y, lx - 12, top + 18, lx + 12, sy - 5, 2);
            }, glass);
            c.Shape(lx - 16, top - 4, lx + 16, top + 16, [=](double x, double y) {
                return PolygonDistance(x, y, {{lx - 18, top + 15}, {lx, top}, {lx + 18, top + 15}});
            }, Rgb{40, 34, 30});
            // Taking the absolute distance to the circle and subtracting 1.2 turns the disc into a
            // ring 2.4 pixels thick, the handle.
            c.Shape(lx - 6, top - 12, lx + 6, top + 2, [=](double x, double y) {
                return std::abs(CircleDistance(x, y, lx, top - 5, 5)) - 1.2;
            }, Rgb{40, 34, 30});
            if (lit) c.Glow(lx, top + 36, 34, Rgb{255, 170, 80}, 0.35);
        }
    }
    // The workbench in front.
    c.Shape(120, 400, 700, 440, [](double x, double y) { return BoxDistance(x, y, 120, 404, 700, 426, 3); }, Rgb{84, 52, 34});
    for (double lx : {150.0, 670.0})
        c.Shape(lx - 12, 420, lx + 12, 560, [=](double x, double y) { return BoxDistance(x, y, lx - 10, 424, lx + 10, 556, 2); },
                Rgb{64, 40, 26});
    // A hanging lamp lights the room.
    c.Shape(398, 0, 402, 60, [](double x, double y) { return BoxDistance(x, y, 399, -5, 401, 60, 0); }, Rgb{30, 24, 20});
    c.Shape(370, 55, 430, 95, [](double x, double y) {
        return PolygonDistance(x, y, {{380, 60}, {420, 60}, {432, 92}, {368, 92}});
    }, Rgb{50, 40, 30});
    c.Shape(380, 88, 420, 104, [](double x, double y) { return EllipseDistance(x, y, 400, 94, 18, 8); }, Rgb{255, 230, 160});
    c.Glow(400, 110, 190, Rgb{255, 170, 90}, 0.45);
    // Corners fall into shadow.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // An ellipse reaching 276 pixels sideways and 240 up and down from (400, 260) stays
            // clear. This pass comes last so that the shadow falls on the furniture as well as the
            // walls.
            const double d = std::hypot((x - 400) / 460.0, (y - 260) / 400.0);
            c.Paint(x, y, Rgb{12, 8, 6}, Clamp01((d - 0.6) * 1.2));
        }
    return c;
}

// The hill above the town with its lighthouse; `lit` lights the lantern and the town below.
Canvas Hill(bool lit, bool beams) {
    Canvas c(800, 600, false);
    const Rgb top{8, 12, 34}, low{44, 64, 96};
    // The ground fill, the town's lights and the foot of the lighthouse all take their height from
    // this one curve, so a change to it moves them together.
    auto hillLine = [](double x) { return 440 - 90 * std::exp(-std::pow((x - 610) / 230.0, 2)) + 12 * std::sin(x / 70.0); };
    c.Fill([&](double x, double y) {
        if (y > hillLine(x)) {
            const double g = Clamp01((y - hillLine(x)) / 200);
            return Mix(Rgb{26, 38, 40}, Rgb{14, 20, 24}, g);
        }
        Rgb sky = Mix(top, low, Smooth(0, 440, y));
        // One draw per pixel decides whether a star is there. Its brightness is drawn from the row
        // alone, so stars in the same row match.
        const double star = Hash(static_cast<int>(x), static_cast<int>(y));
        if (star > 0.9985 && y < 360) sky = Mix(sky, Rgb{240, 240, 255}, 0.5 + 0.5 * Hash(static_cast<int>(y), 5));
        return sky;
    });
    // A few brighter stars with a soft halo.
    for (int i = 0; i < 24; ++i) {
        const double sx = Hash(i, 21) * 800, sy = Hash(i, 22) * 300;
        c.Glow(sx, sy, 1.6 + Hash(i, 23) * 1.5, Rgb{255, 255, 255}, 0.8);
    }
    // The crescent moon.
    c.Shape(100, 60, 200, 160, [](double x, double y) {
        // max with the negated distance cuts the second disc out of the first. That disc sits up
        // and to the right, which leaves a sickle at the lower left.
        return std::max(CircleDistance(x, y, 150, 110, 38), -CircleDistance(x, y, 168, 98, 34));
    }, Rgb{250, 240, 200});
    c.Glow(150, 110, 70, Rgb{120, 130, 160}, 0.25);
    // Fog lies over the valley, the town's lights under it.
    for (int i = 0; i < 60; ++i) {
        const double lx = Hash(i, 31) * 420, ly = 470 + Hash(i, 32) * 60;
        if (ly < hillLine(lx) + 8) continue;
        // The lights keep their places whether the lighthouse is lit or not; only size and
        // strength change.
        c.Glow(lx, ly, lit ? 4.5 : 2.5, Rgb{255, 190, 110}, lit ? 0.9 : 0.35);
    }
    for (int y = 380; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            c.Paint(x, y, Rgb{90, 110, 130}, 0.35 * std::exp(-std::pow((y - 470) / 50.0, 2)) * (1 - Smooth(300, 700, x) * 0.6));
    // The lighthouse on the hill top.
    const double lx = 612, base = hillLine(612) + 6, towerTop = 200;
    c.Shape(lx - 40, towerTop, lx + 40, base, [=](double x, double y) {
        return PolygonDistance(x, y, {{lx - 17, towerTop}, {lx + 17, towerTop}, {lx + 30, base}, {lx - 30, base}});
    }, [=](double x, double y) {
        // Bands are 34 pixels high counted from the tower's top: the first, from y = 200 to 234,
        // is pale, the next red.
        const bool band = static_cast<int>((y - towerTop) / 34) % 2 == 1;
        Rgb col = band ? Rgb{150, 60, 60} : Rgb{200, 200, 210};
        col = Scale(col, 0.45 + 0.35 * Smooth(lx + 30, lx - 30, x));
        return Mix(col, Rgb{20, 26, 40}, lit ? 0.1 : 0.35);
    });
    c.Shape(lx - 28, towerTop - 8, lx + 28, towerTop + 4, [=](double x, double y) {
        return BoxDistance(x, y, lx - 27, towerTop - 6, lx + 27, towerTop + 2, 2);
    }, Rgb{40, 40, 50});
    const Rgb glass = lit ? Rgb{255, 240, 190} : Rgb{50, 60, 80};
    c.Shape(lx - 18, towerTop - 40, lx + 18, towerTop - 5, [=](double x, double y) {
        return BoxDistance(x, y, lx - 15, towerTop - 38, lx + 15, towerTop - 6, 1);
    }, glass);
    c.Shape(lx - 22, towerTop - 64, lx + 22, towerTop - 36, [=](double x, double y) {
        return std::max(CircleDistance(x, y, lx, towerTop - 38, 20), towerTop - 38 - y);
    }, Rgb{40, 40, 50});
    // With beams false a lit hill comes without rays, so LighthouseBeams can be laid over it at
    // another turn.
    if (lit && beams) LighthouseBeams(c, 0.0);
    return c;
}

// Blends both beams and the lantern's glow onto a finished picture, so it has to run after
// everything the light should cover. The lantern's position repeats the numbers in Hill and must
// move with them; turn is in radians and swings both beams together.
void LighthouseBeams(Canvas& c, double turn) {
    const double lx = 612, towerTop = 200, ly = towerTop - 22;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const double dx = x - lx, dy = y - ly;
            const double d = std::hypot(dx, dy);
            // The beams begin outside the lantern; the two glows at the end fill the middle.
            if (d < 18) continue;
            const double angle = std::atan2(dy, dx);
            // Nearly opposite directions. As y grows downwards, both beams dip slightly below the
            // horizontal at turn 0.
            for (double beam : {kPi - 0.12 + turn, 0.1 + turn}) {
                // Brings the difference into -pi to pi. Without it a beam would break off where
                // atan2 jumps: -3.1 against 3.02 is really about 0.16 apart, not 6.12.
                double da = std::remainder(angle - beam, 2 * kPi);
                // The beam spreads with distance, from about 0.05 radians at the lantern to 0.1 at
                // 450 pixels, while its strength drops to 1/e by 700.
                const double k = std::exp(-std::pow(da / (0.05 + d / 9000), 2)) * std::exp(-d / 700);
                c.Paint(x, y, Rgb{255, 236, 180}, 0.55 * k);
            }
        }
    c.Glow(lx, towerTop - 22, 60, Rgb{255, 220, 150}, 0.8);
    // The small, nearly white core goes over the wide warm glow.
    c.Glow(lx, towerTop - 22, 16, Rgb{255, 255, 230}, 1.0);
}

}  // namespace demobuild
