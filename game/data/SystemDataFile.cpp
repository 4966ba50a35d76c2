// sys\system.dat: the system data record, read at start-up and written whole at exit.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "game/data/GameData.h"
#include "game/data/SystemDefaults.h"
#include "platform/Files.h"

namespace {

static_assert(sizeof(SystemData::systemVariables) / sizeof(int32_t) == CVariableTable::kCapacity);

std::string SystemPath(const char* baseFolder, bool makeFolder) {
    std::string folder = std::string(baseFolder ? baseFolder : "") + "sys\\";
    if (makeFolder) CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "system.dat";
}

}  // namespace

int32_t CGameData::ReadSystemDat(SystemData& data, const char* baseFolder, CNameTable* names) {
    std::FILE* f = nuv::OpenFile(SystemPath(baseFolder, false).c_str(), "rb");
    if (!f) {
        SetDefaultSystemData(data, 0, names);
        return 1;
    }
    auto bytes = std::make_unique<uint8_t[]>(sizeof(SystemData));
    const size_t got = std::fread(bytes.get(), 1, sizeof(SystemData), f);
    std::fclose(f);
    // A short file (an older or a broken one) only overrides what it holds.
    if (got < sizeof(SystemData)) SetDefaultSystemData(data, 0, names);
    std::memcpy(&data, bytes.get(), got);
    for (int32_t i = 0; i < CVariableTable::kCapacity; ++i)
        if (m_variables.IsSystemWide(i)) m_variables.SetAt(i, data.systemVariables[i]);
    return 1;
}

int32_t CGameData::WriteSystemDat(SystemData& data, const char* baseFolder) {
    const std::string path = SystemPath(baseFolder, true);
    // The record takes the variables' values only once they are in the file.
    auto out = std::make_unique<SystemData>(data);
    for (int32_t i = 0; i < CVariableTable::kCapacity; ++i)
        if (m_variables.IsSystemWide(i)) out->systemVariables[i] = m_variables.GetRecord(i)->value;
    if (!nuv::WriteWholeFile(path.c_str(), out.get(), sizeof(SystemData))) return 0;
    data = *out;
    return 1;
}

int32_t CGameData::LoadSystem(const char* baseFolder, CNameTable* names) {
    return ReadSystemDat(m_system, baseFolder, names);
}

int32_t CGameData::SaveSystem(const char* baseFolder) { return WriteSystemDat(m_system, baseFolder); }
