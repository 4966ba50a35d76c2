// The system commands of the display side: the button bar switch, the return to the title that
// the story asks for, and movies.
#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "screens/dialogs/ConfirmDialog.h"

using command::Argument;
using command::Is;

bool CGameMain::ExecSystemCommand(ScriptState& state, const char* name) {
    if (Is(name, "SystemIcon")) {
        state.systemIcon = Is(Argument(m_script, 1), "ON") ? 1 : 0;
    } else if (Is(name, "TitleReturn")) {
        // As after a confirmed return question, without asking: the next frame leaves the story.
        if (g_pApp) GameApp()->GetConfirmDialog()->SetAnswer(CConfirmDialog::kYes);
        m_returnToTitle = 1;
        m_script->GetGameData().GetSystemData().reserved10764 = 1;
    } else if (Is(name, "MoviePlay")) {
        // The movie (install folder + "Movie\" + file) plays here through CMovieDxShow or, in GDI
        // mode, CMovieMci, with this task waiting on its link. A movie that does not start makes
        // nothing wait, so until the players exist the story goes on.
    } else {
        return false;
    }
    return true;
}
