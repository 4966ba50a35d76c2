/*
 * Keeps names and token indexes in two parallel vectors, in order of definition, beside a map for
 * lookup. Add tries the map first, so a duplicate leaves the vectors untouched and all three hold
 * the same labels.
 */
#include "game/script/ScriptLabels.h"

int32_t CScriptLabels::Add(std::string_view bracketed, int32_t tokenIndex) {
    std::string name(bracketed.size() >= 2 ? bracketed.substr(1, bracketed.size() - 2) : std::string_view());
    if (!m_lookup.emplace(name, tokenIndex).second) return 0;
    m_names.push_back(std::move(name));
    m_indexes.push_back(tokenIndex);
    return 1;
}

int32_t CScriptLabels::Contains(std::string_view name) const {
    return m_lookup.find(std::string(name)) != m_lookup.end() ? 1 : 0;
}

int32_t CScriptLabels::Find(std::string_view name) const {
    auto it = m_lookup.find(std::string(name));
    return it != m_lookup.end() ? it->second : -1;
}

void CScriptLabels::Clear() {
    m_names.clear();
    m_indexes.clear();
    m_lookup.clear();
}
