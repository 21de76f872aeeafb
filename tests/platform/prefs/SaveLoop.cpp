// The saving game of scripts/crash-test.sh, on the real stores:
//   prefs_save_loop save DIR   saves generation after generation into both
//                              stores, printing each generation once both
//                              saves of it have returned, until killed;
//   prefs_save_loop check DIR  reads both stores back and prints
//                              "plain G secure G refused R mixed M", where a
//                              mixed store holds values of two generations;
//   prefs_save_loop win DIR K  saves one won round's outcome as the game
//                              does (the level and the stars in the plain
//                              store, the coins in the secure one, saved
//                              together), killing itself right after the
//                              K-th rename of a store file (0: never);
//   prefs_save_loop rounds DIR reads them back and prints "round R partial P",
//                              P being 1 when the stores hold parts of two
//                              different rounds.
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SaveTogether.h"
#include "platform/prefs/SecurePrefs.h"

// Linked with --wrap=rename: the moment right after a store file is made
// whole is where a kill hurts most.
extern "C" int __real_rename(const char* from, const char* to);
namespace {
int killAfterRenames = 0;
}
extern "C" int __wrap_rename(const char* from, const char* to) {
  int result = __real_rename(from, to);
  if (killAfterRenames > 0 && --killAfterRenames == 0) ::raise(SIGKILL);
  return result;
}

namespace {

constexpr int kKeys = 2000;
constexpr std::size_t kBlobSize = 256 << 10;

std::string BlobOf(int generation) { return std::string(kBlobSize, static_cast<char>('a' + generation % 26)); }

template <class Store>
void Fill(int generation) {
  Store::SetInt("Generation", generation);
  for (int i = 0; i < kKeys; ++i) Store::SetInt("Key" + std::to_string(i), generation);
  Store::SetString("Blob", BlobOf(generation));
}

// The store's generation, or -1 for an empty one; `mixed` when its values disagree.
template <class Store>
int Generation(bool& mixed) {
  int generation = Store::GetInt("Generation", -1);
  if (generation < 0) return -1;
  for (int i = 0; i < kKeys; ++i) mixed = mixed || Store::GetInt("Key" + std::to_string(i), -2) != generation;
  mixed = mixed || Store::GetString("Blob", "") != BlobOf(generation);
  return generation;
}

}  // namespace

// One round won: what the game's win saves, in its order.
void Win() {
  const int round = bs::PlainPrefs::GetInt("Stars") + 1;
  bs::SaveTogether together;
  bs::PlainPrefs::SetInt("Level", round);
  bs::PlainPrefs::Save();
  bs::SecurePrefs::SetInt("Coin", round * 10);
  bs::SecurePrefs::Save();
  bs::PlainPrefs::SetInt("Stars", round);
  bs::PlainPrefs::Save();
}

int main(int argc, char** argv) {
  const bool known = argc >= 3 && (std::strcmp(argv[1], "save") == 0 || std::strcmp(argv[1], "check") == 0 ||
                                   std::strcmp(argv[1], "win") == 0 || std::strcmp(argv[1], "rounds") == 0);
  if (!known || argc != (std::strcmp(argv[1], "win") == 0 ? 4 : 3)) {
    std::fprintf(stderr, "usage: prefs_save_loop save|check|rounds DIR, or prefs_save_loop win DIR K\n");
    return 2;
  }
  bs::Paths::SetDataDir(argv[2]);
  int refused = 0;
  bs::Log::AddSink([&refused](bs::LogLevel level, std::string_view) { refused += level == bs::LogLevel::Error; }, true);
  if (!bs::SecurePrefs::Setup("crash-password-22chars", "crash-salt-19-chars")) return 1;

  if (std::strcmp(argv[1], "win") == 0) {
    killAfterRenames = std::atoi(argv[3]);
    Win();
    std::printf("won %d\n", bs::PlainPrefs::GetInt("Stars"));
    return 0;
  }
  if (std::strcmp(argv[1], "rounds") == 0) {
    const int stars = bs::PlainPrefs::GetInt("Stars");
    const bool partial = bs::PlainPrefs::GetInt("Level") != stars || bs::SecurePrefs::GetInt("Coin") != stars * 10;
    std::printf("round %d partial %d refused %d\n", stars, partial ? 1 : 0, refused);
    return 0;
  }

  bool mixed = false;
  int plain = Generation<bs::PlainPrefs>(mixed);
  int secure = Generation<bs::SecurePrefs>(mixed);
  if (std::strcmp(argv[1], "check") == 0) {
    std::printf("plain %d secure %d refused %d mixed %d\n", plain, secure, refused, mixed ? 1 : 0);
    return 0;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (int generation = std::max(plain, secure) + 1;; ++generation) {
    Fill<bs::PlainPrefs>(generation);
    Fill<bs::SecurePrefs>(generation);
    if (!bs::PlainPrefs::Save() || !bs::SecurePrefs::Save()) return 1;
    std::printf("%d\n", generation);
    std::fflush(stdout);
  }
}
