// The contents of the three galleries, read once at start-up from "extra_cg.csv",
// "extra_bgm.csv" and "extra_mem.csv" of the script archive and kept for the whole run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CConfigFile;

// One picture of a CG slot: the 800 x 600 window at (x, y) of the picture, cross-faded in `time`
// ms (type 0), or faded in and then scrolled to (endX, endY) in `time` ms (type 1).
struct ExtraCgPicture {
    char name[36];  // without ".bmp"
    int32_t type;
    int32_t x, y;
    int32_t endX, endY;
    int32_t time;
};

struct ExtraCgEntry {
    int32_t count;
    ExtraCgPicture pictures[10];
};

struct ExtraBgmEntry {
    char name[33];  // without ".ogg"
};

struct ExtraSceneEntry {
    char script[33];  // without ".txt"
    char unlock[17];  // the variable whose value 1 unlocks the scene, or a number
};

class CExtraData {
public:
    static constexpr int32_t kFields = 32;
    static constexpr int32_t kFieldSize = 32;
    static constexpr int32_t kPicturesPerSlot = 10;
    // More entries than anyone could page through: a bigger count is cut, with a log line.
    static constexpr int32_t kMaxEntries = 10000;
    static constexpr int32_t kDefaultTime = 1000;

    CExtraData();
    ~CExtraData();
    CExtraData(const CExtraData&) = delete;
    CExtraData& operator=(const CExtraData&) = delete;

    // The old tables released, then the CG, BGM and scene tables in that order; 0 as soon as one
    // file cannot be read (its box shown; the tables read so far stay).
    uint32_t Load(CArchive* scriptArchive);
    // The whole entry into the file buffer; 0 with its box shown.
    uint32_t ReadFile(CArchive* scriptArchive, const char* name);
    // The count is the commas plus one, at most 32; the pieces between commas, empty ones skipped,
    // fill the fields from 0, each cut at 31 bytes. A text of commas alone has no piece: 0.
    int32_t SplitFields(const char* text);
    void Release();

    int32_t GetFieldCount() const { return m_fieldCount; }
    const char* GetField(int32_t i) const { return m_fields[i]; }
    int32_t GetCgCount() const { return m_cgCount; }
    const ExtraCgEntry& GetCg(int32_t i) const { return m_cg[static_cast<size_t>(i)]; }
    int32_t GetBgmCount() const { return m_bgmCount; }
    const ExtraBgmEntry& GetBgm(int32_t i) const { return m_bgm[static_cast<size_t>(i)]; }
    int32_t GetSceneCount() const { return m_sceneCount; }
    const ExtraSceneEntry& GetScene(int32_t i) const { return m_scene[static_cast<size_t>(i)]; }

private:
    // The file just read, parsed into `config` afresh.
    void ParseFile(CConfigFile& config) const;
    static int32_t ReadCount(CConfigFile& config, const char* file);
    void ReadCgTable(CConfigFile& config);
    void ReadPicture(CConfigFile& config, ExtraCgPicture& picture);

    std::unique_ptr<char[]> m_file;
    uint32_t m_fileSize = 0;
    int32_t m_fieldCount = 0;
    char m_fields[kFields][kFieldSize] = {};
    int32_t m_cgCount = 0;
    std::vector<ExtraCgEntry> m_cg;
    int32_t m_bgmCount = 0;
    std::vector<ExtraBgmEntry> m_bgm;
    int32_t m_sceneCount = 0;
    std::vector<ExtraSceneEntry> m_scene;
};
