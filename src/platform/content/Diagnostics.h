#pragma once

#include <string>
#include <vector>

namespace bs::content {

// One thing wrong with the content, said as "file: location: message".
struct Problem {
  std::string file;
  std::string location;
  std::string message;

  std::string Format() const;
};

// Collects every problem a load finds, so that one run reports them all.
class Diagnostics {
 public:
  void Error(std::string file, std::string location, std::string message);
  const std::vector<Problem>& problems() const { return problems_; }
  bool ok() const { return problems_.empty(); }
  std::size_t count() const { return problems_.size(); }
  // True when some problem's text contains the fragment (for tests and tools).
  bool Mentions(const std::string& fragment) const;
  // Writes every problem to the game's log as an error line.
  void LogAll() const;

 private:
  std::vector<Problem> problems_;
};

}  // namespace bs::content
