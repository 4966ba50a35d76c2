// A short run of full-screen pictures named in InstantChange.csv, each shown until its end time
// from the start; it may repeat, and its last frame becomes the scene's new background.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/file/ConfigFile.h"
#include "screens/effects/Transition.h"

class CArchive;
class CDirectDrawSurface;
class CGameMain;

class CInstantChangeEffect : public CTransition {
public:
    static constexpr const char* kTableName = "InstantChange.csv";

    struct Frame {
        char file[32];
        CDirectDrawSurface* picture;
        uint32_t endTime;  // ms from the start of the cycle
    };

    CInstantChangeEffect();
    ~CInstantChangeEffect() override;

    // The table from the script archive, once at start-up; 0 (after its message) ends the start-up.
    uint32_t LoadTable(CArchive* scriptArchive);
    // The scene the last frame is committed into and the archive of the frame pictures.
    void SetSources(CGameMain* scene, CArchive* pictures) {
        m_scene = scene;
        m_pictures = pictures;
    }
    // 1 when the animation runs; 0 when its definition is wrong (after its message): nothing to
    // wait for. Loops 0 (or below) repeat until the player skips.
    uint32_t Start(CDirectDrawSurface* target, const char* name, int32_t loops);
    void FreeFrames();
    // The value's first two fields (at most 31 bytes each) into the field store; the field count.
    int32_t SplitFields(const char* value);

    int32_t GetFrameCount() const { return static_cast<int32_t>(m_frames.size()); }
    int32_t GetCurrentFrame() const { return m_current; }
    const char* GetField(int32_t n) const { return m_fields[n]; }
    CConfigFile& GetTable() { return m_table; }

private:
    uint32_t Update();
    void DrawFrame(int32_t index);
    void End();
    // Frames freed and the definition error `code` shown; 0.
    uint32_t Reject(const char* code);
    // The table's value of a key; empty when absent (the table is not grown by the look-up).
    std::string Lookup(const std::string& key) const;

    int32_t m_loops = 0;
    int32_t m_current = 0;
    int32_t m_shown = 0;  // the frame on the target, redrawn each update under the weather
    uint32_t m_startTime = 0;
    std::vector<Frame> m_frames;
    CConfigFile m_table;
    char m_fields[2][32] = {};
    CDirectDrawSurface* m_target = nullptr;
    CGameMain* m_scene = nullptr;
    CArchive* m_pictures = nullptr;
};
