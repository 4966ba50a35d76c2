// The parameter screen's frame while it waits for a choice, at 800x600 in 565 and 8888: the value
// panels restored, seven numbers drawn by the text renderer and the buttons in their looks.
#include "bench/EffectFrame.h"
#include "engine/display/Draw.h"
#include "engine/window/Mouse.h"
#include "game/scene/TrainingValues.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"
#include "screens/modes/TrainingScreen.h"

namespace {

using effectbench::App;
using effectbench::Screens;

// Updates g_mouse before the window's receivers get the same message, so a receiver that reads the
// shared mouse finds the new position already there.
void Pointer(UINT message, int x, int y) {
    g_mouse.EventProc(nullptr, message, 0, MAKELPARAM(x, y));
    App()->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, 0, MAKELPARAM(x, y));
}

void BM_TrainingScreenFrame(benchmark::State& state) {
    Screens screens(static_cast<uint32_t>(state.range(0)));
    CGameApp* app = App();
    CDirectDrawSurface* back = app->GetDraw()->GetSecondarySurface();
    if (!screens.ok || back->Create(800, 600, CDirectDrawSurface::kSystemMemory) != 0) {
        state.SkipWithError("no display in that format");
        return;
    }
    // A static initialiser runs once per process, so the save buffers are allocated once for both
    // formats, and a failed Init skips the later runs too.
    static const bool ready = [app] {
        app->GetScript()->GetGameData().AllocSaveBuffers();
        return app->GetFontDraw()->Init() == 1;
    }();
    if (!ready) {
        state.SkipWithError("no text renderer");
        return;
    }
    back->Blt(0, 0, 800, 600, &screens.oldPicture, 0, 0, 0);
    TrainingValues values;
    for (int32_t k : {1, 2, 3, 12}) values.commands[k] = 1;
    // Gives 100, 211, 322 and so on, with now equal to before.
    for (int32_t k = 0; k < TrainingValues::kValues; ++k) values.now[k] = values.before[k] = 100 + 111 * k;
    CTrainingScreen* screen = app->GetTrainingScreen();
    nuv::headless::SetTime(1000000);
    screen->Start();
    screen->SetDate(8, 15, 0);
    screen->SetValues(CTrainingScreen::kChoose, values);
    // Waits at most 100 steps of 33 ms, about 3.3 simulated seconds, so a screen that never
    // settles cannot hang the run.
    for (int i = 0; i < 100 && (screen->GetState() != CTrainingScreen::kIdle || screen->GetWaitLink()->IsStopped()); ++i) {
        nuv::headless::Advance(33);
        app->GetTaskList()->Run(0);
    }
    // There is no return here: after SkipWithError the loop over state makes no pass, and the
    // closing steps below still run.
    if (screen->GetState() != CTrainingScreen::kIdle) state.SkipWithError("the screen did not come up");
    Pointer(WM_MOUSEMOVE, 519, 168);
    // The simulated clock stands still in this loop, so each pass draws at the same moment.
    for (auto _ : state) {
        app->GetTaskList()->Run(0);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(back->GetPixelFormat()));
    // The end button, so the screen's surfaces go before the device is remade.
    Pointer(WM_MOUSEMOVE, 503, 390);
    Pointer(WM_LBUTTONUP, 503, 390);
    // Closing needs simulated time as well; the wait ends once the task list has dropped the
    // screen.
    for (int i = 0; i < 100 && app->GetTaskList()->Contains(screen); ++i) {
        nuv::headless::Advance(33);
        app->GetTaskList()->Run(0);
    }
    back->Release();
}
BENCHMARK(BM_TrainingScreenFrame)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);

}  // namespace
