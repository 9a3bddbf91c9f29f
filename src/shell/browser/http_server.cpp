/*
 * Runs an HTTP server on one libmicrohttpd loop thread. on_request() judges the head, gathers the
 * body and hands the request to the handler; an answer already given is queued at once, otherwise
 * the connection is suspended until http_reply::send() resumes it. Event streams park in the same
 * way between messages. Each reply has its own mutex, shared by the loop and the answering thread,
 * while the server's mutex guards the set of parked replies that stop() must wake before the
 * daemon may end.
 */
#include "shell/browser/http_server.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "shell/browser/connection_limits.hpp"
#include "shell/browser/connection_watch.hpp"
#include "shell/browser/listen_socket.hpp"

namespace quillamo::shell::browser {

// One request's answer on its way from the handler to the loop, owned jointly by both sides. The
// mutex guards every field. `answered` with an empty `answer` means the connection was given up or
// the answer already taken.
struct http_reply::state {
    std::mutex mutex;
    bool answered = false;
    std::optional<http_answer> answer;
    MHD_Connection* parked = nullptr; // suspended until the answer arrives
};

bool http_reply::pending() const
{
    std::lock_guard lock(m_state->mutex);
    return !m_state->answered;
}

// Resumes under the lock: on_completed() needs the same lock to clear `parked`, so the request
// cannot finish between the exchange and the resume. The exchange leaves null behind, so one
// parking is resumed once.
void http_reply::send(http_answer answer) const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->answered) {
        return;
    }
    m_state->answered = true;
    m_state->answer = std::move(answer);
    if (auto* connection = std::exchange(m_state->parked, nullptr)) {
        MHD_resume_connection(connection);
    }
}

namespace {

// No answer will come: the parked connection wakes to be closed.
void abandon(http_reply::state& reply)
{
    std::lock_guard lock(reply.mutex);
    // With `answer` still empty, answer_resumed() returns MHD_NO and the library closes the
    // connection. A later send() finds `answered` set and does nothing.
    reply.answered = true;
    if (auto* connection = std::exchange(reply.parked, nullptr)) {
        MHD_resume_connection(connection);
    }
}

// What the server keeps per TCP connection (the library's socket context).
struct connection_context {
    // Ids count up and are not reused, unlike descriptors, so a late callback for a closed
    // connection cannot hit its successor.
    std::uint64_t id;
    int fd;
    // The reply its request waits for while the connection is parked.
    std::shared_ptr<http_reply::state> waiting = nullptr;
};

// What the server keeps per request (the library's request context).
struct request_context {
    http_request request;
    // Null until serve() has run; on_request() uses this to tell the end of the body from a
    // resumed connection.
    std::shared_ptr<http_reply::state> reply;
    bool refused = false;
};

connection_context* connection_of(MHD_Connection* connection)
{
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<connection_context*>(info->socket_context) : nullptr;
}

// The peer's address without its port.
std::string peer_of(MHD_Connection* connection)
{
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info == nullptr || info->client_addr == nullptr) {
        return {};
    }
    char text[INET6_ADDRSTRLEN] = {};
    const auto* address = info->client_addr;
    const void* bytes =
        address->sa_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
    return ::inet_ntop(address->sa_family, bytes, text, sizeof text) != nullptr ? text : "";
}

// Paths and queries stay as sent: content paths are looked up byte for byte.
std::size_t keep_escaped(void*, MHD_Connection*, char* text)
{
    return std::strlen(text);
}

MHD_Result add_field(void* list, MHD_ValueKind, const char* key, std::size_t key_size,
                     const char* value, std::size_t value_size)
{
    static_cast<field_list*>(list)->emplace_back(
        std::string(key, key_size), value != nullptr ? std::string(value, value_size) : "");
    return MHD_YES;
}

field_list fields_of(MHD_Connection* connection, MHD_ValueKind kind)
{
    field_list fields;
    MHD_get_connection_values_n(connection, kind, &add_field, &fields);
    return fields;
}

