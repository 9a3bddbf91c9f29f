// The back-end settings: reading rules, the file's form, sealed credentials
// with a stand-in key store, and the Secret Service itself (Keyring.*, run
// through tests/support/with-keyring.sh; NoSecretService.* with a dead bus).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "base/file_io.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "workspace/backend_settings.hpp"

namespace quillamo::workspace {
namespace {

namespace fs = std::filesystem;
using testing::temp_folder;
using testing::test_app_handle;

// Both secrets contain "s3cret", so one search of the file's text shows whether either was written
// in the clear.
const backend_config sample{
    "https://p.supabase.co", "service-s3cret", "acct", "AKID", "r2-s3cret", "bucket",
    "https://pub.example"};

// The file's text with each credential replaced.
std::string file_with(std::string_view service_key, std::string_view r2_secret)
{
    // Goes through settings_text(), which seals nothing: the credentials land in the file just as
    // given, plain or already sealed.
    backend_config config = sample;
    config.supabase_service_key = service_key;
    config.r2_secret_access_key = r2_secret;
    return settings_text(config);
}

TEST(BackendConfigReading, Table)
{
    const std::string all = R"("supabaseUrl":"u","supabaseServiceKey":"k","r2AccountId":"a",
"r2AccessKeyId":"i","r2SecretAccessKey":"s","r2Bucket":"b","r2PublicBaseUrl":"p")";
    struct row {
        std::string text;
        std::string error; // empty: reads as u, k, a, i, s, b, p
    };
    for (const auto& r : std::initializer_list<row>{
             {"{" + all + "}", ""},
             {"{" + all + R"(,"extra":{"x":[null]}})", ""},
             {R"(["u","k","a","i","s","b","p"])", ""},
             {"{" + all + "} \n\t\r\n", ""},
             {R"({"supabaseUrl":"u","supabaseServiceKey":"k","r2AccountId":"a","r2AccessKeyId":"i",
"r2SecretAccessKey":"s","r2PublicBaseUrl":"p"})",
              "missing field `r2Bucket` at line 2 column 46"},
             {R"({"supabaseServiceKey":"k","r2AccountId":"a"})",
              "missing field `supabaseUrl` at line 1 column 44"},
             {"{" + all + R"(,"r2Bucket":"c"})", "duplicate field `r2Bucket` at line 2 column 91"},
             {R"({"supabaseUrl":null})",
              "invalid type: null, expected a string at line 1 column 19"},
             {R"({"supabaseUrl":5})",
              "invalid type: integer `5`, expected a string at line 1 column 17"},
             {R"({"supabaseUrl":{}})", "invalid type: map, expected a string at line 1 column 16"},
             {R"(["u","k","a","i","s","b"])", "invalid length 6, expected struct BackendConfig "
                                              "with 7 elements at line 1 column 25"},
             {"{" + all + "} x", "parse error at line 2, column 83: syntax error while parsing "
                                 "value - invalid literal"},
             {"", "parse error at line 1, column 1: syntax error while parsing value - unexpected "
                  "end of input; expected '[', '{', or a literal"},
             {"  \n ", "parse error at line 2, column 2: syntax error while parsing value - "
                       "unexpected end of input; expected '[', '{', or a literal"},
             {R"("the-s3cret")",
              "invalid type: string, expected struct BackendConfig at line 1 column 12"},
             {"{\"supabaseServiceKey\":\"the-s3cret\n",
              "parse error at line 2, column 0: syntax error while parsing value - invalid "
              "string: control character U+000A (LF) must be escaped to \\u000A or \\n"},
         }) {
        auto got = parse_backend_config(r.text);
        if (r.error.empty()) {
            ASSERT_TRUE(got) << r.text << ": " << got.error();
            EXPECT_EQ(*got, (backend_config{"u", "k", "a", "i", "s", "b", "p"}));
        } else {
            ASSERT_FALSE(got) << r.text;
            // The whole message is compared, so a change in wording, position or the quoting of
            // input shows up here.
            EXPECT_EQ(got.error(), r.error) << r.text;
        }
    }
    // An empty string is a value like any other.
    EXPECT_EQ(parse_backend_config(R"(["","","","","","",""])").value(), backend_config{});
}

TEST(BackendConfigReading, TheArgumentReadsTheSameWayWithoutPositions)
{
    EXPECT_EQ(
        read_backend_config(nlohmann::json::parse(R"(["u","k","a","i","s","b","p"])")).value(),
        (backend_config{"u", "k", "a", "i", "s", "b", "p"}));
    // Of the six names missing, the first in the schema's order is reported.
    EXPECT_EQ(read_backend_config(nlohmann::json::parse(R"({"supabaseUrl":"u"})")).error(),
              "missing field `supabaseServiceKey`");
    // A default-made json value is null, which is neither an object nor an array.
    EXPECT_EQ(read_backend_config(nlohmann::json()).error(),
              "invalid type: null, expected struct BackendConfig");
}

