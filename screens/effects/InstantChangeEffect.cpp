/*
 * Plays a named list of pictures from a table and leaves the last one on the target. LoadTable and
 * SetSources come before Start, which reads the definition, loads the pictures and draws the
 * first. Update then moves on by at most one frame per call, and End draws the last frame, frees
 * the pictures and finishes. The frames own their surfaces through plain pointers, so FreeFrames
 * must run before the list is dropped.
 */
#include "screens/effects/InstantChangeEffect.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine/file/Archive.h"
#include "engine/image/DirectDrawSurface.h"
#include "game/app/ArchiveText.h"
#include "game/app/ErrorBox.h"
#include "game/scene/GameMain.h"
#include "platform/Time.h"

namespace {

constexpr const char* kDefinitionError = "InstantChange.csvの定義に誤りがあります。";

// A decimal number as the table writes it; 0 for anything else.
int32_t Decimal(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

CInstantChangeEffect::CInstantChangeEffect() { SetHandler(0, &CInstantChangeEffect::Update); }

CInstantChangeEffect::~CInstantChangeEffect() { FreeFrames(); }

uint32_t CInstantChangeEffect::LoadTable(CArchive* scriptArchive) {
    uint32_t size = 0;
    std::unique_ptr<char[]> block = ReadArchiveText(scriptArchive, kTableName, &size);
    if (!block) return 0;
    m_table.Clear();
    m_table.Parse(block.get(), size);
    return 1;
}

void CInstantChangeEffect::FreeFrames() {
    for (Frame& frame : m_frames) {
        frame.picture->Release();
        delete frame.picture;
    }
    m_frames.clear();
}

// A missing key and an empty value look the same to the caller; Start rejects both.
std::string CInstantChangeEffect::Lookup(const std::string& key) const {
    auto found = m_table.GetMap().find(key);
    return found == m_table.GetMap().end() ? std::string() : found->second;
}

// Fields past the second are counted but not stored: "a.bmp,500,x" stores "a.bmp" and "500" and
// returns 3. An empty or null value counts as one empty field.
int32_t CInstantChangeEffect::SplitFields(const char* value) {
    std::memset(m_fields, 0, sizeof m_fields);
    int32_t fields = 0;
    const char* p = value ? value : "";
    while (true) {
        const char* comma = std::strchr(p, ',');
        const size_t length = comma ? static_cast<size_t>(comma - p) : std::strlen(p);
        // At most 31 bytes go into the zeroed store, which keeps the terminating zero.
        if (fields < 2) std::memcpy(m_fields[fields], p, length < sizeof m_fields[0] ? length : sizeof m_fields[0] - 1);
        ++fields;
        if (!comma) break;
        p = comma + 1;
    }
    return fields;
}

uint32_t CInstantChangeEffect::Reject(const char* code) {
    FreeFrames();
    ShowErrorBox((std::string(kDefinitionError) + code).c_str());
    return 0;
}

uint32_t CInstantChangeEffect::Start(CDirectDrawSurface* target, const char* name, int32_t loops) {
    FreeFrames();
    const std::string base = name ? name : "";
    const std::string countText = Lookup(base + "_枚数");
    const int32_t count = Decimal(countText);
    if (countText.empty() || count < 1) return Reject("0ｘ00");
    // Grown frame by frame: a huge count stops at its first missing key.
    for (int32_t i = 0; i < count; ++i) {
        const std::string value = Lookup(base + "_" + std::to_string(i));
        if (value.empty()) return Reject("0ｘ02");
        SplitFields(value.c_str());
        Frame frame = {};
        std::memcpy(frame.file, m_fields[0], sizeof frame.file);
        frame.endTime = static_cast<uint32_t>(Decimal(m_fields[1]));
        frame.picture = new CDirectDrawSurface;
        // Listed before it loads, so that Reject frees this surface too when the load fails.
        m_frames.push_back(frame);
        if (frame.picture->Load(frame.file, m_pictures) != 0 || frame.picture->GetWidth() <= 0) return Reject("0ｘ01");
    }
    const int32_t last = GetFrameCount() - 1;

    Activate();
    m_current = m_shown = 0;
    m_startTime = timeGetTime();
    m_target = target;
    m_loops = loops;
    SetNotify(1);
    DrawFrame(0);
    // The scene gets its new background at the start, so a later skip does not change what is
    // committed.
    if (m_scene) {
        for (const Frame& frame : m_frames) m_scene->MarkPictureSeen(frame.file);
        m_scene->CommitBackground(m_frames[last].file);
    }
    return 1;
}

void CInstantChangeEffect::DrawFrame(int32_t index) {
    m_shown = index;
    if (m_target)
        m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_frames[index].picture, 0, 0, 0);
}

uint32_t CInstantChangeEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t now = timeGetTime();
    // End times count from the start of the cycle: with 100 and 250, frame 1 comes on the first
    // update past 100 ms and stays until one past 250 ms.
    if (now - m_startTime <= m_frames[m_current].endTime) {
        // Drawn again each frame, so that weather particles over it leave no trail.
        DrawFrame(m_shown);
        return 0;
    }
    const int32_t last = GetFrameCount() - 1;
    if (m_current < last) {
        DrawFrame(++m_current);
        return 0;
    }
    // The count runs down to 1: loops 3 gives two restarts and then the end.
    if (m_loops == 1) {
        End();
        return 0;
    }
    // Loops 0 (or below) repeat for ever. Each cycle runs on its own clock: on the first one's,
    // every later frame would be past its end and the cycle would race by a frame per update.
    if (m_loops > 1) --m_loops;
    m_current = 0;
    m_startTime = now;
    // The last frame stays up through frame 0's time in the new cycle, so m_shown and m_current
    // differ here.
    DrawFrame(last);
    return 0;
}

void CInstantChangeEffect::End() {
    // Drawing needs the frames, so it comes before they are freed.
    DrawFrame(GetFrameCount() - 1);
    FreeFrames();
    Finish();
}