http_request read_head(MHD_Connection* connection, const char* path, const char* method)
{
    http_request request;
    request.method = method;
    request.path = path;
    request.query = fields_of(connection, MHD_GET_ARGUMENT_KIND);
    request.headers = fields_of(connection, MHD_HEADER_KIND);
    request.cookies = fields_of(connection, MHD_COOKIE_KIND);
    return request;
}

MHD_Response* buffer_response(std::string body)
{
    // Moved to the heap because the library sends from it after this function has returned. The
    // response's free callback deletes it; if no response was made, the delete below does.
    auto* owned = new std::string(std::move(body));
    auto* response = MHD_create_response_from_buffer_with_free_callback_cls(
        owned->size(), owned->data(), [](void* text) { delete static_cast<std::string*>(text); },
        owned);
    if (response == nullptr) {
        delete owned;
    }
    return response;
}

// How much of a streamed body is read ahead of the socket: what an answer
// holds while its peer does not read.
constexpr std::size_t stream_piece = 16 * 1024;

// A body read from its stream as the socket drains, a piece at a time, never
// whole; `moved` hears of each piece. A stream that fails ends the connection
// short of the announced length, so the peer never takes the body for
// complete.
MHD_Response* stream_response(std::shared_ptr<content::body_stream> body,
                              std::function<void()> moved)
{
    struct feed {
        std::shared_ptr<content::body_stream> body;
        std::function<void()> moved;
    };
    const auto size = body->size();
    auto* owned = new feed{std::move(body), std::move(moved)};
    auto* response = MHD_create_response_from_callback(
        size, stream_piece,
        [](void* self, std::uint64_t, char* buffer, std::size_t room) -> ssize_t {
            auto& stream = *static_cast<feed*>(self);
            stream.moved();
            // The library asks only while announced bytes are missing, so a read of zero means the
            // stream ended early. Passed on, zero would mean "try again later", so it becomes an
            // error like a failed read.
            auto got = stream.body->read(std::span(buffer, room));
            return got && *got > 0 ? static_cast<ssize_t>(*got) : MHD_CONTENT_READER_END_WITH_ERROR;
        },
        owned, [](void* self) { delete static_cast<feed*>(self); });
    if (response == nullptr) {
        delete owned;
    }
    return response;
}

// An event stream's answer body: parks its connection while there is nothing
// to send, and watches it for the peer hanging up meanwhile.
struct event_feed {
    // Owned by the response, which frees the feed through finish(). `where` is a copy, so it does
    // not depend on when on_connection() deletes the original. `sent` counts the bytes of `out`
    // already handed over.
    event_stream& events;
    connection_watch& watch;
    MHD_Connection* connection;
    connection_context where;
    std::shared_ptr<event_stream::subscriber> who;
    std::string out;
    std::size_t sent = 0;

    static ssize_t pull(void* self, std::uint64_t, char* buffer, std::size_t room);
    static void finish(void* self);
};

// Takes new text only when `out` is used up. With 40000 bytes ready and room for 16384 each time,
// the calls give 16384, 16384 and 7232 bytes, and the next one asks the stream again. If nothing
// is ready, it returns 0 with the connection already suspended, so the library does not call again
// until the wake.
ssize_t event_feed::pull(void* self, std::uint64_t, char* buffer, std::size_t room)
{
    auto& feed = *static_cast<event_feed*>(self);
    if (feed.sent == feed.out.size()) {
        auto text = feed.events.take(*feed.who, [&feed] {
            // Runs under the event stream's lock, so a message published meanwhile cannot resume
            // the connection before it is suspended. The hang-up callback shares ownership of the
            // subscriber and does not use the feed, which may be gone by then.
            feed.watch.watch_hangup(
                feed.where.id, feed.where.fd,
                [&events = feed.events, who = feed.who] { events.close(*who); });
            MHD_suspend_connection(feed.connection);
        });
        if (!text) {
            return MHD_CONTENT_READER_END_OF_STREAM;
        }
        feed.out = std::move(*text);
        feed.sent = 0;
    }
    const auto size = std::min(room, feed.out.size() - feed.sent);
    std::memcpy(buffer, feed.out.data() + feed.sent, size);
    feed.sent += size;
    return static_cast<ssize_t>(size);
}