// The quote is escaped while é stays as it is, and the text ends at the brace with no line feed.
TEST(BackendConfigReading, TheFileForm)
{
    EXPECT_EQ(settings_text({"u", "k\"é", "a", "i", "s", "b", "p"}), R"({
  "supabaseUrl": "u",
  "supabaseServiceKey": "k\"é",
  "r2AccountId": "a",
  "r2AccessKeyId": "i",
  "r2SecretAccessKey": "s",
  "r2Bucket": "b",
  "r2PublicBaseUrl": "p"
})");
}

// A key store in memory that can be made unreachable.
class memory_key_store final : public key_store {
public:
    // Empty stands for a store that answers but has no key yet, which is a different case from
    // `unreachable`.
    std::optional<secret_key> key;
    // When set, load() and store() both fail with this text, and `key` is left untouched.
    std::optional<std::string> unreachable;
    // Counts successful stores only, so a test can tell a reused key from a new one.
    int stores = 0;

    std::expected<std::optional<secret_key>, std::string> load() override
    {
        if (unreachable) {
            return std::unexpected(*unreachable);
        }
        return key;
    }
    std::expected<void, std::string> store(const secret_key& value) override
    {
        if (unreachable) {
            return std::unexpected(*unreachable);
        }
        key = value;
        ++stores;
        return {};
    }
};

// Each test gets a new fixture, so it starts with an empty folder and a store without a key. The
// members are initialised in order, `data` from `dir` and `app` from `data`, so their order
// matters.
class backend_settings_test : public ::testing::Test {
protected:
    temp_folder dir;
    // Two levels that do not exist yet, so a save has to create the folders itself.
    fs::path data = dir.path() / "share" / "app";
    test_app_handle app{data};
    memory_key_store keys;

    std::string file() const { return read_file(data / "backend_config.json").value(); }
    void put_file(std::string_view text) const
    {
        // Tests may put a file before any save has made the folder.
        fs::create_directories(data);
        std::ofstream(data / "backend_config.json", std::ios::binary) << text;
    }
};

