// What the parameter screen shows, read from the variables of the heroine that "SEL_CID" selects
// (0 "A_", 1 "B_", 2 "C_"; any other value reads none of them).
#pragma once

#include <cstdint>

class CVariableTable;

struct TrainingValues {
    static constexpr int32_t kCommands = 13;
    static constexpr int32_t kValues = 7;

    // Entry 0 and 11 are never available; 12, the end button, always is.
    int32_t commands[kCommands] = {};
    // M_体力, then the heroine's 体力, 精神, 愛情, 肉欲, 忠誠, 技術.
    int32_t before[kValues] = {};
    int32_t now[kValues] = {};
};

// At the end of a day (`results` 1) the values before come from FM_ and FH_, else they equal now.
TrainingValues ReadTrainingValues(const CVariableTable& variables, bool results);
