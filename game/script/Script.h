// The script engine object: the loaded script's tokens and labels, the table files, the
// persistent game data, the parsed command with its argument slots and the named sound channels.
// ParseLine runs one script line and tells the game main task what follows by its line code.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/data/GameData.h"
#include "game/scene/FontRecord.h"
#include "game/scene/MessageText.h"
#include "game/script/IconList.h"
#include "game/script/ScriptSource.h"
#include "game/script/TableRows.h"
#include "platform/Win32.h"
#include "sound/channel/SoundChannel.h"

class CArchive;
class CHistory;
class CSoundBuffer;
struct ScriptState;

struct ChoiceRecord;
class CScript {
public:
    static constexpr int32_t kMaxArguments = 64;
    static constexpr size_t kArgumentSize = 260;
    static constexpr size_t kLineSize = 512;
    static constexpr int32_t kSoundChannels = 8;
    static constexpr int32_t kFirstVoiceChannel = 5;

    // The line codes of ParseLine and ParseCommand.
    enum LineCode : int32_t {
        kNext = 0,
        kExecute = 1,
        kPageWait = 2,
        kTimedWait = 3,
        kWindowImage = 6,
        kSound = 9,
        kRenderSet = 10,
        kLayer = 11,
        kEffect = 12,
        kRenderUpdate = 13,
        kWindow = 14,
        kJumped = 16,
        kTextChoice = 17,
        kMaskChoice = 18,
        kSpeaker = 19,
        kEndOfStory = 20,
        kError = 21,
        kSpeakerLine = 22,
    };

    CScript();
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // The Script archive the tables and scripts come from; the readers fail until it is set and open.
    void SetScriptArchive(CArchive* archive) { m_scriptArchive = archive; }
    // The backlog ring that PushHistoryPage, WinClear and the new-game reset write.
    void SetHistory(CHistory* history) { m_history = history; }
    // The source of Rnd: 0 to 32767 per call. The program's generator unless set.
    void SetRandomSource(int32_t (*source)()) { m_random = source; }
    // The game main task's skip mode, which keeps voices from playing.
    void SetSkipMode(uint32_t on) { m_skipMode = on; }
    // Set by "#" and by running past the last line; the game main task reads and clears it.
    uint32_t IsStoryEnded() const { return m_storyEnded; }
    void SetStoryEnded(uint32_t ended) { m_storyEnded = ended; }

    // 1: the install folder of the registry; 0: the folder of the running program.
    void SetBasePath(int32_t useInstallPath);
    const char* GetBasePath() const { return m_basePath; }

    // Loads and tokenises a Script archive entry. 0 after the loader's "ERROR" box, with the
    // running script, its name and its tokens left as they were; 1 when loaded (line index 0).
    int32_t LoadScriptFile(ScriptState& state, const char* name);
    // The new-game reset; 1.
    int32_t ResetState(ScriptState& state);
    int32_t Reset();
    // 0 when the current script has no such label (nothing changes); else 1 with the line index
    // on the label.
    int32_t JumpToLabel(ScriptState& state, const char* label);
    int32_t ParseLine(ScriptState& state);
    int32_t ParseCommand(ScriptState& state, const char* line, int32_t length);

    // The parsed name and argument n (260 bytes each; empty past the count).
    void GetCommandName(char* out) const;
    void GetArgument(char* out, int32_t n) const;
    const char* GetCommandName() const { return m_command; }
    const char* GetArgument(int32_t n) const;
    int32_t GetArgumentCount() const { return m_argumentCount; }

    // Channel n (0 "bgm01" to 7 "voice03"); null outside. The stream: its sound buffer.
    CSoundChannel* GetSoundChannel(int32_t n);
    CSoundBuffer* GetSoundStream(int32_t n);
    CSoundChannel* GetSystemBgm() { return &m_systemBgm; }
    CSoundChannel* GetSystemSe() { return &m_systemSe; }
    // Unloads the eight channels, the system SE channel and the system BGM channel.
    void StopAllSounds();

    // A declared variable's value (unless it holds -1), else a decimal number other than 0,
    // else -1 for a text beginning with a lead byte, 0 for one beginning with "0", -1 otherwise.
    int32_t EvalOperand(const char* text) const;

    // Each reads one table from the Script archive; 1, or 0 after the message box
    // "スクリプトがありません" with the table left empty.
    int32_t LoadNumCsv(const char* name);
    int32_t LoadIconListCsv(const char* name);
    int32_t LoadHighlightCsv(const char* name);
    int32_t LoadNamePlateCsv(const char* name);
    // The first entry whose key equals `key` (compared up to the NUL within 32 bytes): its value
    // (32 bytes) is copied out and the result is 1; else 0.
    int32_t FindHighlight(const char* key, char* value) const;
    int32_t FindNamePlate(const char* name, int32_t* x, int32_t* y) const;

