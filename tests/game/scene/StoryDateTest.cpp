/*
 * Checks how a date number splits into month, day and weekday, and how ReadTrainingValues gathers
 * commands, current values and comparison values from script variables. The training tests first
 * fill a variable table in which each number tells its owner, so a value taken from the wrong
 * prefix shows at once. The variable SEL_CID then selects the heroine, and the flag of the call
 * selects what the current values are compared with.
 */
#include <climits>
#include <memory>

#include <gtest/gtest.h>

#include "game/scene/StoryDate.h"
#include "game/scene/TrainingValues.h"
#include "game/script/VariableTable.h"

namespace {

TEST(StoryDate, MonthDayAndWeekdayFromTheDateVariable) {
    struct Row {
        int32_t value, month, day, weekday;
    } rows[] = {
        {815, 8, 15, 0},   // a Sunday
        {801, 8, 1, 0},    {807, 8, 7, 6},  {831, 8, 31, 2},
        {901, 9, 1, 3},    // a Wednesday
        {905, 9, 5, 0},    {930, 9, 30, 4},
        {1003, 10, 3, 0},  // other months have no weekday
        {800, 8, 0, -1},   // no real date
        {0, 0, 0, 0},      {-1, 0, 0, 0},   {-815, 0, 0, 0},
    };
    // 815 splits into 8 and 15. Weekdays count from Sunday as 0: 831 is 16 days after 815, which
    // gives 2, and 901 follows with 3. Zero and negative values give all zeros.
    for (const Row& r : rows) {
        const StoryDate d = StoryDateFromValue(r.value);
        EXPECT_EQ(d.month, r.month) << r.value;
        EXPECT_EQ(d.day, r.day) << r.value;
        EXPECT_EQ(d.weekday, r.weekday) << r.value;
    }
}

class TrainingValuesTest : public testing::Test {
protected:
    void Define(const std::string& name, int32_t value) {
        const int32_t n = variables->GetCount();
        // The variable goes into the slot just past the present count, which is raised afterwards.
        // The widest limits keep every test value in range.
        variables->Define(n, name.c_str(), value, INT_MIN, INT_MAX);
        variables->SetCount(n + 1);
    }
    // Every heroine's variables, each value telling whose it is (A 100.., B 200.., C 300..).
    void DefineAll() {
        const char* cmds[] = {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10"};
        const char* values[] = {"体力", "精神", "愛情", "肉欲", "忠誠", "技術"};
        for (int h = 0; h < 3; ++h) {
            const std::string p(1, static_cast<char>('A' + h));
            // For B, command 03 holds 203, and the third of the six values below holds 200 + 50 +
            // 2 = 252.
            for (int k = 0; k < 11; ++k) Define(p + "_" + cmds[k] + "_CMD", (h + 1) * 100 + k);
            for (int k = 0; k < 6; ++k) Define(p + "_" + values[k], (h + 1) * 100 + 50 + k);
        }
        Define("M_体力", 7);
        Define("FM_体力", 8);
        for (int k = 0; k < 6; ++k) Define(std::string("FH_") + values[k], 90 + k);
    }
    std::unique_ptr<CVariableTable> variables = std::make_unique<CVariableTable>();
};

TEST_F(TrainingValuesTest, TheHeroineSelectorPicksThePrefix) {
    DefineAll();
    struct Row {
        int32_t heroine;
        int32_t base;  // 0: no heroine read
    } rows[] = {{0, 100}, {1, 200}, {2, 300}, {5, 0}, {-1, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.heroine);
        // Define appends, so without this each row would add all the names again.
        variables->Clear();
        DefineAll();
        if (r.heroine != -1) Define("SEL_CID", r.heroine);  // -1: the variable is missing
        const TrainingValues v = ReadTrainingValues(*variables, false);
        EXPECT_EQ(v.commands[0], 0);
        // Commands 00, 01, then 03 to 10: there is no command 02.
        const int32_t cmd[10] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10};
        // Slot 3 holds command 03, so heroine 0 gives 103 there. An unknown selector and a missing
        // one both leave zeros.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(v.commands[k + 1], r.base ? r.base + cmd[k] : 0) << k;
        EXPECT_EQ(v.commands[11], 0);
        EXPECT_EQ(v.commands[12], 1) << "the end button";
        EXPECT_EQ(v.now[0], 7);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(v.now[k + 1], r.base ? r.base + 50 + k : 0) << k;
        // Without the comparison flag, both columns show the current values.
        for (int k = 0; k < 7; ++k) EXPECT_EQ(v.before[k], v.now[k]) << k;
    }
}

TEST_F(TrainingValuesTest, TheResultsCompareWithTheDaysStartingValues) {
    DefineAll();
    Define("SEL_CID", 1);
    const TrainingValues v = ReadTrainingValues(*variables, true);
    // Selector 1 is B, whose first value is 200 + 50. The comparison comes from the FM_ and FH_
    // variables instead.
    EXPECT_EQ(v.now[1], 250);
    EXPECT_EQ(v.before[0], 8);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(v.before[k + 1], 90 + k) << k;
}

}  // namespace
