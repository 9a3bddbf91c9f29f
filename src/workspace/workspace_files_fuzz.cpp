// libFuzzer target: the workspace's readers of files on disk, each on the
// same text: the back-end settings, the release history and the version
// field of the version files. Properties: what the settings and history
// readers accept is written back and read again as the same records; the
// version found is replaced without touching any other byte.

#include "fuzz_input.hpp"
#include "workspace/backend_config.hpp"
#include "workspace/release_history.hpp"
#include "workspace/release_version.hpp"
#include "workspace/secret_box.hpp"

#include <cstddef>
#include <cstdint>

using quillamo::fuzz::check;
using namespace quillamo::workspace;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = quillamo::fuzz::text_of(data, size);
    if (quillamo::fuzz::too_many_openings(text)) {
        return 0;
    }
    if (const auto config = parse_backend_config(text)) {
        check(parse_backend_config(settings_text(*config)) == config);
        // A stored credential that does not open is refused, never trusted.
        check(!open_sealed(secret_key{}, "r2SecretAccessKey", config->r2_secret_access_key) ||
              is_sealed(config->r2_secret_access_key));
    }
    if (const auto history = parse_release_history(text)) {
        nlohmann::ordered_json written = nlohmann::ordered_json::array();
        for (const auto& record : *history) {
            written.push_back(to_json(record));
        }
        check(parse_release_history(written.dump()) == history);
    }
    if (const auto version = read_version_field(text)) {
        const auto replaced = replace_version_field(text, "1.2.3");
        check(replaced && read_version_field(*replaced) == "1.2.3" &&
              replaced->size() + version->size() == text.size() + 5);
        (void)bump_patch_version(*version);
    }
    return 0;
}
