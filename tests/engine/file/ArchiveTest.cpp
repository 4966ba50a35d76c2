/*
 * Checks the archive reader on files laid out record by record, written by the real writer or
 * built by hand, and then the names the writer refuses. A file is an 8-byte header, an index of
 * 44-byte records scrambled with a repeating key, and the stored data, plain or LZSS packed. The
 * key is set before Open, which takes over a new index only if it fits the file. Lookups ignore
 * letter case and pass over records whose place or size cannot be right, and a read that runs
 * short fills the rest with zeros.
 */
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/log/ErrorLog.h"
#include "tests/engine/file/TempDir.h"
#include "tests/support/Headless.h"
#include "tools/arcpack/ArchiveLayout.h"
#include "tools/arcpack/ArchiveWriter.h"
#include "tools/arcpack/LzssEncoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

class ArchiveTest : public HeadlessTest {
protected:
    // Lays the records out into a file and opens it with the game's key.
    std::string Make(const std::vector<arcpack::Record>& records, bool packed = false, const char* name = "a.arc") {
        // A second Make under the same name overwrites the first file, so a test that needs two
        // archives must name them.
        std::string path = dir.File(name);
        TempDir::Write(path, arcpack::LayOut(records, packed, kArchiveIndexKey));
        return path;
    }
    // Gives a consistent record whose declared size equals its stored bytes. Tests then spoil one
    // field, such as size, offset or storedSize, to see how the reader takes it.
    static arcpack::Record Plain(const std::string& name, const std::string& data) {
        arcpack::Record r;
        r.name = name;
        r.stored = B(data);
        r.size = static_cast<uint32_t>(data.size());
        return r;
    }
    uint32_t Open(const std::string& path) {
        archive.SetKey(kArchiveIndexKey);
        return archive.Open(path.c_str());
    }
    // Reads into a buffer with a guard after the entry's size, filled with 0xCC.
    std::string Read(const char* name, uint32_t* result = nullptr) {
        uint32_t size = 0;
        // The result is not checked here: for an absent entry the size is 0, and the buffer is
        // then nothing but guard.
        archive.GetFileSize(name, &size);
        std::vector<char> buf(size + 16, '\xCC');
        uint32_t r = archive.ReadFile(name, buf.data());
        if (result) *result = r;
        for (size_t i = size; i < buf.size(); ++i) EXPECT_EQ(buf[i], '\xCC') << "written past the size of " << name;
        return std::string(buf.data(), size);
    }
    std::vector<std::string> Walk() const {
        std::vector<std::string> names;
        // The index runs in the order of the lowered names, while the ordinal is the record's
        // place in the file, counted from 0. The two orders therefore differ.
        for (const auto& [key, value] : archive.GetIndex()) names.push_back(key + "#" + std::to_string(value.ordinal));
        return names;
    }

    TempDir dir;
    CArchive archive;
};

struct Mode {
    const char* what;
    bool packed;
    const char* key;
};
// GoogleTest finds this by argument lookup and prints the mode's name on a failure instead of its
// raw bytes.
void PrintTo(const Mode& m, std::ostream* os) { *os << m.what; }

class ArchiveModeTest : public ArchiveTest, public testing::WithParamInterface<Mode> {};

