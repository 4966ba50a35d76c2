// The frame of the game main task: requests, timers, the text reveal and the script step.
#include <algorithm>

#include "engine/math/Saturate.h"
#include "engine/time/Clock.h"
#include "game/app/GameApp.h"
#include "game/data/FieldText.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/scene/LayerOrder.h"
#include "game/script/Script.h"
#include "screens/dialogs/ConfigDialog.h"
#include "screens/dialogs/ConfirmDialog.h"
#include "screens/dialogs/SaveLoadDlg.h"
#include "sound/buffer/SoundBuffer.h"

namespace {

// Runs one frame of the story. Update serves the requests that end or suspend the frame first,
// then the timers, and after that either steps the script or carries the current page further.
// StepScript executes lines until one has to be shown or waited for, and AfterStep turns that
// line's code into a reveal, a choice or a redraw. m_pageWait, m_waitTimer and choiceMode together
// hold the script back. m_revealMode tracks the page: above 0 glyphs are appearing, 0 asks for the
// whole page, -1 means it is shown.
constexpr uint32_t kRevealStart = 8;

// (delay + 1) x 500 ms, in unsigned arithmetic: a damaged system.dat may hold any word.
uint32_t AutoDelayMs(int32_t delay) { return (static_cast<uint32_t>(delay) + 1) * 500; }
constexpr uint32_t kVoiceStream = 2;  // voices play as streams, as the script plays them

}  // namespace

void CGameMain::EndVoiceWait() {
    for (int32_t c = CScript::kFirstVoiceChannel; c < CScript::kSoundChannels; ++c)
        if (CSoundBuffer* b = m_script->GetSoundStream(c); b && b->IsPlaying()) m_script->GetSoundChannel(c)->Stop();
}

bool CGameMain::VoicePlaying() {
    for (int32_t c = CScript::kFirstVoiceChannel; c < CScript::kSoundChannels; ++c)
        if (CSoundBuffer* b = m_script->GetSoundStream(c); b && b->IsPlaying()) return true;
    return false;
}

// The record of text window w sits at w + 3, so window 0 is looked up in record 3; an image of -1
// means there is nothing to draw the text on.
bool CGameMain::CurrentTextHasImage() {
    const ScriptState& state = State();
    const int32_t w = state.CurrentWindow();
    return state.windowRecords[w + 3].image != -1;
}

void CGameMain::StepScript() {
    ScriptState& state = State();
    int32_t code = CScript::kNext;
    for (int32_t lines = 0;; ++lines) {
        // Lines that run on without a stop, such as a script loop, would otherwise keep the frame
        // from ending. Returning here skips AfterStep, and the next frame can take up the
        // following line.
        if (lines >= kMaxLinesPerFrame) return;
        code = m_script->ParseLine(state);
        if (code == CScript::kExecute) {
            ExecCommand(state);
            continue;
        }
        // The command runs before AfterStep, which reads the state it leaves. A code in neither
        // list runs no command, and parsing goes on.
        if (code == CScript::kPageWait || code == CScript::kTimedWait || code == CScript::kWindowImage ||
            code == CScript::kSound || code == CScript::kLayer || code == CScript::kEffect ||
            code == CScript::kRenderUpdate || code == CScript::kWindow || code == CScript::kTextChoice ||
            code == CScript::kMaskChoice || code == CScript::kEndOfStory || code == CScript::kSpeakerLine) {
            ExecCommand(state);
            break;
        }
        // The story's end ("#" or past the last line) stops stepping; Update acts on it.
        if (m_script->IsStoryEnded()) return;
    }
    AfterStep(code);
}

// Slot 0 of page.voices belongs to kFirstVoiceChannel. Streams still playing are stopped first, so
// a channel without a name in this page falls silent instead of finishing an older voice.
void CGameMain::RestartPageVoices() {
    const ScriptState& state = State();
    const int32_t w = state.CurrentWindow();
    const MessageText& page = state.messages[w];
    for (int32_t c = CScript::kFirstVoiceChannel; c < CScript::kSoundChannels; ++c) {
        CSoundChannel* channel = m_script->GetSoundChannel(c);
        if (!channel) continue;
        if (CSoundBuffer* b = m_script->GetSoundStream(c); b && b->IsPlaying()) channel->Stop();
        const FieldText name(page.voices[c - CScript::kFirstVoiceChannel]);
        if (name.c_str()[0]) channel->PlayFile(kVoiceStream, name.c_str(), 0);
    }
}

