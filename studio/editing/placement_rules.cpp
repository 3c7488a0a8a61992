/*
 * Decides whether a new object may go on a screen, on which layer, and with what style, and builds
 * it for a tool. The checks only read the editor state and the screen and answer with a refusal to
 * show, so a caller can run them before anything is made. DefaultPlacer::Place runs none of them:
 * it looks up the tool, makes the object and styles it through ApplyStyle. StyleLookOf is the one
 * place that sorts objects by look, and both style copying directions depend on it.
 * StoreEditRectIntoObject is the counterpart for objects that already exist, moving their points
 * along with the rectangle.
 */
#include "studio/editing/placement_rules.h"

#include <algorithm>
#include <cstdio>

#include "studio/editing/object_kinds.h"
#include "studio/editing/selection.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/text_kinds.h"

namespace orvek::editing {
namespace {

bool IsClass56(const EditorState& state) {
  return state.display == model::DisplayClass::Graphic800x600;
}

}  // namespace

// The number in the text follows the display class, while the checks compare with state.limits; a
// changed limit has to be changed in both places.
Refusal SpecialWizardLimitRefusal(const EditorState& state) {
  return Refusal{IsClass56(state)
                     ? "Screen can have maximum 1024 special wizard objects.\nSince max limit is "
                       "reached can not add more objects."
                     : "Screen can have maximum 128 special wizard objects.\nSince max limit is "
                       "reached can not add more objects."};
}

Status CheckObjectLimit(const EditorState& state, const Screen& screen, int adding) {
  // Filling the screen exactly is allowed: with a limit of 256, adding one to 255 objects passes
  // and adding one to 256 is refused.
  if (static_cast<int>(screen.objects.size()) + adding <= state.limits.objects) return {};
  return Refusal{IsClass56(state) ? "Screen can have maximum 1024 objects.\nSince max limit is "
                                    "reached can not add more objects."
                                  : "Screen can have maximum 256 objects.\nSince max limit is "
                                    "reached can not add more objects."};
}

Status CheckToolLimits(const EditorState& state, const Screen& screen, int code) {
  // This comes before the general trend limit, so that a second historical trend gets its own
  // message even on a large screen, where four trends are allowed.
  if (code == tool::kHistoryTrend && screen.CountObjects(ObjectTypeCode::HistoryTrend) >= 1) {
    return Refusal{"More than one historical trend object per screen not allowed."};
  }
  if (code == tool::kTrend || code == tool::kHistoryTrend) {
    const int limit = state.largeScreen ? 4 : 1;
    if (screen.CountTrendObjects() >= limit) {
      return Refusal{limit == 4
                         ? "More than four trend objects per screen not allowed."
                         : "For selected orvek model more than one trend objects per screen not "
                           "allowed."};
    }
  }
  // A trend that passed its own limit above must also pass this one, since both trend tools are
  // counted among the special wizard objects.
  switch (code) {
    case tool::kBar:
    case tool::kMultibar:
    case tool::kTrend:
    case tool::kHistoryTrend:
    case tool::kMeter:
    case tool::kDataEntry:
    case tool::kDisplayData:
      if (screen.CountSpecialWizardObjects() >= state.limits.specialWizardObjects) {
        return SpecialWizardLimitRefusal(state);
      }
      break;
    default:
      break;
  }
  return {};
}

Status CheckToolSupported(const EditorState& state, int code) {
  // The keypad-only 720 has no touch screen to press a button or a keypad's keys on.
  const bool keypadOnly720 =
      model::IsModel720Family(state.productId) && !model::IsTouchScreenModel(state.productId);
  if (keypadOnly720 && (code == tool::kBitButton || code == tool::kWordButton ||
                        code == tool::kTextKeypad || code == tool::kKeypad)) {
    return Refusal{"This Object is not supported."};
  }
  return {};
}

Status CheckPopupArea(const Screen& screen, Point start) {
  if (!screen.IsPopup()) return {};
  const Rect& area = screen.popupArea;
  // Only the start point is tested. The right and bottom edges are outside: in an area from 10 to
  // 50, a start at 49 passes and one at 50 does not.
  if (start.x >= area.left && start.y >= area.top && start.x < area.right &&
      start.y < area.bottom) {
    return {};
  }
  return Refusal{"Objects can not be placed outside pop up area"};
}

std::string TextDisplayOverlapText(std::string_view kindName) {
  return "Can not accept / edit the Object (" + std::string(kindName) +
         ").\nBecause there will be overlapping with objects.";
}

Status CheckPlacementOverlap(const EditorState& state, const Screen& screen,
                             const ScreenObject* except, const Rect& panel,
                             std::string_view kindName) {
  // A text display refuses an overlap with any object, the 128x64 display refuses none, and the
  // other displays refuse only an overlap with a protected object.
  if (state.TextDisplay()) {
    if (FindOverlappingObject(screen, except, panel) == nullptr) return {};
    return Refusal{TextDisplayOverlapText(kindName)};
  }
  if (state.display == model::DisplayClass::Graphic128x64) return {};
  // The part of the rectangle beyond the display is cut off first, so it cannot cause a refusal.
  const Rect limited = panel.Intersection(state.DisplayRect());
  for (const auto& object : screen.objects) {
    if (object.get() == except || !object->rect.Overlaps(limited)) continue;
    if (IsProtectedFromOverlap(*object, !screen.IsPopup())) {
      return Refusal{std::string(kProtectedOverlap)};
    }
  }
  return {};
}

Result<std::uint8_t> NewObjectLayer(const Screen& screen, const Rect& panel) {
  if (FindOverlappingObject(screen, nullptr, panel) == nullptr) return std::uint8_t{1};
  // Level 4 below gives the new object layer 5, the last one; level 5 below is refused.
  const int level = HighestOverlappedLevel(screen, nullptr, panel);
  if (level > 4) return Refusal{std::string(kTooManyLayers)};
  return static_cast<std::uint8_t>(level + 1);
}

StyleLook StyleLookOf(const ScreenObject& object, bool textDisplay) {
  const auto* panel = objects::AsPanelObject(object);
  if (panel == nullptr) return StyleLook::None;
  // A character panel draws its bar graph on the cells, as a text.
  if (object.Kind() == ObjectTypeCode::SingleBar) {
    return textDisplay ? StyleLook::Text : StyleLook::Shape;
  }
  switch (panel->TakesLook()) {
    case objects::EditLook::Text:
      // A text look counts only when the object also lies on text cells on this kind of display;
      // otherwise it takes no style from the palette.
      return IsTextCellObject(&object, textDisplay) ? StyleLook::Text : StyleLook::None;
    case objects::EditLook::Shape:
      if (object.Kind() == ObjectTypeCode::Line) return StyleLook::Line;
      // Buttons, lamps and keypads have their colours from their own settings; the shapes that
      // the palette draws are those with a fill pattern.
      return panel->GetFillPattern() ? StyleLook::Shape : StyleLook::None;
    case objects::EditLook::None:
      break;
  }
  return StyleLook::None;
}

void ApplyStyle(ScreenObject& object, const EditSettings& style, bool textDisplay) {
  auto* panel = objects::AsPanelObject(object);
  if (panel == nullptr) return;
  // The cases must mirror those of CopyObjectStyleToEditSettings, or a style picked up from one
  // object would not come out the same on the next.
  switch (StyleLookOf(object, textDisplay)) {
    case StyleLook::Text:
      panel->font = style.font;
      panel->background = style.textBackground;
      panel->foreground = style.textForeground;
      panel->border = style.border;
      break;
    case StyleLook::Shape:
      panel->background = style.fill;
      panel->SetFillPattern({style.pattern, style.patternColour});
      // A shape also has an outline, so it goes on to take the line settings.
      [[fallthrough]];
    case StyleLook::Line:
      // In shapes and lines the font field holds the line thickness. Writing a font code here
      // would change how thick the line is.
      panel->font = style.lineThickness;
      panel->foreground = style.pen;
      break;
    case StyleLook::None:
      break;
  }
  // The effect is set for every panel object, including those whose look is None.
  panel->effect = style.effect;
  panel->effectRate = style.effectRate;
}

void CopyObjectStyleToEditSettings(const ScreenObject& object, EditSettings& style,
                                   bool textDisplay) {
  const auto* panel = objects::AsPanelObject(object);
  if (panel == nullptr) return;
  switch (StyleLookOf(object, textDisplay)) {
    case StyleLook::Text:
      style.font = panel->font;
      style.textBackground = panel->background;
      style.textForeground = panel->foreground;
      style.border = panel->border;
      break;
    case StyleLook::Shape:
      style.fill = panel->background;
      // An object with the shape look need not have a fill pattern, as the bar graph gets that
      // look without being asked for one; the settings then keep their previous pattern.
      if (const auto fill = panel->GetFillPattern()) {
        style.pattern = fill->pattern;
        style.patternColour = fill->colour;
      }
      [[fallthrough]];
    case StyleLook::Line:
      style.lineThickness = panel->font;
      style.pen = panel->foreground;
      break;
    case StyleLook::None:
      break;
  }
  style.effect = panel->effect;
  style.effectRate = panel->effectRate;
  style.newLayer = object.layer;
}

// Multiplies before dividing to lose less to integer rounding. For example, x = 15 in a rectangle
// at 10 with width 20, moved to one at 100 with width 40, becomes 100 + 5 * 40 / 20 = 110. An
// empty source rectangle divides by 1 instead of 0.
void ScalePointsToRect(std::vector<Point>& points, const Rect& from, const Rect& to) {
  for (Point& point : points) {
    point.x = to.left + (point.x - from.left) * to.Width() / std::max(1, from.Width());
    point.y = to.top + (point.y - from.top) * to.Height() / std::max(1, from.Height());
  }
}

void StoreEditRectIntoObject(ScreenObject& object, Rect rect) {
  // The caller may pass corners in either order; everything below relies on left and top being the
  // smaller ones.
  rect = Rect::Between(rect.TopLeft(), {rect.right, rect.bottom});
  if (object.Kind() == ObjectTypeCode::Rectangle || object.Kind() == ObjectTypeCode::Ellipse ||
      object.Kind() == ObjectTypeCode::RoundRectangle ||
      object.Kind() == ObjectTypeCode::UnicodeText) {
    rect.right = std::max(rect.right, rect.left + 1);
    rect.bottom = std::max(rect.bottom, rect.top + 1);
  }
  if (rect.top == 15 || rect.top == 47 || rect.top == 55) {
    // Only the top moves, so that the bottom stays where it was put: on the display.
    rect.top += 1;
    rect.bottom = std::max(rect.bottom, rect.top);
  }
  if (auto* points = dynamic_cast<objects::PointsObject*>(&object)) {
    // With an unchanged size the points are only shifted, which is exact. Scaling is kept for a
    // real change of size, because its rounding would add up over repeated edits.
    if (object.rect.Extent() == rect.Extent()) {
      for (Point& point : points->points) {
        point = {point.x + rect.left - object.rect.left, point.y + rect.top - object.rect.top};
      }
    } else {
      ScalePointsToRect(points->points, object.rect, rect);
    }
  }
  // Stored last, because moving and scaling the points both need the old rectangle.
  object.rect = rect;
}

Result<std::unique_ptr<ScreenObject>> DefaultPlacer::Place(const model::Application& app,
                                                           const Screen& screen,
                                                           const PlacementRequest& request) {
  const ToolInfo* info = FindTool(request.tool);
  if (info == nullptr) {
    // The longest int takes 11 characters, the fixed text 21 and the terminator one, so 33 of the
    // 40 bytes are enough.
    char text[40];
    std::snprintf(text, sizeof text, "%d : is Invalid Object.", request.tool);
    return Refusal{text, "Error"};
  }
  // A tool with a prepared answer makes no object; the answer is the refusal.
  if (!info->answer.empty()) return Refusal{std::string(info->answer)};
  // A keypad starts with the keys of a new one, at the size of its keys.
  const bool keypad =
      info->kind == ObjectTypeCode::Keypad || info->kind == ObjectTypeCode::TextKeypad;
  std::unique_ptr<objects::PanelObject> object =
      keypad ? objects::NewPlacedKeypad(app, screen, info->kind, request.rect.TopLeft())
             : objects::MakeObject(info->kind);
  if (!object) return Refusal{"Not available in this version."};
  // A keypad already has its own size, and only the top-left of the request was used for it.
  if (!keypad) object->rect = request.rect;
  object->layer = request.layer;
  // Without an editor in the request the object is styled as on a graphic display.
  ApplyStyle(*object, request.style, request.editor != nullptr && request.editor->TextDisplay());
  if (auto* points = dynamic_cast<objects::PointsObject*>(object.get())) {
    points->points = request.points;
    // Fewer than two points make no line, so the diagonal of the requested rectangle is used
    // instead.
    if (points->points.size() < 2) {
      points->points = {request.rect.TopLeft(), {request.rect.right, request.rect.bottom}};
    }
  } else if (auto* text = dynamic_cast<objects::TextObject*>(object.get())) {
    text->text = request.text;
  }
  return std::unique_ptr<ScreenObject>(std::move(object));
}

}  // namespace orvek::editing
