// The start of every save file: the slot's date, names and comment, which the save and load
// dialog fills before writing and lists afterwards. Stored raw, so the layout is the file format.
#pragma once

#include <cstddef>
#include <cstdint>

struct SaveHeader {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    char dateText[18];   // "%d/%02d/%02d/%02d:%02d"
    char scenario[40];   // the state's scene name at saving time
    char comment[260];
    uint8_t reserved338[2];
    uint32_t colour;     // 0x00BBGGRR
    uint32_t importance; // 1 protected
};
static_assert(sizeof(SaveHeader) == 348);
static_assert(offsetof(SaveHeader, year) == 0);
static_assert(offsetof(SaveHeader, month) == 4);
static_assert(offsetof(SaveHeader, day) == 8);
static_assert(offsetof(SaveHeader, hour) == 12);
static_assert(offsetof(SaveHeader, minute) == 16);
static_assert(offsetof(SaveHeader, dateText) == 20);
static_assert(offsetof(SaveHeader, scenario) == 38);
static_assert(offsetof(SaveHeader, comment) == 78);
static_assert(offsetof(SaveHeader, reserved338) == 338);
static_assert(offsetof(SaveHeader, colour) == 340);
static_assert(offsetof(SaveHeader, importance) == 344);
