// The persistent game data inside the script object: the system data and the variables. The
// script state, save buffers and read flags join it with the save files.
#pragma once

#include "game/data/SystemData.h"
#include "game/script/VariableTable.h"

class CGameData {
public:
    CGameData();

    SystemData& GetSystemData() { return m_system; }
    const SystemData& GetSystemData() const { return m_system; }
    CVariableTable& GetVariables() { return m_variables; }
    const CVariableTable& GetVariables() const { return m_variables; }

private:
    SystemData m_system;
    CVariableTable m_variables;
};
