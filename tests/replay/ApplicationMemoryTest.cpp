// What a run keeps in memory only for a report: a day of play would
// otherwise keep every analytics line it ever wrote.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "platform/app/Application.h"
#include "platform/app/ReplayReport.h"
#include "platform/services/Analytics.h"
#include "replay/ReplayReport.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  bool report;
  bool keepsLines;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ApplicationMemory : public ::testing::TestWithParam<Case> {};

// The program's own start, in this process, so that what it holds can be seen.
TEST_P(ApplicationMemory, AnalyticsLinesStayInMemoryOnlyForAReport) {
  std::string pattern = (fs::temp_directory_path() / "bs-memory-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string saves = (dir / "saves").string(), report = (dir / "report.json").string();
  std::vector<const char*> args = {"bankshot", "--headless", "--scene",    "Level 1",
                                   "--frames", "30",         "--data-dir", saves.c_str()};
  if (GetParam().report) args.insert(args.end(), {"--report", report.c_str()});

  KX::RegisterGameComponents();
  bs::SetReplayReporter(&KX::AddReplayReport);
  bs::Analytics::SetProvider(nullptr);
  ASSERT_EQ(bs::RunApplication(static_cast<int>(args.size()), args.data()), 0);

  EXPECT_GT(fs::file_size(fs::path(saves) / "analytics.jsonl"), 0u);
  EXPECT_EQ(bs::Analytics::Local()->lines().empty(), !GetParam().keepsLines);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Runs, ApplicationMemory,
                         ::testing::Values(Case{"Plain", false, false}, Case{"WithAReport", true, true}),
                         [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
