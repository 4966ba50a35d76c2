// Opens the input as an archive (through a memory-backed file) and reads every entry it lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("NUV_PLATFORM", "headless", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = memfd_create("archive", 0);
    if (fd < 0) return 0;
    if (size == 0 || write(fd, data, size) == static_cast<ssize_t>(size)) {
        std::string path = "/proc/self/fd/" + std::to_string(fd);
        CArchive archive;
        // The first byte picks a plain or a scrambled index, so both are explored.
        archive.SetKey(size > 0 && (data[0] & 0x80) ? "" : kArchiveIndexKey);
        if (archive.Open(path.c_str())) {
            for (const auto& [name, value] : archive.GetIndex()) {
                uint32_t unpacked = 0;
                if (!archive.GetFileSize(name.c_str(), &unpacked)) continue;
                // Sizes come from the data; a caller would refuse absurd ones before allocating.
                if (unpacked > (1u << 24)) continue;
                std::vector<uint8_t> out(unpacked);
                archive.ReadFile(name.c_str(), out.data());
            }
        }
    }
    close(fd);
    return 0;
}
