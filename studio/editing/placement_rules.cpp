#include "studio/editing/placement_rules.h"

#include <cstdio>

#include "studio/editing/object_kinds.h"
#include "studio/editing/selection.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/shape_kinds.h"

namespace orvek::editing {
namespace {

bool IsClass56(const EditorState& state) {
  return state.display == model::DisplayClass::Graphic800x600;
}

}  // namespace

Status CheckObjectLimit(const EditorState& state, const Screen& screen, int adding) {
  if (static_cast<int>(screen.objects.size()) + adding <= state.limits.objects) return {};
  return Refusal{IsClass56(state) ? "Screen can have maximum 1024 objects.\nSince max limit is "
                                    "reached can not add more objects."
                                  : "Screen can have maximum 256 objects.\nSince max limit is "
                                    "reached can not add more objects."};
}

Status CheckToolLimits(const EditorState& state, const Screen& screen, int code) {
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
  if (state.productId == 722 && (code == tool::kBitButton || code == tool::kWordButton ||
                                 code == tool::kTextKeypad || code == tool::kKeypad)) {
    return Refusal{"This Object is not supported."};
  }
  switch (code) {
    case tool::kBar:
    case tool::kMultibar:
    case tool::kTrend:
    case tool::kHistoryTrend:
    case tool::kMeter:
    case tool::kDataEntry:
    case tool::kDisplayData:
      if (screen.CountSpecialWizardObjects() >= state.limits.specialWizardObjects) {
        return Refusal{IsClass56(state)
                           ? "Screen can have maximum 1024 special wizard objects.\nSince max "
                             "limit is reached can not add more objects."
                           : "Screen can have maximum 128 special wizard objects.\nSince max "
                             "limit is reached can not add more objects."};
      }
      break;
    default:
      break;
  }
  if (code == tool::kDataEntry && screen.IsPopup()) {
    return Refusal{"Data entry objects not allowed on Popup screen."};
  }
  return {};
}

Status CheckPopupArea(const Screen& screen, Point start) {
  if (!screen.IsPopup()) return {};
  const Rect& area = screen.popupArea;
  if (start.x >= area.left && start.y >= area.top && start.x < area.right &&
      start.y < area.bottom) {
    return {};
  }
  return Refusal{"Objects can not be placed outside pop up area"};
}

Status CheckPlacementOverlap(const EditorState& state, const Screen& screen,
                             const ScreenObject* except, const Rect& panel,
                             std::string_view kindName) {
  if (state.TextDisplay()) {
    if (FindOverlappingObject(screen, except, panel) == nullptr) return {};
    char text[200];
    std::snprintf(text, sizeof text,
                  "Can not accept / edit the Object (%s).\nBecause there will be overlapping "
                  "with objects.",
                  std::string(kindName).c_str());
    return Refusal{text};
  }
  if (state.display == model::DisplayClass::Graphic128x64) return {};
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
  const int level = HighestOverlappedLevel(screen, nullptr, panel);
  if (level > 4) return Refusal{std::string(kTooManyLayers)};
  return static_cast<std::uint8_t>(level + 1);
}

void ApplyStyle(ScreenObject& object, const EditSettings& style) {
  auto* panel = objects::AsPanelObject(object);
  if (panel == nullptr) return;
  switch (object.Kind()) {
    case ObjectTypeCode::Rectangle:
    case ObjectTypeCode::Ellipse:
    case ObjectTypeCode::RoundRectangle:
    case ObjectTypeCode::Line:
    case ObjectTypeCode::Polygon:
    case ObjectTypeCode::SingleBar:
      panel->font = style.lineThickness;
      panel->background = style.fill;
      panel->foreground = style.pen;
      break;
    default:
      panel->font = style.font;
      panel->background = style.textBackground;
      panel->foreground = style.textForeground;
      panel->border = style.border;
      break;
  }
  panel->effect = style.effect;
  panel->effectRate = style.effectRate;
  if (auto* shape = dynamic_cast<objects::ShapeObject*>(&object)) {
    shape->pattern = style.pattern;
    shape->patternColour = style.patternColour;
  } else if (auto* bar = dynamic_cast<objects::SingleBarObject*>(&object)) {
    bar->pattern = style.pattern;
    bar->patternColour = style.patternColour;
  }
}

Result<std::unique_ptr<ScreenObject>> DefaultPlacer::Place(const model::Application&, const Screen&,
                                                           const PlacementRequest& request) {
  const ToolInfo* info = FindTool(request.tool);
  if (info == nullptr) {
    char text[40];
    std::snprintf(text, sizeof text, "%d : is Invalid Object.", request.tool);
    return Refusal{text, "Error"};
  }
  std::unique_ptr<objects::PanelObject> object = objects::MakeObject(info->kind);
  if (!object) return Refusal{"Not available in this version."};
  object->rect = request.rect;
  object->layer = request.layer;
  ApplyStyle(*object, request.style);
  if (auto* points = dynamic_cast<objects::PointsObject*>(object.get())) {
    points->points = request.points;
    if (points->points.size() < 2) {
      points->points = {request.rect.TopLeft(), {request.rect.right, request.rect.bottom}};
    }
  } else if (auto* text = dynamic_cast<objects::TextObject*>(object.get())) {
    text->text = request.text;
  }
  return std::unique_ptr<ScreenObject>(std::move(object));
}

}  // namespace orvek::editing
