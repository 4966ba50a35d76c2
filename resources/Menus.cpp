// Menu 115, the menu bar of the game, and menu 101, the same with a debug pop-up (never loaded).
#include "platform/Menu.h"
#include "resources/Tables.h"

namespace nuv::resources {
namespace {

// Shows a tick from the start. Both screen sizes carry it, so the table alone does not tell which
// one is in force.
constexpr UINT kCheck = MF_CHECKED;

// Fills the last two members of an entry, the child items and their count; plain commands write
// nullptr and 0 there.
#define ITEMS(array) array, sizeof array / sizeof array[0]
// Copied by value into the arrays, so it must be defined above them.
const MenuItemResource kSeparator = {0, "", MF_SEPARATOR, nullptr, 0};

const MenuItemResource kFile[] = {
    {40088, "タイトルへ戻る(&R)", 0, nullptr, 0},
    kSeparator,
    {40102, "セーブ(&S)", 0, nullptr, 0},
    {40103, "ロード(&L)", 0, nullptr, 0},
    kSeparator,
    {40047, "終了(&X)", 0, nullptr, 0},
};

const MenuItemResource kScreenSize[] = {
    {40015, "ｳｨﾝﾄﾞｳ", kCheck, nullptr, 0},
    {40016, "ﾌﾙｽｸﾘｰﾝ", kCheck, nullptr, 0},
};

const MenuItemResource kMessageSkip[] = {
    {40112, "自動改頁(&A)", kCheck, nullptr, 0},
    {40113, "未読ｽｷｯﾌﾟ(&M)", kCheck, nullptr, 0},
};

// The pop-ups used here must be defined first, since sizeof needs their complete arrays. In the
// texts, "&" marks the access key, as in "(&S)".
const MenuItemResource kOptions[] = {
    {0, "画面ｻｲｽﾞ(&S)", MF_POPUP, ITEMS(kScreenSize)},
    kSeparator,
    {40107, "ｻｳﾝﾄﾞをﾐｭｰﾄ(&A)", kCheck, nullptr, 0},
    kSeparator,
    {40108, "BGMをﾐｭｰﾄ(&B)", kCheck, nullptr, 0},
    {40038, "SEをﾐｭｰﾄ(&E)", kCheck, nullptr, 0},
    {40043, "Voiceをﾐｭｰﾄ(&V)", kCheck, nullptr, 0},
    kSeparator,
    {40040, "ｴﾌｪｸﾄON/OFF(&T)", kCheck, nullptr, 0},
    {0, "ﾒｯｾｰｼﾞｽｷｯﾌﾟ(&M)", MF_POPUP, ITEMS(kMessageSkip)},
    {40042, "ｶｰｿﾙ追尾(&C)", kCheck, nullptr, 0},
    kSeparator,
    {40109, "ﾌｫﾝﾄ(&F)", 0, nullptr, 0},
    {40110, "ﾒｯｾｰｼﾞ(&M)", 0, nullptr, 0},
    {40111, "ｳｨﾝﾄﾞｳ(&W)", 0, nullptr, 0},
    {40035, "ｻｳﾝﾄﾞ(&S)", 0, nullptr, 0},
};

const MenuItemResource kHelp[] = {
    {40129, "ｺﾏﾝﾄﾞ一覧(&C)", 0, nullptr, 0},
    {40046, "ﾊﾞｰｼﾞｮﾝ情報(&V)", 0, nullptr, 0},
};

const MenuItemResource kDebug[] = {
    {40019, "ｽｸﾘﾌﾟﾄﾋﾞｭｱ", 0, nullptr, 0},
    {40021, "ﾀｽｸﾋﾞｭｱ", 0, nullptr, 0},
    {40049, "ﾃﾞｨｽﾌﾟﾚｲﾌｫｰﾏｯﾄ", 0, nullptr, 0},
};

// 40010 stands on the bar itself without MF_POPUP: choosing it sends a command at once and opens
// nothing.
const MenuItemResource kBar115[] = {
    {0, "ﾌｧｲﾙ(&F)", MF_POPUP, ITEMS(kFile)},
    {0, "ｵﾌﾟｼｮﾝ(&O)", MF_POPUP, ITEMS(kOptions)},
    {40010, "ﾒｯｾｰｼﾞｽｷｯﾌﾟ", 0, nullptr, 0},
    {0, "ﾍﾙﾌﾟ(&H)", MF_POPUP, ITEMS(kHelp)},
};

// The pop-ups are shared with kBar115, but the bar entries are repeated by hand, so a change to
// one bar has to be made in both.
const MenuItemResource kBar101[] = {
    {0, "ﾌｧｲﾙ(&F)", MF_POPUP, ITEMS(kFile)},
    {0, "ｵﾌﾟｼｮﾝ(&O)", MF_POPUP, ITEMS(kOptions)},
    {40010, "ﾒｯｾｰｼﾞｽｷｯﾌﾟ", 0, nullptr, 0},
    {0, "ﾍﾙﾌﾟ(&H)", MF_POPUP, ITEMS(kHelp)},
    {0, "ﾃﾞﾊﾞｯｸﾞ(&D)", MF_POPUP, ITEMS(kDebug)},
};

}  // namespace

// Each entry holds the menu's id, its top-level items and their count: 4 for menu 115 and 5 for
// 101.
const MenuResource kMenus[] = {
    {115, ITEMS(kBar115)},
    {101, ITEMS(kBar101)},
};
const size_t kMenuCount = sizeof kMenus / sizeof kMenus[0];
#undef ITEMS

}  // namespace nuv::resources
