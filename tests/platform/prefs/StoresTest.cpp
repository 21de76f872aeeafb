#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "PrefsFixture.h"
#include "platform/prefs/InstallKeyFile.h"

namespace bs::test {
namespace {

class EachStore : public PrefsTest, public ::testing::WithParamInterface<const StoreApi*> {
 protected:
  const StoreApi& store() const { return *GetParam(); }
};

// Each case runs twice, for example as Prefs/EachStore.SavedValuesSurviveARestart/PlainPrefs and
// the same ending in SecurePrefs.
INSTANTIATE_TEST_SUITE_P(Prefs, EachStore, ::testing::Values(&kPlain, &kSecure), &StoreName);

TEST_P(EachStore, FreshInstallReadsZeroOrTheNamedDefault) {
  EXPECT_EQ(store().getInt("Coin", 0), 0);
  // The second read asks for another default and must get it: the first read may not leave its 0
  // behind as a value.
  EXPECT_EQ(store().getInt("Coin", 1), 1);
  EXPECT_FALSE(store().hasKey("Id"));
  EXPECT_EQ(store().getString("Id", ""), "");
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_P(EachStore, UnsavedWriteIsSeenInTheRunAndLostAfterARestart) {
  store().setInt("Coin", 40);
  store().setString("Id", "device-1");
  EXPECT_EQ(store().getInt("Coin", 0), 40);
  EXPECT_EQ(store().getString("Id", ""), "device-1");
  // The set calls alone create no file; only memory has changed.
  EXPECT_FALSE(std::filesystem::exists(FileOf(store())));

  RestartGame();
  EXPECT_EQ(store().getInt("Coin", 0), 0);
  EXPECT_FALSE(store().hasKey("Id"));
}

TEST_P(EachStore, NothingIsWrittenAtExit) {
  // The exit has to happen in a child, as it ends the process. The child shares the directory on
  // disk but has its own copy of the stores, and std::exit skips the fixture's TearDown, so the
  // directory is still there for the parent to inspect.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    store().setInt("Coin", 40);
    std::exit(0);  // runs the static destructors, as a normal quit would
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Rules out a child that died from a signal before its destructors ran, which would also leave
  // no file.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_FALSE(std::filesystem::exists(FileOf(store())));
}

TEST_P(EachStore, SavedValuesSurviveARestart) {
  store().setInt("Max", INT32_MAX);
  store().setInt("Min", INT32_MIN);
  store().setInt("Coin", 7);
  // A two-byte and a three-byte UTF-8 character and a pair of quotes, which have to come back
  // unchanged from the file.
  store().setString("Id", "joueur-\xC3\xA9\xE2\x82\xAC \"quoted\"");
  store().setString("Empty", "");
  ASSERT_TRUE(store().save());
  store().setInt("Coin", 8);  // after the save: not on disk

  RestartGame();
  EXPECT_EQ(store().getInt("Max", 0), INT32_MAX);
  EXPECT_EQ(store().getInt("Min", 0), INT32_MIN);
  EXPECT_EQ(store().getInt("Coin", 0), 7);
  EXPECT_EQ(store().getString("Id", ""), "joueur-\xC3\xA9\xE2\x82\xAC \"quoted\"");
  // Asked with hasKey because getString with an empty default would give the same answer for a
  // missing key.
  EXPECT_TRUE(store().hasKey("Empty"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_P(EachStore, ASaveKeepsStoredKeysThisRunDidNotTouch) {
  store().setInt("Coin", 7);
  ASSERT_TRUE(store().save());
  RestartGame();
  // Coin is neither read nor written in this run, so the save must carry it over from the file
  // instead of writing just the keys it was given.
  store().setInt("Shake", 1);
  ASSERT_TRUE(store().save());
  RestartGame();
  EXPECT_EQ(store().getInt("Coin", 0), 7);
  EXPECT_EQ(store().getInt("Shake", 0), 1);
}

TEST_P(EachStore, AKeyChangesTypeWhenWrittenWithTheOther) {
  store().setString("Id", "abc");
  // A value of the other type reads as the caller's default, without conversion, and a later write
  // replaces value and type together.
  EXPECT_EQ(store().getInt("Id", -1), -1);
  store().setInt("Id", 3);
  EXPECT_EQ(store().getInt("Id", -1), 3);
  EXPECT_EQ(store().getString("Id", "none"), "none");
}

TEST_P(EachStore, AFailedSaveKeepsTheValuesInMemory) {
  WriteBytes(root_ / "file", "x");
  Paths::SetDataDir(root_ / "file" / "data");  // a directory that cannot be made
  PlainPrefs::Restart();
  SecurePrefs::Restart();
  // Nor can the install's key be kept there, so the secure store is not set
  // up: its writes wait in memory.
  EXPECT_FALSE(SecurePrefs::Setup(kPassword, kSalt));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "SecurePrefs: cannot set up: cannot make the folder"));
  store().setInt("Coin", 9);
  EXPECT_FALSE(store().save());
  if (&store() == &kPlain) {
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "cannot save"));
  }
  EXPECT_EQ(store().getInt("Coin", 0), 9);
}

TEST_F(PrefsTest, TheSameKeyInBothStoresStaysSeparate) {
  SecurePrefs::SetInt("1_PurchaseCount", 3);
  // Still 0 after the secure store took 3 under the same key: neither store looks into the other.
  EXPECT_EQ(PlainPrefs::GetInt("1_PurchaseCount"), 0);
  PlainPrefs::SetInt("1_PurchaseCount", 1);
  PlainPrefs::SetString("Id", "plain-id");
  EXPECT_FALSE(SecurePrefs::HasKey("Id"));
  ASSERT_TRUE(PlainPrefs::Save());
  ASSERT_TRUE(SecurePrefs::Save());

  RestartGame();
  EXPECT_EQ(PlainPrefs::GetInt("1_PurchaseCount"), 1);
  EXPECT_EQ(SecurePrefs::GetInt("1_PurchaseCount"), 3);
  EXPECT_FALSE(SecurePrefs::HasKey("Id"));
}

TEST_F(PrefsTest, TheSecureFileRevealsNoKeyOrValue) {
  SecurePrefs::SetInt("Coin", 123456789);
  SecurePrefs::SetString("DeviceMarker", "device-identifier-marker");
  ASSERT_TRUE(SecurePrefs::Save());
  std::string first = ReadBytes(FileOf(kSecure));
  // Looks for the raw bytes of a key, a number's digits and a string, which would show up if the
  // contents were stored as text.
  EXPECT_EQ(first.find("Coin"), std::string::npos);
  EXPECT_EQ(first.find("123456789"), std::string::npos);
  EXPECT_EQ(first.find("device-identifier-marker"), std::string::npos);

  ASSERT_TRUE(SecurePrefs::Save());  // a fresh nonce: the same contents seal differently
  EXPECT_NE(ReadBytes(FileOf(kSecure)), first);
}

// A store saved by an earlier build, in the first format version (its key
// derived far more slowly), met by the first start with an install key:
// read, sealed anew with the install's key at once, and read again after.
TEST_F(PrefsTest, AStoreOfTheFirstFormatIsReadOnceAndSealedAnew) {
  std::filesystem::remove(dataDir_ / InstallKeyFile::kFileName);
  const std::string v1 = std::string(BANKSHOT_TEST_FIXTURES) + "/prefs/secure-v1.dat";
  std::filesystem::create_directories(dataDir_);
  std::filesystem::copy_file(v1, FileOf(kSecure));
  RestartGame();
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 1234);
  EXPECT_EQ(SecurePrefs::GetString("Name"), "old store");
  EXPECT_EQ(ReadBytes(FileOf(kSecure))[4], 3) << "sealed anew at once";
  EXPECT_FALSE(std::filesystem::exists(FileOf(kSecure).string() + ".prev")) << "the old form is not kept to go back to";

