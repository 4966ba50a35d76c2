// The four pages of the option dialog: font, message, window and sound. Each control writes its
// field of the settings copy at once.
#include <cstring>
#include <string>

#include "engine/app/NUVApp.h"
#include "game/app/GameApp.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"
#include "platform/CommCtrl.h"
#include "platform/Window.h"
#include "screens/dialogs/ConfigDialog.h"

namespace {

// Font page.
constexpr int kFaceList = 1033, kAntialias = 1034, kShadow = 1035, kBold = 1036, kOutline = 1037, kSample = 1053;
// Message page.
constexpr int kSpeakerColours = 1040, kColourList = 1035, kTextSpeed = 1037, kAutoPage = 1041, kAutoDelay = 1038,
              kAutoVoiceDelay = 1044, kReadColourOn = 1042, kReadColourButton = 1036, kReadSwatch = 1039;
// Window page: trackbar and number field of red, green, blue and alpha.
constexpr int kWindowShown = 1042, kPreview = 1055;
// Both arrays and the stored values share one index: 0 to 2 are windowColour[0] to [2] and 3 is
// windowAlpha. Moving an entry in one array means moving it in the other.
constexpr int kColourBars[4] = {1043, 1049, 1051, 1053};
constexpr int kColourFields[4] = {1044, 1050, 1052, 1054};
// Sound page.
constexpr int kMuteAll = 1051, kBgmBar = 1045, kBgmMute = 1046, kSeBar = 1047, kSeMute = 1048, kVoiceBar = 1049,
              kVoiceMute = 1050, kLowerBgm = 1052, kPicture = 1079;

// One control and its tooltip text. Control numbers are unique within a page only (1035 is kShadow
// on the font page and kColourList on the message page), so each page has its own table.
struct Tool {
    int id;
    const char* text;
};
const Tool kFontTools[] = {
    {kFaceList, "フォントのタイプ設定です。"}, {kAntialias, "文字のアンチエイリアス設定です。"},
    {kShadow, "文字の影付設定です。"},          {kBold, "文字の太字設定です。"},
    {kOutline, "文字の縁取り設定です。"},       {kSample, "設定フォントの表示領域です。"},
};
const Tool kMessageTools[] = {
    {kSpeakerColours, "キャラクター別セリフ色適用の設定です。"}, {kColourList, "キャラクター別セリフ色の設定です。"},
    {kTextSpeed, "テキスト表示速度の設定です。"},                {kAutoPage, "自動改頁の設定です。"},
    {kAutoDelay, "音声なし自動改頁速度の設定です。"},           {kAutoVoiceDelay, "音声あり自動改頁速度の設定です。"},
    {kReadColourOn, "既読色表示の設定です。"},                  {kReadColourButton, "既読色の設定です。"},
};
// The plain numbers here are the entries of kColourBars and kColourFields, bar and field in turn,
// and must change together with those arrays.
const Tool kWindowTools[] = {
    {kWindowShown, "メッセージウィンドウの表非表示を設定します。"},
    {1043, "ウィンドウの赤の色合を設定します。"},
    {1044, "ウィンドウの赤の色合を設定します。数値は0～255の間で設定してください。"},
    {1049, "ウィンドウの緑の色合を設定します。"},
    {1050, "ウィンドウの緑の色合を設定します。数値は0～255の間で設定してください。"},
    {1051, "ウィンドウの青の色合を設定します。"},
    {1052, "ウィンドウの青の色合を設定します。数値は0～255の間で設定してください。"},
    {1053, "ウィンドウの透明度を設定します。"},
    {1054, "ウィンドウの透明度を設定します。数値は0～255の間で設定してください。"},
    {kPreview, "設定されているウィンドウ色です"},
};
const Tool kSoundTools[] = {
    {kMuteAll, "サウンド全体のミュート設定です。"}, {kBgmBar, "ＢＧＭのボリューム設定です。"},
    {kBgmMute, "ＢＧＭのミュート設定です。"},       {kSeBar, "効果音のボリューム設定です。"},
    {kSeMute, "効果音のミュート設定です。"},        {kVoiceBar, "音声のボリューム設定です。"},
    {kVoiceMute, "音声のミュート設定です。"},       {kLowerBgm, "音声が再生中はＢＧＭの音量を下げる。"},
};

// A setting counts as on only when it is exactly 1; any other value shows an empty box. Setting a
// box this way sends no click, so the page's command code does not run.
void Check(HWND page, int id, int32_t word) { CheckDlgButton(page, id, word == 1 ? BST_CHECKED : BST_UNCHECKED); }
int32_t Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0; }

