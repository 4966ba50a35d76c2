// The system commands of the display side: the button bar switch, the return to the title that
// the story asks for, and movies.
#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "screens/dialogs/ConfirmDialog.h"
#include "screens/movie/MovieDxShow.h"
#include "screens/movie/MovieMci.h"

#include <string>

#include "engine/display/DirectDrawManager.h"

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
        // The install folder + "Movie\" + file, with this task waiting on the player's link. A
        // movie that does not start makes nothing wait. GDI mode plays it through MCI.
        if (!g_pApp) return true;
        CGameApp* app = GameApp();
        const std::string path = app->GetInstallPath() + "Movie\\" + Argument(m_script, 1);
        bool started = false;
        if (GetDirectDrawManager()->GetPixelFormat() != 0) {
            CMovieDxShow* movie = app->GetMovieDxShow();
            started = movie->Play(path.c_str());
            if (started) {
                movie->GetWaitLink()->SetWaiter(&m_waitLink);
                movie->SetClickSkip(1);
            }
        } else {
            CMovieMci* movie = app->GetMovieMci();
            started = movie->Play(path.c_str());
            if (started) {
                movie->GetWaitLink()->SetWaiter(&m_waitLink);
                movie->SetSkippable(1);
            }
        }
        if (started) {
            m_waitLink.SetStopped(1);
            m_taskState = 0;
        }
    } else {
        return false;
    }
    return true;
}
