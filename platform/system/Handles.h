// The kernel handle table: files now, other kernel objects (mutexes) later share it, so that
// CloseHandle closes any of them.
#pragma once

#include <memory>

#include "platform/Win32.h"

namespace nuv {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// A new handle value for the object; values are never reused.
HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// Null for a handle that is not open.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
// Null also when the handle holds another kind of object.
template <class T>
std::shared_ptr<T> FindHandleOf(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(FindHandle(handle));
}
// False for a handle that is not open; the object goes when its last user lets it go.
bool RemoveHandle(HANDLE handle);

}  // namespace nuv
