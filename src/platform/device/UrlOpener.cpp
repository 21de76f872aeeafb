/*
 * Vets a web address and passes it to a launcher as the argument of an opener program. Open calls
 * the launcher only after IsOpenable accepts the address, and logs either kind of failure. Spawn
 * has the launcher's signature, so it can be handed to Open; it starts a real process, or in a web
 * build asks the page to open the address.
 */
#include "platform/device/UrlOpener.h"

#ifdef __EMSCRIPTEN__
// web/library.js: the page opens an address in a new tab.
extern "C" void bankshot_open_url(const char* url);
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace bs {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url, std::string& why) {
  for (char c : url) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) {
      why = "it holds a space, a control character or a non-ASCII byte";
      return false;
    }
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else {
    why = "only http and https addresses are opened";
    return false;
  }
  // scheme://[user@]host[:port][/path][?query][#fragment]; the host may be [IPv6].
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Cuts at the last '@', so "a@b@host:80" leaves "host:80" and user text is not taken for the
  // host.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host;
  // An IPv6 host has colons of its own, so it ends at ']' instead: "[::1]:80" gives "[::1]". An
  // empty "[]" or a missing ']' leaves the host empty, which is refused below.
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close != std::string_view::npos && close > 1) host = authority.substr(0, close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  if (host.empty()) {
    why = "it names no host";
    return false;
  }
  return true;
}

bool UrlOpener::Open(std::string_view url, const Launcher& launcher) {
  std::string why;
  if (!IsOpenable(url, why)) {
    Log::Error("refused to open the address \"" + std::string(url) + "\": " + why);
    return false;
  }
  // An empty launcher counts as a failed start; calling it would throw.
  if (!launcher || !launcher({"xdg-open", std::string(url)})) {
    Log::Error("could not start xdg-open for " + std::string(url));
    return false;
  }
  return true;
}

bool UrlOpener::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
#ifdef __EMSCRIPTEN__
  // A page starts no programs: the browser opens the address in a tab of its own.
  if (argv.size() != 2 || argv[0] != "xdg-open") return false;
  bankshot_open_url(argv[1].c_str());
  return true;
#else
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow the strings of `argv`, which outlive the spawn call; the list must end in
  // null.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // The error number is the return value, not errno.
  int failed = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (failed) {
    Log::Error("cannot start " + argv[0] + ": " + std::strerror(failed));
    return false;
  }
  // The opener may run as long as the browser it starts; wait for it aside.
  std::thread([pid] {
    // Without this wait the ended child would stay a zombie; a signal's interruption only repeats
    // it.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

}  // namespace bs