  SecurePrefs::SetInt("Coin", 1240);
  ASSERT_TRUE(SecurePrefs::Save());
  RestartGame();
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 1240);
  EXPECT_EQ(SecurePrefs::GetString("Name"), "old store");
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);

  // Once the install's key has sealed a store, the old form is refused:
  // anyone can seal one with the password the game ships with.
  std::filesystem::copy_file(v1, FileOf(kSecure), std::filesystem::copy_options::overwrite_existing);
  RestartGame();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "earlier build"));
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 1234) << "back to the save before the last";

  // Written with another password, the old format is refused like the new.
  std::filesystem::remove_all(dataDir_);
  std::filesystem::create_directories(dataDir_);
  std::filesystem::copy_file(v1, FileOf(kSecure));
  RestartGame(kOtherPassword);
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 0);
  EXPECT_TRUE(log_.Contains("fails verification"));
}

TEST_F(PrefsTest, AHandWrittenPlainFileIsRead) {
  std::filesystem::create_directories(dataDir_);
  // The two limits of a 32-bit integer must be accepted as they are, with no error logged.
  WriteBytes(FileOf(kPlain), R"({"CurrentLevelIndex": 7, "Id": "abc", "Low": -2147483648, "High": 2147483647})");
  RestartGame();
  EXPECT_EQ(PlainPrefs::GetInt("CurrentLevelIndex"), 7);
  EXPECT_EQ(PlainPrefs::GetString("Id"), "abc");
  EXPECT_EQ(PlainPrefs::GetInt("Low"), INT32_MIN);
  EXPECT_EQ(PlainPrefs::GetInt("High"), INT32_MAX);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Before the set-up nothing on disk can be read, but nothing the player earns
// meanwhile may be lost either.
class SecureBeforeSetup : public PrefsTest {
 protected:
  // Leaves a saved store on disk with Coin 10 and Id device-1, and a secure store in memory that
  // is not set up. The log is cleared last, so that the cases count only their own errors.
  void SetUp() override {
    PrefsTest::SetUp();
    SecurePrefs::SetInt("Coin", 10);
    SecurePrefs::SetString("Id", "device-1");
    ASSERT_TRUE(SecurePrefs::Save());
    SecurePrefs::Restart();
    log_.Clear();
  }
};

TEST_F(SecureBeforeSetup, SaysSoOnceAndReadsDefaults) {
  EXPECT_FALSE(SecurePrefs::IsSetUp());
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 0);
  EXPECT_FALSE(SecurePrefs::HasKey("Id"));
  SecurePrefs::SetInt("Coin", 3);
  // Two reads, a write and this refused save come before the set-up, yet together they log one
  // error.
  EXPECT_FALSE(SecurePrefs::Save());
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "before Setup"));
}