TEST_P(ArchiveModeTest, WriterOutputReadsBack) {
    // More than 65536 bytes, so a size or position cut to 16 bits would show.
    std::string big(70000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * i) >> 7);
    arcpack::ArchiveWriter writer(GetParam().packed, GetParam().key);
    std::string error;
    ASSERT_TRUE(writer.Add("Main.txt", B("<BgSet bg01>\r\nhello\r\n"), &error)) << error;
    ASSERT_TRUE(writer.Add("bg01.bmp", B(big), &error)) << error;
    // Double-byte katakana whose trail bytes, 0x41 and 0x43, are also the letters A and C.
    // Lowering works byte by byte, so the name is kept with 0x61 and 0x63.
    ASSERT_TRUE(writer.Add("\x83\x41\x83\x43.txt", B("kana"), &error)) << error;
    std::string path = dir.File("w.arc");
    ASSERT_TRUE(writer.WriteTo(path, &error)) << error;

    archive.SetKey(GetParam().key);
    ASSERT_EQ(archive.Open(path.c_str()), 1u);
    EXPECT_EQ(archive.IsPacked(), GetParam().packed ? 1u : 0u);
    EXPECT_EQ(archive.GetCount(), 3u);
    EXPECT_STREQ(archive.GetPath(), path.c_str());
    // Asked for in other letter cases than it was written in, so the lookup must lower both sides.
    EXPECT_EQ(Read("MAIN.TXT"), "<BgSet bg01>\r\nhello\r\n");
    EXPECT_EQ(Read("bg01.bmp"), big);
    EXPECT_EQ(Read("\x83\x61\x83\x63.TXT"), "kana");
    EXPECT_EQ(Walk(), (std::vector<std::string>{"bg01.bmp#1", "main.txt#0", "\x83\x61\x83\x63.txt#2"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, ArchiveModeTest,
                         testing::Values(Mode{"PlainKeyed", false, kArchiveIndexKey}, Mode{"PackedKeyed", true, kArchiveIndexKey},
                                         Mode{"PlainUnkeyed", false, ""}, Mode{"PackedUnkeyed", true, ""}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ArchiveTest, IndexIsStoredAsPlainMinusKey) {
    // Made by hand rather than by our writer: byte i of the index is stored as plain - key[i % 3].
    const char key[] = "k2!";
    // One record: 32 bytes of name and three 32-bit fields. The last field is the data's offset,
    // 52 = 8 for the header + 44 for this index.
    Bytes index(44, 0);
    std::memcpy(index.data(), "Se01.wav", 8);
    uint32_t fields[3] = {3, 3, 52};
    std::memcpy(index.data() + 32, fields, sizeof fields);
    // The header begins with the record count, low byte first.
    Bytes file = {1, 0, 0, 0, 0, 0, 0, 0};
    // The subtraction wraps in a byte: a zero under 'k', which is 107, is stored as 149, and
    // adding the key gives 0 again. The key position counts from the start of the index, not of
    // the file.
    for (size_t i = 0; i < index.size(); ++i) file.push_back(static_cast<uint8_t>(index[i] - key[i % 3]));
    file.insert(file.end(), {'a', 'b', 'c'});
    std::string path = dir.File("hand.arc");
    TempDir::Write(path, file);

    archive.SetKey(key);
    ASSERT_EQ(archive.Open(path.c_str()), 1u);
    EXPECT_EQ(Read("se01.WAV"), "abc");
    archive.SetKey("");  // read plain, the scrambled name is another
    ASSERT_EQ(archive.Open(path.c_str()), 1u);
    EXPECT_EQ(archive.FindEntry("se01.wav"), nullptr);
}

// Of names that are equal once lowered, the last record wins: BG.BMP is ordinal 1 and bg.bmp is 2,
// so only 2 can be reached. Five records leave three entries in the walk.
TEST_F(ArchiveTest, LetterCaseAndTwins) {
    Open(Make({Plain("Main.txt", "first"), Plain("BG.BMP", "one"), Plain("bg.bmp", "two"),
               // "ア" (83 41) and "ャ" (83 61) differ by the trail byte only: lowered alike.
               Plain("\x83\x41.txt", "a"), Plain("\x83\x61.TXT", "ya")}));
    for (const char* name : {"MAIN.TXT", "Main.txt", "main.txt", "mAIN.tXT"}) EXPECT_EQ(Read(name), "first") << name;
    EXPECT_EQ(Read("Bg.Bmp"), "two");
    EXPECT_EQ(archive.FindEntry("bg.bmp")->ordinal, 2u);
    EXPECT_EQ(Read("\x83\x41.txt"), "ya");
    EXPECT_EQ(archive.FindEntry("\x83\x61.txt")->ordinal, 4u);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"bg.bmp#2", "main.txt#0", "\x83\x61.txt#4"}));
}

