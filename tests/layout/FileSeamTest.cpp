// Holds the file seam by reading the sources: shipped content is read only
// through AssetReader and saves are written only into the data folder, so
// nothing outside the few files below opens a file by path, starts a
// process or reads a clock of its own (the engine's Time is the game's clock).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Paths relative to the repository; a folder allows everything below it.
const std::map<std::string, std::string> kAllowed = {
    // The seam itself.
    {"src/platform/core/AssetReader.cpp", "the one reader of shipped content"},
    {"src/platform/core/RegularFile.cpp", "reads a file put in place by others, refusing what is not a regular file"},
    {"src/platform/core/Paths.cpp",
     "the data folder: opens saves for writing, locks the folder, makes scratch folders"},
    {"src/platform/prefs/StoreFile.cpp",
     "the save stores' own file in the data folder, written aside and renamed over; "
     "stamps a set-aside file with the time"},
    {"src/platform/prefs/InstallKeyFile.cpp",
     "the install key's own file in the data folder, made private and linked into place"},
    {"src/platform/device/DeviceId.cpp", "the device id's own file in the data folder"},
    {"src/platform/render/RasterCache.cpp",
     "slow rasters kept in the data folder's cache: read whole, written aside and renamed over, the oldest removed"},
    {"src/platform/app/DataFolder.cpp", "copies the stores into a headless run's scratch data folder and removes it"},
    // Content code that looks at the disk only where there is one.
    {"src/platform/content/detail/SceneReader.cpp",
     "an include cycle is found by the canonical path, the plain one where the file is not on disk"},
    // Desktop tools inside the game program, never on a phone.
    {"src/platform/content/Validate.cpp", "--validate lists every content file to check it"},
    {"src/platform/app/ReplayScript.cpp", "reads the replay named by --input on the command line"},
    {"src/platform/app/LevelSource.cpp", "finds the map named by --map on the command line"},
    {"src/platform/app/LevelWatch.cpp", "the designer's live reload: rereads the edited map, paced by a wall clock"},
    {"src/platform/app/LevelWatch.h", "the designer's live reload: its clock type"},
    {"src/platform/render/Window.cpp", "writes the --screenshot file named on the command line"},
    {"src/platform/audio/MixerAudioBackend.cpp",
     "points stderr at /dev/null while the sound libraries look for a device, so that no device is one line"},
    {"src/platform/device/UrlOpener.cpp",
     "the desktop's URL opener starts the system's opener program; a phone "
     "swaps in its own provider"},
    {"src/solver", "the level solver, a tool: forks a worker per shot, measures CPU time, writes reports and charts"},
    // Not the game at all.
    {"bench", "benchmarks time themselves and read the process's memory figures"},
    {"tests", "tests make and read fixture files"},
    {"tools", "build-time and server tools"},
};

// Calls, types and includes that reach files, processes or clocks directly.
const std::vector<std::string> kFileCalls = {"fopen",       "freopen",        "fdopen",       "open",
                                             "openat",      "creat",          "opendir",      "mkstemp",
                                             "mkdtemp",     "SDL_RWFromFile", "SDL_LoadFile", "SDL_LoadBMP",
                                             "SDL_SaveBMP", "IMG_Load",       "IMG_SavePNG",  "IMG_SaveJPG",
                                             "Mix_LoadWAV", "Mix_LoadMUS",    "TTF_OpenFont", "TTF_OpenFontIndex"};
// These are types and headers, so they count wherever they stand, even in an include or a
// declaration. Whole words are matched, which is why ifstream needs its own entry beside fstream.
const std::vector<std::string> kFileWords = {"ifstream", "ofstream", "fstream", "FILE"};
// std::filesystem calls that look at or change the disk; a path's own
// arithmetic (`/`, lexically_normal, absolute) is free to all.
const std::vector<std::string> kFileQueries = {"exists",
                                               "is_regular_file",
                                               "is_directory",
                                               "is_symlink",
                                               "status",
                                               "symlink_status",
                                               "file_size",
                                               "last_write_time",
                                               "directory_iterator",
                                               "recursive_directory_iterator",
                                               "create_directory",
                                               "create_directories",
                                               "remove",
                                               "remove_all",
                                               "rename",
                                               "copy",
                                               "copy_file",
                                               "canonical",
                                               "weakly_canonical",
                                               "temp_directory_path",
                                               "current_path",
                                               "permissions",
                                               "resize_file"};
