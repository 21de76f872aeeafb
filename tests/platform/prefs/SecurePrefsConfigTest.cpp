/*
 * Checks how the secure store's password and salt are read from a JSON config and handed to the
 * store. A table of bad configs runs through one parameterized case, which wants a refusal and a
 * single error naming the file and the reason. The remaining cases cover a good config, the
 * counting of characters, and set-up from the content directory, with and without a config there.
 * The fixture has already set the store up, so the set-up cases restart it first.
 */
#include "PrefsFixture.h"
#include "platform/prefs/SecurePrefsConfig.h"

namespace bs::test {
namespace {

// One bad config and a piece of the error it must cause; the piece is searched for, so the full
// wording may differ.
struct ConfigCase {
  const char* name;
  const char* text;  // nullptr: no file at all
  const char* complaint;
};

// The length cases sit one character either side of the limit: 21 and 23 around 22 for the
// password, 18 and 20 around 19 for the salt.
const ConfigCase kBadConfigs[] = {
    {"Missing", nullptr, "missing"},
    {"Empty", "", "not a JSON object"},
    {"NotJson", R"({"password": "test-password-22-chars", )", "not a JSON object"},
    {"NotAnObject", R"(["test-password-22-chars", "test-salt-19-chars!"])", "not a JSON object"},
    {"NoPassword", R"({"salt": "test-salt-19-chars!"})", "\"password\" is missing"},
    {"PasswordNotAString", R"({"password": 22, "salt": "test-salt-19-chars!"})",
     "\"password\" is missing or not a string"},
    {"PasswordOf21", R"({"password": "test-password-22-char", "salt": "test-salt-19-chars!"})",
     "\"password\" must be 22 characters long, not 21"},
    {"PasswordOf23", R"({"password": "test-password-22-chars!", "salt": "test-salt-19-chars!"})",
     "\"password\" must be 22 characters long, not 23"},
    {"NoSalt", R"({"password": "test-password-22-chars"})", "\"salt\" is missing"},
    {"SaltOf18", R"({"password": "test-password-22-chars", "salt": "test-salt-19-chars"})",
     "\"salt\" must be 19 characters long, not 18"},
    {"SaltOf20", R"({"password": "test-password-22-chars", "salt": "test-salt-19-chars!!"})",
     "\"salt\" must be 19 characters long, not 20"},
};

void PrintTo(const ConfigCase& test, std::ostream* os) { *os << test.name; }

class BadConfig : public PrefsTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(BadConfig, IsRefusedWithAClearError) {
  auto file = root_ / "secure_prefs.json";
  // With a null text nothing is written, so Load meets a path that does not exist; an empty text
  // still creates a file.
  if (GetParam().text) WriteBytes(file, GetParam().text);

  EXPECT_FALSE(SecurePrefsConfig::Load(file).has_value());
  // One error per bad config. The next line takes the first log entry, so set-up must not have
  // logged anything ahead of it.
  ASSERT_EQ(log_.Count(LogLevel::Error), 1);
  const auto& line = log_.entries().front().text;
  EXPECT_NE(line.find(file.string()), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().complaint), std::string::npos) << line;
  // The fixture checks that neither secret reached the log.
}

// Gives names such as SecurePrefsConfig/BadConfig.IsRefusedWithAClearError/SaltOf18.
INSTANTIATE_TEST_SUITE_P(SecurePrefsConfig, BadConfig, ::testing::ValuesIn(kBadConfigs),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PrefsTest, AGoodConfigGivesItsPasswordAndSalt) {
  auto file = root_ / "secure_prefs.json";
  WriteBytes(file, R"({"password": "test-password-22-chars", "salt": "test-salt-19-chars!"})");
  auto config = SecurePrefsConfig::Load(file);
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->password, kPassword);
  EXPECT_EQ(config->salt, kSalt);
}

TEST_F(PrefsTest, LengthsCountCharactersNotBytes) {
  auto file = root_ / "secure_prefs.json";
  // 22 characters of which one takes two bytes.
  WriteBytes(file, "{\"password\": \"test-password-22-char\xC3\xA9\", \"salt\": \"test-salt-19-chars!\"}");
  // 21 ASCII characters and one of two bytes make 22 characters in 23 bytes; a count of bytes
  // would refuse this password.
  EXPECT_TRUE(SecurePrefsConfig::Load(file).has_value());
}

TEST_F(PrefsTest, TheShippedConfigSetsUpTheSecureStore) {
  // Drops the fixture's test credentials, since a set-up with different ones on top of them would
  // be refused.
  SecurePrefs::Restart();
  ASSERT_TRUE(SecurePrefs::SetupFromConfig());
  SecurePrefs::SetInt("Coin", 3);
  ASSERT_TRUE(SecurePrefs::Save());
  SecurePrefs::Restart();
  // The second set-up must arrive at the same credentials, or the value saved above could not be
  // read back.
  ASSERT_TRUE(SecurePrefs::SetupFromConfig());
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 3);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);

  // TearDown looks for the test secrets only, so the shipped ones are checked here.
  auto shipped = SecurePrefsConfig::Load();
  ASSERT_TRUE(shipped.has_value());
  EXPECT_FALSE(log_.Contains(shipped->password));
  EXPECT_FALSE(log_.Contains(shipped->salt));
}

TEST_F(PrefsTest, WithoutAConfigTheSecureStoreStaysUnset) {
  SecurePrefs::Restart();
  Paths::SetContentDir(root_ / "no-content");
  EXPECT_FALSE(SecurePrefs::SetupFromConfig());
  // The fixture restores the data directory but not this one, so it is reset here before it can
  // reach later tests.
  Paths::SetContentDir({});
  EXPECT_FALSE(SecurePrefs::IsSetUp());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "missing"));
}

}  // namespace
}  // namespace bs::test
