/*
 * Feeds command lines to ParseSolveOptions and checks the options, the message and the exit status
 * it hands back. An empty result means that the program should stop with that status: 2 for a bad
 * command line, 0 for help.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/SolveOptions.h"

namespace {

std::optional<KX::SolveOptions> Parse(std::vector<const char*> args, std::string& message, int& code) {
  // Stands in for the program name that argv carries first.
  args.insert(args.begin(), "solve");
  return KX::ParseSolveOptions(static_cast<int>(args.size()), args.data(), message, code);
}

TEST(SolveOptionsTest, BadCommandLinesAreRefusedWithStatusTwo) {
  struct Case {
    std::vector<const char*> args;
    const char* inMessage;
  };
  const std::vector<Case> cases = {
      {{}, "needs --scene NAME, --map FILE or --all"},
      {{"--scene", ""}, "needs --scene NAME, --map FILE or --all"},
      {{"--scene", "Level 1", "--all"}, "excludes"},
      {{"--scene", "Level 1", "--jobs", "0"}, "--jobs"},
      {{"--scene", "Level 1", "--jobs", "many"}, "--jobs"},
      {{"--scene", "Level 1", "--budget", "0"}, "--budget"},
      {{"--scene", "Level 1", "--budget", "-5"}, "--budget"},
      {{"--scene", "Level 1", "--budget", "nan"}, "--budget"},
      {{"--scene", "Level 1", "--directions", "2"}, "--directions"},
      {{"--scene", "Level 1", "--chart", "c.png"}, "--chart"},
      {{"--scene", "Level 1", "--seed", "3"}, "--seed"},
      {{"--scene", "Level 1", "Level 2"}, "Level 2"},
  };
  for (const Case& c : cases) {
    std::string message;
    // A value the parser does not return here, so a status left unset shows up.
    int code = -1;
    // back() on an empty vector is undefined, hence the separate name for the case without
    // arguments.
    const std::string shown = c.args.empty() ? "(nothing)" : c.args.back();
    EXPECT_FALSE(Parse(c.args, message, code)) << shown;
    EXPECT_EQ(code, 2) << shown;
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << shown << ": " << message;
  }
}

TEST(SolveOptionsTest, OptionsAreReadAndDefaultToEveryCore) {
  std::string message;
  int code = -1;
  auto o = Parse({"--all", "--chart", "c.png", "--out", "dir", "--budget", "2.5", "--directions", "90"}, message, code);
  ASSERT_TRUE(o) << message;
  EXPECT_TRUE(o->all);
  EXPECT_EQ(o->chart, "c.png");
  EXPECT_EQ(o->out, "dir");
  EXPECT_DOUBLE_EQ(o->budget, 2.5);
  EXPECT_EQ(o->directions, 90);
  // Zero is the default when --jobs is absent, yet typing --jobs 0 is refused above.
  EXPECT_EQ(o->jobs, 0);
  EXPECT_FALSE(o->first);

  o = Parse({"--help"}, message, code);
  EXPECT_FALSE(o);
  // Help gives no options either, so only the status tells it from an error.
  EXPECT_EQ(code, 0);
  EXPECT_NE(message.find("--budget"), std::string::npos);
}

}  // namespace