// The range goes in before the position, because a trackbar limits a position to the range it has
// at that moment.
void SetBar(HWND page, int id, int low, int high, int position) {
    SendDlgItemMessageA(page, id, TBM_SETRANGE, TRUE, MAKELPARAM(static_cast<WORD>(low), static_cast<WORD>(high)));
    SendDlgItemMessageA(page, id, TBM_SETPOS, TRUE, position);
}

// A field's signed number, written back as 0 below 0 and as 255 above 255.
int32_t ReadNumber(HWND page, int id) {
    BOOL ok = FALSE;
    // GetDlgItemInt gives 0 for text that is no number, so an empty field or a lone minus sign
    // counts as 0 and the text stays as typed. Reading it as signed lets -5 arrive as a negative
    // number and be raised to 0.
    int32_t value = static_cast<int32_t>(GetDlgItemInt(page, id, &ok, TRUE));
    if (value < 0) {
        value = 0;
        SetDlgItemInt(page, id, 0, TRUE);
    } else if (value > 255) {
        value = 255;
        // Writing the field sends another EN_CHANGE before this call returns. With 300 typed, the
        // inner pass reads 255 and stores it, then the outer pass returns 255 and stores the same
        // value. The inner pass finds the number in range, so it goes no deeper.
        SetDlgItemInt(page, id, 255, TRUE);
    }
    return value;
}

// Fills the control's client rectangle inside a one-pixel border.
void PaintSwatch(HWND page, int id, BYTE r, BYTE g, BYTE b) {
    // Draws straight onto the control's own device context, so the picture lasts until the control
    // is next repainted. The pages call this from WM_PAINT to put it back.
    HWND control = GetDlgItem(page, id);
    RECT rect{};
    if (!control || !GetClientRect(control, &rect)) return;
    HDC dc = GetDC(control);
    HBRUSH border = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &rect, border);
    DeleteObject(border);
    // FillRect leaves out the right and bottom edges. In a control 20 pixels wide the black fill
    // covers columns 0 to 19 and the inner one 1 to 18, which leaves one black pixel on each side.
    RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    HBRUSH brush = CreateSolidBrush(RGB(r, g, b));
    FillRect(dc, &inner, brush);
    DeleteObject(brush);
    ReleaseDC(control, dc);
}

// The system colour chooser from white with sixteen white custom colours; false on Cancel.
bool ChooseColour(HWND owner, COLORREF* colour) {
    static COLORREF custom[16];
    // The array is static but set to white on every call, so custom colours mixed in one visit do
    // not show up in the next.
    for (COLORREF& c : custom) c = RGB(255, 255, 255);
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    cc.rgbResult = RGB(255, 255, 255);
    cc.lpCustColors = custom;
    // CC_RGBINIT makes the chooser start from rgbResult; without it the white set above would be
    // ignored.
    cc.Flags = CC_RGBINIT;
    if (!ChooseColorA(&cc)) return false;
    *colour = cc.rgbResult;
    return true;
}

// Erases and paints at once instead of waiting for the message queue, so the page's WM_PAINT code
// has run by the time this returns.
void Repaint(HWND page) {
    InvalidateRect(page, nullptr, TRUE);
    UpdateWindow(page);
}

// The settings in force, not the copy being edited. This file takes just the character names from
// them.
const SystemData& LiveSettings() { return GameApp()->GetScript()->GetGameData().GetSystemData(); }

}  // namespace

