// The command list of the script object, and the variable and flow commands.
#include <cstring>
#include <string>
#include <string_view>

#include "game/data/ScriptState.h"
#include "game/script/BoundedCopy.h"
#include "game/script/Script.h"
#include "platform/Cp932.h"

namespace {

// 32-bit two's-complement arithmetic without signed overflow.
int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }
// The sum is formed in unsigned arithmetic, where overflow is defined: 2147483647 + 1 gives
// -2147483648, whereas a signed sum would be undefined behaviour.
int32_t WrapAdd(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t WrapSub(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
// The low 32 bits of a product are the same for signed and unsigned factors, so negative operands
// come out right; 65536 * 65536 wraps to 0.
int32_t WrapMul(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// Written as a subtraction because 2147483648 does not fit an int, so the minus sign would be
// applied to a wider type.
constexpr int32_t kIntMin = -2147483647 - 1;

}  // namespace

// Each row holds a command name, its handler and a result code. RunCommand uses the code only when
// the handler is null; with a handler, the handler's own return value counts. "If" is listed with
// kJumped, for example, yet CmdIf returns kNext when no condition holds.
const CScript::CommandEntry CScript::kCommands[] = {
    {"Mov", &CScript::CmdMov, kExecute},
    {"Add", &CScript::CmdAdd, kExecute},
    {"Sub", &CScript::CmdSub, kExecute},
    {"Mul", &CScript::CmdMul, kExecute},
    {"Div", &CScript::CmdDiv, kExecute},
    {"Mod", &CScript::CmdMod, kExecute},
    {"Inc", &CScript::CmdInc, kExecute},
    {"Dec", &CScript::CmdDec, kExecute},
    {"Rnd", &CScript::CmdRnd, kExecute},
    {"If", &CScript::CmdIf, kJumped},
    {"Jump", &CScript::CmdJump, kJumped},
    {"JumpR", &CScript::CmdJumpR, kJumped},
    {"Return", &CScript::CmdReturn, kJumped},
    {"JumpClear", &CScript::CmdJumpClear, kExecute},
    {"SltAdd", &CScript::CmdSltAdd, kExecute},
    {"SltDel", &CScript::CmdSltDel, kExecute},
    {"SltRun", &CScript::CmdSltRun, kTextChoice},
    {"SltMaskAdd", &CScript::CmdSltMaskAdd, kExecute},
    {"SltMaskDel", &CScript::CmdSltMaskDel, kExecute},
    {"SltMaskRun", &CScript::CmdSltMaskRun, kMaskChoice},
    {"SltMaskSet", &CScript::CmdSltMaskSet, kExecute},
    {"WinFrame", &CScript::CmdWinFrame, kWindow},
    {"WinClear", &CScript::CmdWinClear, kWindow},
    {"WinFontColor", &CScript::CmdWinFontColor, kExecute},
    {"/WinFontColor", &CScript::CmdWinFontColorOff, kExecute},
    {"WinFontSize", &CScript::CmdWinFontSize, kExecute},
    {"WinCurrent", &CScript::CmdWinCurrent, kExecute},
    {"WinNumber", &CScript::CmdWinNumber, kExecute},
    {"WinRubi", &CScript::CmdWinRubi, kExecute},
    {"WinSetPry", &CScript::CmdWinSetPry, kWindow},
    {"WinDisplay", &CScript::CmdWinDisplay, kExecute},
    {"WinImage", &CScript::CmdWinImage, kWindowImage},
    {"CR", &CScript::CmdCR, kExecute},
    {"KW", &CScript::CmdKW, kPageWait},
    {"TW", nullptr, kTimedWait},
    {"SceneSet", &CScript::CmdSceneSet, kExecute},
    {"SndLoad", &CScript::CmdSndLoad, kExecute},
    {"SndPlay", &CScript::CmdSndPlay, kSound},
    {"SndStop", &CScript::CmdSndStop, kSound},
    {"WaitIcon", &CScript::CmdWaitIcon, kExecute},
    {"SysLock", &CScript::CmdSysLock, kExecute},
    {"SyncStart", &CScript::CmdSyncStart, kExecute},
    {"SyncEnd", &CScript::CmdSyncEnd, kExecute},
    // Run by the display side.
    {"BgSet", nullptr, kLayer},
    {"BgSetXY", nullptr, kLayer},
    {"BgSetColor", nullptr, kLayer},
    {"BgSetRate", nullptr, kLayer},
    {"BgSetARGB", nullptr, kLayer},
    {"ChrSet", nullptr, kLayer},
    {"ChrSetXY", nullptr, kLayer},
    {"ChrSetPry", nullptr, kLayer},
    {"ChrSetParts", nullptr, kLayer},
    {"ChrDel", nullptr, kLayer},
    {"ChrSetARGB", nullptr, kLayer},
    {"ChrMove", nullptr, kLayer},
    {"UpDate", nullptr, kEffect},
    {"Effect", nullptr, kEffect},
    {"MoroeEffect", nullptr, kEffect},
    {"Reversal", nullptr, kEffect},
    {"Date", nullptr, kEffect},
    {"PlayStart", nullptr, kEffect},
    {"PlayEnd", nullptr, kEffect},
    {"RenderUpdate", nullptr, kRenderUpdate},
    {"WinPos", nullptr, kWindow},
    {"SystemIcon", nullptr, kWindow},
    {"TitleReturn", nullptr, kWindow},
    {"MoviePlay", nullptr, kSound},
    {"RenderSet", nullptr, kRenderSet},
    {"RenderTarget", nullptr, kExecute},
    {"RenderInit", nullptr, kExecute},
    {"RenderCopy", nullptr, kExecute},
    {"RenderFlip", nullptr, kExecute},
    {"ObjSetBg", nullptr, kExecute},
    {"ObjSet", nullptr, kExecute},
    {"ObjSetPos", nullptr, kExecute},
    {"ObjSetARGB", nullptr, kExecute},
    {"ObjDel", nullptr, kExecute},
    {"ObjCopy", nullptr, kExecute},
    {"ObjMove", nullptr, kExecute},
    {"ObjPry", nullptr, kExecute},
    {"ObjSetCol", nullptr, kExecute},
    {"Face", nullptr, kExecute},
    {"WeatherMask", nullptr, kExecute},
    {"Rain", nullptr, kExecute},
    {"RainPow", nullptr, kExecute},
    {"Snow", nullptr, kExecute},
    {"SnowPow", nullptr, kExecute},
    {"SnowSpeed", nullptr, kExecute},
    {"WorldSize", nullptr, kExecute},
    {"CameraPosition", nullptr, kExecute},
    {"CameraDirection", nullptr, kExecute},
    {"WindDirection", nullptr, kExecute},
    {"Blur", nullptr, kExecute},
    {"Blur2", nullptr, kExecute},
    {"Leaf", nullptr, kExecute},
    {"LeafPow", nullptr, kExecute},
    {"CursorSet", nullptr, kExecute},
    {"DateWin", nullptr, kExecute},
};

// Runs the command whose name ParseCommand left in m_command, with the arguments already cut into
// their slots. The search is linear and the first match wins, so a second row with the same name,
// even in other letter case, would never be reached.
int32_t CScript::RunCommand(ScriptState& state) {
    for (const CommandEntry& entry : kCommands) {
        if (!nuv::EqualsNoCase(m_command, entry.name)) continue;
        return entry.run ? (this->*entry.run)(state) : entry.code;
    }
    // An unknown name is not reported here; the caller only sees kNext.
    return kNext;
}

// Argument 0 is used as the name of the target variable, while argument 1 is evaluated through
// Value. The other arithmetic commands follow the same pattern.
int32_t CScript::CmdMov(ScriptState&) {
    GetVariables().Set(GetArgument(0), Value(1));
    return kExecute;
}

// Argument 0 plays two parts: Value(0) reads the old number, and the same text then names the
// variable that receives the sum. Both operands are read before Set runs.
int32_t CScript::CmdAdd(ScriptState&) {
    GetVariables().Set(GetArgument(0), WrapAdd(Value(0), Value(1)));
    return kExecute;
}

int32_t CScript::CmdSub(ScriptState&) {
    GetVariables().Set(GetArgument(0), WrapSub(Value(0), Value(1)));
    return kExecute;
}

int32_t CScript::CmdMul(ScriptState&) {
    GetVariables().Set(GetArgument(0), WrapMul(Value(0), Value(1)));
    return kExecute;
}

// A zero divisor gives 0 instead of stopping the program. Otherwise the quotient is cut toward
// zero, so -7 / 2 gives -3.
int32_t CScript::CmdDiv(ScriptState&) {
    int32_t a = Value(0), b = Value(1);
    // The one quotient that does not fit wraps to itself instead of trapping.
    int32_t q = b == 0 ? 0 : (a == kIntMin && b == -1) ? kIntMin : a / b;
    GetVariables().Set(GetArgument(0), q);
    return kExecute;
}

int32_t CScript::CmdMod(ScriptState&) {
    int32_t a = Value(0), b = Value(1);
    // The remainder by -1 is 0 for any dividend, but computing kIntMin % -1 overflows, so that
    // divisor is answered directly, together with zero. Other remainders take the sign of the
    // dividend: -7 % 2 gives -1.
    int32_t r = b == 0 || b == -1 ? 0 : a % b;
    GetVariables().Set(GetArgument(0), r);
    return kExecute;
}

int32_t CScript::CmdInc(ScriptState&) {
    GetVariables().Set(GetArgument(0), WrapAdd(Value(0), 1));
    return kExecute;
}

int32_t CScript::CmdDec(ScriptState&) {
    GetVariables().Set(GetArgument(0), WrapSub(Value(0), 1));
    return kExecute;
}

// Puts a random number between two bounds, given in either order, into the variable named by
// argument 0. With bounds 7 and 3, low is 3 and the span is 4; a draw of 10 leaves 10 % 4 = 2, so
// the result is 5. For a draw that is not negative the higher bound itself does not come up here.
int32_t CScript::CmdRnd(ScriptState&) {
    int32_t a = Value(1), b = Value(2);
    // Equal bounds give that value without calling m_random. They must not reach the remainder,
    // because their span would be 0.
    int32_t result = b;
    if (a != b) {
        int32_t low = a < b ? a : b;
        int32_t high = a < b ? b : a;
        int32_t r = m_random();
        // The span wraps to 32 bits as the original's subtraction did.
        int32_t span = WrapSub(high, low);
        // The span is -1 when the bounds are the lowest and the highest int32_t. The remainder
        // would be 0 anyway, but taking it could overflow, so it is skipped.
        result = WrapAdd(low, span == -1 ? 0 : r % span);
    }
    GetVariables().Set(GetArgument(0), result);
    return kExecute;
}

// Cuts the condition at its first run of operator characters and compares the two evaluated sides.
// "a>=3" splits into "a", ">=" and "3". Without an operator the right side is empty and the result
// is false.
bool CScript::EvalCondition(const char* condition) const {
    std::string_view text(condition);
    size_t opStart = text.find_first_of("!<>=");
    if (opStart == std::string_view::npos) opStart = text.size();
    size_t opEnd = text.find_first_not_of("!<>=", opStart);
    if (opEnd == std::string_view::npos) opEnd = text.size();
    std::string left(text.substr(0, opStart));
    std::string_view op = text.substr(opStart, opEnd - opStart);
    std::string right(text.substr(opEnd));
    int32_t a = EvalOperand(left.c_str());
    int32_t b = EvalOperand(right.c_str());
    // Only the first character is tested, so "=" and "==" both mean equality.
    if (!op.empty() && op[0] == '=') return a == b;
    if (op == "!=") return a != b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    return false;
}

// Argument 0 is the label; conditions sit at the odd slots with connectors between them. "|"
// separates groups, and the conditions inside a group must all hold. For x, &, y, |, z with x
// false and y true, the first group fails, "|" starts a new one, and z alone decides the jump.
int32_t CScript::CmdIf(ScriptState& state) {
    bool group = true;
    for (int32_t i = 1; i < m_argumentCount; i += 2) {
        // Slots past the count are empty, so a missing connector reads as an empty one.
        const char* connector = GetArgument(i + 1);
        bool last = connector[0] == 0;
        if (!EvalCondition(GetArgument(i))) {
            group = false;
        } else if (group && (last || std::strcmp(connector, "|") == 0)) {
            JumpToLabel(state, GetArgument(0));
            return kJumped;
        }
        // Reached when the group did not lead to a jump, so the next one starts with a clean flag.
        if (std::strcmp(connector, "|") == 0) group = true;
    }
    return kNext;
}

// The file, if one is given, must be loaded before the label is looked up, because loading
// replaces the label table and sets the position to 0.
int32_t CScript::CmdJump(ScriptState& state) {
    const char* file = GetArgument(1);
    if (file[0] && !LoadScriptFile(state, file)) return kError;
    JumpToLabel(state, GetArgument(0));
    return kJumped;
}

// Remembers the script name and position, then jumps as CmdJump does. Both must be saved first,
// since loading another script overwrites them.
int32_t CScript::CmdJumpR(ScriptState& state) {
    int32_t depth = state.callStackDepth;
    // The test keeps depth below kCallStack after the push, so the last slot of the arrays stays
    // unused.
    if (depth < 0 || depth + 1 >= ScriptState::kCallStack) {
        ShowError("JumpRのスタック数がオーバーしました。");
        return kError;
    }
    CopyBounded(state.callStackNames[depth], sizeof state.callStackNames[depth],
                std::string_view(state.scriptName, strnlen(state.scriptName, sizeof state.scriptName)));
    // ParseLine has already moved lineIndex past this command, so the saved index is that of the
    // token to go on with after Return.
    state.callStackLines[depth] = state.lineIndex;
    state.callStackDepth = depth + 1;
    return CmdJump(state);
}

// Takes the newest entry off the stack and loads its script again, even when that script is the
// one now running.
int32_t CScript::CmdReturn(ScriptState& state) {
    int32_t depth = state.callStackDepth;
    if (depth <= 0 || depth > ScriptState::kCallStack) {
        ShowError("JumpRのスタック数とReturnが一致しません。");
        return kError;
    }
    // The entry is used up even when the script cannot be loaded again.
    depth--;
    state.callStackDepth = depth;
    char name[sizeof state.callStackNames[0]];
    CopyBounded(name, sizeof name, std::string_view(state.callStackNames[depth], strnlen(state.callStackNames[depth], sizeof name)));
    int32_t line = state.callStackLines[depth];
    if (!LoadScriptFile(state, name)) return kError;
    // This has to follow the load, which sets lineIndex to 0.
    state.lineIndex = line;
    return kJumped;
}

// Forgets the pending returns without moving the script position. A Return that follows without a
// new JumpR finds depth 0 and ends in an error.
int32_t CScript::CmdJumpClear(ScriptState& state) {
    std::memset(state.callStackNames, 0, sizeof state.callStackNames);
    std::memset(state.callStackLines, 0, sizeof state.callStackLines);
    state.callStackDepth = 0;
    return kExecute;
}
