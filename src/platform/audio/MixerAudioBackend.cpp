#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace bs {
namespace {

constexpr int kChannels = 32;         // sounds at once
constexpr int kRate = 44100;          // samples per second
constexpr int kBufferSamples = 1024;  // about 23 ms of latency
// Every channel at half its level: the clips peak near full scale, and a few
// sounding together (at most kCopiesOfAClip of each) must stay below it.
constexpr float kHeadroom = 0.5f;

// While the sound libraries look for a device they may print their own
// complaints (ALSA does, several lines): the game says in one line what came
// of it, so theirs are held off stderr for that time.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int sink = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && sink >= 0) ::dup2(sink, 2);
    if (sink >= 0) ::close(sink);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

int MixerVolume(float volume) { return static_cast<int>(std::lround(Clamp01(volume) * kHeadroom * MIX_MAX_VOLUME)); }

// SDL_mixer, loaded when the sound device opens: Debian's build links
// fluidsynth, glib, jack and pulse, which every headless run (tests, the
// solver) and every start loaded for nothing before.
struct Mixer {
  int (*Init)(int) = nullptr;
  void (*Quit)() = nullptr;
  int (*OpenAudio)(int, Uint16, int, int) = nullptr;
  void (*CloseAudio)() = nullptr;
  int (*AllocateChannels)(int) = nullptr;
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
  void (*FreeChunk)(Mix_Chunk*) = nullptr;
  int (*GroupAvailable)(int) = nullptr;
  int (*Volume)(int, int) = nullptr;
  int (*PlayChannel)(int, Mix_Chunk*, int) = nullptr;
  int (*HaltChannel)(int) = nullptr;
  int (*Playing)(int) = nullptr;
  Mix_Chunk* (*GetChunk)(int) = nullptr;
  void (*Pause)(int) = nullptr;
  void (*Resume)(int) = nullptr;
  std::string problem;  // why it is not there
};

const Mixer& Mix() {
#ifdef __EMSCRIPTEN__
  // In the browser SDL_mixer is linked in: there is nothing to load.
  static const Mixer mixer = [] {
    Mixer m;
    m.Init = &Mix_Init;
    m.Quit = &Mix_Quit;
    m.OpenAudio = &Mix_OpenAudio;
    m.CloseAudio = &Mix_CloseAudio;
    m.AllocateChannels = &Mix_AllocateChannels;
    m.LoadWAV_RW = &Mix_LoadWAV_RW;
    m.FreeChunk = &Mix_FreeChunk;
    m.GroupAvailable = &Mix_GroupAvailable;
    m.Volume = &Mix_Volume;
    m.PlayChannel = [](int channel, Mix_Chunk* chunk, int loops) { return Mix_PlayChannel(channel, chunk, loops); };
    m.HaltChannel = &Mix_HaltChannel;
    m.GetChunk = &Mix_GetChunk;
    m.Playing = &Mix_Playing;
    m.Pause = &Mix_Pause;
    m.Resume = &Mix_Resume;
    return m;
  }();
  return mixer;
#else
  static const Mixer mixer = [] {
    Mixer m;
    void* lib = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = ::dlerror();
      m.problem = std::string("SDL_mixer cannot be loaded: ") + (why ? why : "libSDL2_mixer-2.0.so.0");
      return m;
    }
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)> >(::dlsym(lib, name));
      if (!fn && m.problem.empty()) m.problem = std::string("SDL_mixer has no ") + name;
    };
    find(m.Init, "Mix_Init");
    find(m.Quit, "Mix_Quit");
    find(m.OpenAudio, "Mix_OpenAudio");
    find(m.CloseAudio, "Mix_CloseAudio");
    find(m.AllocateChannels, "Mix_AllocateChannels");
    find(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    find(m.FreeChunk, "Mix_FreeChunk");
    find(m.GroupAvailable, "Mix_GroupAvailable");
    find(m.Volume, "Mix_Volume");
    find(m.PlayChannel, "Mix_PlayChannel");
    find(m.HaltChannel, "Mix_HaltChannel");
    find(m.GetChunk, "Mix_GetChunk");
    find(m.Playing, "Mix_Playing");
    find(m.Pause, "Mix_Pause");
    find(m.Resume, "Mix_Resume");
    return m;
  }();
  return mixer;
