#include "platform/system/Handles.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/Files.h"

namespace nuv {

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    // Multiples of 4 from 4 on, as Windows hands them out; never the invalid value -1.
    uintptr_t next = 4;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> g(t.lock);
    uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> gone;
    Table& t = TheTable();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.objects.end()) return false;
    // Released after the lock is let go, in case its destructor takes time (a file close).
    gone = std::move(it->second);
    t.objects.erase(it);
    return true;
}

}  // namespace nuv

BOOL CloseHandle(HANDLE object) { return nuv::RemoveHandle(object) ? TRUE : FALSE; }
