/*
 * Owns the one backend and lists the sources that have sounds to look after. Sources add
 * themselves when they first need the backend; UpdateAudio syncs each listed source and drops
 * those with nothing left. A waiting opener is also handled there, before the sync, so moved
 * sounds are looked after in the same frame.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"

namespace bs {
namespace {
AudioSystem* current = nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (current) {
    std::fprintf(stderr, "only one audio system may exist at a time\n");
    std::abort();
  }
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
  sources_.reserve(64);
  current = this;
}

AudioSystem::~AudioSystem() {
  // Sources may outlive the system, and a later one must not be handed voice ids from this
  // backend.
  for (AudioSource* s : sources_) s->ForgetVoices();
  current = nullptr;
}

std::unique_ptr<AudioBackend> AudioSystem::MakeBackend(bool headless) {
  if (!headless)
    if (auto device = OpenDevice()) return device;
  return std::make_unique<SilentAudioBackend>();
}

std::unique_ptr<AudioBackend> AudioSystem::OpenDevice() { return MixerAudioBackend::Open(); }

AudioSystem* AudioSystem::Current() { return current; }

SilentAudioBackend* AudioSystem::silent() { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }

void AudioSystem::UpdateAudio() {
  if (opener_) {
    // Taken out before the call, so it runs once even if it returns null and the present backend
    // stays.
    BackendOpener opener = std::move(opener_);
    opener_ = nullptr;
    if (std::unique_ptr<AudioBackend> opened = opener()) {
      // Done while the old backend still exists, because MoveVoices stops voices on it.
      for (AudioSource* s : sources_) s->MoveVoices(*backend_, *opened);
      backend_ = std::move(opened);
    }
  }
  backend_->Update();
  std::erase_if(sources_, [this](AudioSource* s) { return !s->Sync(*backend_); });
}

void AudioSystem::SetEffectsMuted(bool muted) {
  effectsMuted_ = muted;
  if (!muted) return;
  for (AudioSource* s : sources_)  // Stop leaves the list alone
    if (!s->music) s->Stop();
}

void AudioSystem::Register(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources_, &source); }

}  // namespace bs
