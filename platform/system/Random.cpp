/*
 * Steps one shared 32-bit linear congruential state that wraps on overflow, returning bits 16 to
 * 30; seed 1 first gives 41.
 */
#include "platform/Random.h"

#include <atomic>

namespace nuv {
namespace {
std::atomic<uint32_t> g_state{1};
}  // namespace

int32_t Rand() {
    uint32_t x = g_state.load(std::memory_order_relaxed) * 214013u + 2531011u;
    g_state.store(x, std::memory_order_relaxed);
    return static_cast<int32_t>((x >> 16) & 0x7FFF);
}

void SRand(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

}  // namespace nuv