// Each variant is listed because only whole words match: execv does not cover execve.
const std::vector<std::string> kProcessCalls = {"fork",   "vfork",  "execv",  "execve",      "execvp",
                                                "execl",  "execlp", "execle", "posix_spawn", "posix_spawnp",
                                                "system", "popen",  "waitpid"};
// The plain time call is not in this list; Findings looks for it by its written forms, since many
// classes have a member of that name.
const std::vector<std::string> kClockCalls = {"clock", "clock_gettime", "gettimeofday", "localtime", "gmtime"};
// Looked for as words, not calls: in steady_clock::now() no parenthesis follows the name itself.
const std::vector<std::string> kClockWords = {"steady_clock", "system_clock", "high_resolution_clock"};

// The cast matters because isalnum is undefined for a negative char, which a byte of UTF-8 text
// can be.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The code of a source with comments, string and character literals blanked,
// so that a word in a log line or a comment is never taken for a call.
std::string CodeOnly(const std::string& text) {
  // The result keeps the length and the line breaks of the text, so a position found in it gives
  // the right line of the source.
  std::string out = text;
  enum { Code, Line, Block, Str, Chr } state = Code;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case Code:
        // A single quote right after a hex digit is taken for a digit separator, as in 0x1'000,
        // and opens no literal. In c = 'a' the quote follows a space and does open one.
        if (c == '/' && next == '/')
          state = Line;
        else if (c == '/' && next == '*')
          state = Block;
        else if (c == '"')
          state = Str;
        else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))))
          state = Chr;
        // Skips the blanking at the foot of the loop, so code passes through as it is, along with
        // the mark that opens a comment or literal.
        continue;
      case Line:
        if (c == '\n') state = Code;
        break;
      case Block:
        if (c == '*' && next == '/') {
          // Both characters of the end mark are blanked and stepped over together, so that its
          // slash cannot be read again as the start of another comment.
          out[i] = out[i + 1] = ' ';
          ++i;
          state = Code;
          continue;
        }
        break;
      case Str:
      case Chr:
        // An escaped character is blanked with its backslash, so \" does not end the string. A
        // line break after the backslash is left for the next round, which keeps it in the output
        // and the line count right.
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < text.size() && text[i + 1] != '\n') out[++i] = ' ';
          continue;
        }
        // Only the quote that matches the state ends the literal, so an apostrophe inside a string
        // does not.
        if (c == (state == Str ? '"' : '\'')) {
          state = Code;
          continue;
        }
        break;
    }
    // Reached only inside comments and literals. Line breaks survive, because Findings counts them
    // to get line numbers.
    if (c != '\n') out[i] = ' ';
  }
  return out;
}

// True when the word at `at` is a member or function of that name being
// declared or defined (`bool open() const`, `Foo::open(`), not a library call.
bool Declared(const std::string& code, std::size_t at) {
  std::size_t k = at;
  // A qualified name is judged by its scope alone. Door::open( has the scope Door and is passed
  // over; ::open( has an empty scope and std::system( has std, so both count as library calls.
  if (k >= 2 && code.compare(k - 2, 2, "::") == 0) {
    std::size_t start = k - 2;
    while (start > 0 && IsWordChar(code[start - 1])) --start;
    const std::string scope = code.substr(start, k - 2 - start);
    return !scope.empty() && scope != "std";
  }
  while (k > 0 && (code[k - 1] == ' ' || code[k - 1] == '\t')) --k;
  // With nothing in front there is no return type, so the word is a call. The loop above skips
  // blanks and tabs but not line breaks, so a name that begins its line counts as a call too.
  if (k == 0) return false;
  // A star in front is read as the end of a pointer return type, as in PhysicsSystem* system().
  if (code[k - 1] == '*') return true;
  // After an operator, bracket or semicolon the word is a call, as in p = fork() or if (x)
  // open(path).
  if (!IsWordChar(code[k - 1])) return false;
  std::size_t start = k;
  while (start > 0 && IsWordChar(code[start - 1])) --start;
  const std::string before = code.substr(start, k - start);
  // Two words in a row look like a type and a name, as in bool open(), unless the first is a
  // keyword that can stand before a call: return fork() must still be found.
  return before != "return" && before != "else" && before != "do";
}

