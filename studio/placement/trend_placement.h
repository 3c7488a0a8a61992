// Placing and editing a real-time or a historical trend through its Trend or Backchart dialog.
// The dialog edits a copy of the settings, in which tags are positions in the lists it is given;
// on OK the object takes the copy and the tags at those positions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "studio/objects/trend_objects.h"
#include "studio/placement/field_refusal.h"
#include "studio/placement/property_dialogs.h"
#include "studio/placement/tag_pick_list.h"

namespace orvek::placement {

/// The filters of every tag of a trend: readable registers.
inline constexpr model::KindFilter kTrendTagKinds = model::KindFilter::Registers;
inline constexpr model::AccessFilter kTrendTagAccess = model::AccessFilter::Readable;

/// The logger groups' tags that pass both filters, group after group, each group's in its order:
/// the tags that a historical trend's pens can show. A tag logged by two groups is listed twice.
TagPickList BuildLoggedTagChoiceList(const model::Application& app, model::KindFilter kind,
                                     model::AccessFilter access);
/// The logged tag at a position of that list; none beyond its end.
std::optional<objects::LoggedPen> LoggedPenAt(const model::Application& app, model::KindFilter kind,
                                              model::AccessFilter access, int position);
/// The position of a pen's logged tag in that list; -1 when the logger no longer logs it there.
int LoggedPenPosition(const model::Application& app, model::KindFilter kind,
                      model::AccessFilter access, const objects::LoggedPen& pen);

/// What a trend's dialog chooses from.
struct TrendDialogLists {
  std::vector<std::string> tags;    ///< Readable registers: the pens', span's and limits'.
  std::vector<std::string> logged;  ///< The historical trend's pens: the logged tags.
  raster::ColourModel colours = raster::ColourModel::Palette;
  QWidget* parent = nullptr;
  os::Prompts* prompts = nullptr;
};

/// The dialogs, which tests below the windows replace: each edits the settings and sets their
/// `accepted` on OK.
struct TrendDialogs {
  std::function<objects::TrendSettings(objects::TrendSettings, const TrendDialogLists&)> trend;
  std::function<objects::HistoryTrendSettings(objects::HistoryTrendSettings,
                                              const TrendDialogLists&)>
      history;
};
TrendDialogs WindowTrendDialogs();

/// Refuses settings whose limits, span or pens cannot be drawn, naming the field concerned;
/// `tags` and `logged` are the lengths of the dialog's lists.
Checked CheckTrendSettings(const objects::TrendSettings& s, int tags);
Checked CheckHistoryTrendSettings(const objects::HistoryTrendSettings& s, int tags, int logged);

/// The size of a new trend in panel pixels: 220 x 200 on the large displays; a real-time one is
/// 100 x 60 on the others, a historical one 100 x 100.
raster::Size NewTrendSize(const model::Application& app, ObjectTypeCode kind);

void RegisterTrendPlacement(PropertyDialogs& dialogs, TrendDialogs sheets = WindowTrendDialogs());

}  // namespace orvek::placement
