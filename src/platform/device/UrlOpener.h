#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

// Opens web addresses in the desktop's browser. Only http and https
// addresses pass; the address goes to the opener program as one argument,
// never through a shell.
class UrlOpener {
 public:
  // Starts a program: argv[0] is its name, looked up on PATH. True when it started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  // True for an absolute http or https address with a host, made only of
  // printable ASCII (no spaces, no control characters). Otherwise false,
  // with the reason in `why`.
  static bool IsOpenable(std::string_view url, std::string& why);

  // Checks the address and hands {"xdg-open", url} to `launcher`. A refused
  // address or a failed start is an error line and false.
  static bool Open(std::string_view url, const Launcher& launcher);

  // Starts the program in the background (posix_spawnp) and reaps it when it ends.
  static bool Spawn(const std::vector<std::string>& argv);
};

}  // namespace bs