// Also called directly when no response could be made. Neither the wake nor the hang-up callback
// holds a pointer to the feed, so it can be deleted while they still exist.
void event_feed::finish(void* self)
{
    auto* feed = static_cast<event_feed*>(self);
    feed->events.unsubscribe(feed->who);
    feed->watch.unwatch_hangup(feed->where.id);
    delete feed;
}

} // namespace

struct http_server::impl {
    http_handler handler;
    event_stream& events;
    http_limits limits;
    connection_watch watch;
    connection_limits connections; // the loop thread's alone
    MHD_Daemon* daemon = nullptr;
    // The loop thread's alone:
    std::uint64_t next_connection = 1;
    std::unordered_map<std::uint64_t, connection_context*> by_id;
    // Guards `stopping` and `waiting`. serve() takes it while holding a reply's mutex, so code
    // holding this one must not lock a reply, or two threads could deadlock.
    std::mutex mutex;
    bool stopping = false;
    std::set<std::shared_ptr<http_reply::state>> waiting;

    impl(http_handler h, event_stream& e, http_limits l)
        : handler(std::move(h)), events(e), limits(l), watch(l.head_deadline, l.body_deadline),
          connections(l.max_open_per_peer, l.max_open)
    {
    }

    std::optional<http_answer> check_head(MHD_Connection* connection,
                                          const http_request& request) const;
    MHD_Result serve(MHD_Connection* connection, request_context& context);
    MHD_Result answer_resumed(MHD_Connection* connection, request_context& context);
    MHD_Result queue(MHD_Connection* connection, http_answer answer);
    MHD_Response* event_response(MHD_Connection* connection);
    void forget_reply(const std::shared_ptr<http_reply::state>& reply);
    void let_go(std::uint64_t id);

    static MHD_Result on_request(void* self, MHD_Connection* connection, const char* path,
                                 const char* method, const char* version, const char* upload,
                                 std::size_t* upload_size, void** request_cls);
    static void on_completed(void* self, MHD_Connection* connection, void** request_cls,
                             MHD_RequestTerminationCode why);
    static void on_connection(void* self, MHD_Connection* connection, void** socket_cls,
                              MHD_ConnectionNotificationCode what);
};

MHD_Response* http_server::impl::event_response(MHD_Connection* connection)
{
    const auto* where = connection_of(connection);
    if (where == nullptr) {
        return nullptr;
    }
    auto* feed = new event_feed{events, watch, connection, *where, nullptr, {}, 0};
    // The watch is dropped before the resume: once resumed, the loop may find nothing to send and
    // park again under the same id, and a late unwatch would then remove the new watch.
    feed->who = events.subscribe([this, connection, id = where->id] {
        watch.unwatch_hangup(id);
        MHD_resume_connection(connection);
    });
    auto* response = MHD_create_response_from_callback(
        MHD_SIZE_UNKNOWN, 16 * 1024, &event_feed::pull, feed, &event_feed::finish);
    if (response == nullptr) {
        event_feed::finish(feed);
    }
    return response;
}

