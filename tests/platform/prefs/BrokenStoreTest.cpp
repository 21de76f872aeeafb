#include <gmock/gmock.h>

#include "PrefsFixture.h"

namespace bs::test {
namespace {

// Turns a good store file into a broken one.
using Breakage = std::string (*)(std::string good);

struct BrokenCase {
  const char* name;
  const StoreApi* store;
  Breakage breakage;                      // applied to the saved file
  std::string_view password = kPassword;  // for the run that reads it
};

void PrintTo(const BrokenCase& test, std::ostream* os) { *os << test.store->name << " " << test.name; }

std::string Empty(std::string) { return {}; }
std::string Truncated(std::string good) { return good.substr(0, good.size() / 2); }
std::string LastByteCut(std::string good) { return good.substr(0, good.size() - 1); }
std::string HeaderOnly(std::string good) { return good.substr(0, 7); }
std::string Garbage(std::string) { return std::string("\x89garbage\0\xff\xfe not a store", 24); }
std::string Unchanged(std::string good) { return good; }

std::string FlipByte(std::string good, std::size_t at) {
  good[at] = static_cast<char>(good[at] ^ 0x01);
  return good;
}
std::string TamperedMagic(std::string good) { return FlipByte(std::move(good), 0); }
std::string TamperedVersion(std::string good) { return FlipByte(std::move(good), 4); }
std::string TamperedNonce(std::string good) { return FlipByte(std::move(good), 10); }
std::string TamperedBody(std::string good) {
  std::size_t middle = good.size() / 2 + 20;
  return FlipByte(std::move(good), middle);
}
std::string TamperedTag(std::string good) {
  std::size_t last = good.size() - 1;
  return FlipByte(std::move(good), last);
}

template <const char* kText>
std::string Replace(std::string) {
  return kText;
}
constexpr char kArray[] = R"([1, 2, 3])";
constexpr char kFraction[] = R"({"Coin": 1.5})";
constexpr char kBoolean[] = R"({"Coin": true})";
constexpr char kNull[] = R"({"Coin": null})";
constexpr char kNested[] = R"({"Coin": {"value": 1}})";
constexpr char kList[] = R"({"Coin": [1]})";
constexpr char kAboveInt32[] = R"({"Coin": 2147483648})";
constexpr char kBelowInt32[] = R"({"Coin": -2147483649})";
constexpr char kHuge[] = R"({"Coin": 18446744073709551615})";
constexpr char kUnclosed[] = R"({"Coin": 1)";

class BrokenStore : public PrefsTest, public ::testing::WithParamInterface<BrokenCase> {
 protected:
  const StoreApi& store() const { return *GetParam().store; }

  void SetUp() override {
    PrefsTest::SetUp();
    store().setInt("Coin", 1234);
    store().setString("Id", "device-1");
    ASSERT_TRUE(store().save());
    broken_ = GetParam().breakage(ReadBytes(FileOf(store())));
    WriteBytes(FileOf(store()), broken_);
    log_.Clear();
  }

  std::string broken_;
};

TEST_P(BrokenStore, IsRefusedKeptAsideAndReplacedByAnEmptyStore) {
  RestartGame(GetParam().password);
  EXPECT_EQ(store().getInt("Coin", 0), 0);  // reading loads the file
  EXPECT_FALSE(store().hasKey("Id"));

  ASSERT_EQ(log_.Count(LogLevel::Error), 1);
  const auto& line = log_.entries().front().text;
  EXPECT_NE(line.find(store().name), std::string::npos) << line;
  EXPECT_NE(line.find(FileOf(store()).string()), std::string::npos) << line;

  auto aside = AsideFiles(store());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
  EXPECT_EQ(ReadBytes(aside[0]), broken_);
  EXPECT_FALSE(std::filesystem::exists(FileOf(store())));
}

TEST_P(BrokenStore, ALaterSaveWorks) {
  RestartGame(GetParam().password);
  store().setInt("Coin", 5);
  ASSERT_TRUE(store().save());
  RestartGame(GetParam().password);
  EXPECT_EQ(store().getInt("Coin", 0), 5);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);  // the first refusal only
  EXPECT_EQ(AsideFiles(store()).size(), 1u);
}

TEST_P(BrokenStore, ASecondBreakageDoesNotOverwriteTheFirstOneKeptAside) {
  RestartGame(GetParam().password);
  store().hasKey("Coin");
  std::filesystem::create_directories(dataDir_);
  WriteBytes(FileOf(store()), "second breakage");
  RestartGame(GetParam().password);
  store().hasKey("Coin");

  auto aside = AsideFiles(store());
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{ReadBytes(aside[0]), ReadBytes(aside[1])};
  EXPECT_THAT(contents, ::testing::UnorderedElementsAre(broken_, "second breakage"));
}

const BrokenCase kPlainCases[] = {
    {"Empty", &kPlain, &Empty},
    {"Truncated", &kPlain, &Truncated},
    {"LastByteCut", &kPlain, &LastByteCut},
    {"Garbage", &kPlain, &Garbage},
    {"Unclosed", &kPlain, &Replace<kUnclosed>},
    {"NotAnObject", &kPlain, &Replace<kArray>},
    {"Fraction", &kPlain, &Replace<kFraction>},
    {"Boolean", &kPlain, &Replace<kBoolean>},
    {"Null", &kPlain, &Replace<kNull>},
    {"Nested", &kPlain, &Replace<kNested>},
    {"List", &kPlain, &Replace<kList>},
    {"AboveInt32", &kPlain, &Replace<kAboveInt32>},
    {"BelowInt32", &kPlain, &Replace<kBelowInt32>},
    {"Huge", &kPlain, &Replace<kHuge>},
};

const BrokenCase kSecureCases[] = {
    {"Empty", &kSecure, &Empty},
    {"Truncated", &kSecure, &Truncated},
    {"LastByteCut", &kSecure, &LastByteCut},
    {"HeaderOnly", &kSecure, &HeaderOnly},
    {"Garbage", &kSecure, &Garbage},
    {"PlainJson", &kSecure, &Replace<kNested>},
    {"TamperedMagic", &kSecure, &TamperedMagic},
    {"TamperedVersion", &kSecure, &TamperedVersion},
    {"TamperedNonce", &kSecure, &TamperedNonce},
    {"TamperedBody", &kSecure, &TamperedBody},
    {"TamperedTag", &kSecure, &TamperedTag},
    {"WrongPassword", &kSecure, &Unchanged, kOtherPassword},
};

std::string CaseName(const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Plain, BrokenStore, ::testing::ValuesIn(kPlainCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Secure, BrokenStore, ::testing::ValuesIn(kSecureCases), CaseName);

TEST_F(PrefsTest, ABrokenStoreLeavesTheOtherStoreAlone) {
  PlainPrefs::SetInt("Shake", 1);
  SecurePrefs::SetInt("Coin", 9);
  ASSERT_TRUE(PlainPrefs::Save());
  ASSERT_TRUE(SecurePrefs::Save());
  WriteBytes(FileOf(kSecure), "broken");
  RestartGame();
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 0);
  EXPECT_EQ(PlainPrefs::GetInt("Shake"), 1);
  EXPECT_TRUE(AsideFiles(kPlain).empty());
}

}  // namespace
}  // namespace bs::test
