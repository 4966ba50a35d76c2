#include "game/data/GameData.h"

#include <cstring>

CGameData::CGameData() { std::memset(&m_system, 0, sizeof m_system); }
