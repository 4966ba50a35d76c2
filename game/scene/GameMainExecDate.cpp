// The date card and the parameter screen, which take the story's date and the heroine's values
// from the variables.
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/scene/StoryDate.h"
#include "game/scene/TrainingValues.h"
#include "game/script/Script.h"

using command::Is;

bool CGameMain::ExecDateCommand(const char* name) {
    const bool start = Is(name, "PlayStart"), end = Is(name, "PlayEnd");
    if (!Is(name, "Date") && !start && !end) return false;
    [[maybe_unused]] const StoryDate date = ReadStoryDate(m_script->GetVariables());
    if (!start && !end) {
        // CDateWindow starts here with the date (style 1 for "W") over the back surface, this
        // task waiting on its link. Until it exists nothing waits.
        return true;
    }
    StopAutoOrSkipQuiet();
    [[maybe_unused]] const TrainingValues values = ReadTrainingValues(m_script->GetVariables(), end);
    // CTrainingScreen starts here with the date and the values, over the current scene (PlayStart)
    // or the back surface (PlayEnd), this task waiting on its link. Until it exists nothing waits.
    return true;
}
