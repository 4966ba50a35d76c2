// The script engine object: the loaded script's tokens and labels, the table files, the
// persistent game data and the text of the message windows. The line parser and the commands
// join it later.
#pragma once

#include <cstdint>

#include "game/data/GameData.h"
#include "game/scene/FontRecord.h"
#include "game/scene/MessageText.h"
#include "game/script/IconList.h"
#include "game/script/ScriptSource.h"
#include "game/script/TableRows.h"
#include "platform/Win32.h"

class CArchive;
class CHistory;
struct ScriptState;

class CScript {
public:
    CScript();
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // The Script archive the tables come from; the readers fail until it is set and open.
    void SetScriptArchive(CArchive* archive) { m_scriptArchive = archive; }
    // The backlog ring that PushHistoryPage writes.
    void SetHistory(CHistory* history) { m_history = history; }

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
    HighlightEntry m_highlights[kMaxHighlights];
    int32_t m_highlightCount = 0;
    CScriptSource m_source;
    NamePlateEntry m_namePlates[kMaxNamePlates];
    int32_t m_namePlateCount = 0;
    CGameData m_gameData;
    CIconList m_iconList;

    CArchive* m_scriptArchive = nullptr;
    CHistory* m_history = nullptr;
};
