/*
 * Fills a system data record with its starting values, either from nothing or over a record in
 * use. Plain options are assigned in both cases, while progress and list sorting survive when keep
 * is not 0. Character names and colours come last, from the name table or as zeros.
 */
#include "game/data/SystemDefaults.h"

#include <cstring>

#include "game/data/SystemData.h"
#include "game/script/NameTable.h"

void SetDefaultSystemData(SystemData& data, int32_t keep, CNameTable* names) {
    // Fields that no later line assigns, such as saveSortKey, saveSortDirection and
    // systemVariables, get their zero only here; with another keep they hold what they had.
    if (keep == 0) std::memset(&data, 0, sizeof data);
    data.screenMode = 0;
    const int32_t reserved[8] = {446, 324, 24, 18, 50, 300, 600, 200};
    std::memcpy(data.reservedWords, reserved, sizeof reserved);

    data.speakerColours = 0;
    // strcpy stops at the NUL, so without this the tail of a longer earlier name would remain in
    // the raw record.
    std::memset(data.fontFace, 0, sizeof data.fontFace);
    std::strcpy(data.fontFace, "ＭＳ ゴシック");
    data.antialias = 1;
    data.bold = 0;
    data.shadow = 0;
    data.outline = 0;
    data.reservedColour[0] = data.reservedColour[1] = data.reservedColour[2] = 255;

    data.textSpeed = 1;
    data.autoMode = 0;
    // Both delays come to (3 + 1) x 500 = 2000 ms.
    data.autoDelay = 3;
    data.autoVoiceDelay = 3;
    data.readColourOn = 0;
    data.readColour[0] = 0;
    data.readColour[1] = 255;
    data.readColour[2] = 255;

    data.windowDisplay = 1;
    data.windowColour[0] = data.windowColour[1] = data.windowColour[2] = 0;
    data.windowAlpha = 128;

    data.seVolume = data.bgmVolume = data.voiceVolume = 0;
    data.reserved10708 = 0;
    data.seMute = data.bgmMute = data.voiceMute = 0;
    data.reserved10724 = 0;
    data.allMute = 0;

    data.lowerBgmForVoice = 1;
    data.reserved10736 = 0;
    data.cursorFollow = 1;
    data.effectsOff = 0;
    data.skipUnread = 0;
    data.saveLastRow = 0;
    data.reserved26964 = 1;
    data.buttonBar = 1;

    if (keep == 0) {
        std::memset(data.pictureSeen, 0, sizeof data.pictureSeen);
        data.reserved10764 = 0;
        data.newGameStarted = 0;
    }

    if (names) {
        names->Load(data);
    } else {
        std::memset(data.characterColours, 0, sizeof data.characterColours);
        std::memset(data.characterNames, 0, sizeof data.characterNames);
    }
}
