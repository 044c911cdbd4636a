// A process-local table from a handle (a window, as an opaque pointer) to the
// record that code of this process keeps for it.
//
// Window code keeps a record per window and finds it again on every message.
// A window property would serve, but on some window systems (Wine's among
// them) every property read is a round trip to the window server, so a window
// that looks its record up on each message pays one per message. The table
// answers from the process's own memory. Code that also publishes the record
// as a window property, for others to read, keeps setting the property; only
// its own lookups go through the table.
//
// The owner adds a record when the window gets it and takes it out when the
// window is destroyed, before the handle can be given to another window.
#pragma once

#include <mutex>
#include <unordered_map>

namespace kr {

template <class T>
class HandleTable {
 public:
  // Sets (or replaces) the record of `handle`; a null record removes it.
  void Set(const void* handle, T* record) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (record)
      map_[handle] = record;
    else
      map_.erase(handle);
  }

  // The record of `handle`, or null when it has none.
  T* Get(const void* handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = map_.find(handle);
    return it == map_.end() ? nullptr : it->second;
  }

  // Removes the record of `handle` and returns it (null when it had none).
  T* Take(const void* handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = map_.find(handle);
    if (it == map_.end()) return nullptr;
    T* record = it->second;
    map_.erase(it);
    return record;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<const void*, T*> map_;
};

}  // namespace kr
