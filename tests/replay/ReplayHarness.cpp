/*
 * Starts the built program through the shell and gathers what it leaves: exit code, both output
 * streams and the report. Run and RunAsGiven both lead to Start and differ only in whether it adds
 * the headless and report options; Replay first writes its script to a file and then goes through
 * Run. File names in the scratch folder are fixed, so runs of one harness must follow one another,
 * and each overwrites the last. Results are copied into ProgramRun, which therefore outlives the
 * folder.
 */
#include "ReplayHarness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened yields no characters, so the result is empty and nothing is
  // thrown.
  text << in.rdbuf();
  return text.str();
}

// For /bin/sh: every argument in single quotes.
std::string Quote(const std::string& text) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped one
  // and opens it again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::vector<std::string> ProgramRun::eventNames() const {
  std::vector<std::string> names;
  if (report.contains("events"))
    for (const auto& e : report["events"]) names.push_back(e.value("name", ""));
  return names;
}

double ProgramRun::firstEvent(const std::string& name) const {
  if (report.contains("events"))
    for (const auto& e : report["events"])
      if (e.value("name", "") == name) return e.value("t", -1.0);
  return -1;
}

ReplayHarness::ReplayHarness() {
  // The process id separates test processes running side by side, the counter the harnesses within
  // one process.
  static std::atomic<int> count{0};
  folder_ = std::filesystem::temp_directory_path() /
            ("bankshot-replay-test-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

ReplayHarness::~ReplayHarness() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path ReplayHarness::Write(const std::string& name, const std::string& text) const {
  std::filesystem::path file = folder_ / name;
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

ProgramRun ReplayHarness::Run(const std::vector<std::string>& args,
                              std::map<std::string, std::string> environment) const {
  return Start(args, std::move(environment), true);
}

ProgramRun ReplayHarness::RunAsGiven(const std::vector<std::string>& args,
                                     std::map<std::string, std::string> environment) const {
  return Start(args, std::move(environment), false);
}

ProgramRun ReplayHarness::Start(const std::vector<std::string>& args, std::map<std::string, std::string> environment,
                                bool headless) const {
  const std::filesystem::path report = folder_ / "report.json";
  const std::filesystem::path errors = folder_ / "stderr.txt";
  const std::filesystem::path output = folder_ / "stdout.txt";
  // Without this, a run that wrote no report would be given the one of the run before.
  std::filesystem::remove(report);
  // try_emplace leaves a value set by the caller as it is.
  environment.try_emplace("XDG_DATA_HOME", (folder_ / "xdg").string());

  // Relative paths in the arguments, such as shot.png, thus land in the scratch folder.
  std::string command = "cd " + Quote(folder_.string()) + " && env";
  for (const auto& [name, value] : environment) command += " " + Quote(name + "=" + value);
  command += " timeout 180 " + Quote(BANKSHOT_PROGRAM);
  if (headless) command += " --headless";
  for (const std::string& a : args) command += " " + Quote(a);
  if (headless) command += " --report " + Quote(report.string());
  command += " >" + Quote(output.string()) + " 2>" + Quote(errors.string());

  ProgramRun run;
  int status = std::system(command.c_str());
  // system returns a wait status, not an exit code; -1 means the shell did not exit normally.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.errors = ReadFile(errors);
  run.output = ReadFile(output);
  if (std::filesystem::exists(report)) {
    run.reportText = ReadFile(report);
    // With exceptions off, malformed text gives a discarded value; reportText still holds the
    // bytes.
    run.report = nlohmann::ordered_json::parse(run.reportText, nullptr, false);
  }
  return run;
}

ProgramRun ReplayHarness::Replay(const std::string& scene, const std::string& script, double seconds,
                                 std::vector<std::string> moreArgs) const {
  std::vector<std::string> args = {
      "--scene", scene, "--input", Write("input.json", script).string(), "--seconds", std::to_string(seconds)};
  args.insert(args.end(), moreArgs.begin(), moreArgs.end());
  return Run(args);
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string StoredInput(const std::string& name) {
  return ReadText(std::filesystem::path(BANKSHOT_TEST_FIXTURES) / "replays" / (name + ".json"));
}

}  // namespace test
