// The choice, message-window and text commands of the script object.
#include <cstring>
#include <string_view>

#include "engine/math/Saturate.h"
#include "game/data/ScriptState.h"
#include "game/scene/History.h"
#include "game/scene/NumberText.h"
#include "game/script/BoundedCopy.h"
#include "game/script/Script.h"
#include "platform/Cp932.h"

namespace {

// Keeps the low 8 bits: 256 gives 0 and -1 gives 255.
uint8_t Low8(int32_t v) { return static_cast<uint8_t>(v); }

// The bytes a ruby's base takes on the page: an inline icon "{key}" counts as 2.
int32_t BaseLength(const char* text) {
    size_t length = std::strlen(text);
    int32_t bytes = 0;
    size_t pos = 0;
    while (size_t n = nuv::CharLength(text, pos, length)) {
        pos += n;
        // A double-byte character whose second byte equals "{" has length 2 and so does not start
        // an icon.
        if (n == 1 && text[pos - 1] == '{') {
            while (size_t m = nuv::CharLength(text, pos, length)) {
                pos += m;
                if (m == 1 && text[pos - 1] == '}') break;
            }
            // The 2 matches the bytes AppendText counts for an icon: "ab{key}" gives 1 + 1 + 2 =
            // 4.
            bytes += 2;
        } else {
            bytes += static_cast<int32_t>(n);
        }
    }
    return bytes;
}

}  // namespace

// Takes number and text, or number, label and text; three or more arguments select the second
// form. With only two the label is empty.
int32_t CScript::CmdSltAdd(ScriptState& state) {
    int32_t n = Value(0);
    if (n < 0 || n >= ScriptState::kTextChoices) return kError;
    bool withLabel = m_argumentCount >= 3;
    const char* label = withLabel ? GetArgument(1) : "";
    // Checked before the record is touched, so a label that does not fit is an error line that
    // leaves the earlier choice in place.
    if (!FitsField(label, sizeof ChoiceRecord::label)) return kError;
    ChoiceRecord& record = state.textChoices[n];
    std::memset(&record, 0, sizeof record);
    record.used = 0;
    record.index = static_cast<uint8_t>(n);
    CopyBounded(record.label, sizeof record.label, label);
    CopyBounded(record.text, sizeof record.text, GetArgument(withLabel ? 2 : 1));
    return kExecute;
}

// "all" or one record by number; a number out of range is an error line.
int32_t CScript::DeleteChoices(ChoiceRecord* records, int32_t count) {
    // Tested before the argument is read as a number, so the word "all" never reaches the range
    // check.
    if (ArgumentIs(0, "all")) {
        std::memset(records, 0, sizeof *records * static_cast<size_t>(count));
        return kExecute;
    }
    int32_t n = Value(0);
    if (n < 0 || n >= count) return kError;
    std::memset(&records[n], 0, sizeof records[n]);
    return kExecute;
}

int32_t CScript::CmdSltDel(ScriptState& state) { return DeleteChoices(state.textChoices, ScriptState::kTextChoices); }

// The text and mask choices set the same `choiceRun` flag; only the returned code tells the caller
// which of the two lists to run.
int32_t CScript::CmdSltRun(ScriptState& state) {
    state.choiceRun = 1;
    return kTextChoice;
}

// Number and label are both checked before the record is cleared, so an error line changes
// nothing.
int32_t CScript::CmdSltMaskAdd(ScriptState& state) {
    int32_t n = Value(0);
    if (n < 0 || n >= ScriptState::kMaskChoices) return kError;
    if (!FitsField(GetArgument(1), sizeof ChoiceRecord::label)) return kError;
    ChoiceRecord& record = state.maskChoices[n];
    std::memset(&record, 0, sizeof record);
    record.used = 1;
    record.index = static_cast<uint8_t>(n);
    CopyBounded(record.label, sizeof record.label, GetArgument(1));
    // A mask choice keeps its colour inside the text field: arguments 2, 3 and 4 go, in that
    // order, into three consecutive bytes from kMaskColourInText. Code reading that field must
    // therefore know which list the record came from.
    char* colour = record.text + ChoiceRecord::kMaskColourInText;
    colour[0] = static_cast<char>(Low8(Value(2)));
    colour[1] = static_cast<char>(Low8(Value(3)));
    colour[2] = static_cast<char>(Low8(Value(4)));
    return kExecute;
}

