// The label table of one script: each name (without its square brackets) with the index of the
// token that follows it. Names compare exactly, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CScriptLabels {
public:
    // The name is the bracketed text without its first and last byte. 0 when that name is
    // already stored (the first definition wins), else 1.
    int32_t Add(std::string_view bracketed, int32_t tokenIndex);
    int32_t Contains(std::string_view name) const;
    // The token index of the label; -1 when there is none.
    int32_t Find(std::string_view name) const;
    void Clear();

    int32_t GetCount() const { return static_cast<int32_t>(m_names.size()); }
    const std::string& GetName(int32_t i) const { return m_names[static_cast<size_t>(i)]; }
    int32_t GetIndex(int32_t i) const { return m_indexes[static_cast<size_t>(i)]; }

private:
    std::vector<std::string> m_names;
    std::vector<int32_t> m_indexes;
    // Name to index, so that a script with many labels is not cut in quadratic time.
    std::unordered_map<std::string, int32_t> m_lookup;
};
