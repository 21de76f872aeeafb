#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/OwnedTexture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace bs {

class GlyphAtlas;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A label: text in DejaVu Sans, wrapped at the rectangle's width and placed
// in it by `alignment`. With richText, <b>, <i> and <color=#rrggbb> mark up
// parts of it. The label is rendered to a texture only when something that
// shows changes (text, size, style, colour, width), not every frame; a
// counter's digits come from a glyph atlas and are never rendered anew.
class Text : public Graphic {
 public:
  Text();

  std::string text;
  int fontSize = 36;  // layout units (pixels of the reference layout)
  bool bold = false;
  bool italic = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;  // break lines at the rectangle's width

  // How many times the label was rendered, or took a texture made for an
  // equal label (tests).
  int renderCount() const { return renderCount_; }
  // How many label textures were made in this run, for all labels (tests).
  static int texturesMade();
  // Size of the rendered text in layout units, as of the last draw.
  Vec2 renderedSize() const { return renderedSize_; }

  void DrawUI(Painter& painter, const Affine2& localToDrawable, const Rect& rect, float pixelsPerUnit) override;
  // Makes the glyph atlas a counter will be drawn from at this scale, so
  // that a panel showing later draws its number without making one.
  void PrepareGlyphs(float pixelsPerUnit) const;

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    bool bold = false, italic = false, richText = true;
    Color color;
    int wrapWidth = 0;
    int align = 0;
    std::uint64_t painter = 0;
    bool operator==(const Key&) const = default;
  };
  // Where the text's top left corner goes in the rectangle, for text of that size.
  Vec2 TopLeft(const Rect& rect, Vec2 size) const;
  void DrawGlyphs(Painter& painter, const GlyphAtlas& atlas, const Affine2& localToDrawable, const Rect& rect,
                  float pixelsPerUnit);
  // Compares field by field so that an unchanged label costs no copy.
  bool Shows(int pixelSize, Color rgb, int wrapWidth, std::uint64_t painter) const;
  void Render(int pixelSize, Color rgb, int wrapWidth);
  OwnedTexture RenderTexture(int pixelSize, int wrapWidth);
  struct Cached {
    Key key;
    std::shared_ptr<const OwnedTexture> texture;
    std::uint64_t used;
  };
  static std::vector<Cached>& Cache();

  Key rendered_;
  // Shared with every label that shows the same, in this scene or a later one.
  std::shared_ptr<const OwnedTexture> texture_;
  std::vector<TextRun> runs_;
  Vec2 renderedSize_;
  int renderCount_ = 0;
};

}  // namespace bs
