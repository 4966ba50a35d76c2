// A folder of this fuzz run under the temporary directory, removed again at exit; its path ends
// in a slash.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

class TempFolder {
public:
    // `sub` is made inside it too (may be empty).
    TempFolder(const char* name, const char* sub)
        : m_dir(std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()))) {
        std::filesystem::create_directories(m_dir / sub);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::string Path() const { return m_dir.string() + "/"; }

private:
    std::filesystem::path m_dir;
};

}  // namespace fuzz
