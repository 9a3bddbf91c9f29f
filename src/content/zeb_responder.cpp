#include "content/zeb_responder.hpp"

#include "base/quoted_text.hpp"
#include "content/mime.hpp"
#include "packs/pack.hpp"

#include <fmt/format.h>

#include <memory>
#include <utility>
#include <vector>

namespace quillamo::content {

std::string zeb_logical_path(std::string_view path_and_query)
{
    std::string_view path = path_and_query;
    if (const auto cut = path.find_first_of("?#"); cut != std::string_view::npos) {
        path = path.substr(0, cut);
    }
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    return std::string(path);
}

namespace {

// An entry read again as the transport sends it.
class entry_stream final : public body_stream {
public:
    entry_stream(std::shared_ptr<const packs::pack> p, packs::entry_location where)
        : m_reader(std::move(p), std::move(where))
    {
    }
    std::uint64_t size() const override { return m_reader.size(); }
    std::expected<std::size_t, std::string> read(std::span<char> out) override
    {
        return m_reader.read(out);
    }

private:
    packs::entry_reader m_reader;
};

// Entries longer than this have their first check done as long work, apart
// from short answers: it holds its thread for a while.
constexpr std::uint64_t long_check_bytes = 2 * 1024 * 1024;

using holders = std::vector<std::shared_ptr<const packs::pack>>;
using warner = std::function<void(std::string_view)>;

response entry_answer(const std::shared_ptr<const packs::pack>& p, packs::entry_location where)
{
    response answer;
    answer.status = 200;
    answer.mime = std::string(mime_for_name(where.name));
    answer.headers = {{"Content-Type", answer.mime}, {"Access-Control-Allow-Origin", "*"}};
    answer.stream = std::make_shared<entry_stream>(p, std::move(where));
    return answer;
}

// Tries the packs that name `path` in turn, from `first` on. Unless
// `may_wait`, a long entry not yet checked ends the search: the answer is
// then that check and the rest of the search, as long work, which `stop`
// cuts short.
response answer_from(const holders& packs, std::size_t first, const std::string& path,
                     const warner& warn, bool may_wait, const std::stop_token& stop = {})
{
    for (std::size_t i = first; i < packs.size(); ++i) {
        const auto& p = packs[i];
        auto where = packs::locate_pack_entry(*p, path);
        if (!where) {
            continue;
        }
        if (!may_wait && where->len.value > long_check_bytes &&
            !packs::pack_entry_checked(*p, path)) {
            response later;
            later.long_work = [packs, i, path, warn](std::stop_token cut) {
                return answer_from(packs, i, path, warn, true, cut);
            };
            later.long_work_key = path;
            return later;
        }
        if (packs::check_pack_entry_once(p, *where, stop)) {
            return entry_answer(p, std::move(*where));
        }
        if (stop.stop_requested()) {
            // Not known to be missing: the check was cut short.
            response cut;
            cut.status = 503;
            cut.headers.emplace_back("Access-Control-Allow-Origin", "*");
            return cut;
        }
    }
    if (warn) {
        warn(fmt::format("[zeb://] không tìm thấy hoặc giải mã lỗi: {}", quoted_text(path)));
    }
    response missing;
    missing.headers.emplace_back("Access-Control-Allow-Origin", "*");
    return missing;
}

} // namespace

response respond_zeb(packs::pack_store& packs, std::string_view, std::string_view path_and_query,
                     const std::function<void(std::string_view)>& warn)
{
    const std::string path = zeb_logical_path(path_and_query);
    return answer_from(packs.holders_of(path), 0, path, warn, false);
}

} // namespace quillamo::content
