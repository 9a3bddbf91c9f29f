#pragma once

// libcurl's process-wide set-up and the owner of one easy handle.

#include <memory>

#include <curl/curl.h>

namespace quillamo::net {

// curl_global_init, once per process; every transfer calls it first.
void curl_init_once();

// What every transfer of ours sets: the address, http and https only, no
// signals, no proxy for loopback, and the buffer for libcurl's error text.
void set_transfer_basics(CURL* handle, const char* url, char* error_buffer);

struct easy_deleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using easy_handle = std::unique_ptr<CURL, easy_deleter>;

} // namespace quillamo::net