int32_t CScript::CmdSltMaskDel(ScriptState& state) { return DeleteChoices(state.maskChoices, ScriptState::kMaskChoices); }

int32_t CScript::CmdSltMaskRun(ScriptState& state) {
    state.choiceRun = 1;
    return kMaskChoice;
}

// A name that does not fit is refused whole and the previous picture name stays.
int32_t CScript::CmdSltMaskSet(ScriptState& state) {
    if (!FitsField(GetArgument(0), sizeof state.maskChoicePicture)) return kError;
    CopyBounded(state.maskChoicePicture, sizeof state.maskChoicePicture, GetArgument(0));
    return kExecute;
}

// Whatever is not "ON" switches the frame off; there is no error for an unknown word.
int32_t CScript::CmdWinFrame(ScriptState& state) {
    state.windowSettings[state.CurrentWindow()].frame = ArgumentIs(0, "ON") ? 1 : 0;
    return kWindow;
}

int32_t CScript::CmdWinClear(ScriptState& state) {
    int32_t w = state.CurrentWindow();
    // The page replaces the entry at the write position; the next push overwrites it again.
    if (m_history) {
        HistoryEntry& entry = m_history->GetWriteEntry();
        entry.window = static_cast<uint32_t>(w);
        entry.font = state.fonts[w];
        // Copies the window's whole text, earlier pages included, where PushHistoryPage takes only
        // the current page. It has to happen before the window is cleared below, and the write
        // position is not advanced.
        entry.text = state.messages[w];
    }
    ClearMessageText(state.messages[w]);
    return kWindow;
}

// AppendText stores a colour in each character, so characters already in the window keep theirs. A
// speaker with a colour of its own also takes precedence over this one.
int32_t CScript::CmdWinFontColor(ScriptState& state) {
    FontRecord& font = state.fonts[state.CurrentWindow()];
    font.red = Low8(Value(0));
    font.green = Low8(Value(1));
    font.blue = Low8(Value(2));
    return kExecute;
}

int32_t CScript::CmdWinFontColorOff(ScriptState& state) {
    FontRecord& font = state.fonts[state.CurrentWindow()];
    font.red = font.green = font.blue = 255;
    return kExecute;
}

// The arguments are offsets from a cell of 21 x 21: 0 keeps 21, -5 gives 16. The sum is formed in
// 64 bits and then saturated, so a huge argument cannot wrap round.
int32_t CScript::CmdWinFontSize(ScriptState& state) {
    FontRecord& font = state.fonts[state.CurrentWindow()];
    font.cellWidth = SaturateToInt32(int64_t{Value(0)} + 21);
    font.cellHeight = SaturateToInt32(int64_t{Value(1)} + 21);
    return kExecute;
}

// This is the one command here that changes the current window; a number out of range is an error
// line and the old window stays selected.
int32_t CScript::CmdWinCurrent(ScriptState& state) {
    int32_t n = Value(0);
    if (n < 0 || n >= ScriptState::kWindows) return kError;
    state.currentWindow = n;
    return kExecute;
}

// The options go by position: "Full" counts only as argument 1 and "Comma" only as argument 2.
int32_t CScript::CmdWinNumber(ScriptState& state) {
    const char* text = FormatNumberText(static_cast<uint32_t>(Value(0)), ArgumentIs(1, "Full"), ArgumentIs(2, "Comma"));
    AppendToWindow(state, text);
    return kExecute;
}

