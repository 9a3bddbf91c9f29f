#pragma once

#include <functional>
#include <memory>

#include "ai/model_stats.hpp"
#include "ai/vertex_service.hpp"
#include "net/http_client.hpp"
#include "packs/pack_store.hpp"
#include "workspace/release_stopper.hpp"

namespace quillamo {

// The state every command, the content scheme and the background tasks share.
// Created once at start-up, before any window exists; never replaced.
struct app_state {
    std::shared_ptr<net::http_client> http_client;     // total time-out 120 s
    std::shared_ptr<net::http_client> download_client; // connect 15 s, total 600 s
    ai::model_stats_store model_stats;
    ai::vertex_service ai_service; // QUILLAMO_AI_BASE_URL, the general client's time-out
    packs::pack_store packs;
    // Stopped at exit, so no build outlives the program with its version bumped.
    std::shared_ptr<workspace::release_stopper> release_builds =
        std::make_shared<workspace::release_stopper>();
    // Whether this run's page keeps its local storage in the data home's
    // learner store: the desktop window's does, the browser transport's not.
    bool page_keeps_learner_store = false;
    // Set by the desktop storage gate when this start took no copy of the
    // learner store (there was no sound store): takes one once the store is
    // sound, answering whether it did. learner_storage_status runs it until
    // then, on the main thread, and the window's end runs it once more, so
    // the family's first day is kept whole, not only its first minutes.
    std::function<bool()> owed_learner_store_copy;
    std::function<bool()> learner_store_copy_at_end;
    // Whether the copy owed could not be taken of a sound store, at its last
    // try: learner_storage_status tells the page so.
    bool learner_store_copy_failed = false;
};

} // namespace quillamo
