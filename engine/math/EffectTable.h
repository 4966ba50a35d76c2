// The engine's precomputed tables for one screen size: per-pixel polar maps of the iris
// transition, a ramp, a dither map, the 1024-step integer sine and cosine of the rotating blits
// and the 4096-step float sine of the matrix rotations. They are computed, or read from an
// optional "cr.dat" in the current directory.
#pragma once

#include <cstddef>
#include <cstdint>

class CEffectTable {
public:
    static constexpr size_t kAngleSteps = 1024;
    static constexpr size_t kRampSize = 1048576;
    static constexpr size_t kFloatSineSize = 5120;

    CEffectTable() = default;
    virtual ~CEffectTable();
    CEffectTable(const CEffectTable&) = delete;
    CEffectTable& operator=(const CEffectTable&) = delete;

    // The eleven tables for a w x h screen (contents unset); false when memory cannot be had,
    // which leaves every table null.
    bool Allocate(int w, int h);
    // Allocate, then fill: the float sine always computed, the rest from "cr.dat" when it holds
    // every table whole, else computed. False when the tables could not be allocated.
    bool Init(int w, int h);
    void Free();

    const uint16_t* GetHalfTurnAngleMap() const { return m_map1; }
    const uint16_t* GetDistanceMap() const { return m_map2; }
    const uint16_t* GetTopAngleMap() const { return m_map3; }
    const uint16_t* GetTopDistanceMap() const { return m_map4; }
    const uint16_t* GetIrisMap() const { return m_map5; }
    const uint16_t* GetDistanceMap2() const { return m_map6; }
    const int16_t* GetSine() const { return m_sine; }
    const int16_t* GetCosine() const { return m_cosine; }
    const uint8_t* GetRamp() const { return m_ramp; }
    const uint8_t* GetDither() const { return m_dither; }
    const float* GetFloatSine() const { return m_floatSine; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The computed entries, for the tables and for callers that run before them.
    static int16_t SineEntry(int i);
    static int16_t CosineEntry(int i);
    static float FloatSineEntry(int i);

private:
    bool ReadFile();
    void Compute();
    void ComputeMapRows(int y0, int y1);

    uint16_t* m_map1 = nullptr;
    uint16_t* m_map2 = nullptr;
    uint16_t* m_map3 = nullptr;
    uint16_t* m_map4 = nullptr;
    uint16_t* m_map5 = nullptr;
    uint16_t* m_map6 = nullptr;
    int16_t* m_sine = nullptr;
    int16_t* m_cosine = nullptr;
    uint8_t* m_ramp = nullptr;
    uint8_t* m_dither = nullptr;
    float* m_floatSine = nullptr;
    int m_width = 0;
    int m_height = 0;
};

extern CEffectTable g_effectTable;
