/*
 * Feeds argument lists to bs::ParseCommandLine and checks both outcomes: no result, with an exit
 * code and a message, or a filled CommandLine. Parse puts a program name in front of each list, so
 * the cases hold only what a user would type after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/CommandLine.h"

namespace {

struct Case {
  std::vector<const char*> args;
  int exitCode;  // -1: parses
  const char* inMessage;
};

std::optional<bs::CommandLine> Parse(const std::vector<const char*>& args, std::string& message, int& code) {
  std::vector<const char*> argv{"bankshot"};
  argv.insert(argv.end(), args.begin(), args.end());
  return bs::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), message, code);
}

TEST(CommandLineTest, BadCommandLinesAreRefusedWithAReason) {
  // A seed must fit in 64 unsigned bits: 18446744073709551616 is 2^64, one past the largest, and
  // is refused, while the test below reads 18446744073709551615 back. Asking for help also yields
  // no CommandLine, but with exit code 0.
  const std::vector<Case> cases = {
      {{"--headless", "--frames", "-3"}, 2, "--frames"},
      {{"--headless", "--frames", "many"}, 2, "--frames"},
      {{"--frames", "10"}, 2, "--headless"},
      {{"--bogus"}, 2, "bogus"},
      {{"--seed", "x"}, 2, "--seed"},
      {{"--seed", "-1"}, 2, "--seed"},
      {{"--seed", "18446744073709551616"}, 2, "--seed"},
      {{"--seed", "99999999999999999999999"}, 2, "--seed"},
      {{"--seed", "1.5"}, 2, "--seed"},
      {{"--ads", "sometimes"}, 2, "--ads"},
      {{"--help"}, 0, "--headless"},
  };
  for (const Case& c : cases) {
    std::string message;
    // No case expects -1, so a refusal that leaves the code unset fails the check below.
    int code = -1;
    auto cl = Parse(c.args, message, code);
    EXPECT_FALSE(cl) << c.args.front();
    EXPECT_EQ(code, c.exitCode) << c.args.front();
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
  }
}

TEST(CommandLineTest, ReadsTheHeadlessOptions) {
  std::string message;
  int code = -1;
  auto cl = Parse({"--headless", "--frames", "120", "--scene", "Level 3", "--data-dir", "/tmp/x", "--seed", "7"},
                  message, code);
  ASSERT_TRUE(cl) << message;
  EXPECT_TRUE(cl->headless);
  EXPECT_EQ(cl->frames, 120);
  EXPECT_EQ(cl->scene, "Level 3");
  EXPECT_EQ(cl->dataDir, "/tmp/x");
  EXPECT_EQ(cl->seed.value_or(0), 7u);

  cl = Parse({"--seed", "18446744073709551615"}, message, code);
  ASSERT_TRUE(cl) << message;
  EXPECT_EQ(cl->seed.value_or(0), 18446744073709551615u);
}

}  // namespace
