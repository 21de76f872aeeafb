// Where the saves go when the environment says little.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/core/Paths.h"

namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class Environment {
 public:
  // Remembers the old value before changing it. The copy into a string matters, since the pointer
  // from getenv may not survive the setenv or unsetenv below.
  Environment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~Environment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Kept as a bare pointer for the destructor, so the name must outlive this object; the test
  // passes literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PathsTest, TheDataFolderIsNeverRelativeToWhereTheGameStarted) {
  // With no usable HOME, the folder is expected under the home directory in the user database.
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  const std::filesystem::path fromHome = std::filesystem::path(user->pw_dir) / ".local" / "share" / "bankshot";
  struct Case {
    std::optional<std::string> xdg, home;
    std::filesystem::path expected;
  };
  // Empty counts as unset for both variables, and a relative XDG_DATA_HOME is passed over in
  // favour of HOME.
  for (const Case& c : {Case{"/x/data", "/h", "/x/data/bankshot"}, Case{std::nullopt, "/h", "/h/.local/share/bankshot"},
                        Case{"relative", "/h", "/h/.local/share/bankshot"}, Case{std::nullopt, std::nullopt, fromHome},
                        Case{"", "", fromHome}}) {
    SCOPED_TRACE(c.xdg.value_or("(unset)") + " " + c.home.value_or("(unset)"));
    // Both are restored at the end of each pass, before the next case is set up.
    Environment xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    const std::filesystem::path dir = bs::Paths::DataDir();
    EXPECT_EQ(dir, c.expected);
    EXPECT_TRUE(dir.is_absolute());
  }
}

}  // namespace
