/*
 * Places and edits the two gauges by running a sheet over their settings and turning the outcome
 * into an object with rendered pictures. A sheet refers to its chosen tag by position in a
 * filtered list while the object keeps a tag id, so an edit derives positions from ids beforehand
 * and both paths turn them back into ids after OK. One pair of filters serves the list and both
 * conversions, so that a position means the same tag in each. The bar graph also passes through
 * the edit buffer: a new one is made from the settings stored there.
 */
#include "studio/placement/gauge_placement.h"

#include <QApplication>
#include <QWidget>

#include "plugins/dialgauge/pages/meter_pages.h"
#include "plugins/fillgauge/pages/multibar_pages.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_pictures.h"
#include "studio/placement/data_types.h"
#include "studio/placement/dialog_parts.h"

namespace orvek::placement {
namespace {

using dialgauge::MeterAttributeRecord;
using fillgauge::MultibarSettings;

/// The gauges' tag list while a sheet is open: the tag definitions open over the sheet, and the
/// tag that the sheet had chosen is found again wherever the definitions moved it.
class PlacementSheetTags final : public plugins::SheetTags {
 public:
  explicit PlacementSheetTags(DialogContext& context)
      : context_(context), list_(BuildList(context.app)) {}

  plugins::TagChoices Tags() const override { return GaugeTagChoices(list_); }
  plugins::ValueType DataTypeForTag(int position) const override {
    // The position is looked up in the project as it stands now, and the cast carries the number
    // over unchanged, so both sides must number the types alike.
    return static_cast<plugins::ValueType>(GetDataTypeForTag(context_.app, position));
  }
  int DefineTags(int position) override {
    // The old list is copied first because list_ is rebuilt below, and finding the chosen tag
    // again takes both lists.
    const TagPickList before = list_;
    // The open sheet is normally the active modal window, so the tag dialog opens over it and not
    // behind it. Without one the dialog context's parent serves; with neither, no dialog runs but
    // the list is still rebuilt.
    QWidget* over = QApplication::activeModalWidget();
    if (over == nullptr) over = context_.parent;
    if (over != nullptr) RunTagDialogOver(*over, context_);
    list_ = BuildList(context_.app);
    return PositionAfterTagChange(before, position, list_);
  }

