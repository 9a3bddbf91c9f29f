/*
 * Loads libvips with dlopen, fills a table of function pointers, checks the interface version and
 * starts the library. The order matters, since the check and the start both call through the
 * table. load_vips runs all this once and hands out a pointer to the result.
 */
#include "imagekit/vips_library.hpp"

#include <dlfcn.h>

#include <cstdlib>

#include <fmt/format.h>

namespace quillamo::imagekit {

namespace {

// The interface version these headers describe, which names the library file.
constexpr int abi_version = VIPS_LIBRARY_CURRENT - VIPS_LIBRARY_AGE;

std::expected<vips_library, std::string> open_library()
{
    const std::string file = fmt::format("libvips.so.{}", abi_version);
    // Kept for the run: libvips cannot be unloaded once started.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return std::unexpected(fmt::format("libvips could not be loaded: {}", ::dlerror()));
    }
    vips_library library;
    std::string missing;
    // Keeps the first missing name while the other lookups go on; nothing is called through the
    // table until that has been checked.
    auto resolve = [&](const char* name) {
        void* symbol = ::dlsym(handle, name);
        if (symbol == nullptr && missing.empty()) {
            missing = name;
        }
        return symbol;
    };
// decltype takes the pointer type from the member, so X(init) looks up vips_init and stores it in
// library.init.
#define QUILLAMO_VIPS_RESOLVE(name)                                                                \
    library.name = reinterpret_cast<decltype(library.name)>(resolve("vips_" #name));
    QUILLAMO_VIPS_FUNCTIONS(QUILLAMO_VIPS_RESOLVE)
#undef QUILLAMO_VIPS_RESOLVE
    if (!missing.empty()) {
        return std::unexpected(fmt::format("{} lacks {}", file, missing));
    }
    if (const int found = library.version(3) - library.version(5); found != abi_version) {
        return std::unexpected(
            fmt::format("{} has interface version {}, not {}", file, found, abi_version));
    }
    if (library.init("quillamo") != 0) {
        return std::unexpected(std::string("libvips could not start"));
    }
    // Its worker threads end before the program does.
    static decltype(library.shutdown) stop = library.shutdown;
    // atexit takes a plain function, so the lambda captures nothing and reads the pointer from a
    // static.
    std::atexit([] { stop(); });
    return library;
}

} // namespace

std::expected<const vips_library*, std::string> load_vips()
{
    // A failure is kept too: later calls answer the same text without trying again.
    static const std::expected<vips_library, std::string> loaded = open_library();
    if (!loaded) {
        return std::unexpected(loaded.error());
    }
    return &*loaded;
}

} // namespace quillamo::imagekit
