// A Script archive made by our packer in a fresh folder, opened with the game's key.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "tools/arcpack/ArchiveWriter.h"

class ScriptArchive {
public:
    // Entry names and their bytes; the archive is a packed one.
    explicit ScriptArchive(std::initializer_list<std::pair<std::string, std::string>> files)
        : ScriptArchive(std::vector<std::pair<std::string, std::string>>(files)) {}
    // Large pictures go in stored, not packed: packing them is slow under the sanitizers.
    explicit ScriptArchive(const std::vector<std::pair<std::string, std::string>>& files, bool packed = true) {
        static int serial = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("nuvscript" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(m_dir);
        arcpack::ArchiveWriter writer(packed);
        std::string error;
        for (const auto& [name, text] : files)
            EXPECT_TRUE(writer.Add(name, std::vector<uint8_t>(text.begin(), text.end()), &error)) << error;
        EXPECT_TRUE(writer.WriteTo(Path(), &error)) << error;
        OpenInto(&m_archive);
    }
    ~ScriptArchive() { std::filesystem::remove_all(m_dir); }
    ScriptArchive(const ScriptArchive&) = delete;
    ScriptArchive& operator=(const ScriptArchive&) = delete;

    CArchive* Get() { return &m_archive; }
    std::string Path() const { return (m_dir / "Script.arc").string(); }
    // The same file opened by another reader (the application's own Pict archive).
    void OpenInto(CArchive* archive) const {
        archive->SetKey(kArchiveIndexKey);
        EXPECT_EQ(archive->Open(Path().c_str()), 1u);
    }

private:
    std::filesystem::path m_dir;
    CArchive m_archive;
};
