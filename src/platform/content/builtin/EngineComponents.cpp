/*
 * Registers the engine's components by group, and supplies the field types that turn an asset path
 * into a loaded sprite or clip.
 */
#include "platform/content/builtin/EngineComponents.h"

#include "platform/content/builtin/AssetFields.h"

namespace bs::content {

const FieldType& FieldTraits<const Sprite*>::Type() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const FieldType type = [] {
    FieldType t = AssetPathType(AssetKind::Sprite);
    t.setAsset = [](void* field, const std::string& path) { *static_cast<const Sprite**>(field) = Sprite::Load(path); };
    return t;
  }();
  return type;
}

const FieldType& FieldTraits<AudioClipPtr>::Type() {
  static const FieldType type = [] {
    FieldType t = AssetPathType(AssetKind::Clip);
    t.setAsset = [](void* field, const std::string& name) {
      *static_cast<AudioClipPtr*>(field) = AudioClip::Load(name);
    };
    return t;
  }();
  return type;
}

void RegisterEngineComponents() {
  static bool done = false;
  if (done) return;
  // Set before registering, so a nested call returns at once.
  done = true;
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterAudioComponents();
}

}  // namespace bs::content
