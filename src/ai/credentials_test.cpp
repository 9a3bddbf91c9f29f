// save_credentials: the stored copy of the key file; credentials_path.

#include <sys/stat.h>

#include <fstream>

#include "ai/access_token.hpp"
#include "ai/commands.hpp"
#include "ai/credentials.hpp"
#include "ai/testing/standin_fixture.hpp"
#include "ai/testing/test_helpers.hpp"

namespace quillamo::ai {
namespace {

namespace fs = std::filesystem;
using quillamo::testing::error_of;
using quillamo::testing::temp_folder;
using quillamo::testing::test_app_handle;
using testing::json;

class save_credentials_test : public testing::standin_test {
protected:
    // Initialised after the base class, whose data folder it builds on; this is the path the tests
    // expect credentials_path to answer.
    std::filesystem::path stored = data / "credentials.json";

    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of its
    // statement, so the file is complete before its path is returned.
    std::string chosen(const std::string& name, const std::string& text)
    {
        const auto path = dir.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
};

TEST_F(save_credentials_test, CopiesTheChosenFileByteForByteAndPrivately)
{
    // The indentation and the two trailing newlines would be lost if the key were parsed and
    // written out again, so equality shows a plain copy of the bytes.
    const std::string text = key_json().dump(4) + "\n\n";
    EXPECT_EQ(save_credentials(app, chosen("key.json", text)).value_or(""), "p-123");
    EXPECT_EQ(read_file(stored).value_or(""), text);
    struct stat info {};
    ASSERT_EQ(::stat(stored.c_str(), &info), 0);
    // The mask drops the file-type bits of st_mode and leaves the permission bits to compare.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Another key replaces it; the answer names the new project.
    auto other = key_json();
    other["project_id"] = "p-456";
    EXPECT_EQ(save_credentials(app, chosen("other.json", other.dump())).value_or(""), "p-456");
    EXPECT_EQ(read_file(stored).value_or(""), other.dump());

    // Choosing the stored file itself leaves it whole.
    EXPECT_EQ(save_credentials(app, stored.string()).value_or(""), "p-456");
    EXPECT_EQ(read_file(stored).value_or(""), other.dump());
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(save_credentials_test, RefusedFilesLeaveTheStoredKey)
{
    store_key(key_json());
    // Kept so that each refusal below can be checked against the same stored bytes.
    const auto before = read_file(stored).value_or("");
    const auto missing = (dir.path() / "none.json").string();
    struct refused_case {
        std::string path;
        std::string want; // the start of the message
    };
    // Each file is refused while its path or project id is being checked, before any write. A
    // project_id that is a number counts as absent. The last path is built with its length, 8 + 1
    // + 5 = 14, because a plain literal would stop at the NUL.
    const refused_case cases[] = {
        {missing, "Không đọc được file: No such file or directory (os error 2)"},
        {chosen("text.json", "not json"), "File không phải JSON hợp lệ: "},
        {chosen("no-id.json", R"({"private_key":"x"})"), "File JSON không có trường project_id"},
        {chosen("number-id.json", R"({"project_id":7})"), "File JSON không có trường project_id"},
        {std::string("key.json\0other", 14), "Không đọc được file: Invalid argument (os error 22)"},
    };
    for (const auto& c : cases) {
        const auto message = seen(error_of(save_credentials(app, c.path)));
        // Compares the start alone, since the JSON case goes on with the parser's own detail.
        EXPECT_TRUE(message.starts_with(c.want)) << message;
        EXPECT_EQ(read_file(stored).value_or(""), before);
    }

    // The key is valid here, so the failure comes from resolving the data folder, and its text
    // arrives without the copy prefix.
    quillamo::testing::test_app_handle lost{std::filesystem::path{}, "unknown path"};
    EXPECT_EQ(error_of(save_credentials(lost, chosen("k.json", key_json().dump()))),
              "unknown path");
}

TEST_F(save_credentials_test, AFailedCopyKeepsWhatWasThere)
{
    // A folder in the way of the rename: the copy fails and the folder stays.
    std::filesystem::create_directories(stored / "inside");
    // The key itself passes the check; the failure comes at the end, because a file cannot be
    // renamed over a directory.
    const auto message = seen(error_of(save_credentials(app, chosen("k.json", key_json().dump()))));
    EXPECT_TRUE(message.starts_with("Không sao chép được credentials: ")) << message;
    EXPECT_TRUE(std::filesystem::is_directory(stored / "inside"));
}

TEST_F(save_credentials_test, AFileWithoutKeyMaterialIsStoredAndFailsLater)
{
    // Saving looks at the project id alone, so a file with nothing else is accepted. The lack of a
    // private key surfaces when a token is asked for.
    EXPECT_EQ(save_credentials(app, chosen("bare.json", R"({"project_id":"p-9"})")).value_or(""),
              "p-9");
    EXPECT_TRUE(seen(error_of(get_access_token(app)))
                    .starts_with("Không đọc được service-account key: Bad service account key: "));
}

TEST_F(save_credentials_test, CommandRowAnswersTheRecord)
{
    // Declared before the rows because the statistics row keeps a reference to it.
    model_stats_store stats;
    auto rows = ai_commands(app, stats);
    const auto* row = quillamo::testing::find_row(rows, "save_credentials");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mode, bridge::command_mode::sync);
    // Runs the row the way a caller would, with the path as a named field of a JSON payload.
    const auto answer =
        row->run(bridge::payload{json{{"path", chosen("key.json", key_json().dump())}}});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->dump(), R"({"project_id":"p-123"})");
}

TEST(CredentialsPath, CreatesTheDataFolderOnly)
{
    temp_folder dir;
    const test_app_handle app{dir.path() / "a" / "b"};
    // Neither "a" nor "b" exists beforehand, so this call has to create both levels.
    EXPECT_EQ(credentials_path(app).value(), dir.path() / "a" / "b" / "credentials.json");
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
    EXPECT_FALSE(fs::exists(dir.path() / "a" / "b" / "credentials.json"));

    EXPECT_EQ(credentials_path(test_app_handle{fs::path{}, "unknown path"}).error(),
              "unknown path");
    // A regular file stands where a parent folder is needed, so creating "data" below it fails and
    // the system's text comes through unchanged.
    std::ofstream(dir.path() / "file") << "x";
    EXPECT_EQ(credentials_path(test_app_handle{dir.path() / "file" / "data"}).error(),
              "Not a directory (os error 20)");
}

} // namespace
} // namespace quillamo::ai
