/*
 * Fills the three gallery tables from files that are parsed as named values. Load takes the files
 * one after another through ReadFile, ParseFile and ReadCount, then looks up cg0, bgm0 or mem0 and
 * so on, up to the count. SplitFields leaves its pieces in m_fields, which every call overwrites,
 * so callers copy what they need before the next one.
 */
#include "screens/modes/ExtraData.h"

#include <cstring>
#include <string>
#include <string_view>

#include "engine/file/ConfigFile.h"
#include "engine/log/ErrorLog.h"
#include "game/app/ArchiveText.h"
#include "game/script/CsvFields.h"
#include "game/script/DecimalText.h"

CExtraData::CExtraData() = default;

CExtraData::~CExtraData() { Release(); }

uint32_t CExtraData::ReadFile(CArchive* scriptArchive, const char* name) {
    m_file = ReadArchiveText(scriptArchive, name, &m_fileSize);
    return m_file ? 1 : 0;
}

void CExtraData::ParseFile(CConfigFile& config) const {
    // Each file has its own "count", so the values of the file before must go first.
    config.Clear();
    config.Parse(m_file.get(), m_fileSize);
}

int32_t CExtraData::ReadCount(CConfigFile& config, const char* file) {
    const int32_t count = ParseDecimal(config.GetString("count"));
    if (count <= 0) return 0;
    if (count > kMaxEntries) {
        g_errorLog.Print("%s: count %d cut to %d", file, count, kMaxEntries);
        return kMaxEntries;
    }
    return count;
}

int32_t CExtraData::SplitFields(const char* text) {
    // Cleared before the text is read, so the text must not point into m_fields; fields left
    // unfilled are empty strings.
    std::memset(m_fields, 0, sizeof m_fields);
    const std::string_view value(text ? text : "");
    size_t commas = 0;
    for (char c : value) commas += c == ',' ? 1 : 0;
    const int32_t count = commas + 1 < static_cast<size_t>(kFields) ? static_cast<int32_t>(commas + 1) : kFields;
    int32_t pieces = 0;
    CCsvFields cut(value);
    for (size_t taken = 0; taken <= commas && pieces < count; ++taken) {
        const std::string_view piece = cut.Next(",");
        if (piece.empty()) continue;
        CopyField(m_fields[pieces++], kFieldSize, piece);
    }
    // "a,,b" has two commas and so counts 3, though only fields 0 and 1 are filled, with a and b.
    m_fieldCount = pieces == 0 ? 0 : count;
    return m_fieldCount;
}

void CExtraData::ReadPicture(CConfigFile& config, ExtraCgPicture& picture) {
    const std::string value = config.GetString(picture.name);
    if (value.empty()) {
        // A picture with no line of its own keeps the table's zeros otherwise: type 0, shown from
        // 0, 0.
        picture.time = kDefaultTime;
        return;
    }
    // All six numbers must be written out: in "1,,0,0,600,500" the empty piece is skipped, so 600
    // lands in endX, 500 in endY, and time gets an empty field. Any other count leaves the table's
    // zeros, time included.
    if (SplitFields(value.c_str()) != 6) return;
    int32_t* words[] = {&picture.type, &picture.x, &picture.y, &picture.endX, &picture.endY, &picture.time};
    for (int32_t k = 0; k < 6; ++k) *words[k] = ParseDecimal(m_fields[k]);
}

void CExtraData::ReadCgTable(CConfigFile& config) {
    m_cgCount = ReadCount(config, "extra_cg.csv");
    m_cg.assign(static_cast<size_t>(m_cgCount), ExtraCgEntry{});
    for (int32_t i = 0; i < m_cgCount; ++i) {
        ExtraCgEntry& slot = m_cg[static_cast<size_t>(i)];
        const std::string value = config.GetString(("cg" + std::to_string(i)).c_str());
        // The slot stays, empty, so that an index still matches the number in the file.
        if (value.empty()) continue;
        const int32_t count = SplitFields(value.c_str());
        slot.count = count < kPicturesPerSlot ? count : kPicturesPerSlot;
        if (count > kPicturesPerSlot) g_errorLog.Print("extra_cg.csv: cg%d has %d pictures, cut to %d", i, count, kPicturesPerSlot);
        for (int32_t k = 0; k < slot.count; ++k) CopyField(slot.pictures[k].name, sizeof slot.pictures[k].name, m_fields[k]);
    }
    // A second pass, since ReadPicture splits its own text into m_fields and would overwrite names
    // still to be copied above.
    for (ExtraCgEntry& slot : m_cg)
        for (int32_t k = 0; k < slot.count; ++k) ReadPicture(config, slot.pictures[k]);
}

uint32_t CExtraData::Load(CArchive* scriptArchive) {
    Release();
    CConfigFile config;
    if (!ReadFile(scriptArchive, "extra_cg.csv")) return 0;
    ParseFile(config);
    ReadCgTable(config);

    if (!ReadFile(scriptArchive, "extra_bgm.csv")) return 0;
    ParseFile(config);
    m_bgmCount = ReadCount(config, "extra_bgm.csv");
    m_bgm.assign(static_cast<size_t>(m_bgmCount), ExtraBgmEntry{});
    for (int32_t i = 0; i < m_bgmCount; ++i) {
        const std::string value = config.GetString(("bgm" + std::to_string(i)).c_str());
        if (value.empty()) continue;
        SplitFields(value.c_str());
        CopyField(m_bgm[static_cast<size_t>(i)].name, sizeof m_bgm[0].name, m_fields[0]);
    }

    if (!ReadFile(scriptArchive, "extra_mem.csv")) return 0;
    ParseFile(config);
    m_sceneCount = ReadCount(config, "extra_mem.csv");
    m_scene.assign(static_cast<size_t>(m_sceneCount), ExtraSceneEntry{});
    for (int32_t i = 0; i < m_sceneCount; ++i) {
        const std::string value = config.GetString(("mem" + std::to_string(i)).c_str());
        if (value.empty()) continue;
        SplitFields(value.c_str());
        ExtraSceneEntry& scene = m_scene[static_cast<size_t>(i)];
        CopyField(scene.script, sizeof scene.script, m_fields[0]);
        // A line with one field leaves this empty.
        CopyField(scene.unlock, sizeof scene.unlock, m_fields[1]);
    }

    m_file.reset();
    m_fileSize = 0;
    return 1;
}

void CExtraData::Release() {
    m_file.reset();
    m_fileSize = 0;
    m_cg.clear();
    m_bgm.clear();
    m_scene.clear();
    m_cgCount = m_bgmCount = m_sceneCount = 0;
}
