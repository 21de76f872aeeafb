/*
 * Plays a picture and a sound at a given point. Inject hands over the object pool, Awake makes
 * sure there's a sound player, and PlayEffect uses both: it asks the pool for an object and
 * creates one itself if it gets none. Picture and sound are tested separately, so an effect may
 * have just one.
 */
#include "props/VFXSFXManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/inject/Container.h"
#include "platform/render/Lifetime.h"
#include "props/PropRegistration.h"
#include "round/ObjectPooling.h"

namespace KX {

void VFXSFXManager::Inject(bs::inject::Container& container) { container.Call(this, &VFXSFXManager::Constructor); }

// An AudioSource already on the object keeps its own volume; 0.1 applies to an added one.
void VFXSFXManager::Awake() {
  audioSource = GetComponent<bs::AudioSource>();
  if (!audioSource) {
    auto& added = gameObject().AddComponent<bs::AudioSource>();
    added.volume = kAddedPlayerVolume;
    audioSource = &added;
  }
}

void VFXSFXManager::PlayEffect(bs::Vec3 position) {
  const bs::Vec3 at = position + effect.localPosOffset;
  if (effect.VFX) {
    bs::GameObject* instance = _objectPooling ? _objectPooling->GetPooledObject(effect.VFX) : nullptr;
    if (!instance) {
      // No pool tracks this one: it must go by itself once it has played.
      instance = &gameObject().scene().Instantiate(*effect.VFX, at, 0.0f);
      bs::Lifetime* lifetime = instance->GetComponent<bs::Lifetime>();
      if (!lifetime) lifetime = &instance->AddComponent<bs::Lifetime>();
      lifetime->destroy = true;
    }
    // Placed before it's activated, so a reused object doesn't show at its last point.
    instance->transform().SetPosition(at);
    instance->SetActive(true);
  }
  if (bs::AudioSource* source = audioSource.get(); source && effect.SFX) source->PlayOneShot(effect.SFX);
}

}  // namespace KX

namespace bs::content {

// Has to stand ahead of the registration below, which uses Effect as a field, and belongs to this
// namespace, hence the break in KX.
template <>
struct RecordDescription<KX::Effect> {
  static void Describe(TypeBuilder<KX::Effect>& d) {
    d.Field("VFX", &KX::Effect::VFX)
        .Field("SFX", &KX::Effect::SFX)
        .Field("localPosOffset", &KX::Effect::localPosOffset);
  }
};

}  // namespace bs::content

namespace KX {

KX_PROP_REGISTRATION(VFXSFXManager) {
  RegisterComponent<VFXSFXManager>(
      "VFXSFXManager", [](TypeBuilder<VFXSFXManager>& d) { d.Field("effect", &VFXSFXManager::effect).Injected(); });
}

}  // namespace KX