 private:
  static TagPickList BuildList(const model::Application& app) {
    return BuildTagChoiceList(app, kGaugeTagKinds, kGaugeTagAccess);
  }
  DialogContext& context_;
  TagPickList list_;
};

// Turns a sheet's position into a tag id. It asks the project and not the sheet's list, so tags
// defined while the sheet was open are counted. A position without a tag gives an empty id.
model::TagId TagAt(const model::Application& app, int position) {
  const model::Tag* tag = GetNthTagOfType(app, kGaugeTagKinds, kGaugeTagAccess, position);
  return tag != nullptr ? tag->id : model::TagId{};
}

// The reverse of TagAt; a negative index is raised to 0, the first position.
int PositionOf(const model::Application& app, model::TagId tag) {
  return std::max(0, GetTagIndexOfType(app, kGaugeTagKinds, kGaugeTagAccess, tag));
}

/// What every call of a sheet takes from the project afresh: its model, languages and screen.
template <typename Settings>
void RefreshFromProject(Settings& s, const model::Application& app, const Screen& screen) {
  s.model = app.productId;
  // A project count of 0 becomes 1, and one above kLanguages is cut to it.
  s.languageCount = std::clamp(app.unit.languageCount, 1, plugins::kLanguages);
  s.languageName = app.unit.languageNames;
  s.screenBackColour = screen.background;
}

void RenderPictures(DialogContext& context, objects::PanelObject& object, const Screen& screen) {
  pictures::PictureLibrary library(context.installation.WorkingFolder(),
                                   objects::LibraryKindOf(context.app.productId));
  context.prompts.Report(objects::RenderObjectPictures(
      object, library, objects::ColoursOf(context.app.productId), screen.background));
}

/// Runs the meter's sheet on a copy of `source`; `target` takes the copy on OK and stays as it was
/// on Cancel.
bool RunMeterSheet(DialogContext& context, MeterAttributeRecord& source,
                   MeterAttributeRecord& target, const GaugeSheets& sheets, int width) {
  // The tag list is declared before `sheet`, which holds a reference to it, and must live until
  // the sheet has closed.
  PlacementSheetTags tags(context);
  const GaugeSheetContext sheet{context.parent, context.prompts, tags, width};
  // A missing sheet function answers true, as OK would, so a gauge can be placed with its defaults
  // without showing anything.
  dialgauge::DisplayDialgauge(source, target, [&](MeterAttributeRecord& working) {
    return !sheets.meter || sheets.meter(working, sheet);
  });
  return target.accepted;
}

bool RunMultibarSheet(DialogContext& context, MultibarSettings& settings, const GaugeSheets& sheets,
                      int width) {
  PlacementSheetTags tags(context);
  const GaugeSheetContext sheet{context.parent, context.prompts, tags, width};
  // Start and result share one record here, unlike the meter's source and target, so the answer is
  // read back from the settings passed in.
  fillgauge::DisplayFillgauge(settings, [&](MultibarSettings& working) {
    return !sheets.multibar || sheets.multibar(working, sheet);
  });
  return settings.accepted;
}

/// Shapes the meter, keeps it on the display and fits it to its texts, then renders its pictures.
void FinishMeter(DialogContext& context, const Screen& screen, objects::MeterObject& meter,
                 bool edited) {
  const raster::Size display = DisplayOf(context);
  // The order matters: shaping may change the rectangle, which is then moved inside the display
  // and fitted to the texts, and the pictures come last so that they are rendered from the final
  // object.
  objects::ShapeMeter(meter, edited);
  meter.rect = MoveInside(meter.rect, display);
  objects::FitMeterRect(meter, display);
  RenderPictures(context, meter, screen);
}

Made PlaceMeter(DialogContext& context, const Screen& screen, const PlacementRequest& request,
                const GaugeSheets& sheets) {
  const raster::Size display = DisplayOf(context);
  MeterAttributeRecord source = objects::NewMeterSettings(context.app, screen);
  MeterAttributeRecord target = source;
  // Only the width is needed yet, for the sheet. The object is made after OK, so a cancel leaves
  // nothing to undo.
  const int width = objects::NewMeterRect(context.app, request.rect.TopLeft(), display).Width();
  if (!RunMeterSheet(context, source, target, sheets, width)) return Cancelled();
  // Set again after the sheet, so that the meter takes this screen's colour whatever the record
  // came back with.
  target.screenBackColour = screen.background;
  std::unique_ptr<objects::MeterObject> meter =
      objects::NewPlacedMeter(context.app, request.rect.TopLeft(), target);
  meter->layer = request.layer;
  meter->valueTag = TagAt(context.app, target.tagIndex);
  RenderPictures(context, *meter, screen);
  return std::unique_ptr<ScreenObject>(std::move(meter));
}

Edited EditMeter(DialogContext& context, Screen& screen, ScreenObject& object,
                 const GaugeSheets& sheets) {
  auto& meter = static_cast<objects::MeterObject&>(object);
  // Kept for its rectangle, because the reshaping below runs after a cancel too and may move or
  // resize the meter.
  const objects::MeterObject before = meter;
  RefreshFromProject(meter.settings, context.app, screen);
  // The stored position goes stale when tags are added or removed, so it is derived again from the
  // id.
  meter.settings.tagIndex = PositionOf(context.app, meter.valueTag);
  MeterAttributeRecord source = meter.settings;
  const bool accepted = RunMeterSheet(context, source, meter.settings, sheets, meter.rect.Width());
  if (accepted) meter.valueTag = TagAt(context.app, meter.settings.tagIndex);
  // The shape follows the angles whichever way the sheet ended.
  FinishMeter(context, screen, meter, true);
  // A cancelled sheet still counts as a change when the reshaping altered the rectangle.
  return {.changed = accepted || meter.rect != before.rect};
}

/// The bar graph settings of a new one: the table's defaults over the last one's texts.
MultibarSettings NewMultibar(DialogContext& context, const Screen& screen) {
  MultibarSettings s = objects::NewMultibarSettings(
      context.app, screen, context.buffer.multibarSettings.value_or(MultibarSettings{}));
  s.zoom = 1;
  s.valid = true;
  // The settings may build on an earlier sheet's record, so its answer is cleared before the new
  // sheet runs.
  s.accepted = false;
  for (fillgauge::Bar& bar : s.bars) bar.tagPosition = 0;
  return s;
}

void TakeBarTags(const model::Application& app, objects::MultibarObject& bars) {
  bars.valueTag = TagAt(app, bars.settings.bars[0].tagPosition);
  // The first bar's tag is the object's valueTag, so the others sit one place lower: bars[1] goes
  // to barTags[0], bars[2] to barTags[1].
  for (std::size_t b = 1; b < bars.settings.bars.size(); ++b) {
    bars.barTags[b - 1] = TagAt(app, bars.settings.bars[b].tagPosition);
  }
}

void FitBars(DialogContext& context, objects::MultibarObject& bars) {
  const MultibarSettings& s = bars.settings;
  objects::FitMultibarRect(bars, s.barWidth, s.gap, s.barCount, DisplayOf(context));
}

Made PlaceMultibar(DialogContext& context, const Screen& screen, const PlacementRequest& request,
                   const GaugeSheets& sheets) {
  MultibarSettings settings = NewMultibar(context, screen);
  const raster::Size display = DisplayOf(context);
  const int width = objects::NewMultibarRect(request.rect.TopLeft(), display).Width();
  const bool accepted = RunMultibarSheet(context, settings, sheets, width);
  // Stored before the answer is looked at. CreateMultibarObject reads the settings from the
  // buffer, and the next new bar graph starts from them even after a cancel.
  context.buffer.multibarSettings = settings;
  if (!accepted) return Cancelled();
  const raster::Rect rect = objects::PlacedMultibarRect(request.rect.TopLeft(), display, settings);
  Result<std::unique_ptr<objects::MultibarObject>> made =
      CreateMultibarObject(context.buffer, rect);
  if (!made) return made.Why();
  objects::MultibarObject& bars = **made;
  bars.layer = request.layer;
  // The object comes without tags and with a provisional rectangle, so both are completed before
  // its pictures are rendered.
  TakeBarTags(context.app, bars);
  FitBars(context, bars);
  RenderPictures(context, bars, screen);
  return std::unique_ptr<ScreenObject>(std::move(*made));
}

Edited EditMultibar(DialogContext& context, Screen& screen, ScreenObject& object,
                    const GaugeSheets& sheets) {
  auto& bars = static_cast<objects::MultibarObject&>(object);
  MultibarSettings& s = bars.settings;
  RefreshFromProject(s, context.app, screen);
  s.zoom = 1;
  s.valid = true;
  for (int b = 0; b < fillgauge::kMaxBars; ++b) {
    s.bars[static_cast<std::size_t>(b)].tagPosition = PositionOf(context.app, bars.BarTag(b));
  }
  // Stored before the sheet opens, so the buffer holds what this edit started from and not what it
  // results in.
  context.buffer.multibarSettings = s;
  // A cancel returns before the tags, the rectangle and the pictures are touched.
  if (!RunMultibarSheet(context, s, sheets, bars.rect.Width())) return {};
  TakeBarTags(context.app, bars);
  FitBars(context, bars);
  RenderPictures(context, bars, screen);
  return {.changed = true};
}

}  // namespace

plugins::TagChoices GaugeTagChoices(const TagPickList& list) {
  plugins::TagChoices choices;
  choices.reserve(list.size());
  // The order is kept, since a sheet's position is an index into this list.
  for (const TagPickEntry& entry : list) choices.push_back({entry.text, entry.byteCount});
  return choices;
}

Result<std::unique_ptr<objects::MultibarObject>> CreateMultibarObject(
    const objects::ObjectEditBuffer& buffer, const raster::Rect& rect) {
  if (!buffer.multibarSettings) return Failure("Can not create new Object.");
  auto bars = std::make_unique<objects::MultibarObject>();
  bars->settings = *buffer.multibarSettings;
  bars->rect = rect;
  bars->valueTag = {};
  return bars;
}

GaugeSheets PluginGaugeSheets() {
  return {.meter =
              [](MeterAttributeRecord& working, const GaugeSheetContext& context) {
                return dialgauge::RunMeterPages(working, context.tags, context.prompts,
                                                context.parent);
              },
          .multibar =
              [](MultibarSettings& working, const GaugeSheetContext& context) {
                return fillgauge::RunMultibarPages(working, context.width, context.tags,
                                                   context.prompts, context.parent);
              }};
}

// Placing is registered by tool code and editing by object kind. The handlers capture `sheets` by
// value because they are called after this function has returned.
void RegisterGaugePlacement(PropertyDialogs& dialogs, GaugeSheets sheets) {
  dialogs.OnPlacing(tool::kMeter, [sheets](DialogContext& context, const Screen& screen,
                                           const PlacementRequest& request) {
    return PlaceMeter(context, screen, request, sheets);
  });
  dialogs.OnEditing(K::Meter,
                    [sheets](DialogContext& context, Screen& screen, ScreenObject& object) {
                      return EditMeter(context, screen, object, sheets);
                    });
  dialogs.OnPlacing(tool::kMultibar, [sheets](DialogContext& context, const Screen& screen,
                                              const PlacementRequest& request) {
    return PlaceMultibar(context, screen, request, sheets);
  });
  dialogs.OnEditing(K::Multibar,
                    [sheets](DialogContext& context, Screen& screen, ScreenObject& object) {
                      return EditMultibar(context, screen, object, sheets);
                    });
}

}  // namespace orvek::placement
