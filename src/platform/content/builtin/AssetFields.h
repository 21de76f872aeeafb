#pragma once

// Sprite and sound fields: data names the file, the field holds the loaded asset.

#include "platform/audio/AudioClip.h"
#include "platform/content/FieldType.h"
#include "platform/render/Sprite.h"

namespace bs::content {

template <>
struct FieldTraits<const Sprite*> {
  static const FieldType& Type();
};

template <>
struct FieldTraits<AudioClipPtr> {
  static const FieldType& Type();
};

}  // namespace bs::content
