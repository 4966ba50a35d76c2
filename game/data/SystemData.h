// Everything that outlives a game: the user's options, the 40 character names and text colours,
// the picture-seen flags and the system-wide variables. Stored raw as sys\system.dat, so the
// layout is the file format.
#pragma once

#include <cstddef>
#include <cstdint>

struct SystemData {
    static constexpr int kCharacters = 40;

    int32_t screenMode;             // 1 full screen, otherwise window
    int32_t reservedWords[8];
    uint8_t speakerColours;         // message text takes the speaker's colour
    char fontFace[35];
    int32_t antialias;
    int32_t bold;
    int32_t shadow;
    int32_t outline;
    uint8_t reservedColour[3];
    uint8_t reserved91;
    int32_t textSpeed;              // one glyph every value x 20 ms; 0 shows a page at once
    int32_t autoMode;
    int32_t autoDelay;              // (value + 1) x 500 ms without voice
    int32_t autoVoiceDelay;         // (value + 1) x 500 ms after a voice
    int32_t readColourOn;
    uint8_t readColour[3];          // R, G, B
    uint8_t reserved115;
    uint32_t characterColours[kCharacters];  // 0x00BBGGRR, from name.csv
    char characterNames[kCharacters][260];   // from name.csv
    int32_t windowDisplay;
    int32_t windowColour[3];        // R, G, B in the low byte of each
    int32_t windowAlpha;
    int32_t seVolume;               // hundredths of a dB = setting x -70
    int32_t bgmVolume;
    int32_t voiceVolume;
    int32_t reserved10708;
    int32_t seMute;
    int32_t bgmMute;
    int32_t voiceMute;
    int32_t reserved10724;
    int32_t allMute;
    int32_t lowerBgmForVoice;
    int32_t reserved10736;
    int32_t cursorFollow;
    int32_t effectsOff;
    int32_t skipUnread;
    int32_t saveSortKey;
    int32_t saveSortDirection;
    int32_t saveLastRow;            // row number + 1; 0 none
    int32_t reserved10764;
    int32_t newGameStarted;
    uint32_t pictureSeen[2048];     // by Pict.arc index position
    int32_t systemVariables[2000];  // by variable record index
    int32_t reserved26964;
    int32_t buttonBar;
};
static_assert(sizeof(SystemData) == 26972);
static_assert(offsetof(SystemData, screenMode) == 0);
static_assert(offsetof(SystemData, reservedWords) == 4);
static_assert(offsetof(SystemData, speakerColours) == 36);
static_assert(offsetof(SystemData, fontFace) == 37);
static_assert(offsetof(SystemData, antialias) == 72);
static_assert(offsetof(SystemData, bold) == 76);
static_assert(offsetof(SystemData, shadow) == 80);
static_assert(offsetof(SystemData, outline) == 84);
static_assert(offsetof(SystemData, reservedColour) == 88);
static_assert(offsetof(SystemData, reserved91) == 91);
static_assert(offsetof(SystemData, textSpeed) == 92);
static_assert(offsetof(SystemData, autoMode) == 96);
static_assert(offsetof(SystemData, autoDelay) == 100);
static_assert(offsetof(SystemData, autoVoiceDelay) == 104);
static_assert(offsetof(SystemData, readColourOn) == 108);
static_assert(offsetof(SystemData, readColour) == 112);
static_assert(offsetof(SystemData, reserved115) == 115);
static_assert(offsetof(SystemData, characterColours) == 116);
static_assert(offsetof(SystemData, characterNames) == 276);
static_assert(offsetof(SystemData, windowDisplay) == 10676);
static_assert(offsetof(SystemData, windowColour) == 10680);
static_assert(offsetof(SystemData, windowAlpha) == 10692);
static_assert(offsetof(SystemData, seVolume) == 10696);
static_assert(offsetof(SystemData, bgmVolume) == 10700);
static_assert(offsetof(SystemData, voiceVolume) == 10704);
static_assert(offsetof(SystemData, reserved10708) == 10708);
static_assert(offsetof(SystemData, seMute) == 10712);
static_assert(offsetof(SystemData, bgmMute) == 10716);
static_assert(offsetof(SystemData, voiceMute) == 10720);
static_assert(offsetof(SystemData, reserved10724) == 10724);
static_assert(offsetof(SystemData, allMute) == 10728);
static_assert(offsetof(SystemData, lowerBgmForVoice) == 10732);
static_assert(offsetof(SystemData, reserved10736) == 10736);
static_assert(offsetof(SystemData, cursorFollow) == 10740);
static_assert(offsetof(SystemData, effectsOff) == 10744);
static_assert(offsetof(SystemData, skipUnread) == 10748);
static_assert(offsetof(SystemData, saveSortKey) == 10752);
static_assert(offsetof(SystemData, saveSortDirection) == 10756);
static_assert(offsetof(SystemData, saveLastRow) == 10760);
static_assert(offsetof(SystemData, reserved10764) == 10764);
static_assert(offsetof(SystemData, newGameStarted) == 10768);
static_assert(offsetof(SystemData, pictureSeen) == 10772);
static_assert(offsetof(SystemData, systemVariables) == 18964);
static_assert(offsetof(SystemData, reserved26964) == 26964);
static_assert(offsetof(SystemData, buttonBar) == 26968);
