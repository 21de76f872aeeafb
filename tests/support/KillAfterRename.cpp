// Preloaded into the game by scripts/crash-test.sh: the process kills itself
// right after the N-th rename onto a file named $BANKSHOT_KILL_AFTER_RENAME_OF
// (N is $BANKSHOT_KILL_AFTER_RENAMES, 1 by default), the moment a store has
// just been made whole and the next one not yet.
#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>

extern "C" int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
  static const char* name = std::getenv("BANKSHOT_KILL_AFTER_RENAME_OF");
  static int left = [] {
    const char* n = std::getenv("BANKSHOT_KILL_AFTER_RENAMES");
    return n ? std::atoi(n) : 1;
  }();
  const int result = real(from, to);
  if (result == 0 && name && left > 0) {
    const char* base = std::strrchr(to, '/');
    if (std::strcmp(base ? base + 1 : to, name) == 0 && --left == 0) ::raise(SIGKILL);
  }
  return result;
}
