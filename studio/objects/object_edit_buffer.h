// The settings of the object being created or edited. Placement, the property dialogs and the
// editor fill it; the factory builds an object of any kind from it; each kind copies its own
// settings back into it. Each field keeps its value until it is written again, so that a new
// object starts from the settings of the last one of its kind.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/charboard/text_keypad_attributes.h"
#include "plugins/fillgauge/multibar_settings.h"
#include "plugins/numentry/keypad_settings.h"
#include "studio/model/application.h"
#include "studio/objects/button_object.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/objects/trend_objects.h"
#include "studio/objects/word_button_objects.h"

namespace orvek::objects {

struct ObjectEditBuffer {
  // Placement and the current attributes.
  raster::Rect rect;  ///< In panel pixels.
  std::uint8_t textFont = 0;
  Rgb textBackColour = 0xFFFFFF;
  Rgb textForeColour = 0;
  formats::Border textBorder = formats::Border::None;
  std::uint8_t shapeStyle = 0;  ///< The line thickness of the drawn kinds.
  Rgb fillColour = 0xFFFFFF;
  Rgb lineColour = 0;
  std::uint8_t hatchPattern = 0;
  Rgb hatchColour = 0;
  formats::Effect effect = formats::Effect::None;
  formats::BlinkRate effectRate = formats::BlinkRate::Slow;
  std::uint8_t layer = 3;

  // Animation.
  model::Animation showHide;
  model::Animation flash;
  formats::BlinkRate flashSpeed = formats::BlinkRate::Slow;
  ColourAnimation colourAnimation;
  ShapeFill fill;

  // The value and its format.
  model::TagId valueTag;
  formats::DataType dataType = formats::DataType::Unsigned;
  formats::FormatCode formatCode;
  std::int32_t minLimit = 0;
  std::int32_t maxLimit = 65535;
  formats::Arithmetic arithmetic;
  bool leadingZerosBlank = true;
  formats::AsciiLayout ascii = {formats::ByteOrder::LowFirst, 0, 1, {}};
  bool hideData = false;
  bool useKeypadPopup = false;
  std::uint16_t keypadPopupScreen = 0;
  std::string onText;
  std::string offText;
  std::vector<RegisterTextEntry> registerTextList;

  // The other kinds.
  std::string staticText;
  formats::TimeFormat timeFormat = formats::TimeFormat::HoursMinutesSeconds;
  formats::DateFormat dateFormat = formats::DateFormat::DayMonthYear;
  bool showDayOfWeek = false;
  formats::FillDirection barDirection = formats::FillDirection::BottomToTop;
  double barMin = 0;
  double barMax = 100;
  formats::NumberType barDataType = formats::NumberType::Unsigned;
  AlarmWindowSettings alarmWindowSettings;
  AlarmWindowSettings historyAlarmWindowSettings;
  std::vector<raster::Point> pointList;
  std::int32_t pictureIndex = -1;
  std::uint32_t pictureRecordId = 0;  ///< Where a bitmap's picture lay in the last file.
  Bytes pictureCopy;                  ///< A bitmap's own copy of its library entry.

  // Touch tasks and the plug-in kinds.
  model::KeyTaskListSet touchTasks;
  /// Made on first use and kept for the keypads placed after.
  std::optional<numentry::KeypadSettings> keypadSettings;
  /// The last multiple bar graph's settings, whose texts the next one starts with.
  std::optional<fillgauge::MultibarSettings> multibarSettings;
  ButtonSettings bitButtonSettings;
  ButtonSettings bitLampSettings;
  bool buttonTagFlag = false;  ///< The button or lamp shows the state of its value tag.
  charboard::TextKeypadAttributes textKeypadSettings;
  /// Made on first use and kept for the word buttons and lamps placed after.
  std::optional<cyclekey::WordButtonSettings> multiStateEdit;
  captioner::UnicodeTextAttributes unicodeTextSettings;
  TrendSettings trendSettings;
  HistoryTrendSettings historyTrendSettings;
  std::array<model::TagId, kTrendPens> trendPenTags;
  std::array<model::TagId, kTrendOptions> trendOptionTags;
  std::array<LoggedPen, kTrendPens> historyTrendPens;
  std::array<model::TagId, formats::HistoryTrendSpan::kTags> historyTrendTags;
  std::array<model::TagId, kHistoryOptions> historyTrendOptionTags;
};

/// Builds an object of `kind` from the buffer; the kinds of older files become their newer
/// equivalents. "Can not create new Object." for a kind that no class builds.
Result<std::unique_ptr<PanelObject>> CreateObjectFromEditSettings(ObjectTypeCode kind,
                                                                  ObjectEditBuffer& buffer,
                                                                  const model::Application& app);

}  // namespace orvek::objects
