/*
 * Adapts net's general HTTP request to `post_fn`: the time-out and cap are captured once and
 * copied into each request, and the outcome is sorted into a reply or an error.
 */
#include "ai/http_post.hpp"

#include "net/request.hpp"

namespace quillamo::ai {

post_fn net_poster(std::chrono::milliseconds timeout, std::size_t max_answer_bytes)
{
    return [timeout,
            max_answer_bytes](const post_request& post) -> std::expected<post_reply, std::string> {
        net::http_request request;
        request.method = "POST";
        request.url = post.url;
        request.headers = post.headers;
        request.headers.emplace_back("Content-Type", post.content_type);
        request.body = post.body;
        request.timeout = timeout;
        request.max_body_bytes = max_answer_bytes;
        auto answer = net::send_request(request);
        if (!answer) {
            // A status did arrive here, so it is returned with the description inside the reply;
            // failures of other stages become the outer error.
            if (answer.error().stage == net::failure_stage::body_unreadable) {
                return post_reply{answer.error().status,
                                  std::unexpected(std::move(answer.error().description))};
            }
            return std::unexpected(std::move(answer.error().description));
        }
        return post_reply{answer->status, std::move(answer->body)};
    };
}

} // namespace quillamo::ai
