// arcpack: packs a folder's files, or the files listed, into one archive the game reads.
//
//   arcpack [-z] [-k key | -n] -o archive.arc (folder | file...)
//
//   -z       LZSS-pack every entry (the packed flag of the archive)
//   -k key   scramble the index with this key instead of the game's own
//   -n       store the index plain
//
// Entry names are the files' names (not their folders), converted from UTF-8 to CP932. A name
// of 32 bytes or more, or two names that differ only in letter case, stop the packer.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <string>
#include <vector>

#include "tools/arcpack/ArchiveWriter.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: arcpack [-z] [-k key | -n] -o archive.arc (folder | file...)\n");
    return 2;
}

// False when the name holds a character that CP932 cannot.
bool ToCp932(const std::string& utf8, std::string* out) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string result(utf8.size() * 2 + 4, '\0');
    char* src = const_cast<char*>(utf8.data());
    size_t srcLeft = utf8.size();
    char* dst = result.data();
    size_t dstLeft = result.size();
    bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok) return false;
    result.resize(result.size() - dstLeft);
    *out = result;
    return true;
}

bool ReadWhole(const std::filesystem::path& path, std::vector<uint8_t>* data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    bool packed = false;
    std::string key = kArchiveIndexKey;
    std::string output;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-z") packed = true;
        else if (a == "-n") key.clear();
        else if (a == "-k" && i + 1 < argc) key = argv[++i];
        else if (a == "-o" && i + 1 < argc) output = argv[++i];
        else if (!a.empty() && a[0] == '-') return Usage();
        else inputs.emplace_back(a);
    }
    if (output.empty() || inputs.empty()) return Usage();
    if (key.size() > 255) {
        std::fprintf(stderr, "arcpack: the key is longer than 255 bytes\n");
        return 1;
    }

    std::vector<std::filesystem::path> files;
    if (inputs.size() == 1 && std::filesystem::is_directory(inputs[0])) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(inputs[0], ec))
            if (e.is_regular_file()) files.push_back(e.path());
        if (ec) {
            std::fprintf(stderr, "arcpack: %s: %s\n", inputs[0].c_str(), ec.message().c_str());
            return 1;
        }
        // Byte order of the names, so that the same folder always gives the same archive.
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    } else {
        files = inputs;
    }

    arcpack::ArchiveWriter writer(packed, key);
    for (const auto& file : files) {
        std::string name;
        if (!ToCp932(file.filename().string(), &name)) {
            std::fprintf(stderr, "arcpack: %s: the name cannot be written in CP932\n", file.c_str());
            return 1;
        }
        std::vector<uint8_t> data;
        if (!ReadWhole(file, &data)) {
            std::fprintf(stderr, "arcpack: %s: %s\n", file.c_str(), std::strerror(errno));
            return 1;
        }
        if (data.empty())
            std::fprintf(stderr, "arcpack: warning: %s is empty; the game treats it as missing\n", file.c_str());
        std::string error;
        if (!writer.Add(name, data, &error)) {
            std::fprintf(stderr, "arcpack: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    }
    std::string error;
    if (!writer.WriteTo(output, &error)) {
        std::fprintf(stderr, "arcpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
