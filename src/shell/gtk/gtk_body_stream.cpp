/*
 * Adapts a content body to GInputStream, so that GIO callers can read it. An asynchronous read
 * becomes a GTask that waits for the pacer, then runs the blocking read on a worker thread and
 * returns its byte count or error through the finish function. Synchronous reads go straight to
 * the body without pacing. The stream object owns its source, which shares ownership of the body
 * and the pacer until finalization.
 */
#include "shell/gtk/gtk_body_stream.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

namespace quillamo::shell::gtk {

namespace {

// Bodies up to this length (a page's data, a short text) never wait for the
// pacer; pictures and longer entries do.
constexpr std::uint64_t short_body_bytes = 64 * 1024;

struct body_source {
    std::shared_ptr<content::body_stream> body;
    std::shared_ptr<body_pacer> pacer;
    // Taken once when the stream is created and passed with each of its paced reads.
    std::uint64_t order;
    std::uint64_t asked = 0; // bytes asked for by the reads begun so far
};

// A GInputStream whose instance holds the body (zero-filled at creation).
struct body_stream_object {
    // Must stay the first member: GObject and the casts here use one pointer for both the parent
    // and this struct.
    GInputStream parent;
    body_source* source;
};

struct body_stream_class {
    GInputStreamClass parent;
};

body_source& source_of(GInputStream* stream)
{
    return *reinterpret_cast<body_stream_object*>(stream)->source;
}

gssize read_body(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error)
{
    auto got = source_of(stream).body->read(std::span(static_cast<char*>(buffer), count));
    if (!got) {
        g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, got.error().c_str());
        return -1;
    }
    return static_cast<gssize>(*got);
}

struct read_target {
    void* buffer;
    gsize count;
};

void read_in_thread(GTask* task, gpointer stream, gpointer data, GCancellable* cancellable)
{
    // The read may have been cancelled while it waited for the pacer; then the body is left
    // untouched.
    if (g_task_return_error_if_cancelled(task)) {
        return;
    }
    const auto* target = static_cast<const read_target*>(data);
    GError* error = nullptr;
    const gssize got =
        read_body(G_INPUT_STREAM(stream), target->buffer, target->count, cancellable, &error);
    if (got < 0) {
        // The task takes ownership of the error, so it is not freed here.
        g_task_return_error(task, error);
    } else {
        g_task_return_int(task, got);
    }
}

void read_body_async(GInputStream* stream, void* buffer, gsize count, int priority,
                     GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data)
{
    // The task holds a reference to the stream, which keeps the source and the body alive while
    // the read waits.
    GTask* task = g_task_new(stream, cancellable, callback, data);
    g_task_set_priority(task, priority);
    g_task_set_task_data(task, new read_target{buffer, count},
                         [](gpointer target) { delete static_cast<read_target*>(target); });
    auto& source = source_of(stream);
    const std::uint64_t size = source.body->size();
    // Asks the pacer only for what can still come: with size 100, 90 asked and count 64, this is
    // 10. The inner min keeps the unsigned subtraction from wrapping.
    const auto bytes = std::min<std::uint64_t>(count, size - std::min(size, source.asked));
    source.asked += bytes;
    // A body of exactly 65,536 bytes still counts as short. g_task_run_in_thread() takes its own
    // reference, so the one from g_task_new() is dropped right after it.
    source.pacer->read(source.order, bytes, size > short_body_bytes, [task] {
        g_task_run_in_thread(task, read_in_thread);
        g_object_unref(task);
    });
}

gssize read_body_finish(GInputStream*, GAsyncResult* result, GError** error)
{
    return g_task_propagate_int(G_TASK(result), error);
}

void finalize_body(GObject* object)
{
    // Frees the source first, then chains up to the parent's finalize, which GObject needs to
    // release the instance.
    delete std::exchange(reinterpret_cast<body_stream_object*>(object)->source, nullptr);
    G_OBJECT_CLASS(g_type_class_peek(G_TYPE_INPUT_STREAM))->finalize(object);
}

void init_class(gpointer type, gpointer)
{
    G_OBJECT_CLASS(type)->finalize = finalize_body;
    auto* stream_class = G_INPUT_STREAM_CLASS(type);
    stream_class->read_fn = read_body;
    stream_class->read_async = read_body_async;
    stream_class->read_finish = read_body_finish;
}

GType body_stream_type()
{
    // The static makes registration happen once, even with concurrent first calls; GObject refuses
    // a second type of the same name.
    static const GType type = g_type_register_static_simple(
        G_TYPE_INPUT_STREAM, "QuillamoBodyStream", sizeof(body_stream_class), init_class,
        sizeof(body_stream_object), nullptr, G_TYPE_FLAG_FINAL);
    return type;
}

} // namespace

GInputStream* body_input_stream(std::shared_ptr<content::body_stream> body,
                                std::shared_ptr<body_pacer> pacer)
{
    auto* stream = static_cast<body_stream_object*>(g_object_new(body_stream_type(), nullptr));
    // Read before the pacer is moved into the source below.
    const auto order = pacer->next_order();
    stream->source = new body_source{std::move(body), std::move(pacer), order};
    return G_INPUT_STREAM(stream);
}

} // namespace quillamo::shell::gtk
