/*
 * Turns short calls such as a text, a bar or a button into finished objects on one screen. Each
 * call fills the builder's single edit buffer through `Start`, adds the settings of its kind and
 * ends in the private `Place`, which makes the object and hands it to the screen. The buffer lives
 * as long as the builder, so a field that a call leaves alone keeps its value from an earlier
 * object. Calls therefore set again what their kind must not inherit.
 */
#include "samples/tank/screen_builder.h"

#include "formats/panel_font.h"
#include "studio/editing/placement_rules.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_pictures.h"

namespace orvek::samples {
namespace {

using model::ObjectTypeCode;

constexpr int kCaptionBand = 1;  ///< Captions in the 7x14 font.

objects::CaptionSet Caption(const std::u16string& text, Rgb ink, Rgb body) {
  objects::CaptionSet set;
  set.text.fill(text);
  set.textColour = ink;
  set.background = body;
  return set;
}

}  // namespace

raster::Size ScreenBuilder::TextSize(Font font, int characters) {
  // The cast needs `Font` to keep the same numbers as `formats::FontSize`.
  const formats::FontCell cell = formats::CellOf(static_cast<formats::FontSize>(font));
  return {cell.width * characters, cell.height};
}

objects::ObjectEditBuffer& ScreenBuilder::Start(const Rect& rect, const TextLook& look) {
  // A border stands outside the object's area, clear of its characters.
  buffer_.rect = rect;
  buffer_.textFont = static_cast<std::uint8_t>(look.font);
  buffer_.textForeColour = look.ink;
  buffer_.textBackColour = look.paper;
  buffer_.textBorder = look.border;
  // Clearing the tag keeps an object without one from taking over the tag of the object before it.
  // Callers that need a tag set it after this call.
  buffer_.valueTag = {};
  return buffer_;
}

Status ScreenBuilder::Place(ObjectTypeCode kind) {
  // The layer is worked out from the rectangle while the new object is not yet on the screen.
  const auto layer = editing::NewObjectLayer(screen_, buffer_.rect);
  ORVEK_TRY(layer);
  buffer_.layer = *layer;
  auto made = objects::CreateObjectFromEditSettings(kind, buffer_, app_);
  ORVEK_TRY(made);
  // Rendering comes before the insertion, which moves the object out of `made`. If it fails, the
  // screen does not get the object.
  ORVEK_TRY(objects::RenderObjectPictures(**made, library_, objects::ColoursOf(app_.productId),
                                          screen_.background));
  screen_.InsertObjectIntoScreen(std::move(*made));
  return {};
}

Status ScreenBuilder::Place(ObjectTypeCode kind, const objects::ObjectEditBuffer& settings) {
  // The whole buffer is replaced, so later calls inherit from these settings too.
  buffer_ = settings;
  return Place(kind);
}

Status ScreenBuilder::Text(raster::Point at, const std::string& text, const TextLook& look) {
  // The width counts the bytes of the string, so it fits text with one byte to a character.
  Start(Rect::At(at, TextSize(look.font, static_cast<int>(text.size()))), look).staticText = text;
  return Place(ObjectTypeCode::Text);
}

Status ScreenBuilder::Box(const Rect& rect, Rgb fill, Rgb outline, int line) {
  objects::ObjectEditBuffer& buffer = Start(rect, {});
  buffer.fillColour = fill;
  buffer.lineColour = outline;
  // The outline's width travels in the shape style, which holds 8 bits.
  buffer.shapeStyle = static_cast<std::uint8_t>(line);
  buffer.fill = {};
  buffer.hatchPattern = 0;
  return Place(ObjectTypeCode::Rectangle);
}

Status ScreenBuilder::Bar(const Rect& rect, model::TagId tag, double minimum, double maximum,
                          Rgb fill, Rgb empty) {
  objects::ObjectEditBuffer& buffer = Start(rect, {});
  buffer.valueTag = tag;
  // The colours cross over here: the object's fill colour takes `empty`, while its line and hatch
  // colours take `fill`.
  buffer.fillColour = empty;
  buffer.lineColour = fill;
  buffer.hatchPattern = 0;
  buffer.hatchColour = fill;
  buffer.barDirection = formats::FillDirection::BottomToTop;
  buffer.barMin = minimum;
  buffer.barMax = maximum;
  buffer.barDataType = formats::NumberType::Unsigned;
  return Place(ObjectTypeCode::SingleBar);
}

objects::ObjectEditBuffer& ScreenBuilder::StartValue(raster::Point at, model::TagId tag, int digits,
                                                     int decimals, const TextLook& look) {
  // The point takes a character of its own.
  const int width = digits + (decimals > 0 ? 1 : 0);
  // With 4 digits and 1 decimal the area is 5 characters wide, enough for 100.0.
  objects::ObjectEditBuffer& buffer = Start(Rect::At(at, TextSize(look.font, width)), look);
  buffer.valueTag = tag;
  buffer.dataType = formats::DataType::Unsigned;
  // Each count becomes a single character, so both must lie between 0 and 9; 4 digits with 1
  // decimal give "41".
  buffer.formatCode = {static_cast<char>('0' + digits), static_cast<char>('0' + decimals)};
  buffer.arithmetic = {};
  buffer.leadingZerosBlank = true;
  buffer.hideData = false;
  return buffer;
}

Status ScreenBuilder::Number(raster::Point at, model::TagId tag, int digits, int decimals,
                             const TextLook& look) {
  StartValue(at, tag, digits, decimals, look);
  return Place(ObjectTypeCode::RegisterDisplay);
}

Status ScreenBuilder::Entry(raster::Point at, model::TagId tag, int digits, int decimals,
                            int minimum, int maximum, const TextLook& look) {
  objects::ObjectEditBuffer& buffer = StartValue(at, tag, digits, decimals, look);
  // The limits are in the register's own units, without the point: with one decimal, a maximum of
  // 1000 stands for 100.0.
  buffer.minLimit = minimum;
  buffer.maxLimit = maximum;
  buffer.useKeypadPopup = true;
  buffer.keypadPopupScreen = objects::kNumericKeypadScreen;
  return Place(ObjectTypeCode::RegisterEntry);
}

Status ScreenBuilder::Clock(raster::Point at, const TextLook& look) {
  // Eight characters hold two digits each for hours, minutes and seconds, and the two separators.
  Start(Rect::At(at, TextSize(look.font, 8)), look).timeFormat =
      formats::TimeFormat::HoursMinutesSeconds;
  return Place(ObjectTypeCode::Time);
}

Status ScreenBuilder::Date(raster::Point at, const TextLook& look) {
  objects::ObjectEditBuffer& buffer = Start(Rect::At(at, TextSize(look.font, 8)), look);
  buffer.dateFormat = formats::DateFormat::DayMonthYear;
  // The area is sized for eight characters, so the weekday stays off.
  buffer.showDayOfWeek = false;
  return Place(ObjectTypeCode::Date);
}

objects::ButtonSettings ScreenBuilder::Settings(const ButtonLook& look,
                                                objects::ButtonStyle style) const {
  objects::ButtonSettings settings;
  settings.style = static_cast<std::uint8_t>(style);
  settings.captionSize = kCaptionBand;
  // Without a label nothing is drawn outside the body, as for a button that shows just its state
  // captions.
  settings.captionOutside = !look.label.empty();
  settings.label = Caption(look.label, look.ink, look.labelPaper);
  settings.on = Caption(look.on, look.ink, look.onColour);
  settings.off = Caption(look.off, look.ink, look.offColour);
  settings.languageCount = 1;
  return settings;
}

Status ScreenBuilder::Button(const Rect& rect, const ButtonLook& look, model::TaskList press,
                             model::TagId state) {
  objects::ObjectEditBuffer& buffer = Start(rect, {});
  buffer.bitButtonSettings = Settings(look, objects::ButtonStyle::Raised);
  buffer.bitButtonSettings.actsAsButton = true;
  // An empty tag turns the flag off, which makes a button that runs its tasks without showing a
  // bit's state.
  buffer.buttonTagFlag = static_cast<bool>(state);
  buffer.valueTag = state;
  // The tasks of every phase are cleared first, or a button made earlier would leave its own in
  // the shared buffer.
  buffer.touchTasks = {};
  buffer.touchTasks[static_cast<std::size_t>(model::KeyPhase::Press)] = std::move(press);
  return Place(ObjectTypeCode::BitButton);
}

Status ScreenBuilder::Lamp(const Rect& rect, const ButtonLook& look, model::TagId state) {
  objects::ObjectEditBuffer& buffer = Start(rect, {});
  buffer.bitLampSettings = Settings(look, objects::ButtonStyle::PilotLight);
  // `Settings` serves buttons and lamps alike, so each caller sets this flag for itself.
  buffer.bitLampSettings.actsAsButton = false;
  buffer.buttonTagFlag = true;
  buffer.valueTag = state;
  return Place(ObjectTypeCode::BitLamp);
}

Status ScreenBuilder::AlarmList(const Rect& rect, const TextLook& look, const TextLook& titleLook) {
  using formats::AlarmField;
  // Each column with its width in characters.
  const std::pair<objects::AlarmColumnSetting, int> columns[] = {
      {{AlarmField::Number, 3, "No."}, 3},       {{AlarmField::Text, 30, "Alarm"}, 30},
      {{AlarmField::OnTime, 0, "Since"}, 8},     {{AlarmField::Active, 1, "Act"}, 3},
      {{AlarmField::Acknowledged, 1, "Ack"}, 3},
  };
  // The titles stand above the window, over their columns.
  std::string titles;
  for (const auto& [column, width] : columns) {
    // Each title is padded to its column's width plus one, the one matching the column spacing
    // below: "Since" in 8 characters gets 4 spaces and fills 9. A title may be at most one
    // character longer than its width, because the unsigned subtraction would wrap round.
    titles +=
        column.title + std::string(static_cast<std::size_t>(width) + 1 - column.title.size(), ' ');
  }
  const raster::Size title = TextSize(titleLook.font, 1);
  // The titles are placed before the window's settings are begun, since `Text` fills the same
  // buffer and would overwrite the rectangle and look.
  ORVEK_TRY(Text({rect.left + 1, rect.top - title.height - 4}, titles, titleLook));
  objects::AlarmWindowSettings& settings = Start(rect, look).alarmWindowSettings;
  // The reset drops the columns of an earlier alarm window, since the loop appends at
  // `columnCount`.
  settings = {};
  for (const auto& [column, width] : columns) settings.columns[settings.columnCount++] = column;
  // The window's own titles are off because the text above already shows them.
  settings.titles = false;
  settings.columnSpacing = 1;
  return Place(ObjectTypeCode::AlarmWindow);
}

}  // namespace orvek::samples
