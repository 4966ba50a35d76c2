// The program's resource module: string table, icon, menus, dialogs and bitmaps.
#include "platform/Resources.h"
#include "resources/Tables.h"

namespace nuv {
namespace {

const StringResource kStrings[] = {
    {1, "Velmora"},
    {2, "NUV_ADV_SYSTEM_APP_QEV_CLASS"},
};

// Icon 103: a night-blue square with a pale moon and two stars.
const char* const kIconRows[16] = {
    "bbbbbbbbbbbbbbbb",
    "bnnnnnnnnnnnnnnb",
    "bnnnnnnnnnsnnnnb",
    "bnnnnnyyynnnnnnb",
    "bnnnyyyyynnnnnnb",
    "bnnyyyyynnnnnnnb",
    "bnyyyyynnnnnnnnb",
    "bnyyyyynnnnnnsnb",
    "bnyyyyynnnnnnnnb",
    "bnyyyyyynnnnnnnb",
    "bnnyyyyyyynnnnnb",
    "bnnnyyyyyyyynnnb",
    "bnnnnyyyyyynnnnb",
    "bnsnnnnnnnnnnnnb",
    "bnnnnnnnnnnnnnnb",
    "bbbbbbbbbbbbbbbb",
};
const uint32_t kIconColors[] = {0x101830, 0x1C2C5C, 0xF4E8B0, 0xFFFFFF};

const IconResource kIcons[] = {
    {103, 16, 16, kIconRows, "bnys", kIconColors},
};

}  // namespace

const ResourceModule g_programResources = {
    kStrings, sizeof kStrings / sizeof kStrings[0], kIcons, sizeof kIcons / sizeof kIcons[0],
    resources::kMenus, resources::kMenuCount, resources::kDialogs, resources::kDialogCount,
    resources::kBitmaps, resources::kBitmapCount,
};

}  // namespace nuv
