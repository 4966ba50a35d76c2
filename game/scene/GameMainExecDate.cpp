// The date card and the parameter screen, which take the story's date and the heroine's values
// from the variables.
#include "game/app/GameApp.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/scene/StoryDate.h"
#include "game/scene/TrainingValues.h"
#include "game/script/Script.h"
#include "screens/modes/DateWindow.h"

using command::Argument;
using command::Is;

bool CGameMain::ExecDateCommand(const char* name) {
    const bool start = Is(name, "PlayStart"), end = Is(name, "PlayEnd");
    if (!Is(name, "Date") && !start && !end) return false;
    [[maybe_unused]] const StoryDate date = ReadStoryDate(m_script->GetVariables());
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
    [[maybe_unused]] const TrainingValues values = ReadTrainingValues(m_script->GetVariables(), end);
    // CTrainingScreen starts here with the date and the values, over the current scene (PlayStart)
    // or the back surface (PlayEnd), this task waiting on its link. Until it exists nothing waits.
    return true;
}