#endif
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
  if (!Mix().problem.empty()) {
    Log::Error("no sound: " + Mix().problem);
    return nullptr;
  }
  std::optional<QuietStderr> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    quiet.reset();
    Log::Error(std::string("no sound: SDL audio does not start: ") + SDL_GetError());
    return nullptr;
  }
  Mix().Init(MIX_INIT_OGG | MIX_INIT_OPUS);  // WAV needs no decoder library
  if (Mix().OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) < 0) {
    const std::string why = Mix_GetError();
    Mix().Quit();
    // SDL's audio stays up: shut down after a failed open, it waits a tenth
    // of a second for its device watcher (ALSA without a card), a frame
    // dropped at every start; the program's exit takes it down.
    quiet.reset();
    Log::Error("no sound: the sound device does not open: " + why);
    return nullptr;
  }
  quiet.reset();
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  backend->serials_.assign(static_cast<std::size_t>(Mix().AllocateChannels(kChannels)), 0);
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix().HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix().FreeChunk(static_cast<Mix_Chunk*>(chunk));
  Mix().CloseAudio();
  Mix().Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, float volume, bool loop, bool) {
  const std::string key = clip.file().string();
  auto it = chunks_.find(key);
  if (it == chunks_.end()) {
    std::string error;
    SDL_RWops* rw = AssetReader::Open(clip.file(), error);
    Mix_Chunk* chunk = rw ? Mix().LoadWAV_RW(rw, 1) : nullptr;
    if (!rw) Log::Error("sound clip '" + clip.name() + "': " + error);
    if (rw && !chunk) Log::Error("sound clip '" + clip.name() + "' does not decode: " + Mix_GetError());
    it = chunks_.emplace(key, chunk).first;
  }
  if (!it->second) return 0;
  int copies = 0;
  for (int channel = 0; channel < static_cast<int>(serials_.size()); ++channel)
    copies += Mix().Playing(channel) && Mix().GetChunk(channel) == it->second;
  if (copies >= kCopiesOfAClip) return 0;

  // Pick the channel first so that its volume is right from the first sample.
  const int channel = Mix().GroupAvailable(-1);
  if (channel < 0 || static_cast<std::size_t>(channel) >= serials_.size()) {
    Log::Warning("sound '" + clip.name() + "' dropped: all " + std::to_string(serials_.size()) + " channels busy");
    return 0;
  }
  Mix().Volume(channel, MixerVolume(volume));
  if (Mix().PlayChannel(channel, static_cast<Mix_Chunk*>(it->second), loop ? -1 : 0) < 0) {
    Log::Error("sound '" + clip.name() + "' does not play: " + Mix_GetError());
    return 0;
  }
  const std::uint32_t serial = ++serials_[static_cast<std::size_t>(channel)];
  return static_cast<VoiceId>(serial) << 16 | static_cast<VoiceId>(channel);
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  const std::size_t channel = voice & 0xFFFF;
  const auto serial = static_cast<std::uint32_t>(voice >> 16);
  // A sound that has ended still matches until its channel is used again; IsPlaying therefore asks
  // the mixer as well.
  return channel < serials_.size() && serials_[channel] == serial ? static_cast<int>(channel) : -1;
}

void MixerAudioBackend::Stop(VoiceId voice) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix().HaltChannel(channel);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix().Volume(channel, MixerVolume(volume));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  int channel = ChannelOf(voice);
  return channel >= 0 && Mix().Playing(channel) != 0;
}

void MixerAudioBackend::SetPaused(bool paused) {
  // A paused channel still counts as playing, so its voice is kept.
  if (paused)
    Mix().Pause(-1);
  else
    Mix().Resume(-1);
}

}  // namespace bs