TEST_F(ArchiveTest, AbsentEntries) {
    arcpack::Record empty = Plain("empty.txt", "");
    arcpack::Record negative = Plain("negative.txt", "data");
    // Negative when read as a signed 32-bit number.
    negative.storedSize = 0x80000000u;
    arcpack::Record past = Plain("past.txt", "data");
    past.offset = 0x7FFFFFF0u;
    arcpack::Record wraps = Plain("wraps.txt", "data");
    // In 32 bits this offset plus 4 stored bytes wraps to 2, which would look like a place inside
    // the file.
    wraps.offset = 0xFFFFFFFEu;
    Open(Make({Plain("ok.txt", "fine"), empty, negative, past, wraps}));
    for (const char* name : {"empty.txt", "negative.txt", "past.txt", "wraps.txt", "missing.txt", ""}) {
        EXPECT_EQ(archive.FindEntry(name), nullptr) << name;
        // Starts at a value that no entry has, to show that a failed lookup writes 0 and does not
        // leave the variable alone.
        uint32_t size = 123;
        EXPECT_EQ(archive.GetFileSize(name, &size), 0u) << name;
        EXPECT_EQ(size, 0u) << name;
        char guard = 'g';
        EXPECT_EQ(archive.ReadFile(name, &guard), 0u) << name;
        EXPECT_EQ(guard, 'g') << name;
    }
    // Looking up changes nothing: the walk still shows every record of the file.
    EXPECT_EQ(Walk(), (std::vector<std::string>{"empty.txt#1", "negative.txt#2", "ok.txt#0", "past.txt#3", "wraps.txt#4"}));
    EXPECT_EQ(Read("ok.txt"), "fine");
}

TEST_F(ArchiveTest, TruncatedFileKeepsTheRecordsThatFit) {
    std::string path = Make({Plain("a.txt", "aaaa"), Plain("b.txt", "bbbbbbbb")});
    // Takes three of the last record's eight bytes. Open must still succeed: the damage costs that
    // one entry and not the whole archive.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
    ASSERT_EQ(Open(path), 1u);
    EXPECT_EQ(Read("a.txt"), "aaaa");
    EXPECT_EQ(archive.FindEntry("b.txt"), nullptr);
}

// Each bad file is opened on an archive that already holds a good one. The refusal is logged with
// the file's name but shows no message box, and path, index and contents of the good archive stay
// in use. A count of 3 needs 8 + 3 * 44 = 140 bytes, more than the two records and their one-byte
// data fill.
TEST_F(ArchiveTest, RefusesAnIndexThatDoesNotFit) {
    std::string good = Make({Plain("keep.txt", "kept")}, false, "good.arc");
    ASSERT_EQ(Open(good), 1u);
    Bytes valid = arcpack::LayOut({Plain("x.txt", "x"), Plain("y.txt", "y")}, false, kArchiveIndexKey);
    auto withCount = [&](uint32_t n) {
        Bytes b = valid;
        std::memcpy(b.data(), &n, 4);
        return b;
    };
    struct Row {
        const char* what;
        Bytes file;
    } rows[] = {
        {"count one past the file", withCount(3)},
        {"count far past the file", withCount(100000)},
        {"largest count", withCount(0xFFFFFFFFu)},
        {"index cut inside a record", Bytes(valid.begin(), valid.begin() + 8 + 44 + 20)},
        {"header cut", Bytes(valid.begin(), valid.begin() + 6)},
        {"empty file", {}},
    };
    for (const Row& r : rows) {
        std::string bad = dir.File("bad.arc");
        TempDir::Write(bad, r.file);
        EXPECT_EQ(archive.Open(bad.c_str()), 0u) << r.what;
        EXPECT_NE(g_errorLog.GetLastText().find("bad.arc"), std::string::npos) << r.what;
        // The earlier opening stays usable.
        EXPECT_STREQ(archive.GetPath(), good.c_str()) << r.what;
        EXPECT_EQ(Read("keep.txt"), "kept") << r.what;
    }
    EXPECT_TRUE(nuv::headless::MessageBoxes().empty());
    // A count whose index exactly fills the file opens.
    Bytes exact = withCount(0);
    exact.resize(8);
    TempDir::Write(dir.File("exact.arc"), exact);
    EXPECT_EQ(archive.Open(dir.File("exact.arc").c_str()), 1u);
    EXPECT_TRUE(archive.GetIndex().empty());
}

