#pragma once

// Test support: a data home of its own for each test, whose local days are
// UTC days (the keep rule goes by local days).

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data::testing {

class store_home_test : public ::testing::Test {
protected:
    quillamo::testing::temp_folder dir;
    store_paths paths = store_paths_in(dir.path());

    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

} // namespace quillamo::learner_data::testing
