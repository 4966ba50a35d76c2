// demobuild <demo folder> <output folder>
// Packs the demo game: Script.arc from demo/script (UTF-8 text turned into Shift-JIS), Pict.arc
// from the pictures drawn in code, Bgm.arc, Se.arc and Voice.arc from the sounds synthesised in
// code, and registry.reg whose install facts point at them. The output folder is the install folder.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "tools/arcpack/ArchiveWriter.h"
#include "tools/bmpwriter/BmpWriter.h"
#include "tools/demobuild/Pictures.h"
#include "tools/demobuild/Movie.h"
#include "tools/demobuild/Sounds.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Script text is kept in UTF-8 in the repository; the game reads Shift-JIS with CR LF line ends.
std::vector<uint8_t> ToGameText(const std::vector<uint8_t>& utf8) {
    std::string text;
    for (uint8_t c : utf8) {
        if (c == '\r') continue;
        if (c == '\n') text += '\r';
        text += static_cast<char>(c);
    }
    std::string sjis = nuv::Utf8ToCp932(text);
    return std::vector<uint8_t>(sjis.begin(), sjis.end());
}

bool Pack(arcpack::ArchiveWriter& writer, const std::string& name, const std::vector<uint8_t>& data) {
    std::string error;
    if (writer.Add(name, data, &error)) return true;
    std::fprintf(stderr, "demobuild: %s: %s\n", name.c_str(), error.c_str());
    return false;
}

bool Write(const arcpack::ArchiveWriter& writer, const fs::path& path) {
    std::string error;
    if (writer.WriteTo(path.string(), &error)) return true;
    std::fprintf(stderr, "demobuild: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

// A registry-export string: backslashes and quotes escaped.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: demobuild <demo folder> <output folder>\n");
        return 2;
    }
    fs::path demo = argv[1];
    fs::path out = fs::absolute(argv[2]);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "demobuild: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    arcpack::ArchiveWriter script(true);
    std::vector<fs::path> texts;
    for (const auto& entry : fs::directory_iterator(demo / "script"))
        if (entry.is_regular_file()) texts.push_back(entry.path());
    std::sort(texts.begin(), texts.end());
    for (const fs::path& p : texts)
        if (!Pack(script, p.filename().string(), ToGameText(ReadAll(p)))) return 1;

    arcpack::ArchiveWriter pict(true);
    for (const demobuild::NamedPicture& p : demobuild::DrawPictures())
        if (!Pack(pict, p.name, nuv::bmpwriter::Encode(p.picture, p.kind))) return 1;

    arcpack::ArchiveWriter bgm(false), se(false), voice(false);
    struct Bank {
        arcpack::ArchiveWriter* archive;
        std::vector<demobuild::NamedSound> sounds;
    } banks[] = {{&bgm, demobuild::MakeMusic()}, {&se, demobuild::MakeEffects()}, {&voice, demobuild::MakeVoices()}};
    for (const Bank& b : banks)
        for (const demobuild::NamedSound& s : b.sounds)
            if (!Pack(*b.archive, s.name, s.ogg)) return 1;

    if (!Write(script, out / "Script.arc") || !Write(pict, out / "Pict.arc") || !Write(bgm, out / "Bgm.arc") ||
        !Write(se, out / "Se.arc") || !Write(voice, out / "Voice.arc"))
        return 1;

    // The movie lies loose in the install folder's Movie folder, as MoviePlay looks for it.
    std::error_code made;
    fs::create_directories(out / "Movie", made);
    std::string movieError;
    if (!demobuild::WriteLighthouseMovie((out / "Movie" / "lighthouse.mpg").string(), &movieError)) {
        std::fprintf(stderr, "demobuild: the movie: %s\n", movieError.c_str());
        return 1;
    }

    std::string base = out.string() + "/";
    std::ofstream reg(out / "registry.reg", std::ios::binary);
    reg << "Windows Registry Editor Version 5.00\r\n\r\n"
        << "[HKEY_CURRENT_USER\\Software\\MARBLECAT\\QEVLIN]\r\n"
        << "\"INSTALL_PATH\"=" << Quoted(base) << "\r\n"
        << "\"PICT_ARC\"=" << Quoted(base + "Pict.arc") << "\r\n"
        << "\"SCRIPT_ARC\"=" << Quoted(base + "Script.arc") << "\r\n"
        << "\"BGM_ARC\"=" << Quoted(base + "Bgm.arc") << "\r\n"
        << "\"VOICE_ARC\"=" << Quoted(base + "Voice.arc") << "\r\n"
        << "\"SE_ARC\"=" << Quoted(base + "Se.arc") << "\r\n"
        << "\"INSTALL_TYPE\"=dword:00000000\r\n"
        << "\"MEDIA_TYPE\"=\"DVD\"\r\n";
    if (!reg) {
        std::fprintf(stderr, "demobuild: cannot write the registry file\n");
        return 1;
    }
    return 0;
}
