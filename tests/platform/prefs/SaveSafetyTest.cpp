/*
 * Checks what the plain and secure stores do with files and values they cannot use, and with a
 * save cut short. A typical case saves through a store, alters its file or the install key on
 * disk, calls RestartGame so that nothing comes from memory, then compares the values read, the
 * messages in log_ and the files set aside. The fixture's SetUp already counts as the install's
 * first start, so a case that needs a first start removes the key file. The last case relies on
 * the rename wrapper in SaveDurabilityTest.cpp, which counts killAfterRenames down and kills the
 * process at zero.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "PrefsFixture.h"
#include "platform/prefs/InstallKeyFile.h"
#include "platform/prefs/SaveTogether.h"
#include "platform/prefs/StoreFile.h"

namespace bs::test {
namespace {

class EachStoreSafety : public PrefsTest, public ::testing::WithParamInterface<const StoreApi*> {
 protected:
  const StoreApi& store() const { return *GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Prefs, EachStoreSafety, ::testing::Values(&kPlain, &kSecure), &StoreName);

// Two saves are needed: the second leaves the first as the one to go back to. Cutting the file to
// 9 bytes loses Coin 2, so 1 is read.
TEST_P(EachStoreSafety, ADamagedStoreFallsBackToTheSaveBeforeIt) {
  store().setInt("Coin", 1);
  ASSERT_TRUE(store().save());
  store().setInt("Coin", 2);
  ASSERT_TRUE(store().save());
  const std::string damaged = ReadBytes(FileOf(store())).substr(0, 9);
  WriteBytes(FileOf(store()), damaged);

  RestartGame();
  EXPECT_EQ(store().getInt("Coin", 0), 1) << "at most the last save is lost";
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "going on with the save before it"));
  auto aside = AsideFiles(store());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), damaged);
  RestartGame();  // written back whole at once
  EXPECT_EQ(store().getInt("Coin", 0), 1);
}

TEST_P(EachStoreSafety, AValueOfTheOtherTypeIsReportedAndKeptAside) {
  store().setString("Coin", "1000");
  store().setInt("Level", 7);
  ASSERT_TRUE(store().save());
  const std::string before = ReadBytes(FileOf(store()));
  RestartGame();
  // Cleared so that the count below covers these reads alone: one error for Coin, one for Level,
  // none for Coin asked again.
  log_.Clear();
  EXPECT_EQ(store().getInt("Coin", 0), 0);
  EXPECT_EQ(store().getString("Level", "none"), "none");
  EXPECT_EQ(store().getInt("Coin", 0), 0);  // said once per key
  EXPECT_EQ(log_.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"Coin\" is a string, not an integer"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"Level\" is an integer, not a string"));
  auto aside = AsideFiles(store());
  ASSERT_EQ(aside.size(), 2u);
  // AsideFiles returns directory order, which is unspecified, so this may be either of the two
  // copies.
  EXPECT_EQ(ReadBytes(aside[0]), before);
  EXPECT_EQ(store().getInt("Level", 0), 7);  // the rest is as it was
}

// One bad value for Coin: name becomes the test's suffix, so it must be unique and alphanumeric;
// value is raw JSON pasted in unquoted; reason is a piece of the expected log message.
struct Unusable {
  const char* name;
  const char* value;
  const char* reason;
};

class UnusableValue : public PrefsTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableValue, IsLeftOutWithTheOthersKeptAndACopyAside) {
  // For Fraction this gives {"Coin": 5.0, "Shake": 1}: valid JSON, so just the one value is at
  // fault.
  const std::string text = std::string(R"({"Coin": )") + GetParam().value + R"(, "Shake": 1})";
  std::filesystem::create_directories(dataDir_);
  WriteBytes(FileOf(kPlain), text);
  RestartGame();
  EXPECT_EQ(PlainPrefs::GetInt("Shake"), 1);
  // The default of -1 tells a value left out from one converted, such as null to 0 or true to 1.
  EXPECT_EQ(PlainPrefs::GetInt("Coin", -1), -1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, GetParam().reason)) << text;
  auto aside = AsideFiles(kPlain);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), text);
  EXPECT_EQ(ReadBytes(FileOf(kPlain)), text) << "left in place until a save";
}

// The two Int32 rows lie one step past either limit; Huge is the largest unsigned 64-bit number,
// so it does not fit a signed 64-bit integer either.
const Unusable kUnusable[] = {
    {"Fraction", "5.0", "is a fraction"},
    {"Boolean", "true", "is a boolean"},
    {"Null", "null", "is null"},
    {"Object", R"({"value": 1})", "is an object"},
    {"List", "[1]", "is a list"},
    {"AboveInt32", "2147483648", "outside the 32-bit integer range"},
    {"BelowInt32", "-2147483649", "outside the 32-bit integer range"},
    {"Huge", "18446744073709551615", "outside the 32-bit integer range"},
};
INSTANTIATE_TEST_SUITE_P(Prefs, UnusableValue, ::testing::ValuesIn(kUnusable),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrefsTest, ANewerSecureStoreIsLeftAsItIsAndNotSavedOver) {
  SecurePrefs::SetInt("Coin", 50);
  ASSERT_TRUE(SecurePrefs::Save());
  std::string newer = ReadBytes(FileOf(kSecure));
  // The byte at offset 4 is 3 in a store sealed now, as StoresTest checks, so 4 passes for a later
  // format.
  newer[4] = 4;
  WriteBytes(FileOf(kSecure), newer);

  RestartGame();
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "by a newer build"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "left as it is"));
  SecurePrefs::SetInt("Coin", 3);
  EXPECT_FALSE(SecurePrefs::Save());
  // The refused save must leave the newer file byte for byte, or going back to the newer build
  // would lose its values.
  EXPECT_EQ(ReadBytes(FileOf(kSecure)), newer);
  EXPECT_TRUE(AsideFiles(kSecure).empty());
}

TEST_F(PrefsTest, AnotherInstallsStoreIsRefused) {
  SecurePrefs::SetInt("Coin", 50);
  ASSERT_TRUE(SecurePrefs::Save());
  const std::string own = ReadBytes(FileOf(kSecure));
  // Another install: the same content, a key of its own, a store of 999999.
  const std::filesystem::path other = root_ / "other";
  Paths::SetDataDir(other);
  // Setup runs again over the new folder with the same password and salt, so only the install's
  // key differs.
  RestartGame();
  SecurePrefs::SetInt("Coin", 999999);
  ASSERT_TRUE(SecurePrefs::Save());
  const std::string foreign = ReadBytes(other / kSecure.fileName);

  Paths::SetDataDir(dataDir_);
  SecurePrefs::SetInt("Coin", 60);
  RestartGame();
  SecurePrefs::SetInt("Coin", 60);
  ASSERT_TRUE(SecurePrefs::Save());  // the generation before is the 50
  WriteBytes(FileOf(kSecure), foreign);
  RestartGame();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "sealed by another install"));
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 50);
  EXPECT_NE(own, foreign);
}

// With 4 saved last, the save before it holds 3. The file put back holds 1, older than both, so
// the result must be 3 and not 1.
TEST_F(PrefsTest, AnOlderSaveOfThisInstallPutBackIsRefused) {
  std::string first;
  for (int coins : {1, 2, 3, 4}) {
    SecurePrefs::SetInt("Coin", coins);
    ASSERT_TRUE(SecurePrefs::Save());
    if (coins == 1) first = ReadBytes(FileOf(kSecure));
  }
  WriteBytes(FileOf(kSecure), first);
  RestartGame();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "an older save of this install"));
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 3) << "the generation before the last is taken";
}

// An install that has started once has no more use for the old form, whose
// key ships with the game: a store of it dropped in later is forged.
TEST_F(PrefsTest, AStoreSealedTheOldWayAfterTheFirstStartIsRefused) {
  // copy_file throws if the target exists; this works because SetUp saves no store.
  std::filesystem::copy_file(std::string(BANKSHOT_TEST_FIXTURES) + "/prefs/secure-v1.dat", FileOf(kSecure));
  RestartGame();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "earlier build"));
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 0);
  EXPECT_EQ(AsideFiles(kSecure).size(), 1u);
}

// Left unread at the first start (here too large for a while), an old store
// is still taken once it can be read: the key has sealed nothing yet.
TEST_F(PrefsTest, AnOldStoreLeftUnreadAtTheFirstStartIsTakenLater) {
  std::filesystem::remove(dataDir_ / InstallKeyFile::kFileName);
  const std::filesystem::path v1 = std::string(BANKSHOT_TEST_FIXTURES) + "/prefs/secure-v1.dat";
  std::filesystem::copy_file(v1, FileOf(kSecure));
  // Growing the file to one byte over the limit adds zeros at its end and keeps the old bytes, so
  // cutting it back to the fixture's size restores it exactly.
  ASSERT_EQ(::truncate(FileOf(kSecure).c_str(), static_cast<off_t>(StoreFile::kMaxBytes) + 1), 0);
  RestartGame();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "left as it is"));
  ASSERT_EQ(::truncate(FileOf(kSecure).c_str(), static_cast<off_t>(std::filesystem::file_size(v1))), 0);
  RestartGame();
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 1234);
}

// Where a browser would keep its key: in memory here, outside the data folder.
class KeyInMemory : public InstallKeyHome {
 public:
  explicit KeyInMemory(std::shared_ptr<InstallKey> key) : key_(std::move(key)) {}
  std::shared_ptr<const InstallKey> LoadOrMake(std::string&) override { return key_; }
  // Writes into the shared key, so a later LoadOrMake hands out the updated number.
  bool NoteSave(std::uint64_t number, std::string&) override {
    key_->saves = number;
    return true;
  }

 private:
  // Shared with the test, which reads saves through its own pointer.
  std::shared_ptr<InstallKey> key_;
};

TEST_F(PrefsTest, TheKeyCanLiveElsewhereThanTheKeyFile) {
  auto key = InstallKey::MakeRandom();
  SecurePrefs::SetKeyHome(std::make_unique<KeyInMemory>(key));
  RestartGame();
  SecurePrefs::SetInt("Coin", 70);
  ASSERT_TRUE(SecurePrefs::Save());
  RestartGame();
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 70);
  EXPECT_GT(key->saves, 1u);
  // The key file of the data folder cannot open that store.
  SecurePrefs::SetKeyHome(nullptr);
  RestartGame();
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "fails verification"));
}

TEST_F(PrefsTest, TheInstallKeyIsReadableOnlyByItsUser) {
  ASSERT_TRUE(SecurePrefs::Save());
  struct stat st {};
  ASSERT_EQ(::stat((dataDir_ / InstallKeyFile::kFileName).c_str(), &st), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A key that is there but cannot be used is a set-up error, never replaced.
  WriteBytes(dataDir_ / InstallKeyFile::kFileName, "not a key");
  // Restarted by hand because RestartGame asserts that Setup succeeds, and here it must fail.
  PlainPrefs::Restart();
  SecurePrefs::Restart();
  EXPECT_FALSE(SecurePrefs::Setup(kPassword, kSalt));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "is not an install key file"));
  EXPECT_EQ(ReadBytes(dataDir_ / InstallKeyFile::kFileName), "not a key");
}

// A round's outcome: the stars and the level in the plain store, the coins in
// the secure one. Killed right after each rename of its save, a run leaves
// all of it or none of it.
TEST_F(PrefsTest, ASaveTogetherIsAllOrNothingAtAnyKill) {
  // Gives both stores a common start: Stars 0, Coin 0, and Level, not yet written, reads as 0 too.
  PlainPrefs::SetInt("Stars", 0);
  SecurePrefs::SetInt("Coin", 0);
  {
    SaveTogether together;
    PlainPrefs::Save();
    SecurePrefs::Save();
  }
  int sawAll = 0, sawNone = 0;
  for (int renames = 1; renames <= 6; ++renames) {
    SCOPED_TRACE("killed after rename " + std::to_string(renames));
    const int round = PlainPrefs::GetInt("Stars") + 1;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Set after the fork, so the parent's own renames are never counted.
      killAfterRenames = renames;
      {
        // The plain store is saved on both sides of the secure one. Saved singly, a kill after the
        // first save would leave round 1 with Stars 1 but Coin 0. The inner braces matter: _exit
        // skips destructors, so together must end before it.
        SaveTogether together;
        PlainPrefs::SetInt("Stars", round);
        PlainPrefs::Save();
        SecurePrefs::SetInt("Coin", round * 10);
        SecurePrefs::Save();
        PlainPrefs::SetInt("Level", round);
        PlainPrefs::Save();
      }
      _exit(0);
    }
    int status = 0;
    // The status is not examined, since a child that makes fewer renames than the limit exits
    // normally.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    RestartGame();
    const int stars = PlainPrefs::GetInt("Stars"), coins = SecurePrefs::GetInt("Coin");
    EXPECT_EQ(coins, stars * 10);
    EXPECT_EQ(PlainPrefs::GetInt("Level"), stars);
    // In the first pass round is 1, so the stores must hold either 1, 10, 1 or 0, 0, 0 for Stars,
    // Coin and Level. After a round that left nothing, the next pass tries the same number again.
    EXPECT_TRUE(stars == round || stars == round - 1);
    (stars == round ? sawAll : sawNone) += 1;
  }
  // Both outcomes must occur, otherwise the kills all fell on one side of the point where the save
  // takes effect.
  EXPECT_GT(sawAll, 0);
  EXPECT_GT(sawNone, 0) << "no kill landed before the save was made";
}

}  // namespace
}  // namespace bs::test
