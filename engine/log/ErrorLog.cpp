/*
 * Turns each message into a stored latest text and, in mode 1, a stamped line appended to the log
 * file. Print and PrintInt format outside the lock and end in Write, which does the storing and
 * output under m_lock. SetMode and GetLastText take the same lock, so threads never see a
 * half-written text.
 */
#include "engine/log/ErrorLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Cp932.h"

namespace {
// NUV_LOG=1 also echoes every line to stderr.
bool EchoToStderr() {
    // The variable is read once, on the first call; changing it later has no effect.
    static const bool echo = [] {
        const char* v = std::getenv("NUV_LOG");
        return v && std::strcmp(v, "1") == 0;
    }();
    return echo;
}
}  // namespace

CErrorLog::CErrorLog() : CErrorLog("errorlog.txt") {}

CErrorLog::CErrorLog(const char* fileName) : m_fileName(fileName) {}

CErrorLog::~CErrorLog() = default;

void CErrorLog::Print(const char* format, ...) {
    // Formatted whole first, so the cut can see a double-byte character across the limit.
    va_list args, again;
    va_start(args, format);
    // The measuring pass consumes args, so the writing pass needs its own copy, taken beforehand.
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        // The extra byte holds vsnprintf's terminating null; the second resize drops it.
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(nuv::CutToCharBoundary(std::string_view(text.data(), static_cast<size_t>(n)), kMaxText));
    }
    va_end(again);
    Write(text.c_str());
}

void CErrorLog::PrintInt(int value) { Print("%d", value); }

std::string CErrorLog::FormatLine(const std::string& text, const std::tm& when) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m/%d/%y %H:%M:%S", &when);
    return std::string(stamp) + " : " + text + "\r\n";
}

// Text passed here directly is not cut to kMaxText; null is stored as an empty string.
int CErrorLog::Write(const char* text) {
    CLockGuard guard(m_lock);
    m_lastText = text ? text : "";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string line = FormatLine(m_lastText, local);
    if (m_mode == 1) {
        // Opened and closed each time, so the file keeps every line up to a crash.
        if (std::FILE* f = std::fopen(m_fileName.c_str(), "ab")) {
            std::fwrite(line.data(), 1, line.size(), f);
            std::fclose(f);
        }
    }
    // The echo ignores the mode and carries no time stamp.
    if (EchoToStderr()) std::fprintf(stderr, "%s\n", nuv::Cp932ToUtf8(m_lastText).c_str());
    return 0;
}

int CErrorLog::SetMode(uint32_t mode) {
    CLockGuard guard(m_lock);
    m_mode = mode;
    return 0;
}

std::string CErrorLog::GetLastText() {
    CLockGuard guard(m_lock);
    return m_lastText;
}