// Follows one file from absent to saved twice, checking the folder and file modes, the text on
// disk and what loads back.
TEST_F(backend_settings_test, SaveSealsTheCredentialsAndLoadOpensThem)
{
    // No file yet: the result is a success holding nothing, not an error.
    EXPECT_EQ(load_backend_config(app, keys).value(), std::nullopt);
    ASSERT_TRUE(save_backend_config(app, sample, keys));
    EXPECT_EQ(keys.stores, 1);
    EXPECT_EQ(fs::status(data).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(data / "backend_config.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    const std::string text = file();
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    // A sealed value is still a JSON string, so the sealed file passes the ordinary reading rules.
    const auto stored = parse_backend_config(text).value();
    EXPECT_TRUE(stored.supabase_service_key.starts_with(sealed_marker));
    // Only the two credentials are sealed; the other members stay readable in the file.
    EXPECT_EQ(stored.r2_account_id, "acct");
    EXPECT_EQ(load_backend_config(app, keys).value(), sample);

    // The second save keeps the key; a new nonce seals anew.
    ASSERT_TRUE(save_backend_config(app, sample, keys));
    EXPECT_EQ(keys.stores, 1);
    EXPECT_NE(file(), text);
    EXPECT_EQ(load_backend_config(app, keys).value(), sample);
}

TEST_F(backend_settings_test, PlainSecretsLoadAndTheNextSaveSealsThemWithoutExtras)
{
    std::string legacy = file_with("service-s3cret", "r2-s3cret");
    // The text ends in a line feed and a brace, so two characters from the end is just after the
    // last member, where another can follow.
    legacy.insert(legacy.size() - 2, ",\n  \"old\": [1]");
    put_file(legacy);
    // Set before the load, to show that plain secrets are read without asking the store.
    keys.unreachable = "no Secret Service";
    EXPECT_EQ(load_backend_config(app, keys).value(), sample);
    EXPECT_EQ(save_backend_config(app, sample, keys).error(),
              "Không bảo vệ được khoá bí mật: no Secret Service");
    EXPECT_EQ(file(), legacy); // nothing written
    keys.unreachable.reset();
    // The store is reachable again but still empty, so this save also makes the key.
    ASSERT_TRUE(save_backend_config(app, sample, keys));
    // The quoted name: a sealed value's base64 may hold the bare letters.
    EXPECT_EQ(file().find("\"old\""), std::string::npos);
    EXPECT_EQ(file().find("s3cret"), std::string::npos);
}

// An unreachable store reports its own error, while a missing key, a wrong key and a damaged value
// all give the same advice to enter the secrets again.
TEST_F(backend_settings_test, SealedValuesNeedTheirKey)
{
    ASSERT_TRUE(save_backend_config(app, sample, keys));
    const std::string elsewhere = "Không mở được khoá bí mật: giá trị được bảo vệ bởi tài khoản "
                                  "hoặc máy khác — hãy nhập lại rồi lưu.";
    keys.unreachable = "Could not connect: No such file or directory";
    EXPECT_EQ(load_backend_config(app, keys).error(),
              "Không mở được khoá bí mật: Could not connect: No such file or directory");
    keys.unreachable.reset();
    // A copy of the right key, put back below so that the later failures come from the values
    // alone.
    const auto key = keys.key;
    keys.key.reset();
    EXPECT_EQ(load_backend_config(app, keys).error(), elsewhere);
    // A valid key, but not the one that sealed the file.
    keys.key = make_secret_key();
    EXPECT_EQ(load_backend_config(app, keys).error(), elsewhere);
    keys.key = key;

    // A value moved to the other member, or changed, does not open.
    const auto stored = parse_backend_config(file()).value();
    // The R2 secret's sealed value now stands in both places. The first fails to open although the
    // key is right, because it was sealed under the other member's name.
    put_file(file_with(stored.r2_secret_access_key, stored.r2_secret_access_key));
    EXPECT_EQ(load_backend_config(app, keys).error(), elsewhere);
    std::string changed = stored.r2_secret_access_key;
    // Picks a character sure to differ: an 'A' becomes 'B', anything else becomes 'A'. The service
    // key is left intact, so the load gets past it and fails on the second credential.
    changed[changed.size() - 3] = changed[changed.size() - 3] == 'A' ? 'B' : 'A';
    put_file(file_with(stored.supabase_service_key, changed));
    EXPECT_EQ(load_backend_config(app, keys).error(), elsewhere);
    // The marker makes the value count as sealed, but "!!" is not base64, so there is nothing to
    // open.
    put_file(file_with(stored.supabase_service_key, std::string(sealed_marker) + "!!"));
    EXPECT_EQ(load_backend_config(app, keys).error(), elsewhere);
}

TEST_F(backend_settings_test, FileAndFolderFailures)
{
    // With no data folder to be had, load and save both pass on the handle's error without a
    // prefix.
    EXPECT_EQ(load_backend_config(test_app_handle{fs::path{}, "unknown path"}, keys).error(),
              "unknown path");
    EXPECT_EQ(
        save_backend_config(test_app_handle{fs::path{}, "unknown path"}, sample, keys).error(),
        "unknown path");
    // An empty file is not the same as none: it is read and fails to parse.
    put_file("");
    EXPECT_TRUE(load_backend_config(app, keys).error().starts_with("parse error at line 1"));
    // The byte 0xff occurs nowhere in valid UTF-8, so the load stops before the JSON is looked at.
    put_file("{\"supabaseUrl\":\"\xff\"}");
    EXPECT_EQ(load_backend_config(app, keys).error(), "stream did not contain valid UTF-8");
    // A plain file where a parent folder is needed, so creating "file/app" fails with ENOTDIR,
    // which is 20 on Linux. The save ends there, before it asks for a key.
    std::ofstream(dir.path() / "file") << "x";
    EXPECT_EQ(
        save_backend_config(test_app_handle{dir.path() / "file" / "app"}, sample, keys).error(),
        "Not a directory (os error 20)");
}

// The real Secret Service, in the private session of with-keyring.sh.
TEST(Keyring, KeepsTheKeyBetweenStores)
{
    if (std::getenv("QUILLAMO_TEST_KEYRING") == nullptr) {
        GTEST_SKIP() << "run through tests/support/with-keyring.sh";
    }
    secret_service_key_store store;
    // Expects a keyring that has never held the key, so a session that already stored one fails
    // here.
    EXPECT_EQ(store.load().value(), std::nullopt);
    const auto key = make_secret_key().value();
    ASSERT_TRUE(store.store(key));
    EXPECT_EQ(store.load().value(), key);

    temp_folder dir;
    const test_app_handle app{dir.path()};
    // The store already has a key, so this save seals with that one instead of making another.
    ASSERT_TRUE(save_backend_config(app, sample, store));
    // A second store object, so the key has to come from the service and not from the state of the
    // first.
    secret_service_key_store again;
    EXPECT_EQ(load_backend_config(app, again).value(), sample);
}

TEST(NoSecretService, SavingFailsAndPlainFilesStillLoad)
{
    // The reverse of the check in the Keyring test: in one process only one of the two runs.
    if (std::getenv("QUILLAMO_TEST_KEYRING") != nullptr) {
        GTEST_SKIP() << "this process has a Secret Service";
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillamo-test-bus", 1);
    temp_folder dir;
    const test_app_handle app{dir.path()};
    secret_service_key_store store;
    const auto saved = save_backend_config(app, sample, store);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().starts_with("Không bảo vệ được khoá bí mật: ")) << saved.error();
    // Sealing comes before writing, so a failed save leaves no file behind.
    EXPECT_FALSE(fs::exists(dir.path() / "backend_config.json"));
    // Neither "k" nor "s" carries the marker, so the load succeeds without the store.
    std::ofstream(dir.path() / "backend_config.json") << file_with("k", "s");
    EXPECT_TRUE(load_backend_config(app, store));
}

} // namespace
} // namespace quillamo::workspace
