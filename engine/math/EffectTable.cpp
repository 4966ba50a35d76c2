/*
 * Builds and owns the lookup tables for one screen size. Init allocates them, always computes the
 * float sine, then takes the other ten from the file or has Compute fill them. Compute splits the
 * map rows among at most eight threads, which write disjoint rows and are joined before it
 * returns. Nothing here locks, so the tables may be shared only once Init is done and until the
 * next Allocate or Free.
 */
#include "engine/math/EffectTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Files.h"

namespace {

// The float sine's own turn; the matrix rotations' index factor is 4096 divided by it.
constexpr double kFloatTurn = 6.283184;

// Holds each value from 0 to 15 once; Compute repeats it every four pixels in both directions.
constexpr uint8_t kDither[4][4] = {{10, 4, 6, 8}, {12, 0, 2, 14}, {7, 9, 11, 5}, {3, 15, 13, 1}};

// a + 1024 below zero, else a mod 1024, truncated toward zero.
uint16_t WrapAngle(double a) {
    // One addition is enough because callers pass 1024 times a sine, never below -1024. For
    // example -100.5 becomes 923.5 and is stored as 923, while 1024.0 wraps to 0.
    const double w = a < 0 ? a + 1024.0 : std::fmod(a, 1024.0);
    return static_cast<uint16_t>(static_cast<int>(w));
}

uint16_t WrapDistance(double d) { return static_cast<uint16_t>(static_cast<int>(std::fmod(d, 1024.0))); }

template <typename T>
T* Table(size_t n) {
    // A failed allocation gives null instead of throwing, so Allocate can test all the tables
    // together. The elements start uninitialised.
    return new (std::nothrow) T[n];
}

template <typename T>
bool ReadWhole(std::FILE* f, T* table, size_t n) {
    return std::fread(table, sizeof(T), n, f) == n;
}

}  // namespace

CEffectTable::~CEffectTable() { Free(); }

bool CEffectTable::Allocate(int w, int h) {
    // Releasing first makes a repeated call replace the tables; pointers handed out by the getters
    // before it are then dangling.
    Free();
    if (w <= 0 || h <= 0) return false;
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    m_map1 = Table<uint16_t>(pixels);
    m_map2 = Table<uint16_t>(pixels);
    m_map3 = Table<uint16_t>(pixels);
    m_map4 = Table<uint16_t>(pixels);
    m_map5 = Table<uint16_t>(pixels);
    m_map6 = Table<uint16_t>(pixels);
    m_sine = Table<int16_t>(kAngleSteps);
    m_cosine = Table<int16_t>(kAngleSteps);
    m_ramp = Table<uint8_t>(kRampSize);
    m_dither = Table<uint8_t>(pixels);
    m_floatSine = Table<float>(kFloatSineSize);
    if (!m_map1 || !m_map2 || !m_map3 || !m_map4 || !m_map5 || !m_map6 || !m_sine || !m_cosine || !m_ramp ||
        !m_dither || !m_floatSine) {
        Free();
        return false;
    }
    // The size is set only on success, so it is nonzero only while every table exists.
    m_width = w;
    m_height = h;
    return true;
}

bool CEffectTable::Init(int w, int h) {
    if (!Allocate(w, h)) return false;
    // Its 5120 entries are one turn of 4096 plus a quarter turn, so a cosine can be read 1024
    // entries further on without wrapping.
    for (size_t i = 0; i < kFloatSineSize; ++i) m_floatSine[i] = FloatSineEntry(static_cast<int>(i));
    // A failed read may have filled some tables already; Compute overwrites all ten.
    if (!ReadFile()) Compute();
    return true;
}

void CEffectTable::Free() {
    delete[] m_map1;
    delete[] m_map2;
    delete[] m_map3;
    delete[] m_map4;
    delete[] m_map5;
    delete[] m_map6;
    delete[] m_sine;
    delete[] m_cosine;
    delete[] m_ramp;
    delete[] m_dither;
    delete[] m_floatSine;
    // Nulling the pointers lets Free run again, as the destructor does after an explicit call.
    m_map1 = m_map2 = m_map3 = m_map4 = m_map5 = m_map6 = nullptr;
    m_sine = m_cosine = nullptr;
    m_ramp = m_dither = nullptr;
    m_floatSine = nullptr;
    m_width = m_height = 0;
}

int16_t CEffectTable::SineEntry(int i) {
    // The cast truncates toward zero: entry 128 is 724.07, stored as 724, and entry 256 is the
    // peak, 1024.
    return static_cast<int16_t>(1024.0 * std::sin(i * 2.0 * std::numbers::pi / 1024.0));
}

