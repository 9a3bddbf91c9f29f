#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quillamo::packs {

class pack;

// The loaded packs by name ("g1".."g5", "common"). The mutex also guards each
// pack's file position, so every read of a pack happens under it.
class pack_store {
public:
    // Runs `fn(map)` with the store locked; keep I/O other than pack reads out of it.
    template <class Fn>
    decltype(auto) locked(Fn&& fn)
    {
        std::lock_guard lock(m_mutex);
        return fn(m_packs);
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::string, std::unique_ptr<pack>> m_packs;
};

} // namespace quillamo::packs
