/*
 * Checks the command line parser by itself, without starting the program. Each test builds an
 * argument list, hands it to Parse and looks either at the returned options or at the message and
 * exit code of a refusal. The refused command lines share one table, so a further rule needs only
 * another row there; accepted ones are checked field by field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

namespace {

std::optional<bs::CommandLine> Parse(std::vector<const char*> args, std::string& message, int& code) {
  // The program's name takes the place of argv[0], so a test lists only the arguments after it.
  // args is a copy, which keeps the tables of the tests unchanged.
  args.insert(args.begin(), "bankshot");
  return bs::ParseCommandLine(static_cast<int>(args.size()), args.data(), message, code);
}

TEST(ReplayCommandLineTest, ReplayOptionsNeedHeadlessAndOneLength) {
  struct Case {
    std::vector<const char*> args;
    const char* inMessage;
  };
  // The frame limit is a day at 60 frames a second: 86400 * 60 = 5184000, and the row below has
  // one frame more.
  const std::vector<Case> cases = {
      {{"--input", "a.json"}, "--input needs --headless"},
      {{"--report", "r.json"}, "--report needs --headless"},
      {{"--seconds", "2"}, "--seconds needs --headless"},
      {{"--headless", "--seconds", "2", "--frames", "120"}, "excludes"},
      {{"--headless", "--seconds", "-1"}, "--seconds"},
      {{"--headless", "--seconds", "1e9"}, "--seconds"},
      {{"--headless", "--seconds", "soon"}, "--seconds"},
      {{"--headless", "--seconds", "nan"}, "--seconds"},
      // One rule for every length of a run: a day at most.
      {{"--headless", "--frames", "5184001"}, "--frames"},
      {{"--headless", "--frames", "1e300"}, "--frames"},
      {{"--headless", "--screenshot", "s.png", "--screenshot-at", "86400.5"}, "--screenshot-at"},
      {{"--headless", "--screenshot", "s.png", "--screenshot-at", "1e300"}, "--screenshot-at"},
      {{"--headless", "--screenshot", "s.png", "--screenshot-at", "nan"}, "--screenshot-at"},
      {{"--window", "1080"}, "--window: 1080 is not WIDTHxHEIGHT"},
      {{"--window", "0x1920"}, "--window: 0x1920 is not"},
      {{"--window", "1080x1920x2"}, "--window: 1080x1920x2 is not"},
      {{"--window", "1080x99999"}, "--window: 1080x99999 is not"},
      {{"--window", "-1080x1920"}, "--window: -1080x1920 is not"},
      {{"--window", "1080 x1920"}, "--window: 1080 x1920 is not"},
      {{"--safe-area", "10,0,0"}, "--safe-area: 10,0,0 is not TOP,RIGHT,BOTTOM,LEFT"},
      {{"--safe-area", "10,0,0,-1"}, "--safe-area: 10,0,0,-1 is not"},
      {{"--safe-area", "10,0,0,0,"}, "--safe-area: 10,0,0,0, is not"},
  };
  for (const Case& c : cases) {
    std::string message;
    // Starts at a value no row expects, so the 2 below can only come from the parser.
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
  // 2.5 s at 60 frames a second: 2.5 * 60 = 150.
  EXPECT_EQ(cl->frames, 150);
  EXPECT_EQ(cl->input, "in.json");
  EXPECT_EQ(cl->report, "-");
  EXPECT_TRUE(cl->replay());

  cl = Parse({"--headless", "--frames", "10"}, message, code);
  ASSERT_TRUE(cl) << message;
  EXPECT_FALSE(cl->replay());
}

TEST(ReplayCommandLineTest, WindowSizeAndSafeAreaAreRead) {
  std::string message;
  int code = -1;
  auto cl = Parse({"--window", "1440x3200", "--safe-area", "120,0,90,8"}, message, code);
  ASSERT_TRUE(cl) << message;
  EXPECT_EQ(cl->viewWidth, 1440);
  EXPECT_EQ(cl->viewHeight, 3200);
  // The four numbers are read clockwise from the top, and all differ, so a swap of two sides would
  // show.
  EXPECT_EQ(cl->safeTop, 120);
  EXPECT_EQ(cl->safeRight, 0);
  EXPECT_EQ(cl->safeBottom, 90);
  EXPECT_EQ(cl->safeLeft, 8);
}

}  // namespace
