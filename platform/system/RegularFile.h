// Opening host files the way Windows sees them: only regular files are files.
#pragma once

#include <string>

namespace nuv {

// open(2) of an existing regular file with the given flags (no O_CREAT); -1 for anything else. A
// folder, a named pipe or a device counts as missing, as Windows answers for a device name, and
// opening one never blocks.
int OpenRegularFile(const std::string& hostPath, int flags);

}  // namespace nuv
