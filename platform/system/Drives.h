// The drive table: which host folder each drive letter stands for. Built anew on every call, so a
// disc mounted or an environment changed in between is seen.
#pragma once

#include <map>
#include <string>

namespace nuv {

struct Drive {
    std::string root;  // host folder, UTF-8, without a trailing "/" except for "/" itself
    bool cdrom = false;
};

// Keyed by the upper-case letter. "C:" is the root file system; then mounted media; then
// NUV_DRIVES="D:=/path;E:=/other" adds or overrides letters, as CD-ROM drives.
std::map<char, Drive> DriveTable();

}  // namespace nuv
