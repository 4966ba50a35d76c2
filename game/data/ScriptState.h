// Everything the running story needs to continue; the start of every save body, stored raw, so
// the layout is the file format. Parts whose records are not declared yet are kept as bytes of
// their exact size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/data/ChoiceRecord.h"
#include "game/data/ScriptSoundSlot.h"
#include "game/data/WeatherRecord.h"
#include "game/data/WindowSetting.h"
#include "game/scene/FontRecord.h"
#include "game/scene/ImageEntry.h"
#include "game/scene/LayerState.h"
#include "game/scene/MessageText.h"

// A save body is this struct followed by the variable values: 77336 bytes plus 2000 values of 4
// bytes give the 85336 asserted in SaveFile.h. Changing a field's size or place therefore changes
// the format of existing files. Members must stay plain inline data, since a std::string or a
// pointer would put an address into the file instead of its content.
struct ScriptState {
    // Sizes messages, fonts and windowSettings alike, so one window number indexes all three. A
    // fourth window would lengthen each of them and move every field from fonts onwards.
    static constexpr int32_t kWindows = 3;

    // The current window; window 0 when a damaged state holds a number that is none of the three.
    int32_t CurrentWindow() const { return currentWindow >= 0 && currentWindow < kWindows ? currentWindow : 0; }
    static constexpr int32_t kTextChoices = 5;
    static constexpr int32_t kMaskChoices = 16;
    static constexpr int32_t kCallStack = 100;
    static constexpr int32_t kWindowRecords = 8;
    static constexpr int32_t kSoundSlots = 8;

    char scriptName[32];
    // The word keeps its four bytes in the file so that lineIndex stays at offset 36; a value read
    // back from a save must not be used.
    uint32_t scriptText;        // meaningless in a file
    int32_t lineIndex;          // token index of the next line to run
    char sceneName[32];
    MessageText messages[kWindows];
    FontRecord fonts[kWindows];
    WindowSetting windowSettings[kWindows];
    // Comes unchecked from the file, so index the window arrays through CurrentWindow(): a stored
    // 3 or -1 gives 0 there.
    int32_t currentWindow;
    uint8_t reserved27148[12];
    ChoiceRecord textChoices[kTextChoices];
    ChoiceRecord maskChoices[kMaskChoices];
    char maskChoicePicture[32];
    // Raw file content like the other counts: hold it to 0..kTextChoices before using it as a loop
    // bound over textChoices.
    int32_t textChoiceCount;
    int32_t maskChoiceCount;
    int32_t choiceRun;
    // 100 names of 260 bytes fill 26000 bytes, from 31740 up to callStackLines at 57740.
    char callStackNames[kCallStack][260];
    int32_t callStackLines[kCallStack];
    int32_t callStackDepth;
    int32_t choiceMode;
    LayerState currentLayers;
    LayerState nextLayers;
    WindowRecord windowRecords[kWindowRecords];
    // The length is a literal, so a change of kWindowRecords does not resize this array.
    int32_t windowOrder[8];
    ScriptSoundSlot soundSlots[kSoundSlots];
    uint32_t systemIcon;
    WeatherRecord rain;
    WeatherRecord snow;
    WeatherRecord leaves;
    // Together with the next 44 bytes this holds the place up to weatherMask: 71760 + 680 + 44 =
    // 72484.
    uint8_t reserved71760[680];
    uint8_t reserved72440[44];
    char weatherMask[32];
    ImageEntry images[100];
    uint32_t waitIcon;
    uint32_t sysLock;
    uint32_t syncStart;
    uint32_t winDisplay;
    uint32_t windowPosition;
};
static_assert(sizeof(ScriptState) == 77336);
// The size alone would not notice two equally large fields changing places. Swapping rain and
// snow, 80 bytes each, keeps 77336 but fails the offset checks at 71520 and 71600.
static_assert(offsetof(ScriptState, scriptName) == 0);
static_assert(offsetof(ScriptState, scriptText) == 32);
static_assert(offsetof(ScriptState, lineIndex) == 36);
static_assert(offsetof(ScriptState, sceneName) == 40);
static_assert(offsetof(ScriptState, messages) == 72);
static_assert(offsetof(ScriptState, fonts) == 26748);
static_assert(offsetof(ScriptState, windowSettings) == 26916);
static_assert(offsetof(ScriptState, currentWindow) == 27144);
static_assert(offsetof(ScriptState, reserved27148) == 27148);
static_assert(offsetof(ScriptState, textChoices) == 27160);
static_assert(offsetof(ScriptState, maskChoices) == 28240);
static_assert(offsetof(ScriptState, maskChoicePicture) == 31696);
static_assert(offsetof(ScriptState, textChoiceCount) == 31728);
static_assert(offsetof(ScriptState, maskChoiceCount) == 31732);
static_assert(offsetof(ScriptState, choiceRun) == 31736);
static_assert(offsetof(ScriptState, callStackNames) == 31740);
static_assert(offsetof(ScriptState, callStackLines) == 57740);
static_assert(offsetof(ScriptState, callStackDepth) == 58140);
static_assert(offsetof(ScriptState, choiceMode) == 58144);
static_assert(offsetof(ScriptState, currentLayers) == 58148);
static_assert(offsetof(ScriptState, nextLayers) == 64352);
static_assert(offsetof(ScriptState, windowRecords) == 70556);
static_assert(offsetof(ScriptState, windowOrder) == 71164);
static_assert(offsetof(ScriptState, soundSlots) == 71196);
static_assert(offsetof(ScriptState, systemIcon) == 71516);
static_assert(offsetof(ScriptState, rain) == 71520);
static_assert(offsetof(ScriptState, snow) == 71600);
static_assert(offsetof(ScriptState, leaves) == 71680);
static_assert(offsetof(ScriptState, reserved71760) == 71760);
static_assert(offsetof(ScriptState, reserved72440) == 72440);
static_assert(offsetof(ScriptState, weatherMask) == 72484);
static_assert(offsetof(ScriptState, images) == 72516);
static_assert(offsetof(ScriptState, waitIcon) == 77316);
static_assert(offsetof(ScriptState, sysLock) == 77320);
static_assert(offsetof(ScriptState, syncStart) == 77324);
static_assert(offsetof(ScriptState, winDisplay) == 77328);
static_assert(offsetof(ScriptState, windowPosition) == 77332);
