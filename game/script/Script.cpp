#include "game/script/Script.h"

#include <cstring>

#include "game/script/DecimalText.h"
#include "platform/Cp932.h"

CScript::CScript() {
    std::memset(m_highlights, 0, sizeof m_highlights);
    std::memset(m_namePlates, 0, sizeof m_namePlates);
}

CScript::~CScript() = default;

int32_t CScript::EvalOperand(const char* text) const {
    int32_t value = m_gameData.GetVariables().Get(text);
    if (value != -1) return value;
    value = ParseDecimal(text);
    if (value != 0) return value;
    if (nuv::IsLeadByte(static_cast<unsigned char>(text[0]))) return -1;
    return text[0] == '0' ? 0 : -1;
}
