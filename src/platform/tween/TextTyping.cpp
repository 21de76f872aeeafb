#include "platform/tween/TextTyping.h"

#include <cstddef>

namespace bs {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the tag starting at i, or 0 when there is none (a '<' without
// its '>' is plain text).
std::size_t TagLength(std::string_view text, std::size_t i, bool richText) {
  if (!richText || text[i] != '<') return 0;
  std::size_t close = text.find('>', i + 1);
  return close == std::string_view::npos ? 0 : close - i + 1;
}

std::size_t CharLength(std::string_view text, std::size_t i) {
  std::size_t n = 1;
  while (i + n < text.size() && IsContinuation(text[i + n])) ++n;
  return n;
}

}  // namespace

int TypedLength(std::string_view text, bool richText) {
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (std::size_t tag = TagLength(text, i, richText)) {
      i += tag;
      continue;
    }
    i += CharLength(text, i);
    ++count;
  }
  return count;
}

void TypeText(std::string_view from, std::string_view to, int shown, bool richText, std::string& out) {
  out.clear();

  int typed = 0;
  for (std::size_t i = 0; i < to.size();) {
    if (std::size_t tag = TagLength(to, i, richText)) {
      out.append(to.substr(i, tag));
      i += tag;
      continue;
    }
    std::size_t len = CharLength(to, i);
    if (typed < shown) out.append(to.substr(i, len));
    ++typed;
    i += len;
  }

  // The old text's characters not yet overwritten, without its markup;
  // once every new character is in, the text is the new one exactly.
  if (typed <= shown) return;
  int skipped = 0;
  for (std::size_t i = 0; i < from.size();) {
    if (std::size_t tag = TagLength(from, i, richText)) {
      i += tag;
      continue;
    }
    std::size_t len = CharLength(from, i);
    if (skipped >= shown) out.append(from.substr(i, len));
    ++skipped;
    i += len;
  }
}

}  // namespace bs
