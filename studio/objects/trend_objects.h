// The real-time trend (68), which samples its pens while its screen is shown, and the historical
// trend (69), which plots what the data logger stored. The panel draws both windows whole from
// their parts: their frame, grid and labels, laid out here from the settings that the Trend and
// Backchart dialogs edit, and their pens.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "formats/trend_records.h"
#include "plugins/common/logical_font.h"
#include "plugins/common/plugin_limits.h"
#include "studio/model/logger.h"
#include "studio/objects/text_kinds.h"

namespace orvek::model {
class Screen;
}  // namespace orvek::model

namespace orvek::objects {

inline constexpr int kTrendPens = 4;

/// What both trend windows keep. Fonts of the panel are codes of its four fonts; the caption is
/// in a PC font, one text a language.
struct TrendWindowSettings {
  plugins::LogicalFont captionFont = {-11, 400, 129, u"Arial"};
  std::array<std::u16string, plugins::kLanguages> caption;
  bool captionOn = true;
  bool captionBelow = false;
  bool grid = true;
  bool yLabels = true;  ///< The Y limits are written left of the plot.
  bool xLabels = true;  ///< Times (and dates) are written under the plot.
  std::int32_t gridRows = 2;
  std::int32_t gridColumns = 2;
  std::int32_t labelGap = 2;  ///< Pixels between the plot and its labels.
  std::int32_t messageFont = 0;
  std::int32_t yLabelFont = 0;
  std::int32_t xLabelFont = 0;
  Rgb windowColour = 0xFFFFFF;  ///< Behind the message strip.
  Rgb gridColour = 0;
  Rgb frameColour = 0;
  Rgb messageColour = 0;
  Rgb yLabelColour = 0;
  Rgb xLabelColour = 0;
  Rgb captionColour = 0;
  /// Where the placement gesture put it, in window pixels.
  raster::Rect placedRect = {0, 0, 0, 0};
  double yMin = 0.0;
  double yMax = 100.0;
  std::uint8_t previewLanguage = 0;
  std::uint8_t editLanguage = 0;
  std::int32_t zoomTenths = 10;
  std::array<std::string, plugins::kLanguages> languageName;
  std::array<std::uint8_t, plugins::kLanguages> languageFlags = {};
  std::int32_t languageCount = 1;
  bool accepted = false;
  std::int32_t penCount = 1;
  /// Each pen's tag as a position in the dialog's list.
  std::array<std::int32_t, kTrendPens> penTagPosition = {};
  std::array<Rgb, kTrendPens> penColour = {};
  std::int32_t displayClass = 0;
  std::int32_t productId = 0;
  Rgb screenColour = 0xFFFFFF;
  std::array<std::int32_t, plugins::kLanguages> pictureIndex;
  std::array<std::uint32_t, plugins::kLanguages> pictureId = {};

  TrendWindowSettings() { pictureIndex.fill(plugins::kNoPicture); }
  bool operator==(const TrendWindowSettings&) const = default;
};

/// The option tags of the real-time trend.
enum TrendOption : int { kSpanTag = 0, kMinTag = 1, kMaxTag = 2, kTrendOptions = 3 };
/// The option tags of the historical trend.
enum HistoryOption : int { kHistoryMinTag = 0, kHistoryMaxTag = 1, kHistoryOptions = 2 };

struct TrendSettings : TrendWindowSettings {
  std::int32_t span = 60;  ///< Seconds across the plot, while the span takes no tag.
  bool secondsShown = true;
  std::int32_t xMajors = 4;  ///< Divisions of the X axis; one label more.
  /// 0 16-bit, 1 32-bit integers, 2 reals: the values of the pens and limits.
  std::int32_t dataType = 0;
  std::array<std::int32_t, kTrendOptions> optionTagPosition = {};
  /// The span from its tag; the two limits from theirs.
  std::array<bool, kTrendOptions> optionTagOn = {};

  bool operator==(const TrendSettings&) const = default;
};

struct HistoryTrendSettings : TrendWindowSettings {
  Rgb nonDataColour = 0;
  /// The day, month, year, hour, minute and second of the span's start, then of its end.
  std::array<std::int32_t, formats::HistoryTrendSpan::kTags> spanTagPosition = {};
  std::array<std::int32_t, kHistoryOptions> optionTagPosition = {};
  std::array<bool, kHistoryOptions> optionTagOn = {};

  bool operator==(const HistoryTrendSettings&) const = default;
};

/// Where a historical trend's pen takes its values: a tag of a logger group.
struct LoggedPen {
  model::TagId tag;
  std::int32_t group = 0;
  std::int32_t index = 0;  ///< Of the tag within the group's tags.
  bool operator==(const LoggedPen&) const = default;
};

class TrendObject final : public KindOf<TrendObject> {
 public:
  TrendObject() : KindOf(ObjectTypeCode::Trend) {}
  EditLook TakesLook() const override { return EditLook::None; }
  TrendSettings settings;
  std::array<model::TagId, kTrendPens> penTags;
  std::array<model::TagId, kTrendOptions> optionTags;

  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  /// The head takes the window's colour, which the panel fills the message strip with.
  void Refresh() override;

  /// What the panel's picture of the language holds: the background and the caption.
  void DrawStatic(const plugins::PluginCanvas& canvas, int language) const;

  void VisitTags(const model::TagSlotVisitor& visit) override;
  void VisitPictureRefs(const PictureRefVisitor& visit) override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void SwapBackColour(Rgb from, Rgb to) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
};

class HistoryTrendObject final : public KindOf<HistoryTrendObject> {
 public:
  HistoryTrendObject() : KindOf(ObjectTypeCode::HistoryTrend) {}
  EditLook TakesLook() const override { return EditLook::None; }
  HistoryTrendSettings settings;
  std::array<LoggedPen, kTrendPens> pens;
  std::array<model::TagId, formats::HistoryTrendSpan::kTags> spanTags;
  std::array<model::TagId, kHistoryOptions> optionTags;
  /// The kind of values that the project's logger keeps, which the limits take: the project gives
  /// it (`TakeLoggedValues`), and it is not saved with the object.
  model::LoggedValueKind loggedValues = model::LoggedValueKind::Word;

  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  /// The head takes the window's colour, which the panel fills the message strip with.
  void Refresh() override;

  /// What the panel's picture of the language holds: the background and the caption.
  void DrawStatic(const plugins::PluginCanvas& canvas, int language) const;

  void VisitTags(const model::TagSlotVisitor& visit) override;
  void VisitPictureRefs(const PictureRefVisitor& visit) override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void SwapBackColour(Rgb from, Rgb to) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
};

/// Gives every historical trend of the project the kind of values that its logger keeps, so that
/// the editor writes their limits as the panel does.
void TakeLoggedValues(model::Application& app);

/// The settings of a new real-time trend placed at `at` (window pixels): "Trend" in every
/// language, a span of 60 seconds, one pen, limits 0 to 100, 220 x 200 on the large displays
/// and 100 x 60 on the others, and the project's languages, model and the screen's colour.
void SetTrendDefaults(TrendSettings& s, const model::Application& app, const model::Screen& screen,
                      raster::Point at);
/// The same for a historical trend: "Historical Trend", 220 x 200 on every display.
void SetHistoricalTrendDefaults(HistoryTrendSettings& s, const model::Application& app,
                                const model::Screen& screen, raster::Point at);

/// The logger groups' tags in order, each group's as it lists them: the tags that a historical
/// trend's pens can show.
std::vector<LoggedPen> LoggedTags(const model::LoggerConfiguration& logger);

}  // namespace orvek::objects