TEST_F(SecureBeforeSetup, EarlyWritesAreSeenAndLaidOverTheStoreAtSetup) {
  SecurePrefs::SetInt("Coin", 25);
  SecurePrefs::SetInt("1_PurchaseCount", 2);
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 25);
  ASSERT_TRUE(SecurePrefs::Setup(kPassword, kSalt));
  // The early 25 wins over the stored 10, while Id, not written early, comes from the file.
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 25);
  EXPECT_EQ(SecurePrefs::GetInt("1_PurchaseCount"), 2);
  EXPECT_EQ(SecurePrefs::GetString("Id"), "device-1");
}

TEST_F(SecureBeforeSetup, ASaveAskedForEarlyHappensAtSetup) {
  SecurePrefs::SetInt("Coin", 25);
  // Returns false because nothing can be written yet, but the request is remembered and Setup
  // carries it out; that is why 25 is on disk after the restart.
  EXPECT_FALSE(SecurePrefs::Save());
  ASSERT_TRUE(SecurePrefs::Setup(kPassword, kSalt));
  RestartGame();
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 25);
  EXPECT_EQ(SecurePrefs::GetString("Id"), "device-1");
}

TEST_F(SecureBeforeSetup, WithoutASaveEarlyWritesStayUnsaved) {
  SecurePrefs::SetInt("Coin", 25);
  ASSERT_TRUE(SecurePrefs::Setup(kPassword, kSalt));
  RestartGame();
  // The counterpart of the case above: with no save asked for, Setup lays 25 over the store in
  // memory only, and the restart brings back 10.
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 10);
}

TEST_F(PrefsTest, ASecondSetupWithOtherCredentialsIsRefused) {
  SecurePrefs::SetInt("Coin", 5);
  // Repeating the credentials already in use is accepted without an error.
  EXPECT_TRUE(SecurePrefs::Setup(kPassword, kSalt));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  EXPECT_FALSE(SecurePrefs::Setup(kOtherPassword, kSalt));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "already set up"));
  // The refused set-up must not have changed the key: this save has to be readable with the first
  // password.
  ASSERT_TRUE(SecurePrefs::Save());
  RestartGame();
  EXPECT_EQ(SecurePrefs::GetInt("Coin"), 5);
}

TEST_F(PrefsTest, SetupRefusesAnEmptyPassword) {
  // Without the restart, the refusal could come from the store being set up already and not from
  // the empty password.
  SecurePrefs::Restart();
  EXPECT_FALSE(SecurePrefs::Setup("", kSalt));
  EXPECT_FALSE(SecurePrefs::IsSetUp());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "cannot set up"));
}

// Someone who can write to the folder must not make a save overwrite a file
// of their choosing: links at the store's old temporary name and in the
// store's own place are replaced, never followed.
TEST_P(EachStore, ASaveNeverWritesThroughALink) {
  std::filesystem::create_directories(dataDir_);
  const auto victim = root_ / "victim.txt";
  WriteBytes(victim, "mine");
  const auto temp = FileOf(store()).string() + ".tmp";
  // The first save meets a link at the temporary name; for the second, the link stands in the
  // store's own place.
  std::filesystem::create_symlink(victim, temp);
  store().setInt("Coin", 7);
  ASSERT_TRUE(store().save());
  std::filesystem::remove(FileOf(store()));
  std::filesystem::create_symlink(victim, FileOf(store()));
  // Nothing was set since the last save, yet this one must still write, or the link would remain.
  ASSERT_TRUE(store().save());

  EXPECT_EQ(ReadBytes(victim), "mine");
  EXPECT_FALSE(std::filesystem::is_symlink(FileOf(store())));
  // Reading 7 from disk shows that the second save put a complete store where the link had been.
  RestartGame();
  EXPECT_EQ(store().getInt("Coin", 0), 7);
}

}  // namespace
}  // namespace bs::test
