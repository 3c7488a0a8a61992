/*
 * Places new real-time and historical trends and edits placed ones through a dialog, then stores
 * the result on the object and renders its pictures. The settings name tags by their position in
 * the dialog's pick lists, while the objects hold tag ids or logged pens, so helpers convert both
 * ways using one shared pair of filters. Placing works directly in the shared edit buffer, from
 * which the object is then made; editing works on a copy and changes the object after OK. The
 * check functions need neither dialog nor project: they judge settings against the lengths of the
 * lists.
 */
#include "studio/placement/trend_placement.h"

#include <algorithm>

#include "formats/trend_records.h"
#include "studio/objects/object_pictures.h"

namespace orvek::placement {
namespace {

constexpr std::uint32_t kLongestSpan = formats::RealTimeTrendHead::kLongestSpan;

using objects::HistoryTrendObject;
using objects::HistoryTrendSettings;
using objects::LoggedPen;
using objects::TrendObject;
using objects::TrendSettings;
using objects::TrendWindowSettings;

bool Passes(const model::Tag& tag, model::KindFilter kind, model::AccessFilter access) {
  return model::Accepts(kind, tag.kind) && model::Accepts(access, tag.access);
}

/// The logged tags that pass the filters, in the list's order.
std::vector<std::pair<LoggedPen, const model::Tag*>> LoggedTagsOf(const model::Application& app,
                                                                  model::KindFilter kind,
                                                                  model::AccessFilter access) {
  std::vector<std::pair<LoggedPen, const model::Tag*>> found;
  for (const LoggedPen& pen : objects::LoggedTags(app.logger)) {
    const model::Tag* tag = app.FindTag(pen.tag);
    // A logged tag that the application cannot find is dropped, as is one that fails the filters,
    // so positions count the survivors: with A, B and C logged and B gone, position 1 is C. The
    // pointers come from the application's own tags, so use the result at once and do not keep it
    // across changes to the model.
    if (tag != nullptr && Passes(*tag, kind, access)) found.emplace_back(pen, tag);
  }
  return found;
}

std::vector<std::string> TextsOf(const TagPickList& list) {
  std::vector<std::string> texts;
  for (const TagPickEntry& entry : list) texts.push_back(entry.text);
  return texts;
}

// The texts are built with the same filters that TagAt and PositionOf use; change one and a row in
// the dialog would stand for a different tag here. `logged` stays empty for a real-time trend.
TrendDialogLists ListsOf(DialogContext& context, bool logged) {
  TrendDialogLists lists{
      .tags = TextsOf(BuildTagChoiceList(context.app, kTrendTagKinds, kTrendTagAccess)),
      .colours = objects::ColoursOf(context.app.productId),
      .parent = context.parent,
      .prompts = &context.prompts};
  if (logged) {
    lists.logged = TextsOf(BuildLoggedTagChoiceList(context.app, kTrendTagKinds, kTrendTagAccess));
  }
  return lists;
}

// A position that names no tag gives the empty id, and PositionOf turns that back into -1, so an
// unset tag stays unset through a round trip.
model::TagId TagAt(const model::Application& app, int position) {
  const model::Tag* tag = GetNthTagOfType(app, kTrendTagKinds, kTrendTagAccess, position);
  return tag != nullptr ? tag->id : model::TagId{};
}

int PositionOf(const model::Application& app, model::TagId tag) {
  return tag ? GetTagIndexOfType(app, kTrendTagKinds, kTrendTagAccess, tag) : -1;
}

/// What every call of a dialog takes from the project afresh: its languages, model and screen,
/// and where the object stands, in window pixels.
void RefreshFromProject(TrendWindowSettings& s, DialogContext& context, const Screen& screen,
                        const raster::Rect& rect) {
  const model::Application& app = context.app;
  // Keeps at least one language and no more than the dialogs provide for: a count of 0 becomes 1.
  s.languageCount = std::clamp(app.unit.languageCount, 1, plugins::kLanguages);
  s.languageName = app.unit.languageNames;
  s.languageFlags = app.languageFlags;
  s.productId = static_cast<std::int32_t>(app.productId);
  s.displayClass = model::Number(app.Display());
  s.screenColour = screen.background;
  // Worked out again at each call, because the window rectangle depends on the current zoom as
  // well as on the object's place.
  s.placedRect = context.state.zoom.PanelToWindowPixels(rect);
  s.zoomTenths = 10;
  // Cleared so that a dialog which hands the settings back untouched counts as cancelled.
  s.accepted = false;
}

/// The display class as the dialogs take it: the 800 x 600 class as the 320 x 240 one.
void TakeDialogDisplayClass(TrendWindowSettings& s) {
  if (s.displayClass == 56) s.displayClass = 52;
}

raster::Point WindowPoint(const DialogContext& context, raster::Point panel) {
  const editing::Zoom& zoom = context.state.zoom;
  return {zoom.PanelToWindowPixels(panel.x), zoom.PanelToWindowPixels(panel.y)};
}

// Pens past the count are emptied, not left alone: a trend cut from 4 pens to 2 keeps no tags in
// the last two. An option's position counts while its switch is on; with the switch off the object
// loses the tag, and the next edit starts that option at -1.
void TakeTrendTags(const model::Application& app, const TrendSettings& s,
                   std::array<model::TagId, objects::kTrendPens>& pens,
                   std::array<model::TagId, objects::kTrendOptions>& options) {
  for (int pen = 0; pen < objects::kTrendPens; ++pen) {
    const auto at = static_cast<std::size_t>(pen);
    pens[at] = pen < s.penCount ? TagAt(app, s.penTagPosition[at]) : model::TagId{};
  }
  for (std::size_t option = 0; option < options.size(); ++option) {
    options[option] =
        s.optionTagOn[option] ? TagAt(app, s.optionTagPosition[option]) : model::TagId{};
  }
}

// Pens are looked up in the logged list, but span and option tags in the list of all readable
// registers, so the same number can mean different tags in the two. A position outside the logged
// list gives an empty pen. The span tags have no switch and are taken each time.
void TakeHistoryTags(const model::Application& app, const HistoryTrendSettings& s,
                     std::array<LoggedPen, objects::kTrendPens>& pens,
                     std::array<model::TagId, formats::HistoryTrendSpan::kTags>& span,
                     std::array<model::TagId, objects::kHistoryOptions>& options) {
  for (int pen = 0; pen < objects::kTrendPens; ++pen) {
    const auto at = static_cast<std::size_t>(pen);
    pens[at] = pen < s.penCount
                   ? LoggedPenAt(app, kTrendTagKinds, kTrendTagAccess, s.penTagPosition[at])
                         .value_or(LoggedPen{})
                   : LoggedPen{};
  }
  for (std::size_t i = 0; i < span.size(); ++i) span[i] = TagAt(app, s.spanTagPosition[i]);
  for (std::size_t option = 0; option < options.size(); ++option) {
    options[option] =
        s.optionTagOn[option] ? TagAt(app, s.optionTagPosition[option]) : model::TagId{};
  }
}

PlacementRequest Sized(const DialogContext& context, const PlacementRequest& request,
                       ObjectTypeCode kind);

/// The panel's pictures of the window, one a language, rendered at once so that the panel shows
/// what the editor draws.
void RenderPictures(DialogContext& context, objects::PanelObject& object, const Screen& screen) {
  pictures::PictureLibrary library(context.installation.WorkingFolder(),
                                   objects::LibraryKindOf(context.app.productId));
  // What the rendering returns goes to the prompts; the caller hears nothing of it and carries on
  // with the placement or edit.
  context.prompts.Report(objects::RenderObjectPictures(
      object, library, objects::ColoursOf(context.app.productId), screen.background));
}

/// The object that the buffer now describes, at its place, with its pictures.
Made Finish(DialogContext& context, const Screen& screen, ObjectTypeCode kind,
            const PlacementRequest& request) {
  // The buffer's settings and tags must be complete by now, since the object is made from them. A
  // failed make is returned before its value is dereferenced, and the pictures come last because
  // they are drawn from the made object.
  Made made = MakeFromBuffer(context, kind, Sized(context, request, kind));
  if (!made) return made;
  RenderPictures(context, static_cast<objects::PanelObject&>(**made), screen);
  return made;
}

PlacementRequest Sized(const DialogContext& context, const PlacementRequest& request,
                       ObjectTypeCode kind) {
  // Of the requested rectangle just the top-left corner counts. A request of 30 x 20 for a
  // real-time trend on a small display still gives 100 x 60. Sizing comes before MoveInside, as it
  // is the full-size rectangle that has to fit the display.
  PlacementRequest sized = request;
  sized.rect = MoveInside(raster::Rect::At(request.rect.TopLeft(), NewTrendSize(context.app, kind)),
                          DisplayOf(context));
  return sized;
}

Made PlaceTrend(DialogContext& context, const Screen& screen, const PlacementRequest& request,
                const TrendDialogs& dialogs) {
  // A reference into the buffer, not a copy: the dialog's answer lands there even on a cancel.
  // Each placing begins by setting the defaults again.
  TrendSettings& s = context.buffer.trendSettings;
  objects::SetTrendDefaults(s, context.app, screen, WindowPoint(context, request.rect.TopLeft()));
  TakeDialogDisplayClass(s);
  s = dialogs.trend(s, ListsOf(context, false));
  if (!s.accepted) return Cancelled();
  // The flag is the dialog's answer and no property of the trend, so it is cleared before the
  // object is made.
  s.accepted = false;
  TakeTrendTags(context.app, s, context.buffer.trendPenTags, context.buffer.trendOptionTags);
  return Finish(context, screen, K::Trend, request);
}

Edited EditTrend(DialogContext& context, Screen& screen, ScreenObject& placed,
                 const TrendDialogs& dialogs) {
  // The cast relies on this handler being registered for K::Trend.
  auto& trend = static_cast<TrendObject&>(placed);
  TrendSettings s = trend.settings;
  RefreshFromProject(s, context, screen, trend.rect);
  TakeDialogDisplayClass(s);
  // The object's tag ids decide what the dialog opens on, not the positions saved in its settings,
  // since adding or deleting tags shifts the list. If a pen's tag has moved from row 3 to row 2,
  // its position must become 2 here.
  for (std::size_t pen = 0; pen < trend.penTags.size(); ++pen) {
    s.penTagPosition[pen] = PositionOf(context.app, trend.penTags[pen]);
  }
  for (std::size_t option = 0; option < trend.optionTags.size(); ++option) {
    s.optionTagPosition[option] = PositionOf(context.app, trend.optionTags[option]);
  }
  // The lists are a temporary that lives until this statement ends, which covers the whole run of
  // the dialog. TrendDialog keeps a reference to them, so it must not outlive the call.
  TrendSettings edited = dialogs.trend(s, ListsOf(context, false));
  if (!edited.accepted) return {};
  edited.accepted = false;
  // The object is untouched up to here, so a cancel leaves it as it was. Settings and tags both go
  // in before the rendering, which draws from the object.
  trend.settings = edited;
  TakeTrendTags(context.app, edited, trend.penTags, trend.optionTags);
  RenderPictures(context, trend, screen);
  context.buffer.trendSettings = edited;
  return {.changed = true};
}

Made PlaceHistoryTrend(DialogContext& context, const Screen& screen,
                       const PlacementRequest& request, const TrendDialogs& dialogs) {
  HistoryTrendSettings& s = context.buffer.historyTrendSettings;
  objects::SetHistoricalTrendDefaults(s, context.app, screen,
                                      WindowPoint(context, request.rect.TopLeft()));
  const TrendDialogLists lists = ListsOf(context, true);
  // Tested before the dialog opens, because pens are chosen from the logged list and a trend needs
  // at least one. A logger whose tags all fail the filters ends here too.
  if (lists.logged.empty()) {
    context.prompts.Notify(
        {"No tags are logged, hence can not create historical trend object.", "Information"});
    return Cancelled();
  }
  TakeDialogDisplayClass(s);
  s = dialogs.history(s, lists);
  if (!s.accepted) return Cancelled();
  s.accepted = false;
  TakeHistoryTags(context.app, s, context.buffer.historyTrendPens, context.buffer.historyTrendTags,
                  context.buffer.historyTrendOptionTags);
  return Finish(context, screen, K::HistoryTrend, request);
}

Edited EditHistoryTrend(DialogContext& context, Screen& screen, ScreenObject& placed,
                        const TrendDialogs& dialogs) {
  auto& history = static_cast<HistoryTrendObject&>(placed);
  HistoryTrendSettings s = history.settings;
  RefreshFromProject(s, context, screen, history.rect);
  TakeDialogDisplayClass(s);
  // Pens are sought as logged pens and not by tag id alone, since two groups may log the same tag.
  for (std::size_t pen = 0; pen < history.pens.size(); ++pen) {
    s.penTagPosition[pen] =
        LoggedPenPosition(context.app, kTrendTagKinds, kTrendTagAccess, history.pens[pen]);
  }
  for (std::size_t i = 0; i < history.spanTags.size(); ++i) {
    s.spanTagPosition[i] = PositionOf(context.app, history.spanTags[i]);
  }
  for (std::size_t option = 0; option < history.optionTags.size(); ++option) {
    s.optionTagPosition[option] = PositionOf(context.app, history.optionTags[option]);
  }
  HistoryTrendSettings edited = dialogs.history(s, ListsOf(context, true));
  if (!edited.accepted) return {};
  edited.accepted = false;
  history.settings = edited;
  TakeHistoryTags(context.app, edited, history.pens, history.spanTags, history.optionTags);
  RenderPictures(context, history, screen);
  context.buffer.historyTrendSettings = edited;
  return {.changed = true};
}

// In a list of 3, positions 0 to 2 pass and -1 and 3 fail; in an empty list every position fails.
bool Within(int position, int count) { return position >= 0 && position < count; }

/// The checks that both windows share: the pens and the limits.
Checked CheckWindow(const TrendWindowSettings& s, int pens, bool limitsFromTags,
                    std::span<const std::int32_t> limitPositions, int tags) {
  // The count is tested first because it bounds the index into the pen positions below.
  if (s.penCount < 1 || s.penCount > objects::kTrendPens) {
    return Refuse("A trend shows from 1 to 4 pens.", "penCount");
  }
  // Pens beyond the count are not looked at, so a leftover position on pen 4 does not matter to a
  // trend of three. Field names count from 1: pen 0 is refused as `penTag1`.
  for (int pen = 0; pen < s.penCount; ++pen) {
    if (!Within(s.penTagPosition[static_cast<std::size_t>(pen)], pens)) {
      return Refuse("Choose the tag of every pen.", "penTag" + std::to_string(pen + 1));
    }
  }
  if (limitsFromTags) {
    for (const std::int32_t position : limitPositions) {
      if (!Within(position, tags)) return Refuse("Choose the tags of both limits.", "minTag");
    }
  } else if (!(s.yMin < s.yMax)) {
    // Equal limits are refused as well: an axis from 5 to 5 covers no range.
    return Refuse("The minimum of the Y axis must be below its maximum.", "yMin");
  }
  return std::nullopt;
}

}  // namespace

TagPickList BuildLoggedTagChoiceList(const model::Application& app, model::KindFilter kind,
                                     model::AccessFilter access) {
  TagPickList list;
  for (const auto& [pen, tag] : LoggedTagsOf(app, kind, access)) {
    const std::uint8_t bytes = tag->kind == model::DataKind::Register ? tag->byteCount : 0;
    list.push_back({tag->DisplayText(), bytes, tag->id});
  }
  return list;
}

std::optional<LoggedPen> LoggedPenAt(const model::Application& app, model::KindFilter kind,
                                     model::AccessFilter access, int position) {
  const auto found = LoggedTagsOf(app, kind, access);
  // The range is tested before the cast to an unsigned index, where -1 would become a huge number.
  if (!Within(position, static_cast<int>(found.size()))) return std::nullopt;
  return found[static_cast<std::size_t>(position)].first;
}

int LoggedPenPosition(const model::Application& app, model::KindFilter kind,
                      model::AccessFilter access, const LoggedPen& pen) {
  const auto found = LoggedTagsOf(app, kind, access);
  // Exact matches get a full pass of their own. When two groups log one tag, it is listed twice,
  // and a pen of the second group must find its own row rather than the first row with that tag.
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i].first == pen) return static_cast<int>(i);
  }
  // The logger moved the tag: the same tag where it now stands.
  for (std::size_t i = 0; i < found.size(); ++i) {
    // The test of `pen.tag` keeps an empty pen out of this looser match, so it ends at -1.
    if (pen.tag && found[i].first.tag == pen.tag) return static_cast<int>(i);
  }
  return -1;
}

