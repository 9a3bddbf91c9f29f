#pragma once

#include <memory>

#include "ai/model_stats.hpp"
#include "net/http_client.hpp"
#include "packs/pack_store.hpp"

namespace quillamo {

// The state every command, the content scheme and the background tasks share.
// Created once at start-up, before any window exists; never replaced.
struct app_state {
    std::shared_ptr<net::http_client> http_client;     // total time-out 120 s
    std::shared_ptr<net::http_client> download_client; // connect 15 s, total 600 s
    ai::model_stats_store model_stats;
    packs::pack_store packs;
};

} // namespace quillamo
