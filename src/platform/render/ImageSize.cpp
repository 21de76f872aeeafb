/*
 * Finds an image's pixel size from its text or header bytes without decoding the picture. SVG
 * input is searched for attributes of its root tag, whose numbers and units are parsed here; PNG
 * input is read at fixed offsets. Both end in Sized, which alone decides whether a size is
 * acceptable and rounds it to whole pixels. Each refusal leaves its reason in `why`.
 */
#include "platform/render/ImageSize.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace bs {
namespace {

// The comma counts as space because a viewBox may separate its numbers with commas, as in
// "0,0,24,24".
bool Space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == ','; }

// The value of the root element's attribute, or nothing.
std::optional<std::string_view> Attribute(std::string_view root, std::string_view name) {
  for (std::size_t at = root.find(name); at != std::string_view::npos; at = root.find(name, at + 1)) {
    // The name must stand on its own: in stroke-width="2" the match for "width" follows a hyphen,
    // so the search goes on.
    if (at == 0 || !Space(root[at - 1])) continue;
    std::size_t i = at + name.size();
    while (i < root.size() && Space(root[i])) ++i;
    if (i >= root.size() || root[i] != '=') continue;
    ++i;
    while (i < root.size() && Space(root[i])) ++i;
    if (i >= root.size() || (root[i] != '"' && root[i] != '\'')) continue;
    const char quote = root[i];
    const std::size_t end = root.find(quote, i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return root.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

// Reads a number from the front of `text`, moving past it.
std::optional<double> Number(std::string_view& text) {
  while (!text.empty() && Space(text.front())) text.remove_prefix(1);
  // std::from_chars accepts a minus sign but no leading plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  // What follows the number stays in `text`: "12px" leaves "px" for Length, and a viewBox leaves
  // its remaining numbers.
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// A length in pixels; nothing for a relative one (%, em) or a broken one.
std::optional<double> Length(std::string_view text) {
  auto value = Number(text);
  if (!value) return std::nullopt;
  while (!text.empty() && Space(text.back())) text.remove_suffix(1);
  // The text left must equal a unit exactly. "2in" gives 2 * 96 = 192 pixels, while "50%" leaves
  // "%", matches nothing and yields no length.
  static constexpr std::pair<std::string_view, double> kUnits[] = {
      {"", 1}, {"px", 1}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"pt", 96 / 72.0}, {"pc", 16}};
  for (const auto& [unit, pixels] : kUnits)
    if (text == unit) return *value * pixels;
  return std::nullopt;
}

std::optional<ImageSize> Sized(double width, double height, std::string& why) {
  // Written as a negated test so that a NaN would be refused as well.
  if (!(width > 0 && height > 0)) {
    why = "its size is not above 0";
    return std::nullopt;
  }
  if (width > ImageSize::kMaxSide || height > ImageSize::kMaxSide) {
    // Capped for the message only, since llround has no defined result for a value beyond its
    // range.
    why = "it is " + std::to_string(std::llround(std::min(width, 1e15))) + " x " +
          std::to_string(std::llround(std::min(height, 1e15))) + " pixels; a side may be at most " +
          std::to_string(ImageSize::kMaxSide);
    return std::nullopt;
  }
  // A side such as 0.3 would round to 0, so it is raised to 1. The limit was checked before
  // rounding, and rounding cannot carry a side past it.
  return ImageSize{std::max(1, static_cast<int>(std::lround(width))),
                   std::max(1, static_cast<int>(std::lround(height)))};
}

std::optional<ImageSize> OfSvg(std::string_view svg, std::string& why) {
  const std::size_t start = svg.find("<svg");
  if (start == std::string_view::npos) {
    why = "not an SVG image (no <svg> element)";
    return std::nullopt;
  }
  const std::size_t end = svg.find('>', start);
  // Only the root tag is searched, so the width of a shape inside the drawing is never taken for
  // the image's own.
  const std::string_view root = svg.substr(start, end == std::string_view::npos ? svg.size() - start : end - start);
  auto width = Attribute(root, "width"), height = Attribute(root, "height");
  if (width && height) {
    // Both lengths must be usable, otherwise the viewBox is tried: width="100%" ends up there. A
    // pair that parses is final, even if Sized then refuses it.
    auto w = Length(*width), h = Length(*height);
    if (w && h) return Sized(*w, *h, why);
  }
  if (auto box = Attribute(root, "viewBox")) {
    std::string_view rest = *box;
    // The four calls run from left to right, each moving `rest` on, so "0 0 24 32" gives a width
    // of 24 and a height of 32. Their order must not change.
    auto x = Number(rest), y = Number(rest), w = Number(rest), h = Number(rest);
    if (x && y && w && h) return Sized(*w, *h, why);
  }
  why = "it names no size in pixels (a width and height in px, in, cm, mm, pt or pc, or a viewBox)";
  return std::nullopt;
}

std::optional<ImageSize> OfPng(std::string_view png, std::string& why) {
  // The signature, then the IHDR chunk: length, type, width, height.
  if (png.size() < 24 || png.substr(0, 8) != "\x89PNG\r\n\x1a\n" || png.substr(12, 4) != "IHDR") {
    why = "not a PNG image";
    return std::nullopt;
  }
  // PNG stores numbers with the highest byte first: the bytes 0, 0, 1, 0 make 256. The check for
  // 24 bytes above covers the last read, at 20 to 23.
  auto be32 = [&png](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  return Sized(be32(16), be32(20), why);
}

}  // namespace

std::optional<ImageSize> ImageSize::Of(std::string_view bytes, bool svg, std::string& why) {
  return svg ? OfSvg(bytes, why) : OfPng(bytes, why);
}

}  // namespace bs
