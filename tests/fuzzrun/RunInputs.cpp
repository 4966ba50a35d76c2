// Runs a fuzz target's entry without libFuzzer: the empty input, the files named on the command
// line, then pseudo-random inputs from a fixed seed. Built in the ordinary (and sanitizer) trees,
// so every target keeps compiling and a plain fault on a simple input shows in the test run.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// As libFuzzer does, an empty input still comes with a valid pointer.
void Run(const std::vector<uint8_t>& bytes) {
    static const uint8_t none = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    Run({});
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Run(bytes);
    }
    std::mt19937 rng(20261219);
    for (int round = 0; round < 64; ++round) {
        std::vector<uint8_t> bytes(1 + rng() % 4096);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
        Run(bytes);
    }
    return 0;
}
