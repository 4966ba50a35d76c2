/*
 * Builds the full list of pictures by calling the drawing functions one after the other and
 * pairing each result with its file name and its bitmap kind. Pictures that need transparency,
 * such as the figures and window parts, are stored with alpha; backgrounds and masks are plain
 * RGB. The list is also an input: the extras are made from what it holds at that point, so the
 * order of the blocks matters.
 */
#include "tools/demobuild/Pictures.h"

#include <string>
#include <utility>

#include "tools/demobuild/Backgrounds.h"
#include "tools/demobuild/Characters.h"
#include "tools/demobuild/ExtrasPictures.h"
#include "tools/demobuild/Masks.h"
#include "tools/demobuild/SystemPictures.h"
#include "tools/demobuild/TitlePictures.h"
#include "tools/demobuild/TrainingPictures.h"
#include "tools/demobuild/WeatherPictures.h"
#include "tools/demobuild/WideBackgrounds.h"

namespace demobuild {

std::vector<NamedPicture> DrawPictures() {
    using nuv::bmpwriter::Kind;
    // The order of the chips is the order of demo/script/name_plate.csv.
    const Speaker speakers[] = {{"ルカ", {226, 128, 70}}, {"ミオ", {90, 124, 206}}, {"灯守", {120, 150, 104}}};
    std::vector<NamedPicture> out;
    out.push_back({"bg_dusk.bmp", Dusk().ToPicture(), Kind::Rgb24});
    out.push_back({"bg_dusk_mask.bmp", DuskMask().ToPicture(), Kind::Rgb24});
    out.push_back({"bg_street.bmp", Street().ToPicture(), Kind::Rgb24});
    out.push_back({"bg_workshop.bmp", Workshop().ToPicture(), Kind::Rgb24});
    out.push_back({"bg_hill.bmp", Hill(false).ToPicture(), Kind::Rgb24});
    out.push_back({"bg_hill_lit.bmp", Hill(true).ToPicture(), Kind::Rgb24});
    out.push_back({"bg_slope.bmp", Slope().ToPicture(), Kind::Rgb24});
    out.push_back({"bg_town_wide.bmp", TownWide().ToPicture(), Kind::Rgb24});
    out.push_back({"chr_ruka.bmp", Ruka().ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"chr_mio.bmp", Mio().ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"chr_hitomori.bmp", Lamplighter().ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"WIN_PARTS.BMP", WinParts().ToPicture(), Kind::Rgb24Alpha});
    // The count has to match the length of speakers, because NameChips gets a bare pointer and
    // draws one chip for each index below it.
    out.push_back({"NAMECHIP.BMP", NameChips(speakers, 3).ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"hit.BMP", HitBand().ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"icon_heart.bmp", HeartIcon().ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"icon_lamp.bmp", LampIcon().ToPicture(), Kind::Rgb24Alpha});
    out.push_back({"win_note.bmp", NoteWindow().ToPicture(), Kind::Rgb24Alpha});
    // The masks and the pattern strip of the mask transitions.
    out.push_back({"mask_fog.bmp", FogMask().ToPicture(), Kind::Rgb24});
    out.push_back({"mask_flame.bmp", FlameMask().ToPicture(), Kind::Rgb24});
    out.push_back({"mask_rays.bmp", RaysMask().ToPicture(), Kind::Rgb24});
    out.push_back({"mask_edge.bmp", EdgeMask().ToPicture(), Kind::Rgb24});
    out.push_back({"pt_glow.bmp", GlowStrip().ToPicture(), Kind::Rgb24Alpha});
    // The weather: the flake, the leaf strips, the street's mask and its lamps lighting one pair at a time.
    out.push_back({"yuki.bmp", Flake().ToPicture(), Kind::Rgb24});
    // The strip's index comes from its address, so the loop variable must stay a reference into
    // kLeafStrips; a copy would have an unrelated address.
    for (const LeafStripInfo& strip : kLeafStrips) out.push_back({strip.name, LeafStrip(static_cast<int>(&strip - kLeafStrips)).ToPicture(), Kind::Rgb24});
    out.push_back({"bg_street_mask.bmp", StreetMask().ToPicture(), Kind::Rgb24});
    // File numbers start at 0 but Street's argument at 2: bg_street_lit0.bmp comes from Street(2)
    // and bg_street_lit3.bmp from Street(5).
    for (int k = 0; k < 4; ++k)
        out.push_back({"bg_street_lit" + std::to_string(k) + ".bmp", Street(k + 2).ToPicture(), Kind::Rgb24});
    for (NamedPicture& p : TitlePictures()) out.push_back(std::move(p));
    // The call is made once, before the loop starts, so it sees the story and title pictures but
    // not the training ones added below. Its result is a separate vector, so growing out inside
    // the loop does not disturb the iteration.
    for (NamedPicture& p : ExtrasPictures(out)) out.push_back(std::move(p));
    for (NamedPicture& p : TrainingPictures()) out.push_back(std::move(p));
    return out;
}

}  // namespace demobuild
