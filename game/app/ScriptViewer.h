// A debug window that would show the running script; nothing ever creates its window.
#pragma once

#include "platform/Win32.h"

class CScriptViewer {
public:
    CScriptViewer() = default;
    virtual ~CScriptViewer() = default;
    HWND GetHandle() const { return m_window; }

private:
    HWND m_window = nullptr;
};
