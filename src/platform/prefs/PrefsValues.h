#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bs {

// The contents of one saved-state store: key -> 32-bit integer or string.
class PrefsValues {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  bool Has(std::string_view key) const;
  // nullopt when the key is absent or holds the other type.
  std::optional<std::int32_t> Int(std::string_view key) const;
  std::optional<std::string> String(std::string_view key) const;
  void Set(std::string_view key, Value value);
  // Entries of `newer` replace ours.
  void MergeFrom(const PrefsValues& newer);
  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  void clear() { values_.clear(); }

  // One JSON object of integers and strings.
  std::string ToJson() const;
  // nullopt, with `error` telling why, unless the text is one JSON object.
  // Values that are neither 32-bit integers nor strings are left out, each
  // described in `unusable`: one bad value must not cost the others.
  static std::optional<PrefsValues> FromJson(std::string_view text, std::string& error,
                                             std::vector<std::string>& unusable);

 private:
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace bs
