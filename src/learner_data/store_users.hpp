#pragma once

// Whether another process still has the learner's storage open. The web
// view's helper processes outlive a program that closed or was killed for a
// moment and may still write the storage then; a new start waits for them
// before it checks, copies or opens it, so it never reads a state that an
// older run is about to change.

#include <chrono>

#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

// True while a process other than this one holds the database or its
// log files open (among the processes whose open files this user may see).
bool store_open_elsewhere(const store_paths& paths);

// Waits until no other process holds the storage open, at most `limit`;
// false when one still does.
bool wait_until_store_released(const store_paths& paths, std::chrono::milliseconds limit);

} // namespace quillamo::learner_data
