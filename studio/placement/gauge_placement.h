// Placing and editing an analog meter and a multiple bar graph: a new one takes its tool's size
// and the defaults of its kind, its plug-in's sheet edits a copy of its settings, and what the
// sheet accepts becomes the object, shaped to its dial or fitted to its bars, with its pictures.
#pragma once

#include <functional>

#include "plugins/common/tag_choices.h"
#include "plugins/dialgauge/meter_sheet.h"
#include "plugins/fillgauge/multibar_rules.h"
#include "studio/objects/gauge_objects.h"
#include "studio/placement/property_dialogs.h"
#include "studio/placement/tag_pick_list.h"

namespace orvek::placement {

/// What a gauge's sheet is given besides its working copy: the window it opens over and the tags
/// it offers.
struct GaugeSheetContext {
  QWidget* parent = nullptr;
  os::Prompts& prompts;
  plugins::SheetTags& tags;
  int width = 0;  ///< The object's, in panel pixels.
};

/// The property sheets of the two gauges; each runs on a working copy and gives true on OK.
struct GaugeSheets {
  std::function<bool(dialgauge::MeterAttributeRecord&, const GaugeSheetContext&)> meter;
  std::function<bool(fillgauge::MultibarSettings&, const GaugeSheetContext&)> multibar;
};

/// The plug-ins' own sheets.
GaugeSheets PluginGaugeSheets();

void RegisterGaugePlacement(PropertyDialogs& dialogs, GaugeSheets sheets = PluginGaugeSheets());

/// The filters of the gauges' tag lists: readable register tags.
inline constexpr model::KindFilter kGaugeTagKinds = model::KindFilter::Registers;
inline constexpr model::AccessFilter kGaugeTagAccess = model::AccessFilter::Readable;

/// The list as the gauges' sheets show it.
plugins::TagChoices GaugeTagChoices(const TagPickList& list);

/// The bar graph that the edit buffer's bar graph settings describe, at `rect`, without tags:
/// "Can not create new Object." when the buffer holds none.
Result<std::unique_ptr<objects::MultibarObject>> CreateMultibarObject(
    const objects::ObjectEditBuffer& buffer, const raster::Rect& rect);

}  // namespace orvek::placement