// ShowTab must have checked that `tab` is 1 to 4 and called Create for this page first. The sets
// stand in tab order, so tab 3 takes entry 2, the window page's tools.
void CConfigDialog::AddPageTools(HWND page, int32_t tab) {
    struct Set {
        const Tool* tools;
        size_t count;
    };
    const Set sets[kTabs] = {{kFontTools, std::size(kFontTools)},
                             {kMessageTools, std::size(kMessageTools)},
                             {kWindowTools, std::size(kWindowTools)},
                             {kSoundTools, std::size(kSoundTools)}};
    const Set& set = sets[tab - 1];
    for (size_t i = 0; i < set.count; ++i) AddTool(page, set.tools[i].id, set.tools[i].text);
}

// --- font page ---

void CConfigDialog::FillFontPage(HWND page) {
    Check(page, kAntialias, m_copy.antialias);
    Check(page, kShadow, m_copy.shadow);
    Check(page, kBold, m_copy.bold);
    Check(page, kOutline, m_copy.outline);
    // EnumFontProc uses the counter as the list index of the next face, so it must be 0 before
    // each enumeration into a new, empty list.
    m_fontCounter = 0;
    HDC dc = GetDC(page);
    // With no family name given, the callback gets one font of each family. It runs before this
    // call returns, so the device context can be released right after. The page travels as the
    // parameter, while the dialog object comes from s_open.
    EnumFontFamiliesA(dc, nullptr, EnumFontProc, reinterpret_cast<LPARAM>(page));
    ReleaseDC(page, dc);
}

// Lists TrueType faces with the Shift-JIS character set and leaves out names starting with '@',
// which are the variants for vertical writing. It returns 1 for skipped faces too, because 0 would
// end the enumeration.
int CConfigDialog::EnumFontProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM parameter) {
    CConfigDialog* self = s_open;
    if (!self || !font || !(fontType & TRUETYPE_FONTTYPE) || font->lfCharSet != SHIFTJIS_CHARSET ||
        font->lfFaceName[0] == '@')
        return 1;
    HWND page = reinterpret_cast<HWND>(parameter);
    SendDlgItemMessageA(page, kFaceList, LB_INSERTSTRING, static_cast<WPARAM>(self->m_fontCounter),
                        reinterpret_cast<LPARAM>(font->lfFaceName));
    // The compare stops at the field's size, so a stored name that fills the field without a
    // terminator is not read past its end. If no face matches, nothing is selected and the copy
    // keeps its old name until the user picks one.
    if (std::strncmp(font->lfFaceName, self->m_copy.fontFace, sizeof self->m_copy.fontFace) == 0)
        SendDlgItemMessageA(page, kFaceList, LB_SETCURSEL, static_cast<WPARAM>(self->m_fontCounter), 0);
    ++self->m_fontCounter;
    return 1;
}

// The notification code is not looked at, so any message from the face list reads the current
// selection again. Each handled control ends in a repaint, which draws the sample from the changed
// copy.
void CConfigDialog::FontCommand(HWND page, int id, int) {
    switch (id) {
    case kFaceList: {
        const LRESULT at = SendDlgItemMessageA(page, kFaceList, LB_GETCURSEL, 0, 0);
        const LRESULT length = SendDlgItemMessageA(page, kFaceList, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0);
        // With no selection LB_GETCURSEL gives -1 and the copy is left alone. The length must be
        // below the field's size, not equal to it, because LB_GETTEXT also writes a terminator.
        if (at < 0 || length < 0 || length >= static_cast<LRESULT>(sizeof m_copy.fontFace)) return;
        char face[sizeof m_copy.fontFace] = {};
        SendDlgItemMessageA(page, kFaceList, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(face));
        // The whole zero-filled buffer is copied, so no letters of a longer earlier name remain
        // behind a shorter new one.
        std::memcpy(m_copy.fontFace, face, sizeof face);
        Repaint(page);
        return;
    }
    case kAntialias: m_copy.antialias = Checked(page, id); break;
    case kShadow: m_copy.shadow = Checked(page, id); break;
    case kBold: m_copy.bold = Checked(page, id); break;
    case kOutline: m_copy.outline = Checked(page, id); break;
    default: return;
    }
    Repaint(page);
}

