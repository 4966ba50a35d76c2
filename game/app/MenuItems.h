// The command ids of the game's menu bar (the menu resource), for the handlers that act on them
// and the screens that check, grey or rename them.
#pragma once

#include "platform/Win32.h"

namespace menu {

enum : UINT {
    kReturnToTitle = 40088,
    kSave = 40102,
    kLoad = 40103,
    kQuit = 40047,
    kWindowMode = 40015,
    kFullScreenMode = 40016,
    kMuteAll = 40107,
    kMuteBgm = 40108,
    kMuteSe = 40038,
    kMuteVoice = 40043,
    kEffectsOff = 40040,
    kAutoPage = 40112,
    kSkipUnread = 40113,
    kCursorFollow = 40042,
    kFontPage = 40109,
    kMessagePage = 40110,
    kWindowPage = 40111,
    kSoundPage = 40035,
    // Not an item: names the four option pages together for enabling and greying.
    kOptionPages = 40087,
    kMessageSkip = 40010,
    kCommandList = 40129,
    kVersion = 40046,
};

}  // namespace menu
