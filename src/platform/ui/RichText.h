#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace bs {

// A stretch of text drawn in one style.
struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  Color color;
  bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs: <b>…</b>, <i>…</i> and
// <color=#rrggbb>…</color> (or #rrggbbaa) nest; anything else that looks
// like a tag, or a closing tag with nothing open, is shown as written.
// `out` is reused, so parsing the same text again allocates nothing new.
void ParseRichText(std::string_view text, Color baseColor, bool bold, bool italic, std::vector<TextRun>& out);

}  // namespace bs
