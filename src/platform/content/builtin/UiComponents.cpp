/*
 * Lists the data fields of the UI components and the names data uses for text alignment. Values go
 * straight into the members, with no setter in between, and sprites are given as file paths
 * through the traits in AssetFields.h. Canvas, UIRect, Image, Text and Button are separate
 * components, so an object in data names each one it needs.
 */
#include "platform/content/ComponentRegistry.h"
#include "platform/content/builtin/AssetFields.h"
#include "platform/content/builtin/EngineComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace bs::content {

void RegisterUiComponents() {
  RegisterComponent<Canvas>("Canvas", [](TypeBuilder<Canvas>& d) {
    d.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("worldSpace", &Canvas::worldSpace);
  });
  RegisterComponent<UIRect>("UIRect", [](TypeBuilder<UIRect>& d) {
    d.Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta);
  });
  RegisterComponent<Image>("Image", [](TypeBuilder<Image>& d) {
    d.Field("sprite", &Image::sprite)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget);
  });
  // Data writes these labels, and the loader compares them exactly: "MiddleCenter" is found,
  // "middleCenter" is an error that lists the valid names. A value added to the enum needs a line
  // here before data can use it.
  DescribeEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}});
  RegisterComponent<Text>("Text", [](TypeBuilder<Text>& d) {
    d.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("italic", &Text::italic)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("wrap", &Text::wrap)
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget);
  });
  RegisterComponent<Button>("Button", [](TypeBuilder<Button>& d) {
    // Calls wired to a button are queued while loading and attached once their targets can be
    // found, so onClick may name an object that comes later in the data.
    d.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor);
    // Lets a wired call name Click as its method.
    d.Method("Click", &Button::Click);
  });
}

}  // namespace bs::content
