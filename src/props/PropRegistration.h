#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/content/builtin/AssetFields.h"

// A prop's registration, written beside its class in the class's .cpp:
//
//   KX_PROP_REGISTRATION(SpringPad) {
//     RegisterComponent<SpringPad>("SpringPad", [](TypeBuilder<SpringPad>& d) { d.Field(...); });
//   }
//
// src/props' build gathers every line that starts with KX_PROP_REGISTRATION in
// the folder's sources into RegisterPropComponents(), so no central list names
// the props.
#define KX_PROP_REGISTRATION(Name) void Register##Name##Prop()

namespace KX {

using bs::content::DescribeEnum;
using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

}  // namespace KX
