#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

enum class LogLevel { Log, Warning, Error };

const char* LogLevelName(LogLevel level);

// The game's log. Lines go to stderr unless a capture is installed; tests and
// the headless report install captures to read what the game said.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Returns an id for RemoveSink. While any sink is installed with
  // `silenceStderr`, stderr stays quiet.
  static int AddSink(Sink sink, bool silenceStderr = false);
  static void RemoveSink(int id);
  // The lowest level that reaches stderr (sinks get every line): everything
  // until set; the game sets warnings unless asked to be verbose.
  static void SetConsoleLevel(LogLevel lowest);
};

struct LogEntry {
  LogLevel level;
  std::string text;
};

// Collects every line written while it lives.
class LogCapture {
 public:
  explicit LogCapture(bool silenceStderr = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sink_;
};

}  // namespace bs
