// The date card and the parameter screen, which take the story's date and the heroine's values
// from the variables.
#include "game/app/GameApp.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/scene/StoryDate.h"
#include "game/scene/TrainingValues.h"
#include "game/script/Script.h"
#include "screens/modes/DateWindow.h"
#include "screens/modes/TrainingScreen.h"

using command::Argument;
using command::Is;

bool CGameMain::ExecDateCommand(const char* name) {
    const bool start = Is(name, "PlayStart"), end = Is(name, "PlayEnd");
    if (!Is(name, "Date") && !start && !end) return false;
    const StoryDate date = ReadStoryDate(m_script->GetVariables());
    if (!start && !end) {
        if (!g_pApp) return true;
        CDateWindow* card = GameApp()->GetDateWindow();
        card->Start();
        card->GetWaitLink()->SetWaiter(&m_waitLink);
        card->SetDate(date.month, date.day, date.weekday, Is(Argument(m_script, 1), "W") ? 1 : 0);
        card->CaptureScreen(BackSurface());
        m_waitLink.SetStopped(1);
        m_taskState = kStopped;
        return true;
    }
    StopAutoOrSkipQuiet();
    const TrainingValues values = ReadTrainingValues(m_script->GetVariables(), end);
    if (!g_pApp) return true;
    CTrainingScreen* screen = GameApp()->GetTrainingScreen();
    screen->Start();
    screen->GetWaitLink()->SetWaiter(&m_waitLink);
    screen->SetDate(date.month, date.day, date.weekday);
    // The command screen stands on the scene without its windows; the results on what is shown.
    screen->SetBackground(start ? GetSceneSurface(0) : BackSurface());
    screen->SetValues(end ? CTrainingScreen::kResults : CTrainingScreen::kChoose, values);
    m_waitLink.SetStopped(1);
    m_taskState = kStopped;
    return true;
}
