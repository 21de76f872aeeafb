#include "props/BoulderVFXSFX.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Lifetime.h"

namespace KX {

void BoulderVFXSFX::OnEnable() {
  if (!_audioSource) _audioSource = GetComponent<bs::AudioSource>();
}

void BoulderVFXSFX::PlaySound(std::string_view name) {
  const bs::AudioClipPtr* clip = name == "Impact" ? &_boulderImpact : name == "Bullet" ? &_bulletCollision : nullptr;
  if (bs::AudioSource* source = _audioSource.get(); source && clip && *clip) source->PlayOneShot(*clip);
}

void BoulderVFXSFX::DisplayVFX(bs::Vec3 position) {
  if (!_vfx) return;
  const bs::Vec3 at = position + _localPosOffset;
  bs::GameObject& copy = gameObject().scene().Instantiate(*_vfx, at, 0.0f);
  // No pool tracks the copy: it goes once it has played.
  bs::Lifetime* lifetime = copy.GetComponent<bs::Lifetime>();
  if (!lifetime) lifetime = &copy.AddComponent<bs::Lifetime>();
  lifetime->destroy = true;
  copy.transform().SetPosition(at);
  copy.SetActive(true);
}

}  // namespace KX