Checked CheckTrendSettings(const TrendSettings& s, int tags) {
  // One switch is enough to demand both tags: with the minimum's on and the maximum's off, both
  // positions are checked and the typed limits are not.
  const bool limitsFromTags = s.optionTagOn[objects::kMinTag] || s.optionTagOn[objects::kMaxTag];
  const std::array<std::int32_t, 2> limits = {s.optionTagPosition[objects::kMinTag],
                                              s.optionTagPosition[objects::kMaxTag]};
  if (Checked window = CheckWindow(s, tags, limitsFromTags, limits, tags)) return window;
  // With the span taken from a tag, the number in `span` is not checked. Otherwise the test
  // against 1 runs first, so the cast to unsigned is not reached by a negative span.
  if (s.optionTagOn[objects::kSpanTag]) {
    if (!Within(s.optionTagPosition[objects::kSpanTag], tags)) {
      return Refuse("Choose the tag of the span.", "spanTag");
    }
  } else if (s.span < 1 || static_cast<std::uint32_t>(s.span) > kLongestSpan) {
    return Refuse("The span must be from 1 to " + std::to_string(kLongestSpan) + " seconds.",
                  "span");
  }
  return std::nullopt;
}

Checked CheckHistoryTrendSettings(const HistoryTrendSettings& s, int tags, int logged) {
  const bool limitsFromTags =
      s.optionTagOn[objects::kHistoryMinTag] || s.optionTagOn[objects::kHistoryMaxTag];
  // Pens are measured against the logged list and limits against the tag list, hence the two
  // lengths.
  if (Checked window = CheckWindow(s, logged, limitsFromTags, s.optionTagPosition, tags)) {
    return window;
  }
  for (std::size_t i = 0; i < s.spanTagPosition.size(); ++i) {
    if (!Within(s.spanTagPosition[i], tags)) {
      return Refuse("Choose a tag for each part of the span's start and end.",
                    "spanTag" + std::to_string(i + 1));
    }
  }
  return std::nullopt;
}

