#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "packs/pack.hpp"

namespace quillamo::packs {

// The loaded packs by name ("g1".."g5", "common"). The mutex guards the map
// alone and is held only inside one operation, never while a pack file is
// opened or read or the network is used. Readers take a pack's shared
// pointer under it and read outside it (a pack has no shared file position),
// so a pack replaced or removed meanwhile is closed when its last reader is
// done.
class pack_store {
public:
    using map_type = std::unordered_map<std::string, std::shared_ptr<const pack>>;

    // Runs `fn(map)` with the store locked; keep I/O out of it.
    template <class Fn> decltype(auto) locked(Fn&& fn)
    {
        std::lock_guard lock(m_mutex);
        return fn(m_packs);
    }

    // Puts `p` under `name`; a pack held there before is replaced and closed
    // (after the new one is in place and the lock is released, once no
    // reader holds it).
    void insert(const std::string& name, std::shared_ptr<const pack> p)
    {
        std::shared_ptr<const pack> old;
        {
            std::lock_guard lock(m_mutex);
            auto& slot = m_packs[name];
            old = std::exchange(slot, std::move(p));
        }
    }

    // Removes the pack held under `name`, if any, and closes it once no
    // reader holds it.
    void remove(std::string_view name)
    {
        std::shared_ptr<const pack> old;
        {
            std::lock_guard lock(m_mutex);
            if (auto it = m_packs.find(std::string(name)); it != m_packs.end()) {
                old = std::move(it->second);
                m_packs.erase(it);
            }
        }
    }

    // The loaded packs whose manifest names `logical_path` exactly, in the
    // map's order, for reading outside the lock.
    std::vector<std::shared_ptr<const pack>> holders_of(std::string_view logical_path)
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::shared_ptr<const pack>> out;
        for (const auto& [name, p] : m_packs) {
            if (p && p->contains(logical_path)) {
                out.push_back(p);
            }
        }
        return out;
    }

    // True when some loaded pack's manifest names `logical_path` exactly.
    bool contains_entry(std::string_view logical_path) { return !holders_of(logical_path).empty(); }

    bool holds(std::string_view name)
    {
        std::lock_guard lock(m_mutex);
        return m_packs.contains(std::string(name));
    }

    std::vector<std::string> names()
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        out.reserve(m_packs.size());
        for (const auto& [name, p] : m_packs) {
            out.push_back(name);
        }
        return out;
    }

private:
    std::mutex m_mutex;
    map_type m_packs;
};

} // namespace quillamo::packs
