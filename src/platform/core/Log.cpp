/*
 * Passes each log line to the registered sinks in the order they were added, then to stderr unless
 * a sink asked for silence. LogCapture is built on the same mechanism: it registers a sink for its
 * lifetime and keeps the lines for later searching.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace bs {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
  bool silenceStderr;
};

// The list is created on first use, so logging works even from another file's static initialisers.
std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}

int nextSinkId = 1;
LogLevel consoleLevel = LogLevel::Log;

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Log:
      return "log";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "log";
}

void Log::Info(std::string_view text) { Write(LogLevel::Log, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  bool quiet = false;
  // A sink may remove itself while we call it; walk by index over a stable count.
  auto& sinks = Sinks();
  for (std::size_t i = 0; i < sinks.size(); ++i) {
    // Read before the call, since the sink may remove its own entry.
    quiet = quiet || sinks[i].silenceStderr;
    // The copy keeps the callable alive while it runs, even if it erases its entry from the list.
    auto sink = sinks[i].sink;
    sink(level, text);
  }
  // The console level limits stderr only; sinks receive every level. The explicit length is needed
  // because a string_view need not end in a null character.
  if (!quiet && level >= consoleLevel) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
}

void Log::SetConsoleLevel(LogLevel lowest) { consoleLevel = lowest; }

int Log::AddSink(Sink sink, bool silenceStderr) {
  int id = nextSinkId++;
  Sinks().push_back({id, std::move(sink), silenceStderr});
  return id;
}

// Ids are not reused, so removing one twice, or an unknown one, does nothing.
void Log::RemoveSink(int id) {
  auto& sinks = Sinks();
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }), sinks.end());
}

// The sink holds this object's address, so the capture must stay where it is until its destructor
// removes the sink.
LogCapture::LogCapture(bool silenceStderr)
    : sink_(Log::AddSink(
          [this](LogLevel level, std::string_view text) {
            entries_.push_back({level, std::string(text)});
          },
          silenceStderr)) {}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace bs