// Draws sample text in the chosen font over the window colour of the copy, so unsaved edits on the
// window page show here too. The font object belongs to the application, so size, weight, face,
// colour and mode are all set here before use.
void CConfigDialog::PaintFontSample(HWND page) {
    HWND frame = GetDlgItem(page, kSample);
    RECT rect{};
    if (!frame || !GetClientRect(frame, &rect)) return;
    HDC dc = GetDC(frame);
    HBRUSH brush = CreateSolidBrush(RGB(static_cast<BYTE>(m_copy.windowColour[0]), static_cast<BYTE>(m_copy.windowColour[1]),
                                        static_cast<BYTE>(m_copy.windowColour[2])));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    CFontDraw* font = GameApp()->GetFontDraw();
    font->SetSize(24, 24);
    font->SetWeight(m_copy.bold * 10);
    // One byte longer than the field and zero-filled, so the name is terminated even when it takes
    // up the whole field.
    char face[sizeof m_copy.fontFace + 1] = {};
    std::memcpy(face, m_copy.fontFace, sizeof m_copy.fontFace);
    font->SetFaceName(face);
    static const char kSampleText[] = "文字のサンプル";
    // The shadow uses `plain`, which leaves out the outline; the white text uses `look`. With
    // antialias and outline both 1 the shadow is drawn in mode 2 and the text in mode 4. With
    // outline alone the modes are 0 and 3.
    const int plain = m_copy.antialias == 1 ? 2 : 0;
    const int look = m_copy.antialias == 1 ? (m_copy.outline == 1 ? 4 : 2) : (m_copy.outline == 1 ? 3 : 0);
    // Each step takes two bytes as one character and ends when the first byte of a pair is 0.
    // Characters stand 24 pixels apart from x = 20, so the one at i = 3 starts at 92.
    for (int i = 0; kSampleText[2 * i]; ++i) {
        const char glyph[3] = {kSampleText[2 * i], kSampleText[2 * i + 1], 0};
        const int x = 20 + 24 * i;
        // The black shadow lies 2 pixels right of and below the text. It has to come first, or it
        // would cover part of the white character.
        if (m_copy.shadow == 1) {
            font->SetColor(0, 0, 0);
            font->SetPos(x + 2, 62);
            font->SetMode(plain);
            font->DrawTextDC(dc, glyph);
        }
        font->SetColor(255, 255, 255);
        font->SetPos(x, 60);
        font->SetMode(look);
        font->DrawTextDC(dc, glyph);
    }
    ReleaseDC(frame, dc);
}