TEST_F(ArchiveTest, NameWithoutTerminatorStopsAt32Bytes) {
    // Fills the whole name field, so no zero follows and the next bytes are already the record's
    // numbers. The writer refuses such a name, which is why the file is laid out directly.
    std::string full(32, 'N');
    Open(Make({Plain(full, "thirty-two"), Plain("next.txt", "after")}));
    EXPECT_EQ(Read(std::string(32, 'n').c_str()), "thirty-two");
    EXPECT_EQ(Read("next.txt"), "after");
    // Second in the walk, because "next.txt" sorts before a name that begins with "nn".
    EXPECT_EQ(Walk()[1], std::string(32, 'n') + "#0");
}

TEST_F(ArchiveTest, PlainReadCopiesAtMostTheSize) {
    arcpack::Record longer = Plain("long.txt", "0123456789ABCDEF");
    // Sixteen bytes are stored but ten are declared. The caller sizes its buffer by the declared
    // ten, so the read must stop there; the guard in Read would show the rest.
    longer.size = 10;
    Open(Make({longer}));
    uint32_t result = 0;
    EXPECT_EQ(Read("long.txt", &result), "0123456789");
    EXPECT_EQ(result, 1u);
}

// Callers allocate by the size they are told, so a size that the stored bytes cannot produce makes
// the entry count as absent. Plain data gives at most its own length. For packed data the best
// case is one flag byte and eight two-byte matches, 17 bytes in all, at 18 bytes a match: 8 * 18 =
// 144.
TEST_F(ArchiveTest, RefusesSizesTheStoredBytesCannotGive) {
    // Seventeen stored bytes unpack to 144 at the most.
    const std::string stored(17, 'x');
    struct Row {
        const char* what;
        bool packed;
        uint32_t size;
        bool found;
    } rows[] = {
        {"plain, the stored size", false, 17, true},
        {"plain, one byte more", false, 18, false},
        {"plain, huge", false, 0xF0000000u, false},
        {"packed, the most LZSS gives", true, 144, true},
        {"packed, one byte more", true, 145, false},
        {"packed, huge", true, 0xF0000000u, false},
    };
    for (const Row& r : rows) {
        arcpack::Record record = Plain("Bgm01.ogg", stored);
        record.size = r.size;
        archive.SetKey(kArchiveIndexKey);
        ASSERT_EQ(archive.Open(Make({record}, r.packed).c_str()), 1u) << r.what;
        // Replaces the last message, so that the check below cannot be met by one from an earlier
        // row.
        g_errorLog.Write("");
        uint32_t size = 0;
        EXPECT_EQ(archive.GetFileSize("bgm01.ogg", &size), r.found ? 1u : 0u) << r.what;
        EXPECT_EQ(size, r.found ? r.size : 0u) << r.what;
        if (r.found) continue;
        EXPECT_NE(g_errorLog.GetLastText().find("bgm01.ogg"), std::string::npos) << r.what;
        char guard = 'g';
        EXPECT_EQ(archive.ReadFile("bgm01.ogg", &guard), 0u) << r.what;
        EXPECT_EQ(guard, 'g') << r.what;
    }
}

TEST_F(ArchiveTest, PackedTruncatedStreamIsZeroFilled) {
    Bytes text = B("abcdefghijklmnopqrstuvwxyz");
    arcpack::Record r;
    r.name = "cut.txt";
    // No letter repeats, so all 26 are literals, and with one flag byte for each eight that makes
    // 30 bytes.
    r.stored = arcpack::LzssEncode(text.data(), text.size());
    // Three flag bytes and twenty literals: the stream ends six bytes short.
    ASSERT_EQ(r.stored.size(), 30u);
    r.stored.resize(23);
    r.size = static_cast<uint32_t>(text.size());
    Open(Make({r}, true));
    uint32_t result = 0;
    // A stream that ends early still counts as read: the result is 1, the missing end is zeros,
    // and the log names the entry.
    EXPECT_EQ(Read("cut.txt", &result), "abcdefghijklmnopqrst" + std::string(6, '\0'));
    EXPECT_EQ(result, 1u);
    EXPECT_NE(g_errorLog.GetLastText().find("cut.txt"), std::string::npos);
}

