#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/Analytics.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LocalAnalyticsTest : ::testing::Test {
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bs-analytics-XXXXXX").string();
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
  const auto before = fs::file_size(dir / "analytics.jsonl");

  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = old;
  full.rlim_cur = before;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  for (int i = 0; i < 3; ++i) analytics.Design("Lost " + std::to_string(i), 1.0f);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(fs::file_size(dir / "analytics.jsonl"), before);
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
  analytics.SetKeepLines(false);
  analytics.Design("Written only", std::nullopt);
  EXPECT_TRUE(analytics.lines().empty());
  std::string file = ReadFile(dir / "analytics.jsonl");
  EXPECT_NE(file.find("Kept"), std::string::npos);
  EXPECT_NE(file.find("Written only"), std::string::npos);
}

}  // namespace
