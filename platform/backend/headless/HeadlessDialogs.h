// The headless side of dialogs: hooks and scripted actions run in the modal loop, colour answers,
// and the records of dialogs and About boxes.
#pragma once

#include <string>

#include "platform/Headless.h"
#include "platform/Resources.h"

namespace nuv::backend::headless_dialogs {

void Reset();
void SetRecordPath(const std::string& path);
void RunModal(HWND dialog);
void Ended(const DialogResource& resource, HWND dialog, intptr_t result);
bool ChooseColour(COLORREF* colour);
void About(HWND owner, const std::string& title, const std::string& other, HICON icon);

}  // namespace nuv::backend::headless_dialogs
