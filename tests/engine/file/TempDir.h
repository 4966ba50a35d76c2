// A fresh folder per test, removed afterwards, and small file helpers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

class TempDir {
public:
    TempDir() {
        // The process id keeps parallel runs apart, the counter the objects within one run.
        static int serial = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("nuvfile" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Only joins the path. An empty name gives the folder with a trailing separator.
    std::string File(const std::string& name) const { return (m_path / name).string(); }

    // Replaces old content; the parent folder must exist.
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // An absent file reads as an empty string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};
