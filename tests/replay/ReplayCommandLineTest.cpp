#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

namespace {

std::optional<bs::CommandLine> Parse(std::vector<const char*> args, std::string& message, int& code) {
  args.insert(args.begin(), "bankshot");
  return bs::ParseCommandLine(static_cast<int>(args.size()), args.data(), message, code);
}

TEST(ReplayCommandLineTest, ReplayOptionsNeedHeadlessAndOneLength) {
  struct Case {
    std::vector<const char*> args;
    const char* inMessage;
  };
  const std::vector<Case> cases = {
      {{"--input", "a.json"}, "--input needs --headless"},
      {{"--report", "r.json"}, "--report needs --headless"},
      {{"--seconds", "2"}, "--seconds needs --headless"},
      {{"--headless", "--seconds", "2", "--frames", "120"}, "excludes"},
      {{"--headless", "--seconds", "-1"}, "--seconds"},
      {{"--headless", "--seconds", "1e9"}, "--seconds"},
      {{"--headless", "--seconds", "soon"}, "--seconds"},
      {{"--headless", "--seconds", "nan"}, "--seconds"},
  };
  for (const Case& c : cases) {
    std::string message;
    int code = -1;
    EXPECT_FALSE(Parse(c.args, message, code)) << c.args.back();
    EXPECT_EQ(code, 2) << c.args.back();
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
  }
}

TEST(ReplayCommandLineTest, SecondsBecomeFramesAndAReportMakesAReplay) {
  std::string message;
  int code = -1;
  auto cl = Parse({"--headless", "--seconds", "2.5", "--input", "in.json", "--report", "-"}, message, code);
  ASSERT_TRUE(cl) << message;
  EXPECT_EQ(cl->frames, 150);
  EXPECT_EQ(cl->input, "in.json");
  EXPECT_EQ(cl->report, "-");
  EXPECT_TRUE(cl->replay());

  cl = Parse({"--headless", "--frames", "10"}, message, code);
  ASSERT_TRUE(cl) << message;
  EXPECT_FALSE(cl->replay());
}

}  // namespace
