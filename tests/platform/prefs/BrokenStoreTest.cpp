/*
 * Checks what happens when a saved prefs file turns out to be unreadable, for the plain and the
 * secure store alike. Each case saves a good store, damages the file with a small function and
 * restarts the game, so the next access has to load the damaged file. The store must then come up
 * empty, log one error naming the cause and move the file aside unchanged. Further tests make sure
 * that saving works afterwards, that files set aside do not replace each other and that the other
 * store is not touched.
 */
#include <gmock/gmock.h>

#include "PrefsFixture.h"
#include "platform/prefs/InstallKeyFile.h"
#include "platform/prefs/PrefsCipher.h"

namespace bs::test {
namespace {

// Turns a good store file into a broken one.
using Breakage = std::string (*)(std::string good);

struct BrokenCase {
  const char* name;
  const StoreApi* store;
  Breakage breakage;                      // applied to the saved file
  const char* reason;                     // the cause the refusal names
  std::string_view password = kPassword;  // for the run that reads it
};

// GoogleTest finds this by its name and argument type and prints a failing case readably instead
// of as raw bytes.
void PrintTo(const BrokenCase& test, std::ostream* os) { *os << test.store->name << " " << test.name; }

std::string Empty(std::string) { return {}; }
std::string Truncated(std::string good) { return good.substr(0, good.size() / 2); }
std::string LastByteCut(std::string good) { return good.substr(0, good.size() - 1); }
// Seven bytes keep the parts at offsets 0 and 4 whole, so the file is refused as cut short and not
// for an unknown header.
std::string HeaderOnly(std::string good) { return good.substr(0, 7); }
// The length is given because the text holds a zero byte, where a string built from the bare
// literal would end.
std::string Garbage(std::string) { return std::string("\x89garbage\0\xff\xfe not a store", 24); }
std::string Unchanged(std::string good) { return good; }

// Flipping one bit guarantees that the byte differs from before. The offset must lie inside the
// file.
std::string FlipByte(std::string good, std::size_t at) {
  good[at] = static_cast<char>(good[at] ^ 0x01);
  return good;
}
std::string TamperedMagic(std::string good) { return FlipByte(std::move(good), 0); }
std::string TamperedVersion(std::string good) { return FlipByte(std::move(good), 4); }
// Set outright, because the flipped version byte of TamperedVersion is taken for an earlier
// build's, while 0 must be refused as unknown.
std::string VersionZero(std::string good) {
  good[4] = 0;
  return good;
}
std::string TamperedNonce(std::string good) { return FlipByte(std::move(good), 10); }
std::string TamperedBody(std::string good) {
  // Worked out before the call: arguments have no fixed order, so good might already be moved from
  // when its size is read. The offset lies inside the file only if that is longer than 40 bytes.
  std::size_t middle = good.size() / 2 + 20;
  return FlipByte(std::move(good), middle);
}
std::string TamperedTag(std::string good) {
  // Taken before the move for the same reason as in TamperedBody.
  std::size_t last = good.size() - 1;
  return FlipByte(std::move(good), last);
}

// The text is a template argument so that each instance is a plain function that fits Breakage.
// That is why the texts are constant arrays at namespace scope.
template <const char* kText>
std::string Replace(std::string) {
  return kText;
}
constexpr char kArray[] = R"([1, 2, 3])";
constexpr char kNested[] = R"({"Coin": {"value": 1}})";
constexpr char kStringOnly[] = R"("Coin")";
constexpr char kUnclosed[] = R"({"Coin": 1)";
// Well-formed JSON, but beyond the largest double, about 1.8e308, so it gets past the parser's
// grammar and must be refused for its range.
constexpr char kFloatOverflow[] = R"({"Coin": 1e400})";
// Built at run time, so it cannot be a template argument and needs a function of its own.
const std::string kFourHundredDigits = R"({"Coin": )" + std::string(400, '9') + "}";
std::string FourHundredDigits(std::string) { return kFourHundredDigits; }

// A store sealed properly, with this install's key, around JSON that is
// itself broken.
template <const char* kText>
std::string Sealed(std::string) {
  std::string error;
  auto cipher = PrefsCipher::FromPassword(kPassword, kSalt, error);
  // Loads the key the store itself used when SetUp saved it, so the seal verifies and the refusal
  // has to come from the JSON inside.
  auto key = InstallKeyFile().LoadOrMake(error);
  // If the cipher or key cannot be had, the file comes out empty and the case fails on its reason,
  // which would then be the empty file.
  return cipher && key ? cipher->ForInstall(key).Seal(kText) : std::string();
}

class BrokenStore : public PrefsTest, public ::testing::WithParamInterface<BrokenCase> {
 protected:
  const StoreApi& store() const { return *GetParam().store; }

  void SetUp() override {
    PrefsTest::SetUp();
    store().setInt("Coin", 1234);
    store().setString("Id", "device-1");
    // A real save has to come first, since most breakages alter the bytes it wrote.
    ASSERT_TRUE(store().save());
    broken_ = GetParam().breakage(ReadBytes(FileOf(store())));
    WriteBytes(FileOf(store()), broken_);
    // Lets the tests count errors from zero and take the first entry as the refusal.
    log_.Clear();
  }