MHD_Result http_server::impl::queue(MHD_Connection* connection, http_answer answer)
{
    const auto* where = connection_of(connection);
    const std::uint64_t id = where != nullptr ? where->id : 0;
    MHD_Response* response = answer.events ? event_response(connection)
                             : answer.stream
                                 ? stream_response(std::move(answer.stream),
                                                   [this, id] { connections.answer_moved(id); })
                                 : buffer_response(std::move(answer.body));
    if (response == nullptr) {
        return MHD_NO;
    }
    if (answer.events) {
        connections.events_started(id);
    } else {
        connections.answer_started(id);
    }
    for (const auto& [name, value] : answer.headers) {
        if (!same_field_name(name, "Content-Length")) {
            MHD_add_response_header(response, name.c_str(), value.c_str());
        }
    }
    const auto queued =
        MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    // Gives up only this function's reference. A queued response keeps its own until it is sent;
    // if queueing failed, this frees the body through its callback.
    MHD_destroy_response(response);
    return queued;
}

std::optional<http_answer> http_server::impl::check_head(MHD_Connection* connection,
                                                         const http_request& request) const
{
    const auto* head = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    if (request.headers.size() > limits.max_header_count ||
        (head != nullptr && head->header_size > limits.max_head_bytes)) {
        return text_answer(431, "request head too large");
    }
    if (auto refusal = handler.check(request)) {
        return refusal;
    }
    if (const auto length = request.header("Content-Length")) {
        std::uint64_t size = 0;
        const auto* end = length->data() + length->size();
        // The whole value must be one number: "12x" stops at the "x", while an empty value or one
        // beyond 64 bits fails to parse, and each gives 413. With the default limit 33554432
        // passes and 33554433 does not.
        const auto parsed = std::from_chars(length->data(), end, size);
        if (parsed.ec != std::errc() || parsed.ptr != end || size > limits.max_body_bytes) {
            return text_answer(413, "request body too large");
        }
    }
    return std::nullopt;
}

void http_server::impl::forget_reply(const std::shared_ptr<http_reply::state>& reply)
{
    std::lock_guard lock(mutex);
    waiting.erase(reply);
}

MHD_Result http_server::impl::serve(MHD_Connection* connection, request_context& context)
{
    if (const auto* where = connection_of(connection)) {
        watch.request_arrived(where->id);
        connections.request_arrived(where->id);
    }
    auto reply = std::make_shared<http_reply::state>();
    context.reply = reply;
    // No reply lock is held here, because the handler may call send() before it returns, and
    // send() takes that lock.
    handler.serve(std::move(context.request), http_reply(reply));
    std::unique_lock lock(reply->mutex);
    if (reply->answered) {
        // `answer` has a value here: only send() can have set `answered`, as the other places that
        // set it run on this same loop thread.
        auto answer = std::move(*reply->answer);
        lock.unlock();
        return queue(connection, std::move(answer));
    }
    {
        // Testing `stopping` and joining `waiting` under one lock leaves no gap: either stop()
        // finds this reply in the set, or this request sees `stopping` and answers itself. If
        // stop() sends right after the insert, it waits on the reply's lock until the connection
        // is suspended.
        std::lock_guard server_lock(mutex);
        if (stopping) {
            reply->answered = true;
            lock.unlock();
            return queue(connection, text_answer(503, "the host is stopping"));
        }
        waiting.insert(reply);
    }
    // Suspended under the reply's lock, so send() resumes only a parked connection.
    reply->parked = connection;
    MHD_suspend_connection(connection);
    if (auto* where = connection_of(connection)) {
        where->waiting = reply;
    }
    // No response is queued yet: the library calls on_request() again once the connection is
    // resumed, and that call goes to answer_resumed().
    return MHD_YES;
}

MHD_Result http_server::impl::answer_resumed(MHD_Connection* connection, request_context& context)
{
    if (auto* where = connection_of(connection)) {
        where->waiting = nullptr;
    }
    std::optional<http_answer> answer;
    {
        std::lock_guard lock(context.reply->mutex);
        answer = std::exchange(context.reply->answer, std::nullopt);
    }
    forget_reply(context.reply);
    return answer ? queue(connection, std::move(*answer)) : MHD_NO;
}

