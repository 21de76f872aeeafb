#pragma once

#include <string>
#include <unordered_map>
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

  // Where each object of a load was written (its file and place), kept only
  // once asked for, so that validate can name them when it checks what was built.
  void KeepOrigins() { keepOrigins_ = true; }
  void NoteOrigin(const void* object, const std::string& file, const std::string& location);
  // The file and place of the object; null when not noted.
  const Problem* OriginOf(const void* object) const;
  void ForgetOrigins() { origins_.clear(); }

 private:
  std::vector<Problem> problems_;
  bool keepOrigins_ = false;
  std::unordered_map<const void*, Problem> origins_;
};

}  // namespace bs::content
