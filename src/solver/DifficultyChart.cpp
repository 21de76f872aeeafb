/*
 * Draws the solver's level reports into one SDL surface and saves it as a PNG. The upper plot lays
 * par bars over bullet budgets, with three lines of first-shot shares on a log scale; the lower
 * panel shows each level's narrowest window against the finger's need. Both panels share the same
 * horizontal slots, so a level stands in one column throughout. Nothing is layered afterwards:
 * what is drawn later covers what came before, so the order of calls matters.
 */
#include "solver/DifficultyChart.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/render/Window.h"
#include "platform/ui/Fonts.h"

namespace KX {
namespace {

constexpr int kWidth = 1280, kHeight = 900;
// The upper plot is 1280 - 90 - 110 = 1080 wide and 900 - 70 - 340 = 490 high, ending at y 560.
// The lower panel (y 620 to 800) and the legend (y 866) both lie inside kBottom, so shrinking it
// squeezes them.
constexpr int kLeft = 90, kRight = 110, kTop = 70, kBottom = 340;
// The lower panel: each level's narrowest window against a finger.
constexpr int kWindowTop = kHeight - kBottom + 60, kWindowHeight = 180;
// The panel's title and the red line's label spell out 1.2 by hand and must change with this
// value.
constexpr double kFingerDegrees = 1.2;  // what a proof asks of every shot

// Borrows the surface: WriteDifficultyChart creates it and frees it.
struct Canvas {
  SDL_Surface* surface;

  void Fill(int x, int y, int w, int h, SDL_Color c) const {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, c.r, c.g, c.b));
  }
  // A line of square dots, thick enough to read at a glance.
  void Line(int x0, int y0, int x1, int y1, SDL_Color c, int thickness = 3) const {
    // One dot per pixel of the longer axis, and at least one step, so a line of no length does not
    // divide by zero. From (0,0) to (4,2) there are 4 steps, with y going 0, 0, 1, 1, 2.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i)
      Fill(x0 + (x1 - x0) * i / steps - thickness / 2, y0 + (y1 - y0) * i / steps - thickness / 2, thickness, thickness,
           c);
  }
  // `align`: 0 left, 1 centred, 2 right of x. Returns the width drawn.
  int Text(const std::string& text, int x, int y, int size, SDL_Color c, int align = 0) const {
    TTF_Font* font = bs::Fonts::Get(false, false, size);
    SDL_Surface* label = font ? TTF_RenderUTF8_Blended(font, text.c_str(), c) : nullptr;
    // Without a font or a rendered label the text is skipped and the chart goes on.
    if (!label) return 0;
    SDL_Rect at{x - (align == 1 ? label->w / 2 : align == 2 ? label->w : 0), y, label->w, label->h};
    SDL_BlitSurface(label, nullptr, surface, &at);
    const int width = label->w;
    SDL_FreeSurface(label);
    return width;
  }
};

constexpr SDL_Color kInk{40, 40, 48, 255}, kGrid{222, 222, 228, 255}, kBudget{205, 214, 232, 255},
    kPar{58, 96, 170, 255}, kOpen{214, 110, 40, 255}, kKill{120, 170, 90, 255}, kAtPar{130, 70, 160, 255},
    kFail{200, 40, 40, 255}, kWindow{30, 140, 140, 255};

}  // namespace

