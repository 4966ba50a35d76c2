// How far the rain, the snow or the leaves are set up, kept in the script state so that a loaded
// game starts its weather again; a file format.
#pragma once

#include <cstddef>
#include <cstdint>

struct WeatherRecord {
    int32_t on;             // 1 while the effect runs
    char picture[32];       // the snowflake (snow record only)
    int32_t camera[3];      // position x, y, z
    int32_t direction[3];   // camera direction in degrees
    int32_t wind[3];
    int32_t count;          // particles, from the last RainPow, SnowPow or LeafPow
    int32_t interval;       // update interval in ms (snow only)
};
static_assert(sizeof(WeatherRecord) == 80);
static_assert(offsetof(WeatherRecord, on) == 0);
static_assert(offsetof(WeatherRecord, picture) == 4);
static_assert(offsetof(WeatherRecord, camera) == 36);
static_assert(offsetof(WeatherRecord, direction) == 48);
static_assert(offsetof(WeatherRecord, wind) == 60);
static_assert(offsetof(WeatherRecord, count) == 72);
static_assert(offsetof(WeatherRecord, interval) == 76);
