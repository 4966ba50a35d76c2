// A script object on a clean headless platform with a new-game state, a backlog and a few
// declared variables; Run parses one command line.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/ScriptState.h"
#include "game/scene/History.h"
#include "game/script/Script.h"
#include "platform/Headless.h"
#include "tests/support/Headless.h"

// Tests may rely on the order of the declared variables: record 0 is a.
class ScriptFixture : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // ResetState keeps some fields, such as currentWindow, so they get a known zero here
        // first.
        std::memset(state.get(), 0, sizeof *state);
        // The backlog has to be attached before the reset, which empties it as well.
        script->SetHistory(history.get());
        script->ResetState(*state);
        CVariableTable& v = script->GetVariables();
        // The full range keeps the limits from changing a result. The lowest integer is written as
        // a subtraction because 2147483648 does not fit an int before the minus is applied.
        v.Define(0, "a", 0, -2147483647 - 1, 2147483647);
        v.Define(1, "b", 0, -2147483647 - 1, 2147483647);
        v.Define(2, "c", 0, -2147483647 - 1, 2147483647);
        v.Define(3, "low", 0, 0, 100);
        v.Define(4, "upside", 0, 10, 3);  // minimum above maximum
        // Without the count, lookups by name would find none of the five.
        v.SetCount(5);
    }
    int32_t Run(const std::string& line) { return script->ParseCommand(*state, line.c_str(), static_cast<int32_t>(line.size())); }
    int32_t Var(const char* name) { return script->GetVariables().Get(name); }
    // The value goes through Set and is clamped, so low cannot be given 150 this way.
    void SetVar(const char* name, int32_t value) { script->GetVariables().Set(name, value); }
    std::vector<std::string> Arguments() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < script->GetArgumentCount(); ++i) out.emplace_back(script->GetArgument(i));
        return out;
    }
    const std::vector<nuv::headless::MessageBoxRecord>& Boxes() { return nuv::headless::MessageBoxes(); }

    std::unique_ptr<CScript> script = std::make_unique<CScript>();
    std::unique_ptr<CHistory> history = std::make_unique<CHistory>();
    std::unique_ptr<ScriptState> state = std::make_unique<ScriptState>();
};
