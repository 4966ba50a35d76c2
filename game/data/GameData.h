// The persistent game data inside the script object: the running script state with the save
// header buffer, the system data, the variables and the read flags of the running script.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/data/SaveHeader.h"
#include "game/data/SystemData.h"
#include "game/script/VariableTable.h"

class CScriptSource;
struct ScriptState;

class CArchive;
class CNameTable;

class CGameData {
public:
    static constexpr size_t kSaveHeaderBlock = 37212;  // header and picture of a save file

    CGameData();
    ~CGameData();

    // The running state and the header buffer, both zeroed; freed again by FreeSaveBuffers.
    void AllocSaveBuffers();
    void FreeSaveBuffers();
    ScriptState* GetState() { return m_state.get(); }
    uint8_t* GetSaveHeader() { return m_saveHeader.get(); }
    // The save dialog's table of the save files' headers, by slot number (0 to 1023).
    static constexpr int32_t kSaveSlots = 1024;
    SaveHeader* GetSlotTable() { return m_slots.get(); }

    // Save files (the layout in SaveFile.h). The program's state and header buffer into a file;
    // 1 when written, else 0.
    int32_t SaveFile(const char* path);
    // The state's highlighted scene with its windows becomes the header's picture; then the header
    // block and the scrambled body (the state, the 2000 values) replace the file whole. 1 or 0.
    int32_t WriteSaveFile(const char* path, ScriptState& state, uint8_t* header);
    // Header block and state from the file, and every variable not named "G_..." from its values
    // (clamped). 1; 0 when the file cannot be read or is not exactly a save file's size.
    int32_t ReadSaveFile(const char* path, ScriptState& state, uint8_t* header);
    // The game continues from the file: its script is loaded (keeping the saved line), the game
    // main reset and its display rebuilt. 0 for a refused file or a script that cannot be
    // loaded, with the running game left as it was.
    int32_t LoadFile(const char* path);

    SystemData& GetSystemData() { return m_system; }
    const SystemData& GetSystemData() const { return m_system; }
    CVariableTable& GetVariables() { return m_variables; }
    const CVariableTable& GetVariables() const { return m_variables; }

    // sys\system.dat under `baseFolder` (a Windows path ending in a backslash). Missing: the
    // defaults with the names of name.csv. A short file is read over the defaults. Afterwards
    // every "G_" variable takes the value the record holds at its index, clamped. Always 1.
    int32_t ReadSystemDat(SystemData& data, const char* baseFolder, CNameTable* names);
    // The "G_" variables' values go into the record, the record into the file, which is replaced
    // whole (a failed write keeps the old one, and the record as it was). 0 when it failed.
    int32_t WriteSystemDat(SystemData& data, const char* baseFolder);
    // The two above on this object's record.
    int32_t LoadSystem(const char* baseFolder, CNameTable* names);
    int32_t SaveSystem(const char* baseFolder);

    // sys\kidoku.dat under `baseFolder` (a Windows path ending in a backslash): read whole, or built
    // from the Script archive when missing. True when a table stands afterwards.
    bool LoadReadFlags(const char* baseFolder, CArchive* scripts);
    // One record per archive entry in directory order, one flag byte per <KW> page; written out.
    bool CreateReadFlags(const char* baseFolder, CArchive* scripts);
    bool SaveReadFlags(const char* baseFolder) const;
    // The <KW> tags of an entry; 0 for ".csv" entries.
    static uint32_t CountKwTags(CArchive* scripts, const char* name);

    // The read-flag table as kidoku.dat holds it, records already unscrambled.
    void SetReadFlagTable(std::vector<uint8_t> table) { m_readFlags = std::move(table); }
    const std::vector<uint8_t>& GetReadFlagTable() const { return m_readFlags; }
    // The record whose name has the same length and equals `name` without regard to case; -1
    // when none (message box), 0 without a table (message box).
    int32_t FindReadFile(const char* name) const;
    // The number of "<KW>" tokens from 0 to `line` inclusive; -1 when a "#" token comes first.
    static int32_t GetKwIndex(const CScriptSource& source, int32_t line);
    // False without a table (message box) and for a page outside the file's flags: such a page
    // is neither read nor written.
    bool GetReadFlag(int32_t file, int32_t ordinal, int32_t* flag) const;
    bool SetReadFlag(int32_t file, int32_t ordinal, uint8_t value);

    int32_t GetReadFileIndex() const { return m_readFileIndex; }
    void SetReadFileIndex(int32_t index) { m_readFileIndex = index; }
    int32_t GetKwOrdinal() const { return m_kwOrdinal; }
    void SetKwOrdinal(int32_t ordinal) { m_kwOrdinal = ordinal; }
    uint32_t GetPageRead() const { return m_pageRead; }
    void SetPageRead(uint32_t read) { m_pageRead = read; }

private:
    void TakeGameVariables(const int32_t* values);
    uint32_t ReadFileCount() const;
    // The flag byte of the page, or null outside the table or the file's flags.
    const uint8_t* FlagAt(int32_t file, int32_t ordinal) const;

    std::unique_ptr<ScriptState> m_state;
    std::unique_ptr<uint8_t[]> m_saveHeader;
    std::unique_ptr<SaveHeader[]> m_slots{new SaveHeader[kSaveSlots]()};
    SystemData m_system;
    CVariableTable m_variables;
    std::vector<uint8_t> m_readFlags;
    int32_t m_readFileIndex = 0;
    int32_t m_kwOrdinal = 0;
    uint32_t m_pageRead = 0;
};