  std::string broken_;
};

TEST_P(BrokenStore, IsRefusedKeptAsideAndReplacedByAnEmptyStore) {
  RestartGame(GetParam().password);
  EXPECT_EQ(store().getInt("Coin", 0), 0);  // reading loads the file
  EXPECT_FALSE(store().hasKey("Id"));

  ASSERT_EQ(log_.Count(LogLevel::Error), 1);
  // Holds the refusal only if nothing was logged before it.
  const auto& line = log_.entries().front().text;
  EXPECT_NE(line.find(store().name), std::string::npos) << line;
  EXPECT_NE(line.find(FileOf(store()).string()), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;

  auto aside = AsideFiles(store());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
  // The kept file must match byte for byte, so that its contents can still be recovered.
  EXPECT_EQ(ReadBytes(aside[0]), broken_);
  // The file is moved, not copied; its usual place stays free until the next save.
  EXPECT_FALSE(std::filesystem::exists(FileOf(store())));
}

TEST_P(BrokenStore, ALaterSaveWorks) {
  RestartGame(GetParam().password);
  store().setInt("Coin", 5);
  ASSERT_TRUE(store().save());
  // Uses the case's password again, so for WrongPassword the new file is both written and read
  // with the other password.
  RestartGame(GetParam().password);
  EXPECT_EQ(store().getInt("Coin", 0), 5);
  // The log runs on through both restarts, so a second refusal would raise this to 2.
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);  // the first refusal only
  EXPECT_EQ(AsideFiles(store()).size(), 1u);
}

TEST_P(BrokenStore, ASecondBreakageDoesNotOverwriteTheFirstOneKeptAside) {
  RestartGame(GetParam().password);
  // The value does not matter; the call makes the store load, and so refuse, the first broken
  // file.
  store().hasKey("Coin");
  std::filesystem::create_directories(dataDir_);
  // Neither valid JSON nor a known header, so both stores refuse it.
  WriteBytes(FileOf(store()), "second breakage");
  RestartGame(GetParam().password);
  store().hasKey("Coin");

  auto aside = AsideFiles(store());
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{ReadBytes(aside[0]), ReadBytes(aside[1])};
  // Which of the two is listed first is left open.
  EXPECT_THAT(contents, ::testing::UnorderedElementsAre(broken_, "second breakage"));
}

// The reasons fall into stages: an empty file, text that does not parse, JSON that parses but is
// no object, and an object with a number too large to hold.
const BrokenCase kPlainCases[] = {
    {"Empty", &kPlain, &Empty, "the file is empty"},
    {"Truncated", &kPlain, &Truncated, "not valid JSON"},
    {"LastByteCut", &kPlain, &LastByteCut, "not valid JSON"},
    {"Garbage", &kPlain, &Garbage, "not valid JSON"},
    {"Unclosed", &kPlain, &Replace<kUnclosed>, "not valid JSON"},
    {"NotAnObject", &kPlain, &Replace<kArray>, "not a JSON object"},
    {"AString", &kPlain, &Replace<kStringOnly>, "not a JSON object"},
    {"FloatOverflow", &kPlain, &Replace<kFloatOverflow>, "a number out of range"},
    {"FourHundredDigits", &kPlain, &FourHundredDigits, "a number out of range"},
};

// A tampered nonce, body or tag must be caught by the verification itself,
// not by what a failed decryption happens to leave behind.
const BrokenCase kSecureCases[] = {
    {"Empty", &kSecure, &Empty, "the file is empty"},
    {"Truncated", &kSecure, &Truncated, "cut short"},
    {"LastByteCut", &kSecure, &LastByteCut, "fails verification"},
    {"HeaderOnly", &kSecure, &HeaderOnly, "cut short"},
    {"Garbage", &kSecure, &Garbage, "unknown header"},
    {"PlainJson", &kSecure, &Replace<kNested>, "unknown header"},
    {"TamperedMagic", &kSecure, &TamperedMagic, "unknown header"},
    {"TamperedVersion", &kSecure, &TamperedVersion, "earlier build"},
    // No build wrote it: refused for what it is, not tried the way of an earlier build.
    {"VersionZero", &kSecure, &VersionZero, "unknown format version 0"},
    {"TamperedNonce", &kSecure, &TamperedNonce, "fails verification"},
    {"TamperedBody", &kSecure, &TamperedBody, "fails verification"},
    {"TamperedTag", &kSecure, &TamperedTag, "fails verification"},
    {"WrongPassword", &kSecure, &Unchanged, "fails verification", kOtherPassword},
    {"SealedFloatOverflow", &kSecure, &Sealed<kFloatOverflow>, "a number out of range"},
};

// GoogleTest allows only letters, digits and underscores here and wants each name once per suite,
// so case names have no spaces.
std::string CaseName(const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; }

// The separate prefixes let both tables use names such as Empty.
INSTANTIATE_TEST_SUITE_P(Plain, BrokenStore, ::testing::ValuesIn(kPlainCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Secure, BrokenStore, ::testing::ValuesIn(kSecureCases), CaseName);

TEST_F(PrefsTest, ABrokenStoreLeavesTheOtherStoreAlone) {
  PlainPrefs::SetInt("Shake", 1);
  SecurePrefs::SetInt("Coin", 9);
  ASSERT_TRUE(PlainPrefs::Save());
  ASSERT_TRUE(SecurePrefs::Save());
  WriteBytes(FileOf(kSecure), "broken");
  RestartGame();
  // The refused store gives the default, not the 9 saved before.
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 0);
  EXPECT_EQ(PlainPrefs::GetInt("Shake"), 1);
  EXPECT_TRUE(AsideFiles(kPlain).empty());
}

}  // namespace
}  // namespace bs::test
