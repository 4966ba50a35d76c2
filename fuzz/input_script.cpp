// NUV_INPUT files of arbitrary bytes: the headless backend reads every line or refuses the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/TempFolder.h"
#include "fuzz/WriteBytes.h"
#include "platform/Headless.h"

namespace {

const std::string& File() {
    static const fuzz::TempFolder folder("nuvfuzz_input", "");
    static const std::string path = folder.Path() + "input.txt";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("NUV_PLATFORM", "headless", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nuv::headless::Reset();
    if (!fuzz::WriteBytes(File(), data, size)) return 0;
    nuv::headless::LoadScript(File());
    nuv::headless::Reset();
    return 0;
}
