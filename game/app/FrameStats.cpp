/*
 * Collects one duration per frame and reports percentiles from the lists. BeginFrame and EndFrame
 * must come in pairs, since the start time, pacing total and effect flag are held between them. An
 * empty path turns recording and writing off.
 */
#include "game/app/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Time.h"

namespace {

int64_t NowNs() {
    LARGE_INTEGER t{};
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

void Lines(std::string& out, const char* name, const std::vector<int64_t>& us) {
    char line[160];
    std::snprintf(line, sizeof line, "%s frames %zu p50 %lld us p90 %lld us p99 %lld us max %lld us\n", name,
                  us.size(), static_cast<long long>(CFrameStats::Percentile(us, 50)),
                  static_cast<long long>(CFrameStats::Percentile(us, 90)),
                  static_cast<long long>(CFrameStats::Percentile(us, 99)),
                  static_cast<long long>(CFrameStats::Percentile(us, 100)));
    out += line;
}

}  // namespace

CFrameStats::CFrameStats() {
    if (const char* path = std::getenv("NUV_FRAME_STATS")) m_path = path;
}

void CFrameStats::BeginFrame(int64_t pacedNs, bool effect) {
    if (m_path.empty()) return;
    m_start = NowNs();
    m_pacedAtStart = pacedNs;
    m_inEffect = effect;
}

void CFrameStats::EndFrame(int64_t pacedNs) {
    if (m_path.empty()) return;
    // Pacing added between the two calls is taken off: 16,000,000 ns elapsed with 12,000,000 ns of
    // waiting gives 4,000 us.
    const int64_t us = (NowNs() - m_start - (pacedNs - m_pacedAtStart)) / 1000;
    m_all.push_back(us);
    if (m_inEffect) m_effect.push_back(us);
}

int64_t CFrameStats::Percentile(std::vector<int64_t> us, int p) {
    if (us.empty()) return 0;
    std::sort(us.begin(), us.end());
    // Rounds up: p 50 of 5 frames gives (250 + 99) / 100 = 3, the middle one. p 0 gives rank 0,
    // which the clamp lifts to 1.
    size_t rank = (static_cast<size_t>(p) * us.size() + 99) / 100;
    return us[std::clamp<size_t>(rank, 1, us.size()) - 1];
}

std::string CFrameStats::Report() const {
    std::string out;
    Lines(out, "all", m_all);
    Lines(out, "effect", m_effect);
    return out;
}

void CFrameStats::WriteIfAsked() const {
    if (m_path.empty()) return;
    const std::string text = Report();
    if (FILE* f = std::fopen(m_path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}