// The library calls this several times per request: with no context once the head is in, then for
// each piece of the body, then with an upload size of 0 at its end, and again after a parked
// request is resumed. The context in `*request_cls` carries the state between calls until
// on_completed() deletes it.
MHD_Result http_server::impl::on_request(void* self, MHD_Connection* connection, const char* path,
                                         const char* method, const char*, const char* upload,
                                         std::size_t* upload_size, void** request_cls)
{
    auto& server = *static_cast<impl*>(self);
    auto* context = static_cast<request_context*>(*request_cls);
    if (context == nullptr) {
        // The head has arrived; nothing of the body has been read yet.
        context = new request_context;
        *request_cls = context;
        if (const auto* where = connection_of(connection)) {
            server.watch.expect_body(where->id);
            server.connections.head_arrived(where->id);
        }
        context->request = read_head(connection, path, method);
        if (auto refusal = server.check_head(connection, context->request)) {
            context->refused = true;
            return server.queue(connection, std::move(*refusal));
        }
        if (const auto* where = connection_of(connection);
            where != nullptr && server.handler.from_page(context->request)) {
            server.connections.from_page(where->id);
        }
        return MHD_YES;
    }
    if (context->refused) {
        return MHD_NO;
    }
    if (*upload_size != 0) {
        // Also covers bodies that announced no length. With the default limit of 33554432 and
        // 33554000 bytes held, a piece of 432 still fits and one of 433 brings 413.
        if (context->request.body.size() + *upload_size > server.limits.max_body_bytes) {
            context->refused = true;
            return server.queue(connection, text_answer(413, "request body too large"));
        }
        // Setting the size to 0 afterwards tells the library that the whole piece was consumed;
        // otherwise it would offer the same bytes again.
        context->request.body.append(upload, *upload_size);
        *upload_size = 0;
        return MHD_YES;
    }
    return context->reply ? server.answer_resumed(connection, *context)
                          : server.serve(connection, *context);
}

// Runs for finished and broken-off requests alike. Clearing `parked` under the reply's lock keeps
// a later send() from resuming a connection that has moved on. The handler's http_reply may
// outlive the request, as it shares ownership of the state.
void http_server::impl::on_completed(void* self, MHD_Connection* connection, void** request_cls,
                                     MHD_RequestTerminationCode)
{
    auto& server = *static_cast<impl*>(self);
    auto* context = static_cast<request_context*>(*request_cls);
    *request_cls = nullptr;
    if (context != nullptr && context->reply) {
        {
            std::lock_guard lock(context->reply->mutex);
            context->reply->answered = true;
            context->reply->parked = nullptr;
        }
        server.forget_reply(context->reply);
    }
    delete context;
    // The connection may carry another request: its head gets a fresh deadline.
    if (auto* where = connection_of(connection)) {
        where->waiting = nullptr;
        server.watch.expect_head(where->id, where->fd);
        server.connections.answer_sent(where->id);
    }
}

// Creates the connection's context on the start notice and deletes it on the close notice; the
// callbacks in between reach it through connection_of().
void http_server::impl::on_connection(void* self, MHD_Connection* connection, void** socket_cls,
                                      MHD_ConnectionNotificationCode what)
{
    auto& server = *static_cast<impl*>(self);
    if (what == MHD_CONNECTION_NOTIFY_STARTED) {
        const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (info == nullptr) {
            return;
        }
        auto* where = new connection_context{server.next_connection++, info->connect_fd};
        *socket_cls = where;
        ::setsockopt(where->fd, SOL_SOCKET, SO_SNDBUF, &server.limits.send_buffer_bytes,
                     sizeof server.limits.send_buffer_bytes);
        server.watch.expect_head(where->id, where->fd);
        server.by_id.emplace(where->id, where);
        for (const auto old : server.connections.opened(where->id, peer_of(connection))) {
            server.let_go(old);
        }
        return;
    }
    // Called before the library closes the socket: the watch lets go of it first.
    auto* where = static_cast<connection_context*>(*socket_cls);
    *socket_cls = nullptr;
    if (where != nullptr) {
        server.watch.forget(where->id);
        server.connections.closed(where->id);
        server.by_id.erase(where->id);
        delete where;
    }
}

