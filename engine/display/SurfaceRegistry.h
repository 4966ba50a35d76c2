// Every surface that holds an image, in registration order (not owned), so that all of them can
// be rebuilt after the display changed.
#pragma once

#include <cstdint>
#include <vector>

class CDirectDrawSurface;

struct SurfaceRegistry {
    std::vector<CDirectDrawSurface*> surfaces;
    uint32_t count = 0;
};

extern SurfaceRegistry g_surfaceRegistry;
