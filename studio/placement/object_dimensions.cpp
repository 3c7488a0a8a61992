/*
 * Checks and applies what the dimension and animation dialogs typed, and tells which animations a
 * kind of object may have. Both apply functions work the same way: they clear `changed`, return
 * the first failed check with the field to focus, and write to the object only after the last
 * check has passed. A refusal therefore leaves the object as it was, and `changed` tells a real
 * edit from an OK that altered nothing.
 */
#include "studio/placement/object_dimensions.h"

#include <algorithm>
#include <cstdlib>

#include "studio/objects/shape_kinds.h"

namespace orvek::placement {
namespace {

using K = model::ObjectTypeCode;

bool IsOneOf(K kind, std::initializer_list<K> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

/// The kinds whose colours and blinking are their own: entries, pictures, windows, keypads and
/// the plug-in objects. They take no flash and no colour animation.
const std::initializer_list<K> kOwnLook = {K::Bitmap,
                                           K::CoilEntry,
                                           K::RegisterEntry,
                                           K::AlarmWindow,
                                           K::HistoryAlarmWindow,
                                           K::UnicodeText,
                                           K::TextKeypad,
                                           K::PopupCoilEntry,
                                           K::PopupRegisterEntry,
                                           K::BitButton,
                                           K::BitLamp,
                                           K::WordButton,
                                           K::WordLamp,
                                           K::Meter,
                                           K::Multibar,
                                           K::Keypad,
                                           K::Trend,
                                           K::HistoryTrend};
/// The kinds that no show/hide animation hides: what the operator presses or reads from.
const std::initializer_list<K> kAlwaysShown = {
    K::CoilEntry,  K::RegisterEntry, K::TextKeypad, K::BitButton, K::BitLamp,
    K::WordButton, K::WordLamp,      K::Keypad,     K::Trend,     K::HistoryTrend};

/// The up buttons' bound of the models that have one.
struct ModelBound {
  // Both ends belong to the range, so a single model has the same number twice.
  model::ProductId first;
  model::ProductId last;
  int bound;
};
// The ranges do not overlap, so the first match is the only one and the order of the rows is free.
constexpr ModelBound kModelBounds[] = {
    {480, 480, 126}, {500, 500, 126}, {509, 509, 126}, {511, 511, 126},
    {510, 510, 318}, {513, 513, 318}, {520, 521, 318}, {646, 647, 318},
    {686, 688, 318}, {721, 722, 318}, {512, 512, 190}, {522, 525, 798},
};

// Reads at most five characters and keeps 16 bits: "123456" gives 12345, "70000" wraps to 4464,
// and a text that starts with no number gives 0.
std::uint16_t ReadRange(const std::string& text) {
  return static_cast<std::uint16_t>(std::strtoul(text.substr(0, 5).c_str(), nullptr, 10));
}

/// An animation from its fields: off leaves no tag and the whole range.
model::Animation AnimationOf(bool on, model::TagId tag, bool within, const std::string& low,
                             const std::string& high) {
  // Whatever the fields hold, off gives the same value, so limits typed for a switched-off
  // animation never count as a change.
  if (!on) return {formats::RangeMode::Off, {}, 0, 65535};
  return {within ? formats::RangeMode::Within : formats::RangeMode::Outside, tag, ReadRange(low),
          ReadRange(high)};
}

}  // namespace

Dimensions DimensionsOf(const model::ScreenObject& object) {
  const raster::Rect& r = object.rect;
  // Width and height are plain differences of the edges, without adding 1: left 10 and right 49
  // give 39. ApplyDimensions adds them back the same way, so unchanged fields reproduce the same
  // rectangle.
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::string DimensionsCaption(K kind) {
  switch (kind) {
    case K::Rectangle:
      return "Rectangle";
    case K::Ellipse:
      return "Ellipse";
    case K::RoundRectangle:
      return "RoundRectangle";
    case K::Line:
      return "Line";
    case K::Polygon:
      return "Polygon";
    default:
      return {};
  }
}

// The table's bound serves both axes and is cut to the panel: for product 510 on a 320 by 240
// panel it gives 318 across and 239 down. `position` matters only for the 230 family, whose
// horizontal position is limited to 190.
int DimensionUpperBound(const editing::EditorState& state, bool horizontal, bool position) {
  // Never past what the field takes: the panel's last pixel, also where the table has no row.
  const int panel = (horizontal ? state.geometry.width : state.geometry.height) - 1;
  if (horizontal && position && model::IsModel230Family(state.productId)) {
    return std::min(190, panel);
  }
  for (const ModelBound& row : kModelBounds) {
    if (state.productId >= row.first && state.productId <= row.last) {
      return std::min(row.bound, panel);
    }
  }
  return panel;
}

Checked ApplyDimensions(const Dimensions& typed, const editing::EditorState& state,
                        model::ScreenObject& object, bool& changed) {
  changed = false;
  // A line may be 1 pixel wide or high, other objects need at least 2. Width is checked before
  // height, so it is the one reported when both are too small.
  const bool line = object.Kind() == K::Line;
  if (line && typed.width <= 0) {
    return Refuse("Width of line object can not be less than 1 pixels.", "width");
  }
  if (!line && typed.width < 2)
    return Refuse("Width of object can not be less than 2 pixels.", "width");
  if (line && typed.height <= 0) {
    return Refuse("Height of line object can not be less than 1 pixels.", "height");
  }
  if (!line && typed.height < 2) {
    return Refuse("Height of object can not be less than 2 pixels.", "height");
  }
  // Reaching the edge exactly is allowed: x 300 with width 20 passes on a screen 320 wide, width
  // 21 does not. No field is named, since position and size share the cause.
  if (typed.x + typed.width > state.geometry.width ||
      typed.y + typed.height > state.geometry.height) {
    return Refuse(
        "With these dimensions the object will be out of the screen.\nThe object should be within "
        "the screen.");
  }
  // Compared only after the checks, so an object that already breaks a limit is refused even when
  // nothing was typed.
  if (typed == DimensionsOf(object)) return std::nullopt;
  const raster::Rect to{typed.x, typed.y, typed.x + typed.width, typed.y + typed.height};
  if (auto* points = dynamic_cast<objects::PointsObject*>(&object)) {
    // Each point keeps its place between the edges: one on an edge stays on it.
    const raster::Rect& from = object.rect;
    // Multiplies before dividing, so the integer division loses less. With an old start of 10 and
    // span of 40, and a new start of 20 and span of 80, 30 becomes 20 + 20 * 80 / 40 = 60. An old
    // span of 0 would divide by zero, so its points go to the new start.
    const auto scale = [](int value, int oldStart, int oldSpan, int newStart, int newSpan) {
      return oldSpan <= 0 ? newStart : newStart + (value - oldStart) * newSpan / oldSpan;
    };
    for (raster::Point& point : points->points) {
      point.x = scale(point.x, from.left, from.right - from.left, to.left, typed.width);
      point.y = scale(point.y, from.top, from.bottom - from.top, to.top, typed.height);
    }
  }
  // Must follow the loop: `from` is a reference to this rectangle, and the points are scaled from
  // its old edges.
  object.rect = to;
  changed = true;
  return std::nullopt;
}

AnimationChoices AvailableAnimations(const model::ScreenObject& object, model::ProductId id) {
  const K kind = object.Kind();
  const auto* panel = objects::AsPanelObject(object);
  // An object that is no panel object has no effect to look at and counts as having none.
  const bool hasEffect = panel != nullptr && panel->effect != formats::Effect::None;
  const bool ownLook = IsOneOf(kind, kOwnLook);
  AnimationChoices choices;
  // The three answers are independent: a bitmap can be shown and hidden but takes neither flash
  // nor colour, and a single bar loses only the flash.
  choices.showHide = !IsOneOf(kind, kAlwaysShown);
  choices.flash = !hasEffect && !ownLook && kind != K::SingleBar;
  choices.colour = !ownLook && model::IsLargeScreenModel(id);
  return choices;
}

bool NamesFillAndLine(K kind) {
  return IsOneOf(kind, {K::Rectangle, K::Ellipse, K::RoundRectangle, K::Line, K::SingleBar});
}

Checked ApplyAnimation(const AnimationFields& fields, const model::Application& app,
                       model::ScreenObject& object, bool& changed) {
  changed = false;
  if (fields.showHide && app.FindTag(fields.showHideTag) == nullptr) {
    return Refuse("Tag is not selected.", "showHideTag");
  }
  // Built before the limits are compared, so the check sees the numbers that would be stored and
  // not the typed text.
  const model::Animation showHide =
      AnimationOf(fields.showHide, fields.showHideTag, fields.showWithin, fields.showHideLow,
                  fields.showHideHigh);
  // Equal limits pass and make a range of one value. With the animation off, neither tag nor
  // limits are checked.
  if (fields.showHide && showHide.high < showHide.low) {
    return Refuse("High-limit must be greatar than Low-limit", "showHideHigh");
  }
  if (fields.flash && app.FindTag(fields.flashTag) == nullptr) {
    return Refuse("Tag is not selected.", "flashTag");
  }
  const model::Animation flash = AnimationOf(fields.flash, fields.flashTag, fields.flashWithin,
                                             fields.flashLow, fields.flashHigh);
  if (fields.flash && flash.high < flash.low) {
    return Refuse("High-limit must be greatar than Low-limit", "flashHigh");
  }
  // A speed picked while flashing is off is dropped for Slow, so it does not count as a change
  // unless the object held another speed.
  const formats::BlinkRate speed = fields.flash ? fields.flashSpeed : formats::BlinkRate::Slow;
  objects::ColourAnimation colour;
  // Switched off, the colour animation stays at its default value and the register fields are
  // ignored.
  if (fields.colour) {
    colour = {
        true,
        static_cast<std::uint16_t>(std::strtoul(fields.backgroundRegister.c_str(), nullptr, 10)),
        static_cast<std::uint16_t>(std::strtoul(fields.foregroundRegister.c_str(), nullptr, 10))};
  }
  auto* panel = objects::AsPanelObject(object);
  // Has to be worked out before the assignments below, which would make both sides equal. The
  // colour animation counts only for a panel object, as others have nowhere to keep it.
  changed = !(object.showHide == showHide) || !(object.flash == flash) ||
            object.flashRate != speed || (panel != nullptr && !(panel->colourAnimation == colour));
  object.showHide = showHide;
  object.flash = flash;
  object.flashRate = speed;
  if (panel != nullptr) panel->colourAnimation = colour;
  return std::nullopt;
}

}  // namespace orvek::placement