// Argument 0 is the base text and argument 1 the ruby shown with it.
int32_t CScript::CmdWinRubi(ScriptState& state) {
    MessageText& message = state.messages[state.CurrentWindow()];
    // A page holds 16 ruby records; the base of a further one is still shown, without ruby.
    if (message.rubyCount >= 0 && message.rubyCount < MessageText::kMaxRuby) {
        RubyRecord& ruby = message.ruby[message.rubyCount];
        std::memset(&ruby, 0, sizeof ruby);
        // Must be taken before the base is appended, while the count still is the index of the
        // base's first character. With 10 characters in the window and a base of two double-byte
        // characters, the record holds first character 10 and base length 4, since the length
        // counts bytes.
        ruby.firstChar = message.charCount;
        CopyBounded(ruby.text, sizeof ruby.text, GetArgument(1));
        ruby.baseLength = BaseLength(GetArgument(0));
        message.rubyCount++;
    }
    AppendToWindow(state, GetArgument(0));
    return kExecute;
}

int32_t CScript::CmdWinSetPry(ScriptState& state) {
    // Argument w belongs to window w, so one command sets the priority of every window and not
    // just the current one.
    for (int32_t w = 0; w < ScriptState::kWindows; ++w) state.windowSettings[w].priority = Low8(Value(w));
    return kWindow;
}

int32_t CScript::CmdWinDisplay(ScriptState& state) {
    state.winDisplay = ArgumentIs(0, "ON") ? 1 : 0;
    return kExecute;
}

int32_t CScript::CmdWinImage(ScriptState& state) {
    WindowSetting& setting = state.windowSettings[state.CurrentWindow()];
    if (!FitsField(GetArgument(0), sizeof setting.picture)) return kError;
    CopyBounded(setting.picture, sizeof setting.picture, GetArgument(0));
    return kWindowImage;
}

// The line break goes the same way as visible text; AppendText gives "\n" a width of 0.
int32_t CScript::CmdCR(ScriptState& state) {
    AppendToWindow(state, "\n");
    return kExecute;
}

// Ends a page: looks up whether it was read before, marks it read, puts it into the backlog and
// starts the next page behind it. The window's text stays; only the page start moves.
int32_t CScript::CmdKW(ScriptState& state) {
    CGameData& data = m_gameData;
    data.SetReadFileIndex(data.FindReadFile(state.scriptName));
    // The ordinal is worked out anew from the place in the script, whatever value the previous
    // page left behind.
    data.SetKwOrdinal(CGameData::GetKwIndex(m_source, state.lineIndex));
    // A page without a flag (ordinal -1, no record) counts as unread and stores nothing.
    int32_t flag = 0;
    bool known = data.GetReadFlag(data.GetReadFileIndex(), data.GetKwOrdinal(), &flag);
    // Reports the state from before this visit: the first time the page counts as unread and its
    // flag is stored on the next line, the second time it counts as read.
    data.SetPageRead(known && flag ? 1 : 0);
    if (known && !flag) data.SetReadFlag(data.GetReadFileIndex(), data.GetKwOrdinal(), 1);
    // Moves on only after the flag has been read and stored, since both use the ordinal of this
    // page. A page without a flag goes from -1 to 0.
    data.SetKwOrdinal(data.GetKwOrdinal() + 1);
    // Must precede the move of the page start. Once the start equals the character count, the push
    // would copy 0 characters.
    PushHistoryPage(state);
    MessageText& message = state.messages[state.CurrentWindow()];
    // With 50 characters in the window the next page starts at 50; if 20 more follow, the next
    // push copies just those 20.
    message.pageStart = message.charCount;
    return kPageWait;
}

// A scene name that does not fit is an error line, and the current name is kept.
int32_t CScript::CmdSceneSet(ScriptState& state) {
    if (!FitsField(GetArgument(0), sizeof state.sceneName)) return kError;
    CopyBounded(state.sceneName, sizeof state.sceneName, GetArgument(0));
    return kExecute;
}