bool WriteDifficultyChart(const std::filesystem::path& file, const std::vector<LevelReport>& levels,
                          std::string& error) {
  if (!bs::InitMediaLibraries()) {
    error = "cannot draw the chart: the image and font libraries cannot start";
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = std::string("cannot draw the chart: ") + SDL_GetError();
    return false;
  }
  const Canvas c{surface};
  c.Fill(0, 0, kWidth, kHeight, {255, 255, 255, 255});
  const int plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  // Starting at 1 keeps parY from dividing by zero when there are no levels.
  int most = 1;
  for (const LevelReport& r : levels) most = std::max({most, r.bullets, r.par});
  // Screen y grows downwards, so heights are taken off the plot's bottom at 560. With most = 7, 3
  // shots rise 3 / 7 * 490 = 210 pixels, to y 350. The double parameter keeps the division from
  // being a whole-number one.
  auto parY = [&](double shots) { return kTop + plotH - static_cast<int>(std::lround(shots / most * plotH)); };
  // Shares on a log scale: the narrow levels' fractions of a percent must
  // read apart from each other, not lie flat along the bottom.
  constexpr double kFloor = 0.001;  // below one direction in 360; none sits here too
  // Maps 0.001 to the bottom and 1 to the top, each tenfold step taking a third of the height: 0.1
  // rises two thirds, 327 pixels, to y 233. A share of 0 is raised to kFloor first, as it has no
  // logarithm.
  auto shareY = [&](double share) {
    const double up = std::log10(std::max(share, kFloor) / kFloor) / std::log10(1 / kFloor);
    return kTop + plotH - static_cast<int>(std::lround(up * plotH));
  };

  c.Text("Par, openness and the finger's window by level", kWidth / 2, 18, 26, kInk, 1);
  for (int s = 0; s <= most; ++s) {
    c.Fill(kLeft, parY(s), plotW, 1, kGrid);
    c.Text(std::to_string(s), kLeft - 12, parY(s) - 9, 16, kPar, 2);
  }
  for (const auto& [share, label] : {std::pair{0.001, "0.1%"},
                                     {0.003, "0.3%"},
                                     {0.01, "1%"},
                                     {0.03, "3%"},
                                     {0.1, "10%"},
                                     {0.3, "30%"},
                                     {1.0, "100%"}})
    c.Text(label, kLeft + plotW + 12, shareY(share) - 9, 16, kOpen);
  c.Text("shots", kLeft - 12, kTop - 34, 16, kPar, 2);
  c.Text("first shots (log scale)", kWidth - 12, kTop - 34, 16, kOpen, 2);

  const int n = std::max<int>(1, static_cast<int>(levels.size()));
  // Whole pixels only: 50 levels get 21 each, which leaves 30 of the 1080 empty at the right.
  const int slot = plotW / n;
  auto middle = [&](int i) { return kLeft + slot * i + slot / 2; };
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    const LevelReport& r = levels[static_cast<std::size_t>(i)];
    const int w = std::max(4, slot * 3 / 5);
    const int x = middle(i) - w / 2;
    // The budget behind, the par in front; a level not proven is marked red.
    c.Fill(x, parY(r.bullets), w, kTop + plotH - parY(r.bullets), kBudget);
    if (r.par > 0) c.Fill(x, parY(r.par), w, kTop + plotH - parY(r.par), r.proven ? kPar : kFail);
    std::string name = r.scene;
    // A prefix test: "Level 12" is shortened to "12" to fit its slot, and other names stay whole.
    if (name.rfind("Level ", 0) == 0) name = name.substr(6);
    c.Text(name, middle(i), kTop + plotH + 8, 16, r.proven ? kInk : kFail, 1);
    // Each level draws the lines back to the one before it, after its own bars, so no bar covers
    // them. The first level has only its marks.
    if (i > 0) {
      const LevelReport& before = levels[static_cast<std::size_t>(i - 1)];
      c.Line(middle(i - 1), shareY(before.threeStarShare), middle(i), shareY(r.threeStarShare), kOpen);
      c.Line(middle(i - 1), shareY(before.parShare), middle(i), shareY(r.parShare), kAtPar);
      c.Line(middle(i - 1), shareY(before.killShare), middle(i), shareY(r.killShare), kKill, 2);
    }
    c.Fill(middle(i) - 5, shareY(r.threeStarShare) - 5, 10, 10, kOpen);
    c.Fill(middle(i) - 5, shareY(r.parShare) - 5, 10, 10, kAtPar);
  }
  c.Fill(kLeft, kTop + plotH, plotW, 2, kInk);

  // Windows on a scale of their own, the finger's need drawn across.
  double widest = 6;
  for (const LevelReport& r : levels) widest = std::max(widest, r.windowDegrees);
  // Rounded up to an even number so that the grid's 2-degree steps end exactly at the panel's top:
  // 7.3 becomes 8. The scale never drops below 6.
  widest = std::ceil(widest / 2) * 2;
  auto windowY = [&](double degrees) {
    return kWindowTop + kWindowHeight - static_cast<int>(std::lround(degrees / widest * kWindowHeight));
  };
  c.Text("narrowest window of the solution, degrees (a finger needs 1.2°, the red line)", kLeft, kWindowTop - 30, 16,
         kWindow);
  for (double d = 0; d <= widest; d += 2) {
    c.Fill(kLeft, windowY(d), plotW, 1, kGrid);
    c.Text(std::to_string(static_cast<int>(d)) + "°", kLeft - 12, windowY(d) - 9, 16, kWindow, 2);
  }
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    const LevelReport& r = levels[static_cast<std::size_t>(i)];
    // No bar for a windowShot of 0, rather than one that reads as a measured window.
    if (r.windowShot == 0) continue;
    const int w = std::max(4, slot * 3 / 5);
    // The small allowance lets a window of 1.2 that rounding left a hair short still count.
    // fingerHolds is needed too, so a bar can be red although it reaches above the line.
    const bool wide = r.windowDegrees + 1e-9 >= kFingerDegrees && r.fingerHolds;
    c.Fill(middle(i) - w / 2, windowY(r.windowDegrees), w, kWindowTop + kWindowHeight - windowY(r.windowDegrees),
           wide ? kWindow : kFail);
  }
  // Drawn after the bars so that it stays visible across them.
  c.Fill(kLeft, windowY(kFingerDegrees), plotW, 2, kFail);
  c.Text("1.2°", kLeft + plotW + 12, windowY(kFingerDegrees) - 9, 16, kFail);
  c.Fill(kLeft, kWindowTop + kWindowHeight, plotW, 2, kInk);
  // The legend, left to right.
  struct Key {
    SDL_Color color;
    int height;
    const char* text;
  };
  int x = 20;
  const int legendY = kHeight - 34;
  for (const Key& k : {Key{kPar, 14, "par: fewest shots that win"}, Key{kBudget, 14, "bullets"},
                       Key{kOpen, 3, "first shots leading to three stars"},
                       Key{kAtPar, 3, "first shots winning in par"}, Key{kKill, 2, "first shots that kill"}}) {
    // Bars get a 14-pixel box and lines a 24-pixel dash as thick as in the plot. The next entry
    // starts after the measured text: a label 100 wide moves x on by 30 + 100 + 28 = 158.
    c.Fill(x, legendY + 10 - k.height / 2, k.height > 3 ? 14 : 24, k.height, k.color);
    x += 30 + c.Text(k.text, x + 30, legendY, 16, kInk) + 28;
  }

  // The surface is freed whether or not the save succeeds, so no early return belongs between here
  // and the end.
  const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!ok) error = "cannot write the chart " + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace KX
