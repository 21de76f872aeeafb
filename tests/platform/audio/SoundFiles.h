#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

// Little-endian byte writing for hand-made sound files.
struct Bytes {
  std::vector<char> data;
  void Tag(const char* four) { data.insert(data.end(), four, four + 4); }
  void U8(unsigned v) { data.push_back(static_cast<char>(v & 0xFF)); }
  void U16(unsigned v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
  }
  void Raw(const std::string& s) { data.insert(data.end(), s.begin(), s.end()); }
  void Save(const std::filesystem::path& file) const {
    std::ofstream(file, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
  }
};

struct WavShape {
  double seconds = 0.5;
  int rate = 22050;
  int channels = 1;
  int bits = 16;
  bool extraChunk = false;  // an odd-sized chunk before the data
  bool openSize = false;    // data size left at 0xFFFFFFFF, as streaming writers do
};

// A 440 Hz sine wave.
inline void WriteWav(const std::filesystem::path& file, const WavShape& s) {
  const int frames = static_cast<int>(s.seconds * s.rate);
  const int bytesPerSample = s.bits / 8;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * s.channels * bytesPerSample);
  Bytes b;
  b.Tag("RIFF");
  b.U32(36 + dataSize + (s.extraChunk ? 12 : 0));
  b.Tag("WAVE");
  b.Tag("fmt ");
  b.U32(16);
  b.U16(1);
  b.U16(static_cast<unsigned>(s.channels));
  b.U32(static_cast<std::uint32_t>(s.rate));
  b.U32(static_cast<std::uint32_t>(s.rate * s.channels * bytesPerSample));
  b.U16(static_cast<unsigned>(s.channels * bytesPerSample));
  b.U16(static_cast<unsigned>(s.bits));
  if (s.extraChunk) {
    b.Tag("LIST");
    b.U32(3);
    b.Raw("abc");
    b.U8(0);  // padding to an even size
  }
  b.Tag("data");
  b.U32(s.openSize ? 0xFFFFFFFFu : dataSize);
  for (int i = 0; i < frames; ++i) {
    double v = std::sin(2 * 3.14159265358979 * 440 * i / s.rate) * 0.5;
    for (int c = 0; c < s.channels; ++c) {
      if (s.bits == 8)
        b.U8(static_cast<unsigned>(128 + v * 127));
      else
        b.U16(static_cast<unsigned>(static_cast<std::int16_t>(v * 32767)) & 0xFFFF);
    }
  }
  b.Save(file);
}

// An Ogg page holding one packet (checksums left at zero: nothing here checks them).
inline void OggPage(Bytes& b, std::uint64_t granule, std::uint32_t serial, std::uint32_t sequence,
                    const std::string& packet) {
  b.Tag("OggS");
  b.U8(0);
  b.U8(sequence == 0 ? 2 : 0);
  b.U64(granule);
  b.U32(serial);
  b.U32(sequence);
  b.U32(0);
  b.U8(1);
  b.U8(static_cast<unsigned>(packet.size()));
  b.Raw(packet);
}

// The headers of an Ogg Vorbis stream `samples` long at `rate`, without sound data.
inline void WriteOggVorbisShape(const std::filesystem::path& file, int rate, int channels, std::uint64_t samples) {
  Bytes id;
  id.U8(1);
  id.Raw("vorbis");
  id.U32(0);
  id.U8(static_cast<unsigned>(channels));
  id.U32(static_cast<std::uint32_t>(rate));
  id.U32(0);
  id.U32(0);
  id.U32(0);
  id.U8(0xB8);
  id.U8(1);
  Bytes b;
  OggPage(b, 0, 77, 0, std::string(id.data.begin(), id.data.end()));
  OggPage(b, samples / 2, 77, 1, std::string(20, 'x'));
  OggPage(b, samples, 77, 2, std::string(20, 'y'));
  b.Save(file);
}

}  // namespace test