int16_t CEffectTable::CosineEntry(int i) {
    return static_cast<int16_t>(1024.0 * std::cos(i * 2.0 * std::numbers::pi / 1024.0));
}

float CEffectTable::FloatSineEntry(int i) { return static_cast<float>(std::sin(i * kFloatTurn / 4096.0)); }

bool CEffectTable::ReadFile() {
    std::FILE* f = nuv::OpenFile("cr.dat", "rb");
    if (!f) return false;
    const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    // The file's order, each table whole; a short file leaves everything to be computed.
    const bool whole = ReadWhole(f, m_dither, pixels) && ReadWhole(f, m_ramp, kRampSize) &&
                       ReadWhole(f, m_map1, pixels) && ReadWhole(f, m_map3, pixels) &&
                       ReadWhole(f, m_map5, pixels) && ReadWhole(f, m_map2, pixels) &&
                       ReadWhole(f, m_map4, pixels) && ReadWhole(f, m_map6, pixels) &&
                       ReadWhole(f, m_sine, kAngleSteps) && ReadWhole(f, m_cosine, kAngleSteps);
    std::fclose(f);
    return whole;
}

// The polar maps of rows [y0, y1): each pixel's entries depend on that pixel alone, so row bands
// can be filled side by side and give the same tables as one pass.
void CEffectTable::ComputeMapRows(int y0, int y1) {
    const int w = m_width;
    const double pi = std::numbers::pi;
    const int cx = w / 2, cy = m_height / 2;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * w + x;
            const double dx = x - cx, dy = y - cy, top = y;
            const double d = std::sqrt(dx * dx + dy * dy);
            // atan2 over pi lies in -1..1 and is taken as radians. Straight right of the centre
            // gives 0, straight below 1024 * sin(0.5) = 490, and straight above -490.9, wrapped to
            // 533.
            m_map1[at] = WrapAngle(1024.0 * std::sin(std::atan2(dy, dx) / pi));
            m_map2[at] = WrapDistance(d);
            // Measured from the middle of the top edge. Since top is never negative, the sine's
            // argument stays within 0..0.5 and the entries within 0..490.
            m_map3[at] = WrapAngle(1024.0 * std::sin(std::atan2(top, dx) / (2.0 * pi)));
            m_map4[at] = WrapDistance(std::sqrt(dx * dx + top * top));
            // fmax keeps the divisor at 2 pi or more, which avoids dividing by zero at the centre
            // and gives a flat disc of 861 out to a distance of about 9.87. Beyond it the value
            // falls: distance 100 gives 100.
            m_map5[at] = WrapAngle(1024.0 * std::sin(2.0 * pi / std::fmax(2.0 * pi, d * 2.0 / pi)));
            m_map6[at] = m_map2[at];
        }
}

void CEffectTable::Compute() {
    const int w = m_width, h = m_height;
    // The lower half is 0; the upper half climbs by one every 2048 entries, from 0 at 524288 to
    // 255 at the last entry.
    for (size_t i = 0; i < kRampSize; ++i) m_ramp[i] = i < kRampSize / 2 ? 0 : static_cast<uint8_t>((i - kRampSize / 2) >> 11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m_dither[static_cast<size_t>(y) * w + x] = kDither[y % 4][x % 4];

    // The trigonometry of the maps is most of the start-up's work: spread it over the processors.
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the clamp then leaves one band
    // and no workers.
    const int bands = static_cast<int>(std::clamp(cores, 1u, 8u));
    std::vector<std::thread> workers;
    for (int b = 1; b < bands; ++b) {
        try {
            // b is captured by value because the loop changes it while the thread runs. Each band
            // ends where the next begins, so uneven heights leave no gap: 100 rows in 8 bands
            // start 0-12, 12-25.
            workers.emplace_back([this, b, bands, h] { ComputeMapRows(h * b / bands, h * (b + 1) / bands); });
        } catch (const std::system_error&) {
            // No thread to be had: this thread does the band itself.
            ComputeMapRows(h * b / bands, h * (b + 1) / bands);
        }
    }
    ComputeMapRows(0, h / bands);
    // A thread still joinable when destroyed would terminate the program.
    for (std::thread& t : workers) t.join();
    for (int i = 0; i < static_cast<int>(kAngleSteps); ++i) {
        m_sine[i] = SineEntry(i);
        m_cosine[i] = CosineEntry(i);
    }
}