void CGameMain::AfterStep(int32_t code) {
    ScriptState& state = State();
    CGameData& data = m_script->GetGameData();
    if (code == CScript::kPageWait || code == CScript::kTimedWait || code == CScript::kTextChoice) {
        // Skip ends at an unread page unless skipUnread is set. m_skip is tested before StopSkip
        // runs, as it tells whether the page was reached by skipping.
        if (!data.GetSystemData().skipUnread && !data.GetPageRead()) {
            // Skip kept the page's voices from playing; an unread page is heard.
            if (m_skip) RestartPageVoices();
            if (!AutoMode()) StopSkip();
        }
        if (!CurrentTextHasImage()) return;
        const int32_t w = state.CurrentWindow();
        m_textLayer.Attach(TextImage(w));
        state.windowRecords[w + 3].visible = 1;
        m_textLayer.Redraw(state.messages[w], 0, 0, 1);
        m_windowsRedraw = 1;
        SortWindowOrder(state);
    }
    switch (code) {
    case CScript::kSpeakerLine:
        // Without a text image nothing would show the page or start its pause: it would wait
        // for a click even in auto and skip mode.
        if (!CurrentTextHasImage()) break;
        [[fallthrough]];
    case CScript::kPageWait:
    case CScript::kTimedWait:
        BeginReveal(code);
        break;
    case CScript::kWindowImage:
    case CScript::kWindow:
        m_windowsRedraw = 1;
        break;
    case CScript::kLayer:
        SortLayerOrder(state.nextLayers);
        ComposeLayers(&m_sceneSurfaces[1], state.nextLayers);
        break;
    case CScript::kTextChoice:
        // With a count of 0 the mode must stay off: choice mode 1 blocks StepScript, and there
        // would be nothing to pick. Reveal mode 0 puts the whole page up at once.
        if (state.textChoiceCount > 0) {
            state.choiceMode = 1;
            m_pageWait = 1;
            m_revealMode = 0;
        }
        break;
    case CScript::kMaskChoice:
        if (state.maskChoiceCount > 0) state.choiceMode = 2;
        break;
    case CScript::kEndOfStory:
        m_titleRequest = 1;
        break;
    default:
        break;
    }
}

void CGameMain::BeginReveal(int32_t code) {
    ScriptState& state = State();
    CGameData& data = m_script->GetGameData();
    const int32_t w = state.CurrentWindow();
    const MessageText& text = state.messages[w];
    m_pageWait = 1;
    m_revealMode = kRevealStart;
    const int32_t from = m_reveal.count;
    const int32_t count = std::min(std::max(text.charCount, 0), MessageText::kMaxChars);
    for (int32_t i = from; i < count; ++i) {
        const MessageChar& c = text.chars[i];
        m_reveal.glyphs[i] = {0, 0, c.x, c.y, SaturateToInt32(int64_t{c.width} + 2), SaturateToInt32(int64_t{c.height} + 2),
                              0.0};
    }
    m_reveal.next = from;
    m_reveal.count = count;
    m_reveal.interval = static_cast<uint32_t>(data.GetSystemData().textSpeed) * 20;
    if (data.GetSystemData().textSpeed == 0) m_revealMode = 0;
    m_speakerPause = code == CScript::kSpeakerLine ? 1 : 0;
    if (code == CScript::kSpeakerLine) {
        m_revealMode = 0;
        // A wait of 1 lets the script go on by itself: once the timer runs out, Update clears
        // m_pageWait without a click.
        m_pendingWait = 1;
        int32_t flag = 0;
        bool known = data.GetReadFlag(data.GetReadFileIndex(), data.GetKwOrdinal() + 1, &flag);
        data.SetPageRead(known && flag ? 1 : 0);
    }
    const uint32_t now = GetTime();
    m_autoTimer.Start(now, 1000);
    // With no new characters the wait starts now. Otherwise m_pendingWait is kept for
    // ShowWholePage, so the time counts from the complete page.
    if (m_pendingWait && from >= count) {
        m_waitTimer.Start(now, m_pendingWait);
        m_pendingWait = 0;
    }
}

// Shows a glyph in two steps: one call starts it, at most one glyph per call, and the following
// call finishes it by applying the region effect to its rectangle. The finishing loop runs first,
// so a new glyph keeps level 8.0 until the next call.
void CGameMain::AdvanceReveal(uint32_t now) {
    for (int32_t i = 0; i < m_reveal.count; ++i) {
        GlyphEntry& g = m_reveal.glyphs[i];
        if (g.visible && !g.done) {
            g.done = 1;
            g.level = 1.0;
            m_textLayer.GetEffectSurface().ApplyRegionEffect(0, 1, g.x, g.y, g.width, g.height);
        }
    }
    // Unsigned subtraction stays right when the clock wraps. With an interval of 60 and a start at
    // 1000, the next glyph starts at 1061 at the earliest.
    if (m_reveal.next < m_reveal.count && now - m_reveal.lastStart > m_reveal.interval) {
        GlyphEntry& g = m_reveal.glyphs[m_reveal.next++];
        g.visible = 1;
        g.level = 8.0;
        m_reveal.lastStart = now;
    }
    // Glyphs start in order, so the last one done ends the reveal. Earlier glyphs that a quick
    // click left unstarted must not hold it open: auto mode would never go on.
    if (m_reveal.count == 0 || m_reveal.glyphs[m_reveal.count - 1].done) m_revealMode = 0;
}

