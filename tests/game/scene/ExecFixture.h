// A game main on a started story with a game application behind it (its back surface and its
// confirmation), pictures in a Pict archive, and script lines run through both command halves.
#pragma once

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/scene/LayerOrder.h"
#include "game/script/Script.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/AppFixture.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace exectest {

using scenetest::Bmp;
using scenetest::Pixel;

class ExecTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        script->SetScriptArchive(scripts.Get());
        script->GetGameData().AllocSaveBuffers();
        main.StartScript("main.txt");
        main.SetWindowsRedraw(0);
    }
    // Both halves of one line, as the game main's script step runs them; a layer command's next
    // state is sorted afterwards. The script side's line code.
    int32_t Run(const std::string& line) {
        const int32_t code = script->ParseCommand(State(), line.c_str(), static_cast<int32_t>(line.size()));
        switch (code) {
        case 1: case 2: case 3: case 6: case 9: case 11: case 12: case 13: case 14: case 17: case 18: case 20:
        case 22:
            main.ExecCommand(State());
            break;
        default:
            break;
        }
        if (code == CScript::kLayer) SortLayerOrder(State().nextLayers);
        return code;
    }
    void Define(const char* name, int32_t value) {
        CVariableTable& variables = script->GetVariables();
        const int32_t n = variables.GetCount();
        variables.Define(n, name, value, INT_MIN, INT_MAX);
        variables.SetCount(n + 1);
    }

    ScriptState& State() { return *script->GetGameData().GetState(); }
    SystemData& Settings() { return script->GetGameData().GetSystemData(); }
    // The pool picture of a record, or null.
    CDirectDrawSurface* Picture(const LayerRecord& record) { return main.GetImagePool().GetSurface(record.image); }
    static uint8_t Alpha(CDirectDrawSurface* s, int x, int y) { return s->GetAlphaPlane()->GetRow(y)[x]; }

    ScriptArchive scripts{{{"main.txt", "abc<KW>\r\n"}}};
    ScriptArchive pict{{{"bg.bmp", Bmp(800, 600, 200, 100, 50)},
                        {"chr.bmp", Bmp(100, 100, 255, 0, 0, 255)},
                        {"parts.bmp", Bmp(10, 10, 0, 0, 255, 77)},
                        {"win.bmp", Bmp(640, 180, 0, 255, 0, 200)},
                        {"mask.bmp", Bmp(800, 600, 0, 0, 90)}}};
    std::unique_ptr<CScript> script = std::make_unique<CScript>();
    CGameMain main{script.get(), pict.Get()};
};

}  // namespace exectest