raster::Size NewTrendSize(const model::Application& app, ObjectTypeCode kind) {
  if (model::IsLargeScreenModel(app.productId)) return {220, 200};
  return kind == ObjectTypeCode::HistoryTrend ? raster::Size{100, 100} : raster::Size{100, 60};
}

void RegisterTrendPlacement(PropertyDialogs& dialogs, TrendDialogs sheets) {
  // Each handler captures its own copy of `sheets`, because it runs after this call has returned.
  // Placing is keyed by the tool, editing by the type of the object.
  dialogs.OnPlacing(tool::kTrend, [sheets](DialogContext& context, const Screen& screen,
                                           const PlacementRequest& request) {
    return PlaceTrend(context, screen, request, sheets);
  });
  dialogs.OnEditing(K::Trend, [sheets](DialogContext& context, Screen& screen, ScreenObject& o) {
    return EditTrend(context, screen, o, sheets);
  });
  dialogs.OnPlacing(tool::kHistoryTrend, [sheets](DialogContext& context, const Screen& screen,
                                                  const PlacementRequest& request) {
    return PlaceHistoryTrend(context, screen, request, sheets);
  });
  dialogs.OnEditing(K::HistoryTrend,
                    [sheets](DialogContext& context, Screen& screen, ScreenObject& o) {
                      return EditHistoryTrend(context, screen, o, sheets);
                    });
}

}  // namespace orvek::placement