// Shuts the socket down without closing it: the library still owns the descriptor, and closing it
// here could let the system give its number to a new connection. The `by_id` entry stays until the
// close notice.
void http_server::impl::let_go(std::uint64_t id)
{
    const auto found = by_id.find(id);
    if (found == by_id.end()) {
        return;
    }
    // The loop reads the end of a shut-down socket and closes it itself; a
    // parked one is woken for that, its answer no longer wanted.
    ::shutdown(found->second->fd, SHUT_RDWR);
    if (const auto parked = std::exchange(found->second->waiting, nullptr)) {
        abandon(*parked);
    }
}

http_server::http_server(http_handler handler, event_stream& events, http_limits limits)
    : m_impl(std::make_unique<impl>(std::move(handler), events, limits))
{
}

// The loop thread works on `m_impl`, so it has to end before that is destroyed. After an earlier
// stop() this does nothing.
http_server::~http_server()
{
    stop();
}

// Opens the listening socket itself and hands it to the library, so the real port is known before
// the daemon runs even when `port` is 0. The loop may call back before MHD_start_daemon() returns.
std::expected<int, std::string> http_server::start(int port)
{
    auto listener = listen_on_loopback(port);
    if (!listener) {
        return std::unexpected(listener.error());
    }
    const int bound = bound_port(*listener);
    auto& self = *m_impl;
    self.daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr,
        nullptr, &impl::on_request, &self, MHD_OPTION_LISTEN_SOCKET, *listener,
        // Room for the largest head allowed plus the buffers of one connection.
        // At 32 KiB or less the library takes each connection's memory from the
        // heap; above, it maps and unmaps it, which under a flood of short
        // connections costs the loop most of a millisecond for each.
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, std::size_t{2} * self.limits.max_head_bytes,
        MHD_OPTION_CONNECTION_TIMEOUT, self.limits.stalled_seconds, MHD_OPTION_NOTIFY_CONNECTION,
        &impl::on_connection, &self, MHD_OPTION_NOTIFY_COMPLETED, &impl::on_completed, &self,
        MHD_OPTION_UNESCAPE_CALLBACK, &keep_escaped, nullptr, MHD_OPTION_END);
    if (self.daemon == nullptr) {
        ::close(*listener);
        return std::unexpected(std::string("cannot start the HTTP server"));
    }
    return bound;
}

// The order matters: stop accepting, set `stopping` so that no further request parks, wake the
// event streams, answer the parked requests, and only then stop the daemon, which waits for the
// loop thread to end.
void http_server::stop()
{
    auto& self = *m_impl;
    if (self.daemon == nullptr) {
        return;
    }
    const MHD_socket listener = MHD_quiesce_daemon(self.daemon);
    std::vector<std::shared_ptr<http_reply::state>> left;
    {
        std::lock_guard lock(self.mutex);
        self.stopping = true;
        // Copied so that the sends below run without this mutex: send() locks the reply, and
        // serve() locks the reply first and this mutex second.
        left.assign(self.waiting.begin(), self.waiting.end());
    }
    // The library must not stop with a connection still parked.
    self.events.close_all();
    for (const auto& reply : left) {
        http_reply(reply).send(text_answer(503, "the host is stopping"));
    }
    MHD_stop_daemon(self.daemon);
    self.daemon = nullptr;
    if (listener != MHD_INVALID_SOCKET) {
        ::close(listener);
    }
}

// The library unescapes the copy in place and returns the new length, so "a%20b" shrinks from 5
// characters to 3 and the resize cuts off the leftover tail.
std::string percent_decoded(std::string_view text)
{
    std::string decoded(text);
    decoded.resize(MHD_http_unescape(decoded.data()));
    return decoded;
}

} // namespace quillamo::shell::browser
