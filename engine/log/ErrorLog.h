// The diagnostic log: keeps the latest text and, only in mode 1, appends it with date and time
// to its file. Written from the user-interface and the timer thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "engine/time/CriticalSection.h"

class CErrorLog {
public:
    static constexpr size_t kMaxText = 511;

    CErrorLog();
    explicit CErrorLog(const char* fileName);
    // printf-style; the text is cut to 511 bytes, never inside a double-byte character.
    virtual void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void PrintInt(int value);
    virtual int Write(const char* text);
    virtual int SetMode(uint32_t mode);
    virtual std::string GetLastText();
    virtual ~CErrorLog();

    // "MM/DD/YY HH:MM:SS : text" and the CR LF line end.
    static std::string FormatLine(const std::string& text, const std::tm& when);

private:
    uint32_t m_mode = 0;
    std::string m_lastText;
    std::string m_fileName;
    CCriticalSection m_lock;
};

extern CErrorLog g_errorLog;
// Exists with its file "sentaku.txt"; nothing writes to it.
extern CErrorLog g_choiceLog;
