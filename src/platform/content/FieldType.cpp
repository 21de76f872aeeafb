/*
 * Supplies the parts of field descriptions that need no template code: names for asset kinds,
 * basic types, and asset fields stored as path strings.
 */
#include "platform/content/FieldType.h"

#include <array>

namespace bs::content {

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::Clip:
      return "sound clip";
    case AssetKind::Font:
      return "font";
    case AssetKind::Animation:
      return "animation";
  }
  return "asset";
}

namespace detail {
FieldType MakeBasic(FieldKind kind, const char* name) {
  FieldType t;
  t.kind = kind;
  t.name = name;
  return t;
}
}  // namespace detail

const FieldType& AssetPathType(AssetKind kind) {
  // Built once on first use. The entries must stay in the order of AssetKind, because the enum
  // value is the index below.
  static const std::array<FieldType, 4> types = [] {
    auto make = [](AssetKind k) {
      FieldType t;
      t.kind = FieldKind::Asset;
      t.asset = k;
      t.name = AssetKindName(k);
      // The field behind the pointer must really be a std::string.
      t.setAsset = [](void* field, const std::string& path) { *static_cast<std::string*>(field) = path; };
      return t;
    };
    return std::to_array(
        {make(AssetKind::Sprite), make(AssetKind::Clip), make(AssetKind::Font), make(AssetKind::Animation)});
  }();
  return types[static_cast<std::size_t>(kind)];
}

}  // namespace bs::content
