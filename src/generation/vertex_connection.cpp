#include "generation/vertex_connection.hpp"

#include <fmt/format.h>

#include "generation/lesson_generation.hpp"

namespace quillamo::generation {

nlohmann::ordered_json to_json(const connection_test_result& result)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["ok"] = result.ok;
    out["message"] = result.message;
    return out;
}

std::expected<connection_test_result, std::string>
test_vertex_connection(ai::loop_context& ctx, const ai::vertex_service& service)
{
    // A check's answer is one word; a long one fails it rather than filling memory.
    ai::vertex_service checked = service;
    checked.max_answer_bytes = max_connection_answer_bytes;
    auto vertex = ai::open_vertex(ctx.app, checked);
    if (!vertex) {
        if (vertex.error().step == ai::frame_step::credentials_path) {
            return std::unexpected(std::move(vertex.error().message));
        }
        return connection_test_result{false, std::move(vertex.error().message)};
    }
    const std::string models[] = {std::string(connection_test_model)};
    const auto lesson =
        generate_lesson_with_fallback(ctx, *vertex, connection_test_prompt, connection_test_label,
                                      models, ai::attempt_options{1, 0});
    // A refused answer still came from the model: decided by where the attempt
    // failed, never by the message, which can quote the service's own text.
    if (lesson || lesson.error().from_check) {
        return connection_test_result{
            true, fmt::format("Kết nối thành công tới project {}", vertex->project_id())};
    }
    return connection_test_result{false, lesson.error().message};
}

} // namespace quillamo::generation
