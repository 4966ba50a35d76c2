/*
 * Creates and releases the running state and the header buffer as a pair; both getters return null
 * before AllocSaveBuffers and after FreeSaveBuffers.
 */
#include "game/data/GameData.h"

#include <cstring>

#include "game/data/ScriptState.h"

CGameData::CGameData() { std::memset(&m_system, 0, sizeof m_system); }

CGameData::~CGameData() = default;

void CGameData::AllocSaveBuffers() {
    m_state = std::make_unique<ScriptState>();
    std::memset(m_state.get(), 0, sizeof(ScriptState));
    m_saveHeader = std::make_unique<uint8_t[]>(kSaveHeaderBlock);
}

void CGameData::FreeSaveBuffers() {
    m_state.reset();
    m_saveHeader.reset();
}
