// What a phone does to a round that a desktop never does: several fingers,
// being sent to the background, and screens of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ReplayHarness.h"

namespace {

using nlohmann::ordered_json;

std::string Solution(const std::string& file) {
  std::ifstream in(std::string(BANKSHOT_CONTENT_DIR) + "/solutions/" + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Level 1's winning shot, at (1.486, -2.112) in the world: (344.3, 374.4) in
// the 540 x 960 view of a headless run.
constexpr const char* kAim = R"("screen": {"x": 344.3, "y": 374.4})";

std::string Script(const std::vector<std::string>& actions) {
  std::string text = R"({"actions": [{"at": 0.3, "tap": "Start Button"})";
  for (const std::string& a : actions) text += ",\n" + a;
  return text + "]}";
}

// What the round came to: everything but the log and the run's length.
// What the round came to. The guide's and the bullet's points are left out:
// a touch screen's finger reaches the world through other float steps than a
// scripted touch, and each screen size through its own pixels, which moves
// them by millionths of a unit.
ordered_json WithoutPoints(const test::ProgramRun& run) {
  ordered_json report = run.report;
  for (const char* key : {"aimGuide", "bulletContacts"}) report.erase(key);
  return report;
}

ordered_json Round(const test::ProgramRun& run) {
  ordered_json round = WithoutPoints(run);
  for (const char* key : {"seconds", "frames", "log"}) round.erase(key);
  return round;
}

// The guide drawn in two runs, to a thousandth of a unit.
void ExpectSameGuide(const test::ProgramRun& run, const test::ProgramRun& reference) {
  const ordered_json &a = run.report["aimGuide"], &b = reference.report["aimGuide"];
  ASSERT_EQ(a["points"].size(), b["points"].size());
  for (std::size_t i = 0; i < a["points"].size(); ++i) {
    EXPECT_NEAR(a["points"][i]["x"].get<double>(), b["points"][i]["x"].get<double>(), 1e-3) << i;
    EXPECT_NEAR(a["points"][i]["y"].get<double>(), b["points"][i]["y"].get<double>(), 1e-3) << i;
  }
}

TEST(PhoneProgramTest, ASecondFingerNeitherFiresNorMovesTheAim) {
  test::ReplayHarness h;
  const auto reference = h.Replay("Level 1",
                                  Script({std::string(R"({"at": 0.425, "touch": "began", )") + kAim + "}",
                                          std::string(R"({"at": 0.45, "touch": "ended", )") + kAim + "}"}),
                                  8);
  ASSERT_EQ(reference.exitCode, 0) << reference.errors;
  ASSERT_EQ(reference.report["result"], "won");
  ASSERT_EQ(reference.report["stars"], 3);

  const std::string first = R"({"at": 0.425, "touch": "began", "finger": 2, )" + std::string(kAim) + "}";
  const std::string lift = R"({"at": 0.45, "touch": "ended", "finger": 2, )" + std::string(kAim) + "}";
  struct Case {
    const char* what;
    std::vector<std::string> actions;
  };
  const std::vector<Case> cases = {
      {"the first finger alone", {first, lift}},
      {"a second finger taps elsewhere while the first aims",
       {first, R"({"at": 0.43, "touch": "began", "finger": 0, "screen": {"x": 60, "y": 800}})",
        R"({"at": 0.435, "touch": "moved", "finger": 0, "screen": {"x": 500, "y": 100}})",
        R"({"at": 0.44, "touch": "ended", "finger": 0, "screen": {"x": 500, "y": 100}})", lift}},
      {"a second finger goes down while the first aims and lifts after it",
       {first, R"({"at": 0.43, "touch": "began", "finger": 7, "screen": {"x": 100, "y": 300}})", lift,
        R"({"at": 0.5, "touch": "moved", "finger": 7, "screen": {"x": 400, "y": 900}})",
        R"({"at": 0.6, "touch": "ended", "finger": 7, "screen": {"x": 400, "y": 900}})"}},
      {"a finger that is already down is not pressed again",
       {first, R"({"at": 0.43, "touch": "began", "finger": 2, "screen": {"x": 10, "y": 10}})", lift}},
  };
  for (const Case& c : cases) {
    auto run = h.Replay("Level 1", Script(c.actions), 8);
    ASSERT_EQ(run.exitCode, 0) << c.what << "\n" << run.errors;
    EXPECT_EQ(Round(run), Round(reference)) << c.what;
    ExpectSameGuide(run, reference);
  }
}

TEST(PhoneProgramTest, TheBackgroundStopsTheRoundWhereItIsAndSavesOnTheWayOut) {
  test::ReplayHarness h;
  const std::string solution = Solution("level1.json");
  const auto reference = h.Replay("Level 1", solution, 8);
  ASSERT_EQ(reference.exitCode, 0) << reference.errors;
  ASSERT_EQ(reference.report["result"], "won");

  // Away for three seconds while the stone flies, and twice more later.
  ordered_json away = ordered_json::parse(solution);
  for (auto [at, to] : std::vector<std::pair<double, const char*>>{{0.7, "background"},
                                                                   {3.7, "foreground"},
                                                                   {4, "background"},
                                                                   {4, "foreground"},
                                                                   {5, "background"},
                                                                   {5.5, "background"},
                                                                   {6, "foreground"}})
    away["actions"].push_back({{"at", at}, {"app", to}});
  auto run = h.Replay("Level 1", away.dump(), 8 + 3.5);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Round(run), Round(reference));
  int gone = 0, back = 0;
  double goneAt = -1;
  for (const auto& line : run.report["log"]) {
    if (line["text"] == "gone to the background") {
      ++gone;
      goneAt = line["t"].get<double>();
    }
    if (line["text"] == "back from the background") {
      ++back;
      // No game time passes while away.
      EXPECT_EQ(line["t"].get<double>(), goneAt);
    }
  }
  // A second background in a row changes nothing.
  EXPECT_EQ(gone, 3);
  EXPECT_EQ(back, 3);

  // The encrypted store is written on the way out, though nothing asked for it yet.
  for (bool leaves : {false, true}) {
    const std::filesystem::path saves = h.folder() / (leaves ? "saves-away" : "saves-stay");
    std::filesystem::create_directories(saves);
    const std::string script = leaves ? R"({"actions": [{"at": 0.1, "app": "background"}]})" : R"({"actions": []})";
    auto quiet = h.Replay("Level 1", script, 0.3, {"--data-dir", saves.string()});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.errors;
    EXPECT_EQ(std::filesystem::exists(saves / "secure.dat"), leaves);
  }
}

TEST(PhoneProgramTest, HeldAimSurvivesTheBackgroundAndTheNextReleaseFires) {
  test::ReplayHarness h;
  const std::string aim(kAim);
  auto run =
      h.Replay("Level 1",
               Script({R"({"at": 0.425, "touch": "began", )" + aim + "}", R"({"at": 0.5, "app": "background"})",
                       R"({"at": 2, "app": "foreground"})",
                       // The finger went with the app: this lift has nothing to end.
                       R"({"at": 2.1, "touch": "ended", )" + aim + "}", R"({"at": 2.3, "touch": "began", )" + aim + "}",
                       R"({"at": 2.35, "touch": "ended", )" + aim + "}"}),
               10);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.report["result"], "won");
  EXPECT_EQ(run.report["bulletsLeft"], 2);
  const auto names = run.eventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "OnBulletShot"), 1);
  // At the second release, in game time: the 1.5 s away are not counted.
  EXPECT_NEAR(run.firstEvent("OnBulletShot"), 2.35 - 1.5, 0.02);
}

// The same touches land on the same things at every size of phone, tablet
// and window, with and without a notch to keep clear of.
TEST(PhoneProgramTest, EveryScreenShapeWinsTheSameRound) {
  test::ReplayHarness h;
  const std::string solution = Solution("level1.json");
  const auto reference = h.Replay("Level 1", solution, 8);
  ASSERT_EQ(reference.report["stars"], 3);
  for (const char* size : {"1080x1920", "720x1280", "1440x3200", "1536x2048", "1920x1080"})
    for (const char* safe : {"0,0,0,0", "120,40,90,40"}) {
      auto run = h.Replay("Level 1", solution, 8, {"--window", size, "--safe-area", safe});
      ASSERT_EQ(run.exitCode, 0) << size << " " << safe << "\n" << run.errors;
      EXPECT_EQ(WithoutPoints(run), WithoutPoints(reference)) << size << " " << safe;
      ExpectSameGuide(run, reference);
    }
}

}  // namespace
