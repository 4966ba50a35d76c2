// Dialogs 109 (options) with its pages 110 to 113, 114 (save and load) and 119 (the command list).
// Texts, ids and fonts are the game's; where no layout is given, ours, in dialog units.
#include "platform/CommCtrl.h"
#include "platform/Dialog.h"
#include "resources/Tables.h"

namespace nuv::resources {
namespace {

// Expands to two initialisers, the array and its element count, so a row added to an array is
// counted by itself. It needs a real array: on a pointer, sizeof would give a wrong count.
#define CONTROLS(array) array, sizeof array / sizeof array[0]
using K = ControlKind;
// Shared by the dialogs below; the point size stands in each dialog's own entry, 8 for the command
// list and 9 for the others.
constexpr const char* kFont = "ＭＳ Ｐゴシック";
// Makes a check box or radio button look like a push button that stays down while it is checked.
constexpr DWORD kPush = BS_PUSHLIKE;
// The control starts greyed and takes no input until code enables it.
constexpr DWORD kOff = WS_DISABLED;

// Rows give id, kind, text, x, y, width, height and style. The tab control ends at y = 224 and the
// buttons start at 230, so a taller page needs the tab, the buttons and the dialog's height of 252
// changed together.
const ControlResource kOptions[] = {
    {1032, K::Tab, "", 2, 2, 264, 222, 0},
    {1029, K::Button, "更新", 102, 230, 50, 15, 0},
    {1030, K::Button, "取り消し", 156, 230, 50, 15, 0},
    {1031, K::Button, "初期値", 210, 230, 50, 15, 0},
};

// Labels and group boxes share the id -1, so code cannot find them by id; a control that code must
// reach needs an id of its own.
const ControlResource kFontPage[] = {
    {-1, K::GroupBox, "フォント種類", 4, 2, 120, 190, 0},
    {1033, K::ListBox, "", 10, 14, 108, 172, 0},
    {-1, K::GroupBox, "スタイル", 130, 2, 130, 80, 0},
    {1034, K::CheckBox, "ｱﾝﾁｴｲﾘｱｽ", 138, 16, 110, 12, 0},
    {1035, K::CheckBox, "影付き", 138, 31, 110, 12, 0},
    {1036, K::CheckBox, "太字", 138, 46, 110, 12, 0},
    {1037, K::CheckBox, "縁付き", 138, 61, 110, 12, 0},
    {1053, K::Frame, "", 130, 90, 130, 64, 0},
};

// Ids are unique only within a page: 1035 is a list view here and a check box on the font page.
// Look a control up through its own page's window. LVS_SHOWSELALWAYS keeps the selected row marked
// while another control has the focus, and LVS_NOSORTHEADER makes the column headers ignore
// clicks.
const ControlResource kMessagePage[] = {
    {-1, K::GroupBox, "キャラクターセリフ　カラー設定", 4, 2, 256, 96, 0},
    {1040, K::CheckBox, "キャラクター別に色を付ける", 10, 13, 200, 12, 0},
    {1035, K::ListView, "", 10, 27, 244, 66, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER},
    {-1, K::Text, "テキスト速度", 6, 106, 80, 10, 0},
    {-1, K::Text, "遅", 90, 106, 10, 10, 0},
    {1037, K::Trackbar, "", 100, 103, 140, 15, 0},
    {-1, K::Text, "速", 244, 106, 12, 10, 0},
    {1041, K::CheckBox, "自動改頁", 6, 122, 80, 12, 0},
    {-1, K::Text, "自動改頁音声なし速度", 6, 138, 90, 10, 0},
    {1038, K::Trackbar, "", 100, 135, 140, 15, 0},
    {-1, K::Text, "自動改頁音声あり速度", 6, 154, 90, 10, 0},
    {1044, K::Trackbar, "", 100, 151, 140, 15, 0},
    {1042, K::CheckBox, "既読文章の色を変える", 6, 174, 110, 12, 0},
    {1036, K::Button, "既読色の設定", 120, 172, 70, 15, 0},
    {1039, K::Frame, "", 196, 172, 40, 15, 0},
};

// The four slider rows stand 22 units apart, each with its edit box one unit lower than the
// slider. Their ids are not evenly spaced: 1043 and 1044, then 1049 and 1050, 1051 and 1052, 1053
// and 1054. Code cannot reach a row by adding a fixed step to the first.
const ControlResource kWindowPage[] = {
    {-1, K::GroupBox, "ウィンドウカラー", 4, 2, 256, 190, 0},
    {1042, K::CheckBox, "ウィンドウ表示", 12, 16, 100, 12, 0},
    {-1, K::Text, "赤", 12, 38, 30, 10, 0},
    {1043, K::Trackbar, "", 44, 35, 150, 15, 0},
    {1044, K::Edit, "", 200, 36, 40, 13, 0},
    {-1, K::Text, "緑", 12, 60, 30, 10, 0},
    {1049, K::Trackbar, "", 44, 57, 150, 15, 0},
    {1050, K::Edit, "", 200, 58, 40, 13, 0},
    {-1, K::Text, "青", 12, 82, 30, 10, 0},
    {1051, K::Trackbar, "", 44, 79, 150, 15, 0},
    {1052, K::Edit, "", 200, 80, 40, 13, 0},
    {-1, K::Text, "透明度", 12, 104, 30, 10, 0},
    {1053, K::Trackbar, "", 44, 101, 150, 15, 0},
    {1054, K::Edit, "", 200, 102, 40, 13, 0},
    {1055, K::Frame, "", 44, 126, 196, 56, 0},
};

// The three volume groups repeat every 34 units, and their ids step by two: slider 1045 with mute
// box 1046, then 1047 with 1048, and 1049 with 1050.
const ControlResource kSoundPage[] = {
    {-1, K::GroupBox, "サウンド設定", 4, 2, 256, 190, 0},
    {1051, K::CheckBox, "全ｻｳﾝﾄﾞﾐｭｰﾄ", 12, 14, 100, 12, 0},
    {-1, K::GroupBox, "BGM", 12, 30, 240, 30, 0},
    {1045, K::Trackbar, "", 18, 41, 170, 15, 0},
    {1046, K::CheckBox, "ﾐｭｰﾄ", 198, 42, 48, 12, 0},
    {-1, K::GroupBox, "SE", 12, 64, 240, 30, 0},
    {1047, K::Trackbar, "", 18, 75, 170, 15, 0},
    {1048, K::CheckBox, "ﾐｭｰﾄ", 198, 76, 48, 12, 0},
    {-1, K::GroupBox, "VOICE", 12, 98, 240, 30, 0},
    {1049, K::Trackbar, "", 18, 109, 170, 15, 0},
    {1050, K::CheckBox, "ﾐｭｰﾄ", 198, 110, 48, 12, 0},
    {1052, K::CheckBox, "音声再生中はBGMの音量を下げる", 12, 134, 200, 12, 0},
    {1079, K::Frame, "", 14, 154, 149, 19, 0},  // 260 x 29 pixels
};

// The comment box and its button start disabled. ES_WANTRETURN makes Enter begin a new line in the
// box instead of pressing the default button. Vertical dialog units are eighths of the font's
// height: at 12 pixels, the frame's 64 units give 96 pixels, so another font or size changes the
// picture area.
const ControlResource kSaveLoad[] = {
    {1065, K::ListView, "", 4, 4, 262, 204, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER},
    {1058, K::Frame, "", 280, 4, 73, 64, 0},  // 128 x 96 pixels in the dialog font
    {1059, K::Edit, "", 272, 72, 102, 40, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | kOff},
    {1060, K::CheckBox, "コメントを設定", 272, 114, 102, 14, kPush | kOff},
    {-1, K::GroupBox, "ソート", 272, 132, 102, 44, 0},
    {1061, K::Radio, "重要度", 276, 143, 46, 13, kPush},
    {1062, K::Radio, "番号", 324, 143, 46, 13, kPush},
    {1063, K::Radio, "色", 276, 158, 46, 13, kPush},
    {1064, K::Radio, "ｼｽﾃﾑ時間", 324, 158, 46, 13, kPush},
    {1067, K::Button, "保存", 4, 214, 60, 16, 0},
    {1068, K::Button, "適用", 68, 214, 60, 16, 0},
    {1069, K::Button, "削除", 132, 214, 60, 16, 0},
    {1070, K::Button, "色の変更", 196, 214, 60, 16, 0},
    {1071, K::Button, "戻る", 314, 214, 60, 16, 0},
};

// BS_DEFPUSHBUTTON lets Enter close the list. The lines are indented with a full-width space
// inside the text, not by x, and step by 9 or 10 units, so a new line means moving the ones below
// it by hand.
const ControlResource kCommandList[] = {
    {1080, K::Button, "閉じる", 135, 133, 50, 14, BS_DEFPUSHBUTTON},
    {-1, K::Text, "◆ﾏｳｽ", 7, 4, 24, 8, 0},
    {-1, K::Text, "　左ｸﾘｯｸ ＝ 改頁", 7, 14, 58, 8, 0},
    {-1, K::Text, "　右ｸﾘｯｸ ＝ ﾃｷｽﾄｳｨﾝﾄﾞｳ消去", 7, 24, 102, 8, 0},
    {-1, K::Text, "　ﾎｲｰﾙ上 ＝ 既読呼び出し", 7, 33, 92, 8, 0},
    {-1, K::Text, "　既読画面でﾎｲｰﾙ上下 ＝ 画面ｽｸﾛｰﾙ", 7, 43, 134, 8, 0},
    {-1, K::Text, "　既読画面でﾎｲｰﾙ下まで ＝ ｹﾞｰﾑに復帰", 7, 53, 138, 8, 0},
    {-1, K::Text, "◆ｷｰﾎﾞｰﾄﾞ", 7, 67, 38, 8, 0},
    {-1, K::Text, "　Enterｷｰ ＝ 改頁", 7, 77, 62, 8, 0},
    {-1, K::Text, "　Deleteｷｰ ＝ ﾃｷｽﾄｳｨﾝﾄﾞｳ消去 / 復帰", 7, 86, 132, 8, 0},
    {-1, K::Text, "　ｽﾍﾟｰｽｷｰ ＝ 自動改頁 ON / OFF", 7, 96, 116, 8, 0},
    {-1, K::Text, "　Sｷｰ ＝ ｾｰﾌﾞ画面呼び出し", 7, 105, 95, 8, 0},
    {-1, K::Text, "　Lｷｰ ＝ ﾛｰﾄﾞ画面呼び出し", 7, 115, 93, 8, 0},
    {-1, K::Text, "　Ctrlｷｰ ＝ 未読ｽｷｯﾌﾟ ON / OFF", 7, 124, 110, 8, 0},
};

}  // namespace

// Pages stand inside the tab control, below its row of tabs.
extern const DialogResource kDialogs[] = {
    {109, "オプション設定", kFont, 9, 0, 0, 268, 252, false, CONTROLS(kOptions)},
    {110, nullptr, kFont, 9, 0, 22, 264, 196, true, CONTROLS(kFontPage)},
    {111, nullptr, kFont, 9, 0, 22, 264, 196, true, CONTROLS(kMessagePage)},
    {112, nullptr, kFont, 9, 0, 22, 264, 196, true, CONTROLS(kSoundPage)},
    {113, nullptr, kFont, 9, 0, 22, 264, 196, true, CONTROLS(kWindowPage)},
    {114, "セーブ/ロード", kFont, 9, 0, 0, 380, 236, false, CONTROLS(kSaveLoad)},
    {119, "ｺﾏﾝﾄﾞ一覧", kFont, 8, 0, 0, 186, 149, false, CONTROLS(kCommandList)},
};
// A compile-time constant, so it is ready before g_programResources in another source file reads
// it, whatever the start-up order.
extern const size_t kDialogCount = sizeof kDialogs / sizeof kDialogs[0];

}  // namespace nuv::resources