void CGameMain::ShowWholePage() {
    for (int32_t i = 0; i < m_reveal.count; ++i) m_reveal.glyphs[i].visible = m_reveal.glyphs[i].done = 1;
    m_reveal.next = m_reveal.count;
    {
        ScriptState& state = State();
        const int32_t w = state.CurrentWindow();
        // No read colour while text choices are shown.
        m_textLayer.RenderTo(TextImage(w), state.messages[w], 0, 0, state.choiceMode == 1 ? 0 : 1);
    }
    m_windowsRedraw = 1;
    if (m_skip) m_advanceRequest = 1;
    const uint32_t now = GetTime();
    const SystemData& settings = m_script->GetGameData().GetSystemData();
    // An autoDelay of 3 waits 2000 ms. While a voice plays no timer starts here; Update starts one
    // with autoVoiceDelay after it ends.
    if (AutoMode() && !m_waitTimer.active && State().choiceMode == 0 && !VoicePlaying())
        m_autoTimer.Start(now, AutoDelayMs(settings.autoDelay));
    if (m_pendingWait) {
        m_waitTimer.Start(now, m_pendingWait);
        m_pendingWait = 0;
    }
    m_revealMode = -1;
}

// During a reveal a request sets mode 0, which completes the page in the same frame; on a complete
// page it clears m_pageWait, so the script can step on. Returns true when the button bar took the
// click, which ends the frame.
bool CGameMain::AdvanceRequest() {
    ScriptState& state = State();
    m_advanceRequest = 0;
    // In auto and skip mode the program raises requests itself, and a pointer resting on a button
    // must not press it.
    if (!m_skip && !AutoMode() && ButtonBarShown()) {
        const POINT p = PointerClient();
        if (const int32_t id = HitTestButtonBar(p.x, p.y); id != -1) {
            OnButtonBar(id);
            return true;
        }
    }
    if (state.sysLock) return false;
    if (m_pageWait) {
        if (m_revealMode == 0 || m_revealMode == -1) {
            m_pageWait = 0;
            for (int32_t c = CScript::kFirstVoiceChannel; c < CScript::kSoundChannels; ++c)
                if (CSoundChannel* ch = m_script->GetSoundChannel(c)) ch->Stop();
        } else {
            m_revealMode = 0;
        }
    }
    if (!m_pageWait) {
        if (state.choiceMode == 1 && m_choiceIndex != -1)
            PickChoice();
        else if (state.choiceMode == 2)
            PickMaskChoice();
    }
    return false;
}

uint32_t CGameMain::Update() {
    if (m_waitLink.IsResume()) {
        m_waitLink.SetResume(0);
        m_waitLink.SetStopped(0);
        m_taskState = kRunning;
    }
    if (m_waitLink.IsStopped()) return 0;
    ScriptState& state = State();
    const int32_t speakerWindow = state.CurrentWindow();
    if (m_script->IsStoryEnded()) {
        m_script->SetStoryEnded(0);
        m_script->StopAllSounds();
        ResetState();
        Stop();
        m_choiceIndex = -1;
        state.choiceMode = 0;
        LeaveStory();
        return 0;
    }
    if (m_titleRequest) {
        Stop();
        LeaveStory();
        return 0;
    }
    if (m_returnToTitle) {
        m_returnToTitle = 0;
        CConfirmDialog* confirm = g_pApp ? GameApp()->GetConfirmDialog() : nullptr;
        if (confirm && confirm->GetAnswer() == CConfirmDialog::kYes) {
            Stop();
            // Back to the scene gallery with the extras' music; the story's own end plays none.
            if (GameApp()->IsSceneReplay()) GameApp()->PlayBgm("bgm012.ogg", 1, 0);
            LeaveStory();
        }
        return 0;
    }
    if (m_commandPending) {
        RunSystemCommand();
        return 0;
    }
    if (m_backlogRequest) {
        m_backlogRequest = 0;
        if (WindowsShown()) m_history.Open(this, this);
        return 0;
    }
    DuckBgmForVoice();
    // With the windows hidden a click brings them back and does nothing else. Both requests are
    // cleared, since one left over would turn the page or hide the windows again. The script and
    // the reveal stand still meanwhile.
    if (!WindowsShown()) {
        if (m_advanceRequest || m_hideRequest) {
            m_advanceRequest = m_hideRequest = 0;
            FadeWindows(true);
        }
        return 0;
    }
    if (m_advanceRequest && AdvanceRequest()) return 0;
    if (m_hideRequest) {
        m_hideRequest = 0;
        if (!m_skip) QueueSystemCommand(12);
        return 0;
    }
    const uint32_t now = GetTime();
    ChoiceFrame(now);
    if (m_waitTimer.RunOut(now)) m_pageWait = 0;
    if (!m_pageWait && !m_waitTimer.active && state.choiceMode == 0) {
        StepScript();
        DrawNameChip(state.messages[speakerWindow].speakerName);
        // BeginReveal may have just started its 1000 ms timer. It is dropped here, and the auto
        // delay starts once the page is complete and no voice plays.
        m_autoTimer.active = 0;
        return 0;
    }
    if (AutoMode() && (m_revealMode == 0 || m_revealMode == -1) && m_autoTimer.RunOut(now)) m_advanceRequest = 1;
    if (m_skip) m_revealMode = 0;
    if (!CurrentTextHasImage()) return 0;
    if (m_revealMode > 0) {
        AdvanceReveal(now);
        m_fullRedraw = 1;
    } else if (m_revealMode == 0) {
        ShowWholePage();
    } else if (!m_autoTimer.active && AutoMode() && !m_waitTimer.active && state.choiceMode == 0 &&
               !VoicePlaying()) {
        m_autoTimer.Start(now, AutoDelayMs(m_script->GetGameData().GetSystemData().autoVoiceDelay));
    }
    return 0;
}

