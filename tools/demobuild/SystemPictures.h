// The game's own pictures: the window parts sheet, the name chips, the choice highlight band,
// the inline icons, the notebook window and the save picture's highlight mask.
#pragma once

#include "tools/demobuild/Canvas.h"

namespace demobuild {

Canvas WinParts();
// One 56 x 32 cell per speaker, side by side in the order given (name_plate.csv must agree).
struct Speaker {
    const char* name;  // CP932
    Rgb colour;
};
constexpr int kNameChipWidth = 56, kNameChipHeight = 32;
Canvas NameChips(const Speaker* speakers, int count);
Canvas HitBand();
Canvas HeartIcon();
Canvas LampIcon();
Canvas NoteWindow();
Canvas DuskMask();

}  // namespace demobuild
