#pragma once

// Test support: an environment variable set (or unset) for one test.

#include <cstdlib>
#include <optional>
#include <string>

namespace quillamo::testing {

// Sets (or unsets) an environment variable for one test.
class scoped_env {
public:
    scoped_env(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~scoped_env()
    {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    scoped_env(const scoped_env&) = delete;
    scoped_env& operator=(const scoped_env&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace quillamo::testing
