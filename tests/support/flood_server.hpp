#pragma once

// A loopback server that answers every request with a huge body: the peer of
// the tests that bound answers. The body is announced by Content-Length, or
// not announced (the end of the connection ends it), or sent as chunks that
// never end. It is written from one small buffer, so the server itself stays
// small however much it sends.

#include <atomic>
#include <cstdint>
#include <expected>
#include <string>

#include "loopback_acceptor.hpp"

namespace quillamo::test_support {

enum class flood_body { announced, unannounced, endless_chunked };

class flood_server {
public:
    // `bytes`: the body's length (ignored for endless_chunked).
    flood_server(flood_body kind, std::uint64_t bytes, int status = 200);

    // Binds 127.0.0.1 on a free port and serves one connection at a time.
    std::expected<void, std::string> start();
    int port() const { return m_acceptor.port(); }
    std::string base_url() const { return m_acceptor.base_url(); }

    // Body bytes written so far, over all requests.
    std::uint64_t body_bytes_sent() const { return m_sent; }

private:
    void serve(int fd);

    flood_body m_kind;
    std::uint64_t m_bytes;
    int m_status;
    std::atomic<std::uint64_t> m_sent{0};
    // Last, so that it stops serving before the members serve() reads go.
    loopback_acceptor m_acceptor;
};

// Peak memory of this process from its construction: it makes the peak
// resident size (VmHWM) the current one; growth() is how far the peak has
// since risen above that, in bytes.
class peak_resident_meter {
public:
    peak_resident_meter();
    std::uint64_t growth() const;

private:
    std::uint64_t m_start_kib = 0;
};

} // namespace quillamo::test_support
