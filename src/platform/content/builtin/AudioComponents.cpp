/*
 * Tells the content loader which AudioSource members data may set (clip, volume, loop and
 * playOnAwake) and which methods a wired call may name, here Play and Stop.
 */
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/builtin/AssetFields.h"
#include "platform/content/builtin/EngineComponents.h"

namespace bs::content {

void RegisterAudioComponents() {
  RegisterComponent<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& d) {
    d.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
    d.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
  });
}

}  // namespace bs::content
