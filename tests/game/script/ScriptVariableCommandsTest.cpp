/*
 * Checks the script commands that calculate with variables and the If command that jumps on a
 * condition. The tests are tables of command lines: the inputs are set, Run parses the line, and
 * the stored variable or the line index is compared. Results pass through the variable table, so
 * its limits apply to them; variable a has the full integer range, which leaves wrapped results
 * visible.
 */
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/support/ScriptFixture.h"

namespace {

using ScriptVariables = ScriptFixture;

// Overflow wraps in 32 bits: 65536 times 65536 is 2^32, which leaves 0. Division drops the
// fraction towards zero, the remainder takes the sign of the dividend, and a zero divisor gives 0.
TEST_F(ScriptVariables, Arithmetic) {
    struct Row {
        int32_t a;
        const char* line;
        int32_t expected;
    } rows[] = {
        {7, "<Mov a,b>", 0},
        {7, "<Mov a, 42>", 42},
        {7, "<Mov a,nothing>", -1},
        {7, "<Add a,5>", 12},
        {INT_MAX, "<Add a,1>", INT_MIN},
        {INT_MIN, "<Sub a,1>", INT_MAX},
        {0x10000, "<Mul a,65536>", 0},
        {-7, "<Div a,2>", -3},
        {7, "<Div a,0>", 0},
        {INT_MIN, "<Div a,-1>", INT_MIN},
        {-7, "<Mod a,3>", -1},
        {7, "<Mod a,-3>", 1},
        {7, "<Mod a,0>", 0},
        {INT_MIN, "<Mod a,-1>", 0},
        {INT_MAX, "<Inc a>", INT_MIN},
        {INT_MIN, "<Dec a>", INT_MAX},
    };
    for (const Row& r : rows) {
        SetVar("a", r.a);
        EXPECT_EQ(Run(r.line), 1) << r.line;
        // -1 reads like an undeclared variable, so the record is checked directly.
        EXPECT_EQ(script->GetVariables().GetRecord(0)->value, r.expected) << r.line;
    }
}

// Both limits are compared with the requested number, not with each other's result. For upside (10
// to 3), 2 is below 10 and becomes 10, which is not then cut down to 3.
TEST_F(ScriptVariables, AssignmentsClamp) {
    struct Row {
        const char* line;
        const char* name;
        int32_t expected;
    } rows[] = {
        {"<Mov low,150>", "low", 100},
        {"<Mov low,-5>", "low", 0},
        {"<Mov upside,2>", "upside", 10},  // up to the maximum: the minimum
        {"<Mov upside,7>", "upside", 3},   // above the maximum: the maximum
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Run(r.line), 1);
        EXPECT_EQ(Var(r.name), r.expected) << r.line;
    }
    // Assigning to an undeclared name still returns 1, but does not create the variable.
    EXPECT_EQ(Run("<Mov undeclared,5>"), 1);
    EXPECT_EQ(Var("undeclared"), -1);
}

// FixedRandom takes no arguments, so a row's number reaches it through this variable, which has to
// be set before Run.
int32_t g_nextRandom = 0;
int32_t FixedRandom() { return g_nextRandom; }

// The rows fit the low bound plus the random number modulo high minus low, with swapped bounds put
// in order first. For 1,6 the span is 5, so 4 gives 5 and 5 wraps round to 1; for -5,-2, 32767
// modulo 3 is 1, giving -4.
TEST_F(ScriptVariables, RndWithAFixedSource) {
    script->SetRandomSource(&FixedRandom);
    struct Row {
        const char* line;
        int32_t random;
        int32_t expected;
    } rows[] = {
        {"<Rnd a,1,6>", 0, 1},      {"<Rnd a,1,6>", 4, 5},      {"<Rnd a,1,6>", 5, 1},
        {"<Rnd a,6,1>", 4, 5},      {"<Rnd a,3,3>", 9, 3},      {"<Rnd a,-5,-2>", 32767, -4},
        // The span of the widest bounds wraps to -1, so the low bound comes out.
        {"<Rnd a,b,c>", 32767, INT_MIN},
    };
    SetVar("b", INT_MIN);
    SetVar("c", INT_MAX);
    for (const Row& r : rows) {
        g_nextRandom = r.random;
        EXPECT_EQ(Run(r.line), 1);
        EXPECT_EQ(script->GetVariables().GetRecord(0)->value, r.expected) << r.line << " r=" << r.random;
    }
}

TEST_F(ScriptVariables, IfConditionsAndGroups) {
    script->GetSource().AddToken("x", 1);
    // The label is stored with its brackets, while If names it without them.
    script->GetSource().GetLabels().Add("[L]", 0);
    SetVar("a", 1);
    SetVar("b", 2);
    SetVar("c", 3);
    struct Row {
        const char* line;
        int32_t code;
    } rows[] = {
        {"<If L,a==1>", 16},
        {"<If L,(a=>1)>", 16},  // begins with "=": equality
        {"<If L,a=1>", 16},
        {"<If L,(a<>1)>", 0},  // not an operator
        {"<If L,a=>1>", 0},     // the ">" ends the line: "a=" compares with nothing
        {"<If L,a!=1>", 0},
        {"<If L,(b>=2)>", 16},
        {"<If L,(b>1)>", 16},
        {"<If L,b<2>", 0},
        {"<If L,a>", 0},      // no operator
        {"<If L>", 0},
        {"<If>", 0},
        {"<If L,a==1,&,b==2>", 16},
        {"<If L,a==1,&,b==9>", 0},
        {"<If L,a==9,&,b==2>", 0},
        {"<If L,a==9,&,b==2,|,c==3>", 16},
        {"<If L,a==1,&,b==9,|,c==9>", 0},
        {"<If L,a==9,|,c==3>", 16},
        {"<If L,a==1,,b==9>", 16},  // an empty connector ends the group true
        {"<If L,a==1,x>", 0},       // a connector with nothing after it
    };
    for (const Row& r : rows) {
        state->lineIndex = 5;
        EXPECT_EQ(Run(r.line), r.code) << r.line;
        EXPECT_EQ(state->lineIndex, r.code == 16 ? 0 : 5) << r.line;
    }
}

}  // namespace