// Places where `name` stands as a word of its own, not as a member (a.name,
// p->name); with `call`, only where it is called.
std::vector<std::size_t> Uses(const std::string& code, const std::string& name, bool call) {
  // Gives offsets into the code, which Findings turns into lines. The Declared test applies only
  // with call set, because a type name such as FILE counts in a declaration as well.
  std::vector<std::size_t> found;
  for (std::size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    // The > is the end of an arrow, so door->open() is passed over like menu.open(). A word
    // character in front means that the match is the tail of a longer name.
    if (at > 0 && (IsWordChar(code[at - 1]) || code[at - 1] == '.' || code[at - 1] == '>')) continue;
    // Keeps IMG_Load from matching inside IMG_Load_RW, which takes an opened stream and not a
    // path.
    if (end < code.size() && IsWordChar(code[end])) continue;
    if (call) {
      // Blanks and tabs may stand between the name and its parenthesis.
      std::size_t k = end;
      while (k < code.size() && (code[k] == ' ' || code[k] == '\t')) ++k;
      if (k >= code.size() || code[k] != '(') continue;
      if (Declared(code, at)) continue;
    }
    found.push_back(at);
  }
  return found;
}

// The line counts from 1. The text is the kind and then the name, such as "file call fopen", and
// the scan's own test compares it word for word.
struct Finding {
  int line;
  std::string what;
};