// Also called by the backlog while it is open. The command is cleared before it runs, so one
// queued during a modal dialog is kept for a later frame.
void CGameMain::RunSystemCommand() {
    const int32_t n = m_queuedCommand;
    m_queuedCommand = m_commandPending = 0;
    SystemData& settings = m_script->GetGameData().GetSystemData();
    switch (n) {
    case 10:
        settings.autoMode = settings.autoMode ? 0 : 1;
        if (!settings.autoMode) m_autoTimer.Clear();
        // The page is rendered whole again, so a reveal in progress completes at once.
        RefreshWindows();
        m_windowsRedraw = 1;
        break;
    case 11:
        if (m_skip) {
            StopAutoOrSkip();
            if (g_pApp) GameApp()->GetDraw()->SetFrameRate(30);
        } else if (State().choiceMode == 0) {
            // Refused while a choice is open: in skip mode ShowWholePage raises requests by
            // itself, and AdvanceRequest would pick the choice in m_choiceIndex without a click.
            m_skip = 1;
            m_script->SetSkipMode(1);
            if (g_pApp) GameApp()->GetDraw()->SetFrameRate(0);
        }
        break;
    case 5:
        m_history.Open(this, this);
        break;
    case 12:
        FadeWindows(false);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        if (g_pApp) GameApp()->GetConfigDialog()->DoModal(n);
        m_revealMode = 0;
        break;
    case 7:
        if (g_pApp) GameApp()->GetConfigDialog()->DoModal(1);
        break;
    case 8:
    case 9:
        if (g_pApp)
            GameApp()->GetSaveLoadDlg()->DoModal(g_hInstance, GameApp()->GetWindow()->GetHandle(),
                                                 n == 8 ? CSaveLoadDlg::kSaveMode : CSaveLoadDlg::kLoadMode);
        break;
    case 6:
        OpenRouteChart();
        break;
    default:
        break;
    }
}

// Presents one kind of redraw per frame: when both flags are set, the full redraw comes first and
// m_windowsRedraw waits for a later frame.
uint32_t CGameMain::Draw() {
    CDirectDrawSurface* back = BackSurface();
    if (m_waitLink.IsStopped()) {
        if (m_taskState == kWindowFade && back) back->Blt(0, 0, kSceneWidth, kSceneHeight, &m_workSurface, 0, 0, 0);
        return 0;
    }
    // The weather draws its particles after this task: the scene goes back under them each frame.
    const bool weather = g_pApp && GameApp()->IsWeatherRunning();
    if (m_fullRedraw && WindowsShown()) {
        if (back && weather) back->Blt(0, 0, kSceneWidth, kSceneHeight, &m_workSurface, 0, 0, 0);
        if (back) RedrawWindows(back);
        m_fullRedraw = 0;
    } else if (m_windowsRedraw && WindowsShown()) {
        // Scene and windows are put together in m_workSurface first, which keeps a complete
        // picture to copy back under the weather in frames where nothing changed.
        m_workSurface.Blt(0, 0, kSceneWidth, kSceneHeight, &m_sceneSurfaces[0], 0, 0, 0);
        DrawWindows(&m_workSurface);
        if (back) back->Blt(0, 0, kSceneWidth, kSceneHeight, &m_workSurface, 0, 0, 0);
        m_windowsRedraw = 0;
    } else if (back && weather) {
        back->Blt(0, 0, kSceneWidth, kSceneHeight, &m_workSurface, 0, 0, 0);
    }
    return 0;
}
