/*
 * Works out a clip's rate, channels and length from the file's bytes. ReadClipFormat picks the
 * parser by the leading tag, not the extension. A WAV gets its length from the data size and byte
 * rate, an Ogg stream from the sample position on its last usable page. The parsers check bounds
 * before reading, as sizes and offsets come from the file itself.
 */
#include "platform/audio/ClipHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/AssetReader.h"

namespace bs {
namespace {

// Both formats store numbers low byte first; assembling them by hand works on any host byte order
// and alignment.
std::uint32_t U16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint64_t U64(const unsigned char* p) { return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }

// False when the tag would run past the end, so callers may probe near the end of the buffer.
bool Has(const std::vector<unsigned char>& b, std::size_t at, std::string_view tag) {
  return at + tag.size() <= b.size() && std::memcmp(b.data() + at, tag.data(), tag.size()) == 0;
}

std::optional<ClipFormat> ReadWav(const std::vector<unsigned char>& b, std::string& error) {
  if (!Has(b, 8, "WAVE")) {
    error = "a RIFF file that is not WAVE";
    return std::nullopt;
  }
  std::optional<ClipFormat> format;
  std::uint32_t byteRate = 0;
  // The first chunk follows the 12 bytes of "RIFF", size and "WAVE". Each round needs 8 bytes for
  // a chunk's tag and size.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint64_t size = U32(&b[at + 4]);
    const std::size_t body = at + 8;
    if (Has(b, at, "fmt ")) {
      if (size < 16 || body + 16 > b.size()) break;
      format = ClipFormat{static_cast<int>(U32(&b[body + 4])), static_cast<int>(U16(&b[body + 2])), 0};
      byteRate = U32(&b[body + 8]);
    } else if (Has(b, at, "data")) {
      if (!format || byteRate == 0 || format->frequency <= 0 || format->channels <= 0) {
        error = "no usable format before the sound data";
        return std::nullopt;
      }
      // Writers that stream leave the size open; the file's end tells.
      const std::uint64_t present = std::min<std::uint64_t>(size, b.size() - body);
      // For 16-bit stereo at 44100 Hz the byte rate is 176400, so 352800 bytes last 2 seconds.
      format->length = static_cast<double>(present) / byteRate;
      return format;
    }
    // An odd size skips one byte more: a chunk of 5 bytes with its body at 44 puts the next at 50.
    at = body + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  error = "no sound data";
  return std::nullopt;
}

std::optional<ClipFormat> ReadOgg(const std::vector<unsigned char>& b, std::string& error) {
  // The first page holds the codec's identification packet.
  if (b.size() < 28) {
    error = "a cut-off Ogg page";
    return std::nullopt;
  }
  const std::size_t segments = b[26];
  // The fixed page header takes 27 bytes and is followed by a table with one byte per segment;
  // with one segment the packet starts at 28.
  const std::size_t packet = 27 + segments;
  const std::uint32_t serial = U32(&b[14]);
  ClipFormat format;
  std::uint64_t preSkip = 0;
  std::uint64_t granuleRate = 0;
  if (Has(b, packet, "\x01vorbis") && packet + 16 <= b.size()) {
    format.channels = b[packet + 11];
    format.frequency = static_cast<int>(U32(&b[packet + 12]));
    granuleRate = static_cast<std::uint64_t>(format.frequency);
  } else if (Has(b, packet, "OpusHead") && packet + 16 <= b.size()) {
    format.channels = b[packet + 9];
    // Samples the decoder discards at the start; the page positions include them, so they are
    // taken off the length below.
    preSkip = U16(&b[packet + 10]);
    format.frequency = 48000;  // Opus always decodes at 48 kHz
    granuleRate = 48000;
  } else {
    error = "an Ogg stream that is neither Vorbis nor Opus";
    return std::nullopt;
  }
  if (granuleRate == 0 || format.channels <= 0) {
    error = "an Ogg stream with no sample rate or channels";
    return std::nullopt;
  }
  // The last page of the stream tells how many samples there are.
  for (std::size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
    if (Has(b, at, "OggS") && U32(&b[at + 14]) == serial) {
      const std::uint64_t granule = U64(&b[at + 6]);
      // All bits set means that no packet ends on this page, so it has no position and the search
      // goes on to an earlier one.
      if (granule != ~std::uint64_t{0}) {
        // An Opus position of 96312 with 312 samples to skip leaves 96000, or 2 seconds at 48000.
        // A position below the skip gives 0 instead of wrapping around.
        format.length =
            static_cast<double>(granule > preSkip ? granule - preSkip : 0) / static_cast<double>(granuleRate);
        return format;
      }
    }
    // Tested before the decrement, as an unsigned 0 would wrap to a huge index.
    if (at == 0) break;
  }
  error = "an Ogg stream without a final page";
  return std::nullopt;
}

}  // namespace

std::optional<ClipFormat> ReadClipFormat(const std::filesystem::path& file, std::string& error) {
  // Generated clips are small; reading the whole file keeps the parsers simple.
  std::optional<std::string> text = AssetReader::Read(file, error);
  if (!text) return std::nullopt;
  // Unsigned bytes keep values above 127 from turning negative when the readers combine them.
  std::vector<unsigned char> bytes(text->begin(), text->end());
  if (Has(bytes, 0, "RIFF")) return ReadWav(bytes, error);
  if (Has(bytes, 0, "OggS")) return ReadOgg(bytes, error);
  error = "neither a WAV nor an Ogg file";
  return std::nullopt;
}

}  // namespace bs
