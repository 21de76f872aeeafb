/*
 * Exercises the static device facade and the package name reader against a temporary folder. The
 * facade's state is shared by the whole process, so the fixture redirects the data folder, resets
 * the facade and makes it headless before each test, then undoes this afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceId.h"
#include "platform/device/PackageInfo.h"

namespace {

namespace fs = std::filesystem;

struct DeviceTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("bs-devicefacade-" + std::to_string(::getpid()));
  // Initialised before the constructor body runs, so it holds the folder in use before SetDataDir
  // replaces it.
  fs::path oldData = bs::Paths::DataDir();
  DeviceTest() {
    fs::create_directories(dir);
    bs::Paths::SetDataDir(dir / "data");
    bs::Device::Reset();
    bs::Device::SetHeadless(true);
  }
  ~DeviceTest() override {
    bs::Device::Reset();
    bs::Paths::SetDataDir(oldData);
    fs::remove_all(dir);
  }
};

TEST_F(DeviceTest, TheIdentifierLivesInTheDataFolderAndOutlivesTheRun) {
  std::string id = bs::Device::UniqueIdentifier();
  EXPECT_TRUE(fs::exists(dir / "data" / bs::DeviceId::kFileName));
  // Drops what is held in memory, so the second identifier has to come from the file.
  bs::Device::Reset();  // as a new run
  EXPECT_EQ(bs::Device::UniqueIdentifier(), id);
}

TEST_F(DeviceTest, HeadlessVibrationIsCountedAndLogged) {
  bs::LogCapture log;
  bs::Device::Vibrate();
  bs::Device::Vibrate();
  // Exactly 2 because the fixture's Reset started the count afresh.
  EXPECT_EQ(bs::Device::vibrationCount(), 2);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Log, "vibrate"));
}

TEST_F(DeviceTest, PackageNameComesFromItsSettingsFile) {
  struct Case {
    const char* content;  // null: no file
    const char* name;
    bool error;
  } cases[] = {
      {R"({"packageName": "org.example.shooter"})", "org.example.shooter", false},
      {nullptr, bs::PackageInfo::kDefaultName, true},
      {"{ broken", bs::PackageInfo::kDefaultName, true},
      {R"({"packageName": 7})", bs::PackageInfo::kDefaultName, true},
      {R"({"packageName": "no spaces.allowed here"})", bs::PackageInfo::kDefaultName, true},
      {R"({"packageName": "single"})", bs::PackageInfo::kDefaultName, true},
      {R"({"packageName": "com.1bad"})", bs::PackageInfo::kDefaultName, true},
  };
  // Missing file, broken JSON, wrong value type and malformed names share one outcome: the default
  // name and a single error. Among the names, "single" has no dot and "com.1bad" has a part
  // starting with a digit.
  for (const Case& c : cases) {
    fs::path file = dir / "device.json";
    // Without this the case with no file would read the previous case's content.
    fs::remove(file);
    if (c.content) std::ofstream(file) << c.content;
    bs::LogCapture log;
    EXPECT_EQ(bs::PackageInfo::ReadName(file), c.name) << (c.content ? c.content : "(none)");
    EXPECT_EQ(log.Count(bs::LogLevel::Error), c.error ? 1 : 0) << (c.content ? c.content : "(none)");
  }
}

TEST_F(DeviceTest, TheShippedSettingsNameAWellFormedPackage) {
  bs::LogCapture log;
  EXPECT_TRUE(bs::PackageInfo::IsWellFormed(bs::Device::PackageName()));
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 0);
}

}  // namespace
