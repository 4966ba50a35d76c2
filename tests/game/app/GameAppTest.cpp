#include <gtest/gtest.h>

#include "game/app/GameApp.h"

namespace {

TEST(GameApp, TheDibSwitchIsFoundAnywhereButOnlyInCapitals) {
    struct Row {
        const char* line;
        uint32_t dib;
    } rows[] = {{"", 0},           {nullptr, 0},          {"/USEDIB", 1},      {"-USEDIB", 1},   {"x /USEDIB y", 1},
                {"abc/USEDIBdef", 1}, {"/usedib", 0},     {"/USESYSTEM", 0},   {"USEDIB", 0}};
    for (const Row& r : rows) EXPECT_EQ(CGameApp::WantsDib(r.line), r.dib) << (r.line ? r.line : "(null)");
}

}  // namespace