// Works on the blanked code, then gathers findings list by list, so they come out by kind and not
// in line order. The time call is searched by its written forms. Since ::time( also matches inside
// std::time(, a match with std in front is dropped there, or one call would be reported twice.
std::vector<Finding> Findings(const std::string& text) {
  const std::string code = CodeOnly(text);
  std::vector<Finding> out;
  auto add = [&](const std::vector<std::string>& names, bool call, const std::string& kind) {
    for (const std::string& name : names)
      for (std::size_t at : Uses(code, name, call))
        out.push_back({1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n')), kind + " " + name});
  };
  add(kFileCalls, true, "file call");
  add(kFileWords, false, "file stream");
  add(kProcessCalls, true, "process call");
  add(kClockCalls, true, "clock call");
  add(kClockWords, false, "clock");
  // These names need their filesystem scope, since remove or copy alone could be anything:
  // std::remove(v.begin(), v.end(), 0) is an algorithm and gives nothing. No parenthesis is asked
  // for, so that an iterator type in a declaration is found too.
  for (const std::string& name : kFileQueries)
    for (const char* scope : {"std::filesystem::", "fs::"})
      for (std::size_t at : Uses(code, scope + name, false))
        out.push_back({1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n')), "file query " + name});
  // time() only as the C library's, never a member of that name.
  for (const char* form : {"std::time(", "::time(", " time(nullptr", " time(NULL", "(time(nullptr"})
    for (std::size_t at = code.find(form); at != std::string::npos; at = code.find(form, at + 1))
      if (std::string(form) != "::time(" || at < 3 || code.compare(at - 3, 3, "std") != 0)
        out.push_back({1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n')), "clock call time"});
  return out;
}

bool Allowed(const std::string& file) {
  for (const auto& [path, why] : kAllowed)
    if (file == path || file.rfind(path + "/", 0) == 0) return true;
  return false;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FileSeamTest, OnlyTheAllowedFilesReachFilesProcessesAndClocks) {
  const fs::path root = BANKSHOT_REPO_DIR;
  int scanned = 0;
  // The tests folder is not walked at all, though it has an entry in the table as well.
  for (const char* top : {"src", "bench", "tools"}) {
    if (!fs::exists(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      // Counted before the allowed files are passed over, so the total at the end covers all
      // sources seen.
      ++scanned;
      // The generic form has forward slashes on every system, as the keys of kAllowed do.
      const std::string file = fs::relative(entry.path(), root).generic_string();
      if (Allowed(file)) continue;
      // Each finding is a failure of its own and does not stop the walk, so one run lists them
      // all.
      for (const Finding& f : Findings(Read(entry.path())))
        ADD_FAILURE() << file << ":" << f.line << ": " << f.what
                      << ": read shipped files through AssetReader, write saves through Paths, "
                         "take time from the engine's Time";
    }
  }
  // Without this a wrong root folder would leave nothing to scan, and the test would pass without
  // having looked at any source.
  EXPECT_GT(scanned, 100) << "the sources were not found";
}

// An entry left behind after its file is gone would silently allow whatever is later put at that
// path, so the table has to shrink with the sources.
TEST(FileSeamTest, EveryAllowedPathExists) {
  for (const auto& [path, why] : kAllowed)
    EXPECT_TRUE(fs::exists(fs::path(BANKSHOT_REPO_DIR) / path)) << path << " is allowed but gone: " << why;
}

// Pairs of snippets that must be found with near misses that must not, such as fork() after return
// beside a member declared as open(). A change to CodeOnly, Declared, Uses or the name lists
// should bring a case here.
TEST(FileSeamTest, TheScanFindsWhatItShould) {
  struct Case {
    const char* code;
    const char* found;  // empty when nothing should be
  };
  for (Case c : {
           Case{"std::ifstream in(file);", "file stream ifstream"},
           Case{"#include <fstream>", "file stream fstream"},
           Case{"FILE* f = fopen(name, \"r\");", "file stream FILE"},
           Case{"int fd = ::open(path.c_str(), O_RDONLY);", "file call open"},
           Case{"auto* s = IMG_Load(path);", "file call IMG_Load"},
           Case{"pid_t p = fork();", "process call fork"},
           Case{"std::system(\"ls\");", "process call system"},
           Case{"auto t = std::chrono::steady_clock::now();", "clock steady_clock"},
           Case{"std::time_t now = std::time(nullptr);", "clock call time"},
           Case{"auto* s = IMG_Load_RW(rw, 1);", ""},
           Case{"menu.open(); door->open();", ""},
           Case{"bool Open(const Path& p);", ""},
           Case{"float time() const { return t_; }", ""},
           Case{"bool open() const { return open_; }", ""},
           Case{"PhysicsSystem* system() const;", ""},
           Case{"bool Door::open(int how) {", ""},
           Case{"return fork();", "process call fork"},
           Case{"if (std::filesystem::exists(file, ec)) {", "file query exists"},
           Case{"fs::recursive_directory_iterator it(dir, ec), end;", "file query recursive_directory_iterator"},
           Case{"auto full = std::filesystem::absolute(file, ec).lexically_normal();", ""},
           Case{"std::remove(v.begin(), v.end(), 0);", ""},
           Case{"if (x) open(path, O_RDONLY);", "file call open"},
           Case{"// fopen(file) would not work on a phone", ""},
           Case{"Log::Error(\"cannot open(file)\");", ""},
           Case{"int x = 0x1'000; auto c = 'a';", ""},
       }) {
    const auto found = Findings(c.code);
    if (*c.found == '\0') {
      EXPECT_TRUE(found.empty()) << c.code << " -> " << (found.empty() ? "" : found.front().what);
    } else {
      // One matching finding is enough, because a snippet can give several: FILE* f = fopen(name,
      // "r") gives the fopen call first and then the FILE word that the case names.
      bool hit = false;
      for (const Finding& f : found) hit = hit || f.what == c.found;
      EXPECT_TRUE(hit) << c.code << " should give " << c.found;
    }
  }
}

}  // namespace
