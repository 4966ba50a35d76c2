// A falling leaf: a snowflake's physics at half the gravity, drawn as one cell of its leaf strip,
// turned by a spin of its own and zoomed by its distance; the cells play as a slow animation.
#pragma once

#include <cstdint>

#include "screens/effects/SnowParticle.h"

// The strip of a leaf type: its picture, cell size, cells and updates per cell.
struct LeafType {
    const char* picture;
    int32_t cellWidth, cellHeight;
    int32_t frames;
    int32_t hold;
};

class CFallingObject : public CSnowParticle {
public:
    static constexpr float kGravity = 0.0006f;
    static constexpr int32_t kTypes = 9;
    static const LeafType kLeafTypes[kTypes];

    // Type 0..8 (3 x kind + variant), its strip `leaf`; placed by Respawn.
    CFallingObject(const weather::ParticleRefs& refs, int32_t type, CDirectDrawSurface* leaf);
    ~CFallingObject() override;

    // The zoom of a cell for a projected scale: n = scale / 12 (2 below 1), n x 1024 / cell width.
    static float LeafZoom(int32_t scale, int32_t cellWidth);

    int32_t GetType() const { return m_type; }
    int32_t GetCell() const { return m_cell; }
    int32_t GetAngle() const { return m_angle; }

private:
    uint32_t Update();
    uint32_t Draw();

    CDirectDrawSurface* m_leaf;
    int32_t m_type;
    int32_t m_cell = 0;
    int32_t m_tick = 0;
    int32_t m_spin;
    int32_t m_angle;
};