TEST_F(ArchiveTest, FileShrunkAfterOpeningIsZeroFilled) {
    std::string path = Make({Plain("a.txt", "abcdefgh")});
    ASSERT_EQ(Open(path), 1u);
    // The index was read by Open and still declares eight bytes, but only three are left on disk.
    // The entry is found as before, and the read fills the other five with zeros.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 5);
    uint32_t result = 0;
    EXPECT_EQ(Read("a.txt", &result), std::string("abc\0\0\0\0\0", 8));
    EXPECT_EQ(result, 1u);
}

TEST_F(ArchiveTest, MissingFileShowsTheMessage) {
    std::string path = dir.File("Pict.arc");
    EXPECT_EQ(archive.Open(path.c_str()), 0u);
    EXPECT_EQ(archive.IsOpened(), 0u);
    ASSERT_EQ(Open(Make({Plain("a.txt", "a")}, false, "Pict.arc")), 1u);
    // The index stays in memory, yet reading goes back to the file by its path and so fails now.
    // That gives the second message box, after the one from the first Open.
    std::filesystem::remove(path);
    char buf[1];
    EXPECT_EQ(archive.ReadFile("a.txt", buf), 0u);
    const auto& boxes = nuv::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, path + "ファイルが見当たりません\n");
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.type, MB_OK);
    }
}

// The index lowers names but the cache compares them as given, so two spellings of one entry make
// two records. The third read uses a spelling already seen and adds none.
TEST_F(ArchiveTest, CacheIsKeyedByTheCallersSpelling) {
    Bytes text = B("cached text");
    arcpack::Record r;
    r.name = "s.txt";
    r.stored = arcpack::LzssEncode(text.data(), text.size());
    r.size = static_cast<uint32_t>(text.size());
    std::string path = Make({r}, true);
    Open(path);
    EXPECT_EQ(Read("S.TXT"), "cached text");
    EXPECT_EQ(Read("s.txt"), "cached text");
    EXPECT_EQ(archive.GetCache()->GetCount(), 2u);
    EXPECT_EQ(Read("s.txt"), "cached text");
    EXPECT_EQ(archive.GetCache()->GetCount(), 2u);

    CArchive off;
    // A limit of 0 switches the cache off, and reading must work without it.
    off.GetCache()->SetLimit(0);
    off.SetKey(kArchiveIndexKey);
    ASSERT_EQ(off.Open(path.c_str()), 1u);
    char buf[11];
    EXPECT_EQ(off.ReadFile("s.txt", buf), 1u);
    EXPECT_EQ(std::string(buf, 11), "cached text");
    EXPECT_EQ(off.GetCache()->GetCount(), 0u);
}

// A 32-byte name would leave no room for the closing zero, so 31 is the longest accepted. Names
// that are equal once lowered are refused because the reader keeps only the last of them, and the
// other could never be reached.
TEST(ArchiveWriter, RefusesNamesTheReaderCannotKeepApart) {
    struct Row {
        const char* what;
        std::vector<std::string> names;
        bool accepted;
    } rows[] = {
        {"31 bytes", {std::string(31, 'a')}, true},
        {"32 bytes", {std::string(32, 'a')}, false},
        {"case twins", {"Main.txt", "MAIN.TXT"}, false},
        {"twins inside a double-byte name", {"\x83\x41.bmp", "\x83\x61.bmp"}, false},
        {"different names", {"a.txt", "b.txt", "\x83\x41.bmp"}, true},
    };
    for (const Row& r : rows) {
        arcpack::ArchiveWriter writer(false);
        bool all = true;
        std::string error;
        // Add stands on the left of the &&, so the remaining names are still tried after one has
        // been refused.
        for (const auto& name : r.names) all = writer.Add(name, B("x"), &error) && all;
        EXPECT_EQ(all, r.accepted) << r.what;
        EXPECT_EQ(error.empty(), r.accepted) << r.what;
    }
}

}  // namespace
