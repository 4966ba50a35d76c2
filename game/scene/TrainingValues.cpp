/*
 * Takes a snapshot of script variables for one heroine, whose number picks the letter that is
 * joined to each name suffix. The current values are read first, because outside the results view
 * the earlier values are copied from them.
 */
#include "game/scene/TrainingValues.h"

#include <string>

#include "game/script/VariableTable.h"

namespace {

// The commands the screen offers, in its button order (there is no command 02).
constexpr const char* kCommandNames[] = {"_00_CMD", "_01_CMD", "_03_CMD", "_04_CMD", "_05_CMD",
                                         "_06_CMD", "_07_CMD", "_08_CMD", "_09_CMD", "_10_CMD"};
constexpr const char* kValueNames[] = {"_体力", "_精神", "_愛情", "_肉欲", "_忠誠", "_技術"};

}  // namespace

TrainingValues ReadTrainingValues(const CVariableTable& variables, bool results) {
    TrainingValues values;
    const int32_t heroine = variables.Get("SEL_CID");
    const char* prefix = heroine == 0 ? "A" : heroine == 1 ? "B" : heroine == 2 ? "C" : nullptr;
    values.now[0] = variables.Get("M_体力");
    if (prefix) {
        // Slots are shifted by one and follow the button order, not the command number: for
        // heroine 1, k = 2 reads "B_03_CMD" into commands[3].
        for (int32_t k = 0; k < 10; ++k) values.commands[k + 1] = variables.Get((prefix + std::string(kCommandNames[k])).c_str());
        for (int32_t k = 0; k < 6; ++k) values.now[k + 1] = variables.Get((prefix + std::string(kValueNames[k])).c_str());
    }
    // Set outside the prefix test, so the end button stays available even for an unknown heroine.
    values.commands[TrainingValues::kCommands - 1] = 1;
    if (!results) {
        for (int32_t k = 0; k < TrainingValues::kValues; ++k) values.before[k] = values.now[k];
        return values;
    }
    // The day's starting values carry no heroine prefix.
    values.before[0] = variables.Get("FM_体力");
    for (int32_t k = 0; k < 6; ++k) values.before[k + 1] = variables.Get(("FH" + std::string(kValueNames[k])).c_str());
    return values;
}
