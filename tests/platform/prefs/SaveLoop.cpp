// The saving game of scripts/crash-test.sh, on the real stores:
//   prefs_save_loop save DIR   saves generation after generation into both
//                              stores, printing each generation once both
//                              saves of it have returned, until killed;
//   prefs_save_loop check DIR  reads both stores back and prints
//                              "plain G secure G refused R mixed M", where a
//                              mixed store holds values of two generations.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SecurePrefs.h"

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

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "save") != 0 && std::strcmp(argv[1], "check") != 0)) {
    std::fprintf(stderr, "usage: prefs_save_loop save|check DIR\n");
    return 2;
  }
  bs::Paths::SetDataDir(argv[2]);
  int refused = 0;
  bs::Log::AddSink([&refused](bs::LogLevel level, std::string_view) { refused += level == bs::LogLevel::Error; }, true);
  if (!bs::SecurePrefs::Setup("crash-password-22chars", "crash-salt-19-chars")) return 1;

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