    // Appends the characters of `text` from record `start` on (inline icons "{key}", colours),
    // stops at the record's 197 characters, sets the count, lays the record out and returns the
    // number of characters added.
    int32_t AppendText(MessageText& record, int32_t start, const FontRecord& font, const char* text, const RECT& box);
    // Stores the current window's page (from its page start) as the next backlog entry.
    void PushHistoryPage(ScriptState& state);

    CScriptSource& GetSource() { return m_source; }
    CGameData& GetGameData() { return m_gameData; }
    CVariableTable& GetVariables() { return m_gameData.GetVariables(); }
    CIconList& GetIconList() { return m_iconList; }
    int32_t GetHighlightCount() const { return m_highlightCount; }
    int32_t GetNamePlateCount() const { return m_namePlateCount; }

private:
    using Command = int32_t (CScript::*)(ScriptState&);
    struct CommandEntry {
        const char* name;
        Command run;   // null: classified only, the display side runs it
        int32_t code;
    };
    static const CommandEntry kCommands[];

    int32_t ParseSpeaker(ScriptState& state, std::string_view line);
    int32_t ParseArguments(std::string_view line, size_t pos);
    void StoreArgument(int32_t slot, std::string_view text);
    int32_t RunCommand(ScriptState& state);
    bool ArgumentIs(int32_t n, const char* keyword) const;
    int32_t Value(int32_t n) const { return EvalOperand(GetArgument(n)); }
    void AppendToWindow(ScriptState& state, const char* text);
    void ShowError(const char* message) const;

    // Variables.
    int32_t CmdMov(ScriptState& state);
    int32_t CmdAdd(ScriptState& state);
    int32_t CmdSub(ScriptState& state);
    int32_t CmdMul(ScriptState& state);
    int32_t CmdDiv(ScriptState& state);
    int32_t CmdMod(ScriptState& state);
    int32_t CmdInc(ScriptState& state);
    int32_t CmdDec(ScriptState& state);
    int32_t CmdRnd(ScriptState& state);
    // Flow.
    bool EvalCondition(const char* condition) const;
    int32_t CmdIf(ScriptState& state);
    int32_t CmdJump(ScriptState& state);
    int32_t CmdJumpR(ScriptState& state);
    int32_t CmdReturn(ScriptState& state);
    int32_t CmdJumpClear(ScriptState& state);
    // Choices.
    int32_t CmdSltAdd(ScriptState& state);
    int32_t CmdSltDel(ScriptState& state);
    int32_t DeleteChoices(ChoiceRecord* records, int32_t count);
    int32_t CmdSltRun(ScriptState& state);
    int32_t CmdSltMaskAdd(ScriptState& state);
    int32_t CmdSltMaskDel(ScriptState& state);
    int32_t CmdSltMaskRun(ScriptState& state);
    int32_t CmdSltMaskSet(ScriptState& state);
    // Message windows and text.
    int32_t CmdWinFrame(ScriptState& state);
    int32_t CmdWinClear(ScriptState& state);
    int32_t CmdWinFontColor(ScriptState& state);
    int32_t CmdWinFontColorOff(ScriptState& state);
    int32_t CmdWinFontSize(ScriptState& state);
    int32_t CmdWinCurrent(ScriptState& state);
    int32_t CmdWinNumber(ScriptState& state);
    int32_t CmdWinRubi(ScriptState& state);
    int32_t CmdWinSetPry(ScriptState& state);
    int32_t CmdWinDisplay(ScriptState& state);
    int32_t CmdWinImage(ScriptState& state);
    int32_t CmdCR(ScriptState& state);
    int32_t CmdKW(ScriptState& state);
    int32_t CmdSceneSet(ScriptState& state);
    // Sound and state flags.
    int32_t ChannelIndex() const;
    int32_t CmdSndLoad(ScriptState& state);
    int32_t CmdSndPlay(ScriptState& state);
    int32_t CmdSndStop(ScriptState& state);
    int32_t CmdWaitIcon(ScriptState& state);
    int32_t CmdSysLock(ScriptState& state);
    int32_t CmdSyncStart(ScriptState& state);
    int32_t CmdSyncEnd(ScriptState& state);

    HighlightEntry m_highlights[kMaxHighlights];
    int32_t m_highlightCount = 0;
    CScriptSource m_source;
    NamePlateEntry m_namePlates[kMaxNamePlates];
    int32_t m_namePlateCount = 0;
    char m_basePath[260] = {};
    CGameData m_gameData;
    CIconList m_iconList;
    char m_command[kArgumentSize] = {};
    char m_arguments[kMaxArguments][kArgumentSize] = {};
    int32_t m_argumentCount = 0;
    CSoundChannel m_channels[kSoundChannels];
    CSoundChannel m_systemBgm;
    CSoundChannel m_systemSe;

    std::unique_ptr<char[]> m_scriptText;
    // What SndLoad last loaded per channel, for SndPlay "BUF".
    char m_loaded[kSoundChannels][32] = {};
    CArchive* m_scriptArchive = nullptr;
    CHistory* m_history = nullptr;
    int32_t (*m_random)() = nullptr;
    uint32_t m_skipMode = 0;
    uint32_t m_storyEnded = 0;
};
