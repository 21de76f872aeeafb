/*
 * Parses markup in one pass over the text, with a stack of styles whose bottom entry is the
 * caller's base style. Run offers whatever stands between '<' and the next '>' to Tag; if Tag
 * refuses it, the '<' is appended as an ordinary character and reading goes on behind it. A style
 * change merely closes the current run, and Append opens the next when a character arrives.
 */
#include "platform/ui/RichText.h"

#include <cstdint>

namespace bs {
namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six digits leave alpha at 1. "ff8000" gives 1, 128/255 and 0. `out` is written only once all
// digits have proved valid.
bool ParseColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  float ch[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = Hex(hex[i]), lo = Hex(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

struct Style {
  bool bold, italic;
  Color color;
};

class Parser {
 public:
  Parser(Color base, bool bold, bool italic, std::vector<TextRun>& out) : out_(out) {
    stack_[0] = {bold, italic, base};
  }

  void Run(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '<') {
        std::size_t close = text.find('>', i);
        if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      Append(text[i]);
      ++i;
    }
    Finish();
  }

 private:
  // True when the tag was understood and consumed.
  bool Tag(std::string_view tag) {
    const Style& top = stack_[depth_];
    if (tag == "b") return Push({true, top.italic, top.color}, 'b');
    if (tag == "i") return Push({top.bold, true, top.color}, 'i');
    if (tag.starts_with("color=#")) {
      Color c;
      return ParseColor(tag.substr(7), c) && Push({top.bold, top.italic, c}, 'c');
    }
    if (tag == "/b") return Pop('b');
    if (tag == "/i") return Pop('i');
    if (tag == "/color") return Pop('c');
    return false;
  }

  bool Push(Style s, char kind) {
    // Entry 0 is the base style, so 15 tags can be open at once; a further one is shown as
    // written.
    if (depth_ + 1 >= kMaxDepth) return false;
    Break();
    stack_[++depth_] = s;
    kinds_[depth_] = kind;
    return true;
  }

  bool Pop(char kind) {
    // A closing tag must match the innermost open one: in "<b><i>x</b>" the "</b>" is shown as
    // text.
    if (depth_ == 0 || kinds_[depth_] != kind) return false;
    Break();
    --depth_;
    return true;
  }

  void Append(char c) {
    if (!open_) {
      const Style& s = stack_[depth_];
      // Runs left from an earlier parse are overwritten in place, which keeps their strings'
      // capacity; Finish cuts off those not reused.
      if (used_ == out_.size()) out_.emplace_back();
      TextRun& r = out_[used_++];
      r.text.clear();
      r.bold = s.bold;
      r.italic = s.italic;
      r.color = s.color;
      open_ = true;
    }
    out_[used_ - 1].text.push_back(c);
  }

  // Opening no run here means that "<b></b>" leaves no empty one behind.
  void Break() { open_ = false; }
  void Finish() { out_.resize(used_); }

  static constexpr int kMaxDepth = 16;
  Style stack_[kMaxDepth];
  char kinds_[kMaxDepth] = {};
  int depth_ = 0;
  std::vector<TextRun>& out_;
  std::size_t used_ = 0;
  bool open_ = false;
};
}  // namespace

void ParseRichText(std::string_view text, Color baseColor, bool bold, bool italic, std::vector<TextRun>& out) {
  Parser(baseColor, bold, italic, out).Run(text);
}

}  // namespace bs
