/*
 * Reads entries out of an archive file by name, ignoring ASCII case. Open checks the header
 * against the file size, descrambles the index with the key and builds the map; SetKey therefore
 * has to come before it. GetFileSize and ReadFile both go through FindEntry, which turns away
 * records that do not fit the file. A caller asks for the size, allocates that much and then calls
 * ReadFile, which unpacks through the cache when the archive is packed.
 */
#include "engine/file/Archive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/file/Lzss.h"
#include "engine/log/ErrorLog.h"
#include "platform/Files.h"
#include "platform/Window.h"

namespace {

// Little-endian on any host: the bytes 10 02 00 00 in hexadecimal give 0x210, or 528.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Windows refuses paths of 260 bytes or more; so do we, the same way as a missing file.
HANDLE OpenForReading(const char* path) {
    if (!path || std::strlen(path) >= 260) return INVALID_HANDLE_VALUE;
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void ReportMissing(const char* path) {
    char text[512];
    std::snprintf(text, sizeof text, "%sファイルが見当たりません\n", path ? path : "");
    MessageBoxA(nullptr, text, nullptr, MB_OK);
}

// 0 on failure, which makes Open refuse the file, since not even the header fits.
uint64_t SizeOf(HANDLE file) {
    DWORD high = 0;
    DWORD low = ::GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && high == 0) return 0;
    return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

CArchive::CArchive() = default;

CArchive::~CArchive() = default;

void CArchive::SetKey(const char* key) {
    size_t n = key ? std::min(std::strlen(key), sizeof m_key - 1) : 0;
    if (n) std::memcpy(m_key, key, n);
    m_key[n] = '\0';
}

void CArchive::DescrambleIndex(uint8_t* data, size_t size, const char* key) {
    size_t k = key ? std::strlen(key) : 0;
    if (k == 0) return;
    // The sum wraps at 256: byte 200 with key character "a" (97) gives 297 - 256 = 41.
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(data[i] + static_cast<uint8_t>(key[i % k]));
}

std::string CArchive::LowerName(const char* name, size_t maxLength) {
    // The length is bounded because a name that fills its field in the index has no terminating
    // zero.
    std::string s(name, strnlen(name, maxLength));
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

uint32_t CArchive::Open(const char* path) {
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) {
        ReportMissing(path);
        return 0;
    }
    uint64_t fileSize = SizeOf(file);
    uint8_t header[kArchiveHeaderSize];
    DWORD got = 0;
    ::ReadFile(file, header, sizeof header, &got, nullptr);
    uint32_t count = got == sizeof header ? ReadU32(header) : 0;
    // Multiplied in 64 bits, so that a huge count cannot wrap to a small size and pass the check
    // below.
    uint64_t indexBytes = static_cast<uint64_t>(count) * kArchiveEntrySize;
    // The count is checked against the file before anything is allocated for it.
    if (got != sizeof header || kArchiveHeaderSize + indexBytes > fileSize) {
        g_errorLog.Print("archive index does not fit the file: %s", path);
        CloseHandle(file);
        return 0;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(indexBytes));
    got = 0;
    if (!buffer.empty()) ::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr);
    CloseHandle(file);
    if (got != buffer.size()) {
        g_errorLog.Print("archive index cut short: %s", path);
        return 0;
    }
    // The index is descrambled as one run: the key position carries on across record boundaries
    // and does not restart with each entry.
    DescrambleIndex(buffer.data(), buffer.size(), m_key);

    Index index;
    for (uint32_t i = 0; i < count; ++i) {
        ArchiveIndexValue value;
        std::memcpy(&value.entry, buffer.data() + static_cast<size_t>(i) * kArchiveEntrySize, kArchiveEntrySize);
        value.ordinal = i;
        // A later record of the same lower-cased name replaces the earlier one.
        index.insert_or_assign(LowerName(value.entry.name, sizeof value.entry.name), value);
    }
    // Members change only from here on, after every check has passed, so a failed Open leaves the
    // earlier index usable.
    m_index.swap(index);
    m_packed = ReadU32(header + 4);
    m_count = count;
    m_fileSize = fileSize;
    m_opened = 1;
    std::snprintf(m_path, sizeof m_path, "%s", path);
    return 1;
}

const ArchiveIndexValue* CArchive::FindEntry(const char* name) const {
    if (!name) return nullptr;
    auto it = m_index.find(LowerName(name, 255));
    if (it == m_index.end()) return nullptr;
    const ArchiveEntry& e = it->second.entry;
    if (static_cast<int32_t>(e.storedSize) <= 0) return nullptr;
    // Added in 64 bits, so that an offset near 4 GB plus the stored size cannot wrap round to a
    // value inside the file.
    if (static_cast<uint64_t>(e.offset) + e.storedSize > m_fileSize) return nullptr;
    // An unpacked size the stored bytes cannot give is damage; callers would allocate it whole.
    const uint64_t most = m_packed ? LzssMaxDecodedSize(e.storedSize) : e.storedSize;
    if (e.size > most) {
        g_errorLog.Print("archive entry %s in %s claims %u bytes from %u stored", name, m_path, e.size, e.storedSize);
        return nullptr;
    }
    return &it->second;
}

uint32_t CArchive::GetFileSize(const char* name, uint32_t* size) const {
    const ArchiveIndexValue* v = FindEntry(name);
    if (size) *size = v ? v->entry.size : 0;
    return v ? 1 : 0;
}

uint32_t CArchive::ReadFile(const char* name, void* destination) {
    const ArchiveIndexValue* v = FindEntry(name);
    if (!v) return 0;
    const ArchiveEntry entry = v->entry;
    HANDLE file = OpenForReading(m_path);
    if (file == INVALID_HANDLE_VALUE) {
        ReportMissing(m_path);
        return 0;
    }
    // With a pointer to the high half given, the low half counts as unsigned, so offsets of 2 GB
    // and more are reached as well.
    LONG high = 0;
    SetFilePointer(file, static_cast<LONG>(entry.offset), &high, FILE_BEGIN);
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint32_t written = 0;
    DWORD got = 0;
    if (m_packed) {
        std::vector<uint8_t> stored(entry.storedSize);
        ::ReadFile(file, stored.data(), entry.storedSize, &got, nullptr);
        // Positions count from 1, leaving 0 for "not cached". Get and Add reorder the records, so
        // a position has to be used at once and not kept.
        if (uint32_t position = m_cache.Find(name)) {
            m_cache.Get(position, out, entry.size);
            written = entry.size;
        } else {
            written = LzssDecode(stored.data(), got, out, entry.size);
            if (written < entry.size) std::memset(out + written, 0, entry.size - written);
            m_cache.Add(name, out, entry.size);
        }
    } else {
        // Never more than the unpacked size the caller allocated, whatever the stored size says.
        DWORD want = std::min(entry.storedSize, entry.size);
        // The file can supply fewer bytes than asked for; got holds the true count, and the rest
        // of the destination is zeroed below.
        if (want) ::ReadFile(file, out, want, &got, nullptr);
        written = got;
        if (written < entry.size) std::memset(out + written, 0, entry.size - written);
    }
    CloseHandle(file);
    if (written < entry.size)
        g_errorLog.Print("archive entry %s in %s cut short: %u of %u bytes", name, m_path, written, entry.size);
    return 1;
}
