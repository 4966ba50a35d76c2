/*
 * Tests the variable table on its own and then how a script operand is turned into a number.
 * Define fills a record by index, and SetCount decides how many records a lookup by name can see,
 * so the tests call them in that order. Get returns -1 for a missing name, which is also a
 * possible value; EvalOperand builds on this and cannot tell the two apart.
 */
#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/script/Script.h"
#include "game/script/VariableTable.h"

namespace {

// Set follows the same rule as Get, so the earlier record keeps its 1 and is reachable by index
// only.
TEST(VariableTable, LaterRecordOfTheSameNameWins) {
    auto t = std::make_unique<CVariableTable>();
    t->Define(0, "a", 1, 0, 100);
    t->Define(1, "a", 2, 0, 100);
    t->SetCount(2);
    EXPECT_EQ(t->Get("a"), 2);
    EXPECT_EQ(t->Set("a", 50), 1);
    EXPECT_EQ(t->GetRecord(0)->value, 1);
    EXPECT_EQ(t->GetRecord(1)->value, 50);
}

// The maximum has the last word. With 10 to 5, a request of 7 is below 10 but also above 5, so 5
// is stored; 3 is only below 10, so 10 is stored.
TEST(VariableTable, SetClampsAgainstTheRequestedValue) {
    struct Row {
        int32_t minimum, maximum, requested, stored;
    } rows[] = {
        {0, 100, 150, 100}, {0, 100, -5, 0}, {0, 100, 42, 42},
        // minimum above maximum: up to the maximum gives the minimum, beyond it the maximum
        {10, 5, 3, 10}, {10, 5, 5, 10}, {10, 5, 7, 5}, {10, 5, 20, 5},
    };
    for (const Row& r : rows) {
        auto t = std::make_unique<CVariableTable>();
        t->Define(0, "v", 0, r.minimum, r.maximum);
        t->SetCount(1);
        ASSERT_EQ(t->Set("v", r.requested), 1);
        EXPECT_EQ(t->Get("v"), r.stored) << r.minimum << ".." << r.maximum << " set " << r.requested;
        ASSERT_EQ(t->SetAt(0, r.requested), 1);
        EXPECT_EQ(t->GetRecord(0)->value, r.stored);
    }
}

// The limits act on Set and SetAt, not on Define, so a starting value may lie outside them.
TEST(VariableTable, DefineKeepsTheInitialValueUnclamped) {
    auto t = std::make_unique<CVariableTable>();
    t->Define(0, "v", 500, 0, 100);
    t->SetCount(1);
    EXPECT_EQ(t->Get("v"), 500);
}

TEST(VariableTable, NothingIsFoundBelowTheCount) {
    auto t = std::make_unique<CVariableTable>();
    t->Define(0, "a", 5, 0, 10);
    // The record exists, but the count is still 0, so neither Get nor Set finds it by name.
    EXPECT_EQ(t->Get("a"), -1);
    EXPECT_EQ(t->Set("a", 1), 0);
    t->SetCount(1);
    EXPECT_EQ(t->Get("a"), 5);
    EXPECT_EQ(t->Get("b"), -1);
    EXPECT_EQ(t->Set("b", 1), 0);
}

// The 2000 slots can be reached by index whatever the count is.
TEST(VariableTable, IndexesOutsideTheTableAreRefused) {
    auto t = std::make_unique<CVariableTable>();
    EXPECT_EQ(t->Define(1999, "last", 1, 0, 9), 1);
    EXPECT_EQ(t->Define(2000, "x", 1, 0, 9), 0);
    EXPECT_EQ(t->Define(-1, "x", 1, 0, 9), 0);
    EXPECT_EQ(t->SetAt(2000, 1), 0);
    EXPECT_EQ(t->SetAt(-1, 1), 0);
    EXPECT_EQ(t->GetRecord(2000), nullptr);
}

TEST(VariableTable, LongNamesStopAtTheRecord) {
    auto t = std::make_unique<CVariableTable>();
    std::string name(40, 'n');
    ASSERT_EQ(t->Define(0, name.c_str(), 3, 0, 9), 1);
    t->Define(1, "next", 4, 0, 9);
    t->SetCount(2);
    // The name field holds 35 bytes and a NUL. The longer name is cut there and does not run into
    // the next record.
    EXPECT_EQ(std::string(t->GetRecord(0)->name), name.substr(0, 35));
    EXPECT_EQ(t->Get(name.substr(0, 35).c_str()), 3);
    EXPECT_EQ(t->Get("next"), 4);
    // A double-byte character is not split at the limit.
    std::string wide = std::string(34, 'a') + "変";
    // 34 letters and a two-byte character make 36 bytes. Cutting at 35 would leave half of the
    // character, so all of it goes.
    t->Define(2, wide.c_str(), 1, 0, 9);
    EXPECT_EQ(std::string(t->GetRecord(2)->name), std::string(34, 'a'));
}

// Only a name that begins with G_ or g_ is kept; the G alone, or G_ further in, is not enough.
TEST(VariableTable, ResetKeepsSystemWideVariables) {
    struct Row {
        const char* name;
        bool kept;
    } rows[] = {{"G_seen", true}, {"g_seen", true}, {"G", false}, {"xG_a", false}, {"Gx", false}, {"flag", false}};
    auto t = std::make_unique<CVariableTable>();
    for (int32_t i = 0; i < 6; ++i) t->Define(i, rows[i].name, 1, 0, 100);
    t->SetCount(6);
    for (int32_t i = 0; i < 6; ++i) t->SetAt(i, 77);
    t->SetAt(10, 5);  // past the count: an empty name, initial 0
    // The reset covers records past the count too: record 10 goes from 5 back to its initial 0.
    EXPECT_EQ(t->ResetGameVariables(), 1);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(t->GetRecord(i)->value, rows[i].kept ? 77 : 1) << rows[i].name;
    EXPECT_EQ(t->GetRecord(10)->value, 0);
}

// The name is looked up first, and the text is read as a number only if that gives -1. A number of
// 0 counts only when the text starts with the digit 0, so "0x10" is 0 but "+0" and "abc" are -1.
// Numbers too large stop at the integer limits.
TEST(EvalOperand, NamesThenNumbers) {
    auto script = std::make_unique<CScript>();
    CVariableTable& t = script->GetVariables();
    t.Define(0, "flag", 5, -100, 100);
    t.Define(1, "好感度", 3, -100, 100);
    t.Define(2, "minus", -1, -100, 100);
    t.Define(3, "7", -1, -100, 100);
    t.Define(4, "zero", 0, -100, 100);
    t.SetCount(5);
    struct Row {
        const char* text;
        int32_t value;
    } rows[] = {
        {"12", 12}, {"-3", -3}, {"007", 7}, {"0", 0}, {"0x10", 0}, {"+0", -1}, {" 42", 42}, {"", -1},
        {"12abc", 12}, {"abc", -1}, {"未定義", -1}, {"flag", 5}, {"好感度", 3}, {"zero", 0},
        // a variable holding -1 reads like a missing one, so its name is read as a number
        {"minus", -1}, {"7", 7},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const Row& r : rows) EXPECT_EQ(script->EvalOperand(r.text), r.value) << '"' << r.text << '"';
}

}  // namespace