// The page procedures are static and get the dialog object from s_open, which DoModal sets before
// any page exists. FALSE hands a message back to the default dialog handling.
INT_PTR CConfigDialog::FontTabProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    CConfigDialog* self = s_open;
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        self->FontCommand(page, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The drawing goes to the frame control, not to `ps`, but BeginPaint is still needed: it
        // marks the page as painted, and without it Windows would keep sending WM_PAINT.
        BeginPaint(page, &ps);
        self->PaintFontSample(page);
        EndPaint(page, &ps);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// --- message page ---

void CConfigDialog::FillMessagePage(HWND page) {
    CheckDlgButton(page, kSpeakerColours, m_copy.speakerColours == 1 ? BST_CHECKED : BST_UNCHECKED);
    // The three bars run against the stored values: a textSpeed of 3 puts the bar at 7, and
    // WM_HSCROLL turns 7 back into 10 - 7 = 3. Both places must use the same 10.
    SetBar(page, kTextSpeed, 0, 10, 10 - m_copy.textSpeed);
    Check(page, kAutoPage, m_copy.autoMode);
    SetBar(page, kAutoDelay, 0, 10, 10 - m_copy.autoDelay);
    SetBar(page, kAutoVoiceDelay, 0, 10, 10 - m_copy.autoVoiceDelay);
    Check(page, kReadColourOn, m_copy.readColourOn);
    // The button and swatch are usable only while the read colour is on. MessageCommand repeats
    // these two calls when the box changes.
    EnableWindow(GetDlgItem(page, kReadColourButton), m_copy.readColourOn == 1);
    EnableWindow(GetDlgItem(page, kReadSwatch), m_copy.readColourOn == 1);
    HWND list = GetDlgItem(page, kColourList);
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 270;
    column.pszText = const_cast<char*>("キャラクター");
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
    const SystemData& live = LiveSettings();
    // Names come from the live settings and stop at the first empty one. Row n must stay character
    // n, because the drawing and double-click code use the row number as the index into
    // characterColours.
    for (int n = 0; n < SystemData::kCharacters && live.characterNames[n][0]; ++n) {
        // The extra zero byte ends a name that fills its whole field.
        char name[sizeof live.characterNames[n] + 1] = {};
        std::memcpy(name, live.characterNames[n], sizeof live.characterNames[n]);
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = n;
        item.pszText = name;
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void CConfigDialog::MessageCommand(HWND page, int id) {
    switch (id) {
    case kSpeakerColours:
        m_copy.speakerColours = static_cast<uint8_t>(Checked(page, id));
        break;
    case kAutoPage:
        m_copy.autoMode = Checked(page, id);
        break;
    case kReadColourOn:
        m_copy.readColourOn = Checked(page, id);
        EnableWindow(GetDlgItem(page, kReadColourButton), m_copy.readColourOn == 1);
        EnableWindow(GetDlgItem(page, kReadSwatch), m_copy.readColourOn == 1);
        break;
    case kReadColourButton: {
        COLORREF c = 0;
        if (ChooseColour(page, &c)) {
            // A COLORREF keeps red in the low byte, then green, then blue: 0x00332211 is stored as
            // 0x11, 0x22, 0x33. On Cancel the three bytes stay as they were.
            m_copy.readColour[0] = static_cast<uint8_t>(c & 0xFF);
            m_copy.readColour[1] = static_cast<uint8_t>((c >> 8) & 0xFF);
            m_copy.readColour[2] = static_cast<uint8_t>((c >> 16) & 0xFF);
        }
        Repaint(page);
        break;
    }
    default:
        break;
    }
}

INT_PTR CConfigDialog::MessageTabProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    CConfigDialog* self = s_open;
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        self->MessageCommand(page, LOWORD(wParam));
        return TRUE;
    case WM_HSCROLL: {
        HWND bar = reinterpret_cast<HWND>(lParam);
        // The three bars send the same message, with the bar's handle in lParam, so the control
        // number decides which field takes the value.
        const int32_t value = 10 - static_cast<int32_t>(SendMessageA(bar, TBM_GETPOS, 0, 0));
        switch (GetDlgCtrlID(bar)) {
        case kTextSpeed: self->m_copy.textSpeed = value; break;
        case kAutoDelay: self->m_copy.autoDelay = value; break;
        case kAutoVoiceDelay: self->m_copy.autoVoiceDelay = value; break;
        default: break;
        }
        return TRUE;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->idFrom != kColourList) return FALSE;
        if (header->code == NM_CUSTOMDRAW) {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
                // A dialog procedure passes a notification's result through DWL_MSGRESULT and
                // returns TRUE. This answer asks for a message before each row is drawn; without
                // it the branch below would never colour a row.
                SetWindowLongA(page, DWL_MSGRESULT, static_cast<LONG>(CDRF_NOTIFYITEMDRAW));
            } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw->nmcd.dwItemSpec < SystemData::kCharacters) {
                // The row's background is the character's colour and its text the inverse, which
                // keeps them apart for strong colours: 0x0000FF gives text in 0xFFFF00. The mask
                // drops the top byte, which is not part of the colour.
                const COLORREF colour = self->m_copy.characterColours[draw->nmcd.dwItemSpec] & 0xFFFFFF;
                draw->clrTextBk = colour;
                draw->clrText = ~colour & 0xFFFFFF;
                // CDRF_NEWFONT tells the list that the drawing attributes were changed, so it uses
                // the two colours set above.
                SetWindowLongA(page, DWL_MSGRESULT, static_cast<LONG>(CDRF_NEWFONT));
            }
            return TRUE;
        }
        if (header->code == NM_DBLCLK) {
            const int row = static_cast<int>(SendMessageA(header->hwndFrom, LVM_GETSELECTIONMARK, 0, 0));
            COLORREF c = 0;
            // The selection mark is -1 when no row is marked, and then the chooser does not open.
            // The row is checked before ChooseColour, so `c` is stored only after a colour was
            // confirmed for an existing character.
            if (row >= 0 && row < SystemData::kCharacters && ChooseColour(page, &c)) {
                self->m_copy.characterColours[row] = c;
                SendMessageA(header->hwndFrom, LVM_REDRAWITEMS, static_cast<WPARAM>(row), row);
            }
            return TRUE;
        }
        return FALSE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(page, &ps);
        // The swatch is filled only while the read colour is on; otherwise the control keeps its
        // own look.
        if (self->m_copy.readColourOn == 1)
            PaintSwatch(page, kReadSwatch, self->m_copy.readColour[0], self->m_copy.readColour[1], self->m_copy.readColour[2]);
        EndPaint(page, &ps);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// --- window page ---

void CConfigDialog::FillWindowPage(HWND page) {
    Check(page, kWindowShown, m_copy.windowDisplay);
    // The values are taken out of the copy first, because setting a number field sends EN_CHANGE,
    // which makes WindowCommand write to the copy while the page is still being filled.
    const int32_t values[4] = {m_copy.windowColour[0], m_copy.windowColour[1], m_copy.windowColour[2], m_copy.windowAlpha};
    for (int i = 0; i < 4; ++i) SetBar(page, kColourBars[i], 0, 255, values[i]);
    for (int i = 0; i < 4; ++i) SetDlgItemInt(page, kColourFields[i], static_cast<UINT>(values[i]), TRUE);
}

void CConfigDialog::WindowCommand(HWND page, int id, int code) {
    if (id == kWindowShown) {
        m_copy.windowDisplay = Checked(page, id);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // An edit field reports several events, such as gaining focus; only a change of its text
        // is taken over. Since the numbers are unique, at most one index matches.
        if (id != kColourFields[i] || code != EN_CHANGE) continue;
        const int32_t value = ReadNumber(page, id);
        (i < 3 ? m_copy.windowColour[i] : m_copy.windowAlpha) = value;
        // Moving the bar from code sends no WM_HSCROLL, so field and bar do not set each other off
        // in a loop.
        SendDlgItemMessageA(page, kColourBars[i], TBM_SETPOS, TRUE, value);
        // Just marks the page for painting, without erasing it, so several quick changes can share
        // one repaint of the preview.
        InvalidateRect(page, nullptr, FALSE);
    }
}

INT_PTR CConfigDialog::WindowTabProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    CConfigDialog* self = s_open;
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        self->WindowCommand(page, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_HSCROLL: {
        HWND bar = reinterpret_cast<HWND>(lParam);
        const int id = GetDlgCtrlID(bar);
        for (int i = 0; i < 4; ++i) {
            if (id != kColourBars[i]) continue;
            const int32_t value = static_cast<int32_t>(SendMessageA(bar, TBM_GETPOS, 0, 0));
            (i < 3 ? self->m_copy.windowColour[i] : self->m_copy.windowAlpha) = value;
            // This sends EN_CHANGE, and WindowCommand stores the same value again and sets the bar
            // to where it already stands. It ends there, because the number is in range and the
            // bar stays silent.
            SetDlgItemInt(page, kColourFields[i], static_cast<UINT>(value), TRUE);
            Repaint(page);
        }
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(page, &ps);
        BYTE rgb[3];
        // The preview takes its colour from the number fields rather than the copy. Alpha has no
        // part in it, so the loop stops after three fields.
        for (int i = 0; i < 3; ++i) rgb[i] = static_cast<BYTE>(GetDlgItemInt(page, kColourFields[i], nullptr, TRUE));
        PaintSwatch(page, kPreview, rgb[0], rgb[1], rgb[2]);
        EndPaint(page, &ps);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// --- sound page ---

void CConfigDialog::FillSoundPage(HWND page) {
    Check(page, kMuteAll, m_copy.allMute);
    // The volume bars also run backwards: a volume of 80 puts the bar at 20, and position 0 stands
    // for the full 100. SoundTabProc undoes this with the same 100.
    SetBar(page, kBgmBar, 0, 100, 100 - m_copy.bgmVolume);
    Check(page, kBgmMute, m_copy.bgmMute);
    SetBar(page, kSeBar, 0, 100, 100 - m_copy.seVolume);
    Check(page, kSeMute, m_copy.seMute);
    SetBar(page, kVoiceBar, 0, 100, 100 - m_copy.voiceVolume);
    Check(page, kVoiceMute, m_copy.voiceMute);
    Check(page, kLowerBgm, m_copy.lowerBgmForVoice);
}

// Keeps the master mute and the three single mutes in step. The master sets all three either way,
// and clearing one of them clears the master. Checking all three one by one does not set the
// master.
void CConfigDialog::SoundCommand(HWND page, int id) {
    struct Mute {
        int id;
        int32_t* word;
    } mutes[] = {{kBgmMute, &m_copy.bgmMute}, {kSeMute, &m_copy.seMute}, {kVoiceMute, &m_copy.voiceMute}};
    // The entries point into m_copy, so writing through them changes the settings at once. The
    // boxes are set from code, which sends no click and so does not start this method again.
    if (id == kMuteAll) {
        m_copy.allMute = Checked(page, id);
        for (const Mute& m : mutes) {
            *m.word = m_copy.allMute;
            Check(page, m.id, m_copy.allMute);
        }
        for (const Mute& m : mutes) *m.word = Checked(page, m.id);
        return;
    }
    if (id == kLowerBgm) {
        m_copy.lowerBgmForVoice = Checked(page, id);
        return;
    }
    for (const Mute& m : mutes) {
        if (m.id != id) continue;
        *m.word = Checked(page, id);
        // One sound is now audible, so "all muted" no longer holds. The other two mutes keep their
        // state.
        if (!*m.word) {
            Check(page, kMuteAll, 0);
            m_copy.allMute = 0;
        }
    }
}

void CConfigDialog::PaintSoundPicture(HWND page) {
    HWND picture = GetDlgItem(page, kPicture);
    if (!picture) return;
    HDC dc = GetDC(picture);
    HDC memory = CreateCompatibleDC(dc);
    const struct {
        WORD id;
        DWORD rop;
    } layers[] = {{118, SRCPAINT}, {119, SRCAND}};
    // Each pixel becomes (background OR bitmap 118) AND bitmap 119, so the order matters. Where
    // 118 is black and 119 white, the background stays. For a background byte 0xF0 with 0xFF and
    // 0x3C the result is 0x3C; the other order would give 0xFF.
    for (const auto& layer : layers) {
        HBITMAP bitmap = LoadBitmapA(g_hInstance, MAKEINTRESOURCEA(layer.id));
        if (!bitmap) continue;
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(dc, 0, 0, 260, 29, memory, 0, 0, layer.rop);
        // The bitmap must leave the memory context before it is deleted, because GDI does not
        // delete one that is still selected.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(picture, dc);
}

INT_PTR CConfigDialog::SoundTabProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    CConfigDialog* self = s_open;
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        self->SoundCommand(page, LOWORD(wParam));
        return TRUE;
    case WM_HSCROLL: {
        HWND bar = reinterpret_cast<HWND>(lParam);
        // Turns the bar position back into a volume: 20 becomes 80. This changes the copy alone;
        // the sound itself follows when Apply runs.
        const int32_t value = 100 - static_cast<int32_t>(SendMessageA(bar, TBM_GETPOS, 0, 0));
        switch (GetDlgCtrlID(bar)) {
        case kBgmBar: self->m_copy.bgmVolume = value; break;
        case kSeBar: self->m_copy.seVolume = value; break;
        case kVoiceBar: self->m_copy.voiceVolume = value; break;
        default: break;
        }
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(page, &ps);
        self->PaintSoundPicture(page);
        EndPaint(page, &ps);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
