/*
 * Runs the analytics log against a real folder and checks what reaches analytics.jsonl, what stays
 * in memory and what is warned about. The fixture gives each test a fresh temporary directory as
 * the data folder and captures the log, so a test sends events through Design and Progression,
 * then reads the file, lines() and the warning count. The cases cover a full disk, a symbolic link
 * in the file's place, and a data folder that moves or vanishes. The data folder, the size limit
 * and the signal handler belong to the whole process, so they are put back after use.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/Analytics.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  // A file that cannot be opened reads as an empty string, not as an error.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LocalAnalyticsTest : ::testing::Test {
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bs-analytics-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the string must be writable and holds the real
    // path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    bs::Paths::SetDataDir(dir);
  }
  void TearDown() override {
    bs::Paths::SetDataDir({});
    fs::remove_all(dir);
  }

  fs::path dir;
  bs::LocalAnalytics analytics;
  bs::LogCapture log;
};

// A file-size limit fails writes past it as a full disk would.
TEST_F(LocalAnalyticsTest, ADiskThatFillsUpIsToldOnceAndPlayGoesOn) {
  analytics.Design("Before", std::nullopt);
  // Taken after one whole line is written: used as the limit below, it leaves no room for even one
  // more byte.
  const auto before = fs::file_size(dir / "analytics.jsonl");

  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the write
  // fail with an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = old;
  // The hard limit stays as it was, so the process may raise the soft one again.
  full.rlim_cur = before;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  for (int i = 0; i < 3; ++i) analytics.Design("Lost " + std::to_string(i), 1.0f);
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and handler are both back before the first check, since a failed ASSERT returns at once
  // and would leave them changed for later tests.
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(fs::file_size(dir / "analytics.jsonl"), before);
  // Three failed writes, one warning. ASSERT, because front() below needs an entry.
  ASSERT_EQ(log.Count(bs::LogLevel::Warning), 1);
  EXPECT_NE(log.entries().front().text.find("analytics: cannot write"), std::string::npos);
  EXPECT_EQ(analytics.lines().size(), 4u);  // what a report shows is still kept
}

TEST_F(LocalAnalyticsTest, ALinkInPlaceOfTheLogIsNotWrittenThrough) {
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "mine";
  ASSERT_EQ(::symlink(victim.c_str(), (dir / "analytics.jsonl").c_str()), 0);
  analytics.Design("Event", std::nullopt);
  EXPECT_EQ(ReadFile(victim), "mine");
  EXPECT_EQ(log.Count(bs::LogLevel::Warning), 1);
}

TEST_F(LocalAnalyticsTest, LinesAreKeptInMemoryOnlyWhileAsked) {
  analytics.Design("Kept", std::nullopt);
  // Also drops what was kept before: "Kept" was in memory until now, yet lines() is empty below.
  analytics.SetKeepLines(false);
  analytics.Design("Written only", std::nullopt);
  EXPECT_TRUE(analytics.lines().empty());
  std::string file = ReadFile(dir / "analytics.jsonl");
  EXPECT_NE(file.find("Kept"), std::string::npos);
  EXPECT_NE(file.find("Written only"), std::string::npos);
}

// Lines are written over one another in memory: each holds its own event's
// fields and nothing left from a longer or other kind of line before it.
TEST_F(LocalAnalyticsTest, EachLineHoldsOnlyItsOwnEvent) {
  analytics.Progression(bs::ProgressionStatus::Start, "Level 12");
  analytics.Design("Stars:Level 12:3", 3.0f);
  analytics.Design("Quit", std::nullopt);
  analytics.Progression(bs::ProgressionStatus::Complete, "L2");
  analytics.Design("Coins", 2.5f);
  analytics.Design("say \"hi\"", std::nullopt);
  const std::vector<std::string> expected = {R"({"id":"Level 12","kind":"progression","status":"start"})",
                                             R"({"id":"Stars:Level 12:3","kind":"design","value":3})",
                                             R"({"id":"Quit","kind":"design"})",
                                             R"({"id":"L2","kind":"progression","status":"complete"})",
                                             R"({"id":"Coins","kind":"design","value":2.5})",
                                             R"({"id":"say \"hi\"","kind":"design"})"};
  std::vector<std::string> kept, written;
  // The time differs from run to run, so it is cut out: "kind":"design","time":5,"value":3 becomes
  // "kind":"design","value":3.
  auto untimed = [](const std::string& line) { return std::regex_replace(line, std::regex(R"(,"time":[^,}]*)"), ""); };
  for (const auto& line : analytics.lines()) kept.push_back(untimed(line));
  std::istringstream file(ReadFile(dir / "analytics.jsonl"));
  for (std::string line; std::getline(file, line);) written.push_back(untimed(line));
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(written, expected);
}

// The log's place is kept between lines: it must follow the data folder
// when that changes, and make the folder again when it has gone.
TEST_F(LocalAnalyticsTest, LinesFollowTheDataFolderAndMakeItAgainWhenItHasGone) {
  analytics.Design("First", std::nullopt);
  const fs::path other = dir / "other";
  bs::Paths::SetDataDir(other);
  analytics.Design("Second", std::nullopt);
  // The data folder still points here, so the next event finds its directory missing.
  fs::remove_all(other);
  analytics.Design("Third", std::nullopt);
  bs::Paths::SetDataDir(dir);
  const std::string first = ReadFile(dir / "analytics.jsonl"), second = ReadFile(other / "analytics.jsonl");
  EXPECT_NE(first.find("First"), std::string::npos);
  EXPECT_EQ(first.find("Second"), std::string::npos);
  EXPECT_EQ(second.find("Second"), std::string::npos) << "removed with its folder";
  EXPECT_NE(second.find("Third"), std::string::npos);
  EXPECT_EQ(log.Count(bs::LogLevel::Warning), 0);
}

}  // namespace
