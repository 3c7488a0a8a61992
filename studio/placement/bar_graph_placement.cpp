#include "studio/placement/bar_graph_placement.h"

#include "studio/editing/object_kinds.h"
#include "studio/objects/shape_kinds.h"
#include "studio/placement/bar_graph_dialog.h"

namespace orvek::placement {
namespace {

/// The EV3 and later models type a bar's value.
bool TypedBar(const DialogContext& context) { return context.app.IsEv3(); }

Made PlaceBar(DialogContext& context, const PlacementRequest& request) {
  objects::ObjectEditBuffer& buffer = context.buffer;
  // A text display fills a bar along its row only.
  if (context.state.TextDisplay() && static_cast<int>(buffer.barDirection) >
                                         static_cast<int>(formats::FillDirection::RightToLeft)) {
    buffer.barDirection = formats::FillDirection::LeftToRight;
  }
  buffer.valueTag = {};
  buffer.barDataType = formats::NumberType::Unsigned;
  BarGraphDialog dialog(context, TypedBar(context), true, context.parent);
  if (!RunAccepted(dialog)) return Cancelled();
  // The bar takes the palette's colours: its fill colour is that of the part the level has not
  // reached, so a black one would hide the level of the default black pen.
  return MakeFromBuffer(context, K::SingleBar, request);
}

Edited EditBar(DialogContext& context, ScreenObject& object) {
  auto* bar = dynamic_cast<objects::SingleBarObject*>(&object);
  if (bar == nullptr) return {};
  BarGraphDialog dialog(context, TypedBar(context), false, context.parent);
  if (!RunAccepted(dialog)) return {};
  const objects::ObjectEditBuffer& buffer = context.buffer;
  const bool same = bar->direction == buffer.barDirection && bar->minimum == buffer.barMin &&
                    bar->maximum == buffer.barMax && bar->type == buffer.barDataType &&
                    bar->valueTag == buffer.valueTag;
  if (same) return {};
  bar->direction = buffer.barDirection;
  bar->minimum = buffer.barMin;
  bar->maximum = buffer.barMax;
  bar->type = buffer.barDataType;
  bar->valueTag = buffer.valueTag;
  return {.changed = true};
}

}  // namespace

void RegisterBarGraphDialogs(PropertyDialogs& dialogs) {
  dialogs.OnPlacing(tool::kBar, PlaceBar);
  dialogs.OnEditing(K::SingleBar, EditBar);
}

}  // namespace orvek::placement
