#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace test {

// What one run of the program left behind.
struct ProgramRun {
  int exitCode = -1;
  std::string errors;             // everything it wrote to stderr
  std::string output;             // and to stdout
  std::string reportText;         // the report's bytes; empty when none was written
  nlohmann::ordered_json report;  // parsed; null when none was written

  // The names of the events raised, in order.
  std::vector<std::string> eventNames() const;
  // The time of the first event of that name; negative when it was not raised.
  double firstEvent(const std::string& name) const;
};

// Runs the real program headless, in a scratch folder of its own, as tools
// and designers do. A replay test is then a script and a few lines:
//   test::ReplayHarness h;
//   auto run = h.Replay("Level 1", R"({"actions": [{"at": 0.2, "tap": "Start Button"}]})", 2);
//   EXPECT_EQ(run.report["result"], "playing");
class ReplayHarness {
 public:
  ReplayHarness();
  ~ReplayHarness();
  ReplayHarness(const ReplayHarness&) = delete;
  ReplayHarness& operator=(const ReplayHarness&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // Writes a file into the scratch folder and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& text) const;

  // `bankshot --headless ARGS --report <scratch>/report.json`, with the
  // environment's additions (XDG_DATA_HOME points into the scratch folder
  // unless set here). A run that does not end within three minutes is
  // stopped (exit code 124): a solve under the sanitizers on two cores takes
  // about one.
  ProgramRun Run(const std::vector<std::string>& args, std::map<std::string, std::string> environment = {}) const;
  // `bankshot ARGS`, exactly: the window game unless ARGS say --headless; no
  // report unless ARGS ask for one.
  ProgramRun RunAsGiven(const std::vector<std::string>& args,
                        std::map<std::string, std::string> environment = {}) const;
  // Plays `script` (the input file's text) on `scene` for `seconds`.
  ProgramRun Replay(const std::string& scene, const std::string& script, double seconds,
                    std::vector<std::string> moreArgs = {}) const;

 private:
  ProgramRun Start(const std::vector<std::string>& args, std::map<std::string, std::string> environment,
                   bool headless) const;

  std::filesystem::path folder_;
};

// The whole text of a file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);
// A stored replay input of tests/fixtures/replays, by its name without ".json".
std::string StoredInput(const std::string& name);

}  // namespace test
