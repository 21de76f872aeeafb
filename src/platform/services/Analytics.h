#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bs {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ProgressionStatusName(ProgressionStatus status);

// Where analytics events go. The game only sends; nothing is read back.
class AnalyticsProvider {
 public:
  virtual ~AnalyticsProvider() = default;
  virtual void Initialize() = 0;
  virtual void Progression(ProgressionStatus status, const std::string& progression) = 0;
  virtual void Design(const std::string& eventId, std::optional<float> value) = 0;
};

// Appends every event as one JSON line to analytics.jsonl in the data folder:
//   {"kind":"progression","status":"start","id":"Level 1","time":0.5}
//   {"kind":"design","id":"Stars:Level 1:3","time":4.2}
//   {"kind":"design","id":"Coins","value":12,"time":4.3}
// `time` is seconds since launch. A line that cannot be written is told once
// and play goes on.
//
// The lines of this run are also kept in memory, for tests and replay reports,
// unless switched off: the game switches it off when no report is asked for,
// as a long run would otherwise keep every line.
class LocalAnalytics final : public AnalyticsProvider {
 public:
  LocalAnalytics();
  ~LocalAnalytics() override;
  void Initialize() override;
  void Progression(ProgressionStatus status, const std::string& progression) override;
  void Design(const std::string& eventId, std::optional<float> value) override;

  const std::vector<std::string>& lines() const { return lines_; }
  void SetKeepLines(bool keep);
  int initializations() const { return initializations_; }

 private:
  struct Writer;
  void Append(const std::string& line);  // ends in a newline
  std::unique_ptr<Writer> writer_;
  std::vector<std::string> lines_;
  bool keepLines_ = true;
  int initializations_ = 0;
  bool warned_ = false;
};

// The game's way to the analytics provider; a local provider unless replaced.
class Analytics {
 public:
  static AnalyticsProvider& Provider();
  static void SetProvider(std::unique_ptr<AnalyticsProvider> provider);
  // The local provider when it is the one in use, else null.
  static LocalAnalytics* Local();
};

}  // namespace bs
