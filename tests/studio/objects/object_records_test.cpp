/*
 * Builds one configured object of each of 34 kinds and uses that set to check that their records
 * and key records read back to the same bytes, and that damaged or mismatched ones are refused.
 * Further tests cover the edit buffer that objects are rebuilt from, the drawing of hatches,
 * buttons and alarm windows, background swaps and point lists. EveryKind returns its objects in a
 * fixed order and several tests pick them by index, so a new kind belongs at the end unless those
 * numbers follow. Records are written and read through a TestRecords context.
 */
#include "studio/objects/object_records.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/object_tails.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/button_object.h"
#include "studio/objects/gauge_objects.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/objects/trend_objects.h"
#include "studio/objects/word_button_objects.h"
#include "tests/studio/objects/screen_pictures.h"
#include "tests/studio/objects/test_records.h"

namespace orvek::objects {
namespace {

using model::TagId;
using model::Task;
using enum ObjectTypeCode;

constexpr model::ProductId kPanel = 523;

/// Settings away from the defaults that every kind shares.
void SetCommon(PanelObject& object, std::uint32_t seed) {
  // The seed shifts the left edge, the background and the value tag, so that objects mixed up with
  // one another would differ in their bytes. With seeds 1 to 34 the left edge runs from 11 to 44
  // and stays left of 90.
  object.rect = {10 + static_cast<int>(seed), 20, 90, 60};
  object.layer = 3;
  object.font = 3;
  object.background = 0x102030 + seed;
  object.foreground = 0x405060;
  object.effect = formats::Effect::Flash;
  object.effectRate = formats::BlinkRate::Fast;
  object.border = formats::Border::Double;
  object.colourAnimation = {true, 12, 13};
  object.showHide = {formats::RangeMode::Within, TagId{0x101}, 2, 9};
  object.flash = {formats::RangeMode::Outside, TagId{0x102}, 1, 4};
  object.flashRate = formats::BlinkRate::Medium;
  // Bitmap is the one kind left without a value tag here. The fourth object, with seed 4, gets
  // 0x204, whose upper byte is what the data entry test looks for.
  if (object.Kind() != Bitmap) object.valueTag = TagId{0x200 + seed};
}

model::KeyTaskListSet SomeLists() {
  model::KeyTaskListSet lists;
  // Three tasks in all, with the middle list left empty, so a reader that skips or shifts an empty
  // list is caught.
  lists[0] = {Task::GoToScreen(7), Task::Key(formats::KeyFunction::HidePopup)};
  lists[2] = {Task::Of(model::TaskCode::KeyFunction, 3)};
  return lists;
}

/// One object of every kind built here, each with its own settings set.
std::vector<std::unique_ptr<PanelObject>> EveryKind() {
  model::Application app =
      model::ConstructApplication(kPanel, formats::Orientation::Horizontal, {}, "");
  model::Screen popup;
  popup.type = model::ScreenType::Popup;
  std::vector<std::unique_ptr<PanelObject>> objects;
  // The position in this list is the index that the code below and the tests use with static_cast,
  // which checks nothing: 3 is RegisterEntry, 5 RegisterDisplay, 19, 21 and 26 the keypads, 29
  // WordButton. A kind inserted in the middle would make those casts treat an object as another
  // type, which is undefined behaviour.
  for (const ObjectTypeCode kind : {Bitmap,         Text,           CoilEntry,
                                    RegisterEntry,  CoilDisplay,    RegisterDisplay,
                                    RegisterText,   Time,           Date,
                                    Error,          Rectangle,      Ellipse,
                                    RoundRectangle, Line,           Polygon,
                                    AlarmWindow,    TouchArea,      HistoryAlarmWindow,
                                    SingleBar,      PasswordKeypad, PasswordEntry,
                                    TextKeypad,     PopupCoilEntry, PopupRegisterEntry,
                                    BitButton,      BitLamp,        Keypad,
                                    Meter,          Multibar,       WordButton,
                                    WordLamp,       UnicodeText,    Trend,
                                    HistoryTrend}) {
    objects.push_back(MakeObject(kind));
  }
  std::uint32_t seed = 0;
  // The seed is raised before use, so the object at index i gets i + 1. This runs before the
  // settings of the single kinds, which may therefore replace the shared ones, as the password
  // keypad does with its rectangle.
  for (auto& object : objects) SetCommon(*object, ++seed);

  auto& bitmap = static_cast<BitmapObject&>(*objects[0]);
  bitmap.pictureIndex = 4;
  bitmap.savedAddress = 0x1234;
  bitmap.ownCopy = {1, 2, 3};
  static_cast<TextObject&>(*objects[1]).text = "Boiler 3";
  for (const int i : {2, 4, 22}) {
    auto& coil = static_cast<CoilObject&>(*objects[static_cast<std::size_t>(i)]);
    coil.onText = "RUN";
    coil.offText = "STOPPED";
    coil.usesPopup = true;
    coil.popupScreen = 65003;
  }
  for (const int i : {3, 5, 23}) {
    auto& reg = static_cast<RegisterObject&>(*objects[static_cast<std::size_t>(i)]);
    const bool entry = reg.IsDataEntry();
    reg.type = formats::DataType::Signed;
    reg.format = {'6', '2'};
    reg.minimum = -500;
    reg.maximum = 900;
    reg.arithmetic.steps[0] = {formats::Operation::Multiply, 10};
    reg.leadingZerosBlank = false;
    reg.hideData = true;
    reg.usesPopup = entry;
    reg.popupScreen = entry ? 65001 : 0;
  }
  auto& texts = static_cast<RegisterTextObject&>(*objects[6]);
  texts.Insert({5, 9, "High"});
  texts.Insert({0, 4, "Low"});
  static_cast<TimeObject&>(*objects[7]).format = formats::TimeFormat::HoursMinutes;
  auto& date = static_cast<DateObject&>(*objects[8]);
  date.format = formats::DateFormat::MonthDayYear;
  date.showDayOfWeek = true;
  for (const int i : {10, 11, 12}) {
    auto& shape = static_cast<ShapeObject&>(*objects[static_cast<std::size_t>(i)]);
    shape.fill = {true, 5, 90, formats::FillDirection::TopToBottom};
    shape.pattern = 25;
    shape.patternColour = 0x00FF00;
  }
  static_cast<PointsObject&>(*objects[13]).points = {{1, 2}, {30, 40}, {50, 10}};
  auto& polygon = static_cast<PointsObject&>(*objects[14]);
  polygon.points = {{1, 2}, {30, 40}, {50, 10}, {5, 50}};
  polygon.fill = {true, 1, 80, formats::FillDirection::RightToLeft};
  for (const int i : {15, 17}) {
    auto& alarms = static_cast<AlarmWindowObject&>(*objects[static_cast<std::size_t>(i)]);
    alarms.columnCount = 2;
    alarms.columns[0] = {formats::AlarmField::Text, 20, "Message"};
    alarms.columns[1] = {formats::AlarmField::OnTime, 1, "Since"};
    alarms.titles = true;
    alarms.columnSpacing = 2;
    alarms.listOption = 1;
    // The alarm window lists the history as its record's historical byte says.
    if (alarms.Kind() == ObjectTypeCode::AlarmWindow) alarms.alarmType = 1;
  }
  static_cast<TouchAreaObject&>(*objects[16]).lists = SomeLists();
  auto& bar = static_cast<SingleBarObject&>(*objects[18]);
  bar.direction = formats::FillDirection::LeftToRight;
  bar.type = formats::NumberType::Float;
  bar.minimum = -2.5;
  bar.maximum = 75.25;
  bar.patternColour = 0x0000FF;
  auto& password = static_cast<PasswordKeypadObject&>(*objects[19]);
  password.rect = {100, 100, 335, 339};
  password.keyFace = 0xF00000;
  password.largeKeys = true;
  password.Refresh();
  auto& ascii = static_cast<TextKeypadObject&>(*objects[21]);
  ascii.settings = InitAsciiKeyGridLayout(app, popup);
  ascii.settings.keys[3].lower[1] = u"é";
  ascii.settings.labelText[2] = u"Tastatur";
  for (const int i : {24, 25}) {
    // NewBitButton replaces the object, so whatever SetCommon gave the first one is lost and has
    // to be set again. The seed is now i instead of i + 1, which would move the left edge from 35
    // to 34 for index 24; the saved rectangle keeps it at 35.
    const raster::Rect rect = objects[static_cast<std::size_t>(i)]->rect;
    objects[static_cast<std::size_t>(i)] =
        NewBitButton(app, objects[static_cast<std::size_t>(i)]->Kind());
    SetCommon(*objects[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i));
    objects[static_cast<std::size_t>(i)]->rect = rect;
    auto& button = static_cast<ButtonObject&>(*objects[static_cast<std::size_t>(i)]);
    button.style = i == 24 ? 0 : 2;
    button.showsState = true;
    button.captionOutside = true;
    button.captionBelow = true;
    button.captionSize = 1;
    button.on.text[1] = u"Ein";
    button.on.background = 0x00F000;
    button.languageCount = 2;
    button.finished[1] = {7, 8, 0x100, 0x200};
    button.onCopy = {9, 9};
    if (button.Kind() == BitButton) button.lists = SomeLists();
  }
  auto& keypad = static_cast<KeypadObject&>(*objects[26]);
  keypad.settings = NewKeypadSettings(app, popup, 5);
  keypad.settings.keys[4].text[0] = u"X";
  keypad.settings.languagePicture[0] = 11;
  keypad.rect = {0, 0, 200, 160};
  keypad.Refresh();
  auto& meter = static_cast<MeterObject&>(*objects[27]);
  meter.settings.dataType = plugins::ValueType::Float;
  meter.settings.endTagValue = 0.5;
  meter.settings.labelText[1] = u"Druck";
  meter.pictures.index[0] = 12;
  meter.pictures.savedAddress[0] = 0x300;
  meter.lists = SomeLists();
  meter.Refresh();
  auto& bars = static_cast<MultibarObject&>(*objects[28]);
  // The second bar has no tag while the third has one, so the tags must come back in their own
  // places and not closed up.
  bars.barTags = {model::TagId{41}, model::TagId{}, model::TagId{43}};
  bars.settings.style = fillgauge::BarStyle::GrowLeft;
  bars.settings.bars[2].label[3] = u"Tank";
  bars.pictures.index[1] = 13;
  bars.Refresh();
  for (const int i : {29, 30}) {
    auto& word = static_cast<WordButtonObject&>(*objects[static_cast<std::size_t>(i)]);
    word.settings.stateCount = 3;
    word.settings.currentState = 1;
    word.settings.states[2].text[1] = u"Schnell";
    word.settings.states[1].style = 5;
    word.settings.states[1].libraryPicture = 14;
    word.pictureCopies[1] = {4, 5, 6};
    word.placed.index[0] = 15;
    word.statePictures[2].savedAddress[0] = 0x400;
    if (word.IsButton()) {
      // State 0 gets three tasks, state 1 none and state 2 one, four in all, which the count of
      // tasks in the round trip compares.
      word.stateLists[0] = SomeLists();
      word.stateLists[2][0].push_back(model::Task::GoToScreen(7));
    }
    word.Refresh();
  }
  auto& text = static_cast<TextWizardObject&>(*objects[31]);
  text.settings.objectText[2] = u"Drei";
  text.settings.fontKind = captioner::FontKind::Panel10x14;
  text.pictures.index[2] = 16;
  auto& trend = static_cast<TrendObject&>(*objects[32]);
  trend.settings.penCount = 2;
  trend.penTags = {TagId{51}, TagId{52}, TagId{}, TagId{}};
  trend.settings.optionTagOn[kSpanTag] = true;
  trend.optionTags[kSpanTag] = TagId{53};
  trend.settings.caption[1] = u"Verlauf";
  trend.settings.dataType = 2;
  trend.settings.yMax = 2.5;
  auto& history = static_cast<HistoryTrendObject&>(*objects[33]);
  history.settings.penCount = 3;
  history.pens = {LoggedPen{TagId{61}, 0, 0}, LoggedPen{TagId{62}, 1, 2},
                  LoggedPen{TagId{63}, 3, 31}, LoggedPen{}};
  for (std::size_t i = 0; i < history.spanTags.size(); ++i) {
    history.spanTags[i] = TagId{70 + static_cast<std::uint32_t>(i)};
  }
  history.settings.optionTagOn = {true, true};
  history.optionTags = {TagId{90}, TagId{91}};
  history.settings.xLabels = false;
  trend.Refresh();
  history.Refresh();
  return objects;
}

// Writes one record to bytes. 5 and 9 are the object's number and the next number in its group,
// which the round trip expects back. The same two are used each time, so records of equal objects
// can be compared byte for byte.
Bytes RecordOf(const PanelObject& object, test::TestRecords& context,
               HeadForm form = HeadForm::Current) {
  ByteWriter out;
  WriteObjectRecord(out, object, context, 5, 9, form);
  return out.Finish();
}

std::vector<std::pair<HeadForm, std::unique_ptr<PanelObject>>> EveryKindInEachHeadForm() {
  std::vector<std::pair<HeadForm, std::unique_ptr<PanelObject>>> all;
  for (const HeadForm form : {HeadForm::Current, HeadForm::Older}) {
    // The set is built anew for each head form because the objects are moved out of it into the
    // result, which ends up with 2 * 34 = 68 pairs.
    for (auto& object : EveryKind()) all.emplace_back(form, std::move(object));
  }
  return all;
}

Bytes KeysOf(const PanelObject& object, test::TestRecords& context) {
  ByteWriter out;
  object.WriteKeys(out, context);
  return out.Finish();
}

TEST(ObjectRecords, EveryKindComesBackEqualFromItsRecordAndItsKeys) {
  test::TestRecords context;
  for (const auto& [form, object] : EveryKindInEachHeadForm()) {
    SCOPED_TRACE(static_cast<int>(object->Kind()));
    SCOPED_TRACE(form == HeadForm::Older ? "the older head" : "today's head");
    const Bytes record = RecordOf(*object, context, form);
    ByteReader in(record);
    Result<ReadObject> read = form == HeadForm::Older ? ReadOlderObjectRecord(in, context)
                                                      : ReadObjectRecord(in, context);
    ASSERT_TRUE(read) << read.Why().text;
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read->number, 5);
    EXPECT_EQ(read->nextInGroup, 9);
    PanelObject& back = *read->object;
    EXPECT_EQ(back.Kind(), object->Kind());
    EXPECT_EQ(back.rect, object->rect);
    EXPECT_EQ(back.valueTag, object->valueTag);
    EXPECT_EQ(back.showHide, object->showHide);
    EXPECT_EQ(back.flash, object->flash);
    EXPECT_EQ(back.colourAnimation, object->colourAnimation);
    // Fields not compared above are covered by writing the object again: a setting that was lost
    // or changed in reading gives other bytes. A setting that the writer leaves out would escape
    // this, so a new field needs its own comparison.
    EXPECT_EQ(RecordOf(back, context, form), record);

    const Bytes keys = KeysOf(*object, context);
    ByteReader keyReader(keys);
    // The keys go into the object already read from its record. For a button the two are compared,
    // as a later test shows, so the record has to be read first.
    ASSERT_TRUE(back.ReadKeys(keyReader, context));
    EXPECT_TRUE(keyReader.AtEnd());
    EXPECT_EQ(KeysOf(back, context), keys);
    int lists = 0;
    back.ForEachTaskList([&](const model::TaskList& list, model::KeyPhase, int) {
      lists += static_cast<int>(list.size());
    });
    int expected = 0;
    object->ForEachTaskList([&](const model::TaskList& list, model::KeyPhase, int) {
      expected += static_cast<int>(list.size());
    });
    EXPECT_EQ(lists, expected);
  }
}

/// What the editor copies of an object itself before a paste: its place and its look.
void LoadCommon(const PanelObject& object, ObjectEditBuffer& buffer) {
  buffer.rect = object.rect;
  // The buffer keeps separate fields for text kinds and shape kinds, and the builder picks the
  // group by kind, so one value of the object goes into both. Filling one side only would leave
  // the other group with the values of the object before.
  buffer.textFont = buffer.shapeStyle = object.font;
  buffer.textBackColour = buffer.fillColour = object.background;
  buffer.textForeColour = buffer.lineColour = object.foreground;
  buffer.textBorder = object.border;
  buffer.effect = object.effect;
  buffer.effectRate = object.effectRate;
  buffer.layer = object.layer;
  buffer.showHide = object.showHide;
  buffer.flash = object.flash;
  buffer.flashSpeed = object.flashRate;
  buffer.colourAnimation = object.colourAnimation;
}

// Orvek32 draws a 1-bit unit's hatch as the unit does: code 5 from the first filled column, in
// the bytes of the unit's bands (a set bit dark, the top row in bit 0).
TEST(Shapes, AOneBitPanelsHatchIsTheUnitsBandBytes) {
  ShapeObject box(ObjectTypeCode::Rectangle);
  box.rect = {0, 0, 5, 15};
  box.pattern = 5;
  box.patternColour = 0x000000;
  const raster::PixelImage image = RenderObject(box, raster::ColourModel::Monochrome, 0xFFFFFF);
  // One byte for each column from x = 1 on. 0x55 has bits 0, 2, 4 and 6 set, so of rows 1 to 7 in
  // the first column 2, 4 and 6 are dark, and 0xFF makes the next column dark throughout. Row 0 is
  // not looked at.
  const std::uint8_t columns[] = {0x55, 0xFF, 0x55, 0xFF};
  for (int x = 1; x <= 4; ++x) {
    for (int y = 1; y <= 7; ++y) {
      const bool dark = (columns[x - 1] >> y & 1) != 0;
      EXPECT_EQ(image.At(x, y) == 0, dark) << x << ", " << y;
    }
  }
}

TEST(ObjectEditBuffer, AKindBuiltFromTheSettingsItLoadedIsItsCopy) {
  const model::Application app =
      model::ConstructApplication(kPanel, formats::Orientation::Horizontal, {}, "");
  test::TestRecords context;
  // One buffer serves the whole loop, so settings loaded from earlier kinds can still be in it
  // when the next object is built. That also checks that a kind takes nothing foreign from the
  // buffer.
  ObjectEditBuffer buffer;
  for (const auto& object : EveryKind()) {
    const ObjectTypeCode kind = object->Kind();
    if (kind != Text && kind != CoilEntry && kind != CoilDisplay && kind != RegisterDisplay &&
        kind != RegisterText && kind != Time && kind != Date && kind != Line && kind != SingleBar &&
        kind != AlarmWindow && kind != HistoryAlarmWindow && kind != TextKeypad && kind != Trend &&
        kind != HistoryTrend) {
      continue;
    }
    SCOPED_TRACE(static_cast<int>(kind));
    LoadCommon(*object, buffer);
    object->LoadObjectEditBuffer(buffer);
    // These kinds show no tag's value, and so keep none.
    for (const ObjectTypeCode untagged : {Text, Time, Date, Line, AlarmWindow, HistoryAlarmWindow,
                                          TextKeypad, Trend, HistoryTrend}) {
      // The original is changed to what the copy should be, since their records are compared in
      // full below. Clearing the copy's tag instead would hide a tag that the builder wrongly
      // kept.
      if (kind == untagged) object->valueTag = {};
    }
    // The drawn kinds have no border.
    if (kind == Line || kind == SingleBar || kind == TextKeypad)
      object->border = formats::Border::None;
    if (auto* bar = dynamic_cast<SingleBarObject*>(object.get())) {
      buffer.hatchPattern = bar->pattern;
      buffer.hatchColour = bar->patternColour;
    }
    Result<std::unique_ptr<PanelObject>> copy = CreateObjectFromEditSettings(kind, buffer, app);
    ASSERT_TRUE(copy);
    EXPECT_EQ(RecordOf(**copy, context), RecordOf(*object, context));
  }
  EXPECT_FALSE(CreateObjectFromEditSettings(static_cast<ObjectTypeCode>(99), buffer, app));
}

TEST(ObjectEditBuffer, TheBuiltObjectTakesTheAttributesOfItsGroup) {
  const model::Application app =
      model::ConstructApplication(kPanel, formats::Orientation::Horizontal, {}, "");
  ObjectEditBuffer buffer;
  buffer.textBackColour = 0x111111;
  buffer.fillColour = 0x222222;
  buffer.valueTag = TagId{7};
  buffer.pointList = {{1, 1}, {5, 5}};
  const auto touch = *CreateObjectFromEditSettings(TouchArea, buffer, app);
  EXPECT_EQ(touch->layer, 5);
  EXPECT_FALSE(touch->valueTag);
  const auto text = *CreateObjectFromEditSettings(Text, buffer, app);
  EXPECT_EQ(text->background, 0x111111u);
  EXPECT_FALSE(text->valueTag);
  // An older code is built as the present kind: the object reports SingleBar, and it takes
  // fillColour and the value tag, where the text above took textBackColour and no tag.
  const auto bar = *CreateObjectFromEditSettings(OlderSingleBar, buffer, app);
  EXPECT_EQ(bar->Kind(), SingleBar);
  EXPECT_EQ(bar->background, 0x222222u);
  EXPECT_EQ(bar->valueTag, TagId{7});
  // Building the line empties the buffer's point list, so a second line needs its points loaded
  // again.
  const auto line = *CreateObjectFromEditSettings(Line, buffer, app);
  EXPECT_EQ(static_cast<PointsObject&>(*line).points.size(), 2u);
  EXPECT_TRUE(buffer.pointList.empty());
  // A button without its tag flag shows no tag.
  const auto button = *CreateObjectFromEditSettings(BitButton, buffer, app);
  EXPECT_FALSE(button->valueTag);
  const auto keypad = *CreateObjectFromEditSettings(OlderKeypad, buffer, app);
  EXPECT_EQ(static_cast<KeypadObject&>(*keypad).settings.labelFont.height, -8);
  EXPECT_TRUE(buffer.keypadSettings);
}

TEST(Buttons, TheBuiltInBitmapStylesShowTheStateInItsColour) {
  model::Application app =
      model::ConstructApplication(kPanel, formats::Orientation::Horizontal, {}, "");
  model::Screen screen;
  screen.background = 0xFFFFFF;
  const raster::ColourModel colours = ColoursOf(kPanel);
  int left = 10;
  // Three styles in two states make six lamps, 56 pixels apart. The left edges run from 10 to 290,
  // so the last one ends at 337, inside the 360 of the saved picture.
  for (const ButtonStyle style :
       {ButtonStyle::PilotLight, ButtonStyle::ToggleSwitch, ButtonStyle::PushButton}) {
    for (const bool state : {false, true}) {
      auto button = std::make_unique<ButtonObject>(BitLamp);
      button->style = static_cast<std::uint8_t>(style);
      button->rect = {left, 10, left + 47, 57};
      button->on.background = 0x00C000;
      button->off.background = 0xC00000;
      raster::PixelImage image({48, 48}, raster::ColourCodeOf(colours, 0xFFFFFF));
      const plugins::PluginCanvas canvas = {image.MakeCanvas(), colours};
      ButtonObject& drawn = *button;
      // The lamp is drawn alone at the origin, because the image has just its 48 by 48 pixels. Its
      // place on the screen is put back below, before the screen takes the button over.
      drawn.rect = {0, 0, 47, 47};
      drawn.DrawState(canvas, state, 0);
      const raster::Colour wanted =
          raster::ColourCodeOf(colours, state ? drawn.on.background : drawn.off.background);
      // A point of the body away from the lever and the cap's rim.
      const raster::Point body =
          style == ButtonStyle::ToggleSwitch ? raster::Point{13, 10} : raster::Point{24, 24};
      EXPECT_EQ(image.At(body.x, body.y), wanted) << static_cast<int>(style) << " " << state;
      button->rect = {left, 10, left + 47, 57};
      left += 56;
      screen.InsertObjectIntoScreen(std::move(button));
    }
  }
  SaveScreenPicture(screen, app, {360, 70}, "objects_bitmap_buttons");
}

TEST(AlarmWindows, DrawTheBorderOfTheirSettingOutsideTheirRows) {
  const raster::ColourModel colours = ColoursOf(kPanel);
  const raster::Colour paper = raster::ColourCodeOf(colours, 0xFFFFFF);
  const raster::Colour ink = raster::ColourCodeOf(colours, 0x000000);
  struct Case {
    formats::Border border;
    raster::Colour near;  ///< Two pixels outside the window.
    raster::Colour far;   ///< Four pixels outside, where a double border's second line runs.
  };
  // Each case gives the colours expected 2 and 4 pixels outside the window. The rectangle spans 10
  // to 89 across and 10 to 49 down, so 2 pixels below is y = 51 and 4 to the right is x = 93.
  // Distances 1 and 3 stay paper in each case, so a double border is two lines with a gap.
  for (const Case& c :
       {Case{formats::Border::None, paper, paper}, Case{formats::Border::Single, ink, paper},
        Case{formats::Border::Double, ink, ink}}) {
    AlarmWindowObject window(ObjectTypeCode::AlarmWindow);
    window.rect = {10, 10, 89, 49};
    window.background = 0x0000FF;
    window.foreground = 0x000000;
    window.border = c.border;
    window.columnCount = 0;
    raster::PixelImage image({100, 60}, paper);
    window.Draw({image.MakeCanvas(), colours});
    const int border = static_cast<int>(c.border);
    const raster::Colour body = raster::ColourCodeOf(colours, 0x0000FF);
    for (const raster::Point corner : {raster::Point{10, 10}, raster::Point{89, 49}}) {
      EXPECT_EQ(image.At(corner.x, corner.y), body) << border << ": the rows' own pixels";
    }
    EXPECT_EQ(image.At(50, 51), c.near) << border;
    EXPECT_EQ(image.At(8, 30), c.near) << border;
    EXPECT_EQ(image.At(50, 6), c.far) << border;
    EXPECT_EQ(image.At(93, 30), c.far) << border;
    EXPECT_EQ(image.At(50, 52), paper) << border << ": between the lines";
    EXPECT_EQ(image.At(50, 9), paper) << border << ": between the area and the line";
  }
}

TEST(ScreenBackground, ObjectsOnTheOldBackgroundTakeTheNewOne) {
  constexpr Rgb kOld = 0x00FF00, kNew = 0x0000FF, kOther = 0x123456;
  model::Screen screen;
  auto& text = static_cast<PanelObject&>(screen.InsertObjectIntoScreen(MakeObject(Text)));
  text.background = kOld;
  text.foreground = kOld;
  auto& kept = static_cast<PanelObject&>(screen.InsertObjectIntoScreen(MakeObject(Rectangle)));
  kept.background = kOther;
  auto& button = static_cast<ButtonObject&>(screen.InsertObjectIntoScreen(MakeObject(BitButton)));
  // The button's own background differs from the old one while two of its parts match it, which
  // shows that each background is compared by itself.
  button.background = kOther;
  button.on.background = kOld;
  button.off.background = kOther;
  button.label.background = kOld;

  model::SwapObjectBackColor(screen, kOld, kNew);
  EXPECT_EQ(text.background, kNew);
  EXPECT_EQ(text.foreground, kOld) << "only backgrounds change";
  EXPECT_EQ(kept.background, kOther);
  EXPECT_EQ(button.background, kOther);
  EXPECT_EQ(button.on.background, kNew);
  EXPECT_EQ(button.label.background, kNew);
  EXPECT_EQ(button.off.background, kOther);
}

TEST(ObjectRecords, AMovedKeypadWritesItsKeysWhereItNowStands) {
  test::TestRecords context;
  auto objects = EveryKind();
  // The password keypad, the text keypad and the keypad. Their rectangle is moved without a
  // Refresh, so the key areas must be worked out from it while writing. Only the first key record
  // is read, and its area has to shift by the same 10 and 4 pixels.
  for (const std::size_t i : {std::size_t{19}, std::size_t{21}, std::size_t{26}}) {
    PanelObject& keypad = *objects[i];
    SCOPED_TRACE(static_cast<int>(keypad.Kind()));
    const Bytes before = KeysOf(keypad, context);
    keypad.rect = keypad.rect.Moved(10, 4);
    const Bytes after = KeysOf(keypad, context);
    ByteReader first(before);
    ByteReader second(after);
    const raster::Rect was = ReadKeyRecord(first, context)->area;
    EXPECT_EQ(ReadKeyRecord(second, context)->area, was.Moved(10, 4));
  }
}

TEST(ObjectRecords, AWordButtonsKeyRunsTheStateThatItShowsAsPlacedUntilItsTagIsRead) {
  test::TestRecords context;
  auto objects = EveryKind();
  auto& word = static_cast<WordButtonObject&>(*objects[29]);
  ASSERT_TRUE(word.IsButton());
  // State 1 is what EveryKind set, so 2 and 0 prove that the value is followed and not fixed.
  // States count from 0 and placedRange from 1, so state 2 gives 3.
  for (const int current : {1, 2, 0}) {
    word.settings.currentState = current;
    const Bytes keys = KeysOf(word, context);
    ASSERT_GE(keys.size(), sizeof(formats::ObjectKeyRecord) + sizeof(formats::MultiStateKey));
    const auto& key = *reinterpret_cast<const formats::ObjectKeyRecord*>(keys.data());
    ASSERT_NE(key.MultiState(), nullptr);
    EXPECT_EQ(key.MultiState()->placedRange, current + 1)
        << "the state that the placed picture shows";
  }
}

TEST(PointLists, AQuarterTurnAboutTheCentreAndBack) {
  std::vector<raster::Point> points = {{10, 0}, {12, 4}};
  // A quarter turn takes an offset (dx, dy) from the centre to (-dy, dx), clockwise on a screen
  // whose y grows downwards. (10, 0) lies at (0, -2) from the centre and goes to (2, 0), which is
  // (12, 2); (12, 4) goes from (2, 2) to (-2, 2), which is (8, 4).
  RotatePointList(points, {10, 2}, 90);
  EXPECT_EQ(points, (std::vector<raster::Point>{{12, 2}, {8, 4}}));
  RotatePointList(points, {10, 2}, -90);
  EXPECT_EQ(points, (std::vector<raster::Point>{{10, 0}, {12, 4}}));
  // 45 degrees is not a quarter turn and leaves the point where it is.
  RotatePointList(points, {10, 2}, 45);
  EXPECT_EQ(points.front(), (raster::Point{10, 0}));
  // Scaling comes before the offset: (12, 4) times 1.5 is (18, 6), and adding (3, 1) gives (21,
  // 7). The result is a new list; the points keep their places for the bounds below, which grow
  // from the given rectangle to take them in.
  EXPECT_EQ(ScalePointList(points, 1.5, {3, 1}), (std::vector<raster::Point>{{18, 1}, {21, 7}}));
  EXPECT_EQ(GetPointListBounds(points, {11, 1, 11, 1}), (raster::Rect{10, 0, 12, 4}));
}

TEST(RegisterObjects, AnOlderFloatWithoutDecimalsGetsOne) {
  RegisterObject display(RegisterDisplay);
  display.rect = {0, 0, 29, 7};
  display.type = formats::DataType::Float;
  display.format = {'5', '0'};
  // Five digits and no decimals become six and one, and the width goes from 30 pixels to 42, that
  // is from five cells of 6 to seven, for the added digit and the point. The second call finds a
  // decimal and adds no further digit.
  display.UpgradeFloatFormat();
  EXPECT_EQ(display.format.digits, '6');
  EXPECT_EQ(display.format.decimals, '1');
  EXPECT_EQ(display.rect.right, 41);
  display.UpgradeFloatFormat();
  EXPECT_EQ(display.format.digits, '6');
}

TEST(ObjectRecords, AKeyRecordIsReadToItsLengthAndNoFurther) {
  test::TestRecords context;
  ByteWriter out;
  WriteKeyRecord(out, context, {1, 2, 3, 4}, SomeLists());
  Bytes longer = out.Finish();
  longer.insert(longer.end(), {7, 7});
  // The first byte is the low byte of the record's length, raised by the two bytes added. 0xAB is
  // put after that and not counted, so finding it next shows that the reader passed over the two
  // unknown bytes and stopped exactly at the declared end.
  longer[0] = static_cast<std::uint8_t>(longer[0] + 2);
  longer.push_back(0xAB);
  ByteReader in(longer);
  const Result<ReadKey> key = ReadKeyRecord(in, context);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->lists, SomeLists());
  EXPECT_EQ(in.U8(), 0xAB);
  Bytes lying = longer;
  lying[4 + 8 + 6] = 200;  // The press list claims more bytes than the record has.
  ByteReader lied(lying);
  EXPECT_FALSE(ReadKeyRecord(lied, context));
}

TEST(ObjectRecords, AButtonWhoseKeyRecordDiffersFromItsRecordIsRefused) {
  test::TestRecords context;
  const auto objects = EveryKind();
  const auto found = std::find_if(objects.begin(), objects.end(),
                                  [](const auto& object) { return object->Kind() == BitButton; });
  ASSERT_NE(found, objects.end());
  const auto& button = static_cast<const ButtonObject&>(**found);
  const Bytes record = RecordOf(button, context);
  ByteReader in(record);
  Result<ReadObject> read = ReadObjectRecord(in, context);
  ASSERT_TRUE(read);

  ButtonObject other(BitButton);
  // The same place but one task more, in the middle list, so this key record is well formed and
  // only disagrees with the one in the button's record.
  other.rect = button.rect;
  other.lists = SomeLists();
  other.lists[1] = {Task::GoToScreen(3)};
  const Bytes otherKeys = KeysOf(other, context);
  ByteReader otherIn(otherKeys);
  EXPECT_FALSE(read->object->ReadKeys(otherIn, context));
  // The refusal must leave the object usable, since the same one is now given its right keys.
  const Bytes ownKeys = KeysOf(button, context);
  ByteReader ownIn(ownKeys);
  EXPECT_TRUE(read->object->ReadKeys(ownIn, context));
  EXPECT_EQ(static_cast<const ButtonObject&>(*read->object).lists, button.lists);

  // The record's own copy of the key record ends with it: a byte more is another record's.
  Bytes longer = record;
  const std::size_t tailAt = longer.size() - sizeof(formats::ObjectTail);
  const std::size_t copyAt = tailAt - ownKeys.size() - 4;
  // The copy is preceded by 4 bytes that begin with its length. This check stops the test if the
  // layout moves, before the wrong byte is changed.
  ASSERT_EQ(longer[copyAt], ownKeys.size() & 0xFF);
  ++longer[copyAt];
  longer.insert(longer.begin() + static_cast<std::ptrdiff_t>(tailAt), 0);
  ByteReader tailIn(ByteView(longer).last(sizeof(formats::ObjectTail)));
  // The lengths of the copy, of the kind's tail and of the whole record each go up by one for the
  // byte put in, so the record agrees with itself and is refused for the surplus byte alone. The
  // tail is read and written at the end of the grown record, hence after the insertion.
  auto tail = tailIn.Record<formats::ObjectTail>();
  tail.kindTailLength = tail.kindTailLength + 1;
  const auto tailBytes = formats::BytesOf(tail);
  std::copy(tailBytes.begin(), tailBytes.end(), longer.end() - sizeof(formats::ObjectTail));
  ++longer[0];
  ByteReader longerIn(longer);
  EXPECT_FALSE(ReadObjectRecord(longerIn, context));
}

TEST(ObjectRecords, ADamagedRecordIsRefused) {
  test::TestRecords context;
  const auto objects = EveryKind();
  const Bytes record = RecordOf(*objects[1], context);
  for (const std::size_t cut : {std::size_t{3}, std::size_t{30}, record.size() - 1}) {
    const Bytes shortened(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut));
    ByteReader in(shortened);
    EXPECT_FALSE(ReadObjectRecord(in, context)) << cut;
  }
  Bytes wrongVersion = record;
  wrongVersion.back() = 9;
  ByteReader in(wrongVersion);
  EXPECT_FALSE(ReadObjectRecord(in, context));
  // A part with bytes that its kind does not read is another kind's.
  const Bytes text = RecordOf(*objects[1], context);  // A text, which has no kind tail.
  Bytes longer = text;
  longer.insert(longer.end() - sizeof(formats::ObjectTail), {0, 0});
  longer[0] = static_cast<std::uint8_t>(longer[0] + 2);
  ByteReader textIn(text);
  EXPECT_TRUE(ReadObjectRecord(textIn, context));
  ByteReader longerIn(longer);
  EXPECT_FALSE(ReadObjectRecord(longerIn, context));
  // A rectangle of the record becomes the size of the object's pictures.
  auto huge = MakeObject(Rectangle);
  huge->rect = {0, 0, 30000, 30000};
  const Bytes hugeRecord = RecordOf(*huge, context);
  ByteReader hugeIn(hugeRecord);
  EXPECT_FALSE(ReadObjectRecord(hugeIn, context));
}

TEST(ObjectRecords, ARecordWhoseTagIsNotInTheProjectIsRefused) {
  const auto objects = EveryKind();
  // A register entry, a register display, and their show/hide tag.
  for (const auto& [index, missing] :
       {std::pair{3, objects[3]->valueTag}, {5, objects[5]->valueTag}, {5, TagId{0x101}}}) {
    // The context is new in each round, and its tag goes missing only after the record is written,
    // so the writer still finds the tag and the reader does not.
    test::TestRecords context;
    const Bytes record = RecordOf(*objects[static_cast<std::size_t>(index)], context);
    context.missing = missing;
    ByteReader in(record);
    EXPECT_FALSE(ReadObjectRecord(in, context)) << index << " without " << missing.value;
  }
}

TEST(ObjectRecords, ATagWhoseOperandCouldNotBeWrittenComesBackByItsPosition) {
  const auto objects = EveryKind();
  test::TestRecords context;
  Bytes record = RecordOf(*objects[5], context);  // A register display with both animations.
  // The blocks for show/hide, flashing and colour stand between the head and the operand.
  // SetCommon turns all three on; without one of them this offset would point past the operand.
  // Six zero bytes then wipe the operand, so the tag cannot be found through it.
  const std::size_t operand = sizeof(formats::ObjectRecord) + sizeof(formats::ShowHideBlock) +
                              sizeof(formats::FlashBlock) + sizeof(formats::ColourBlock);
  std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(operand), 6, 0);
  ByteReader in(record);
  const Result<ReadObject> read = ReadObjectRecord(in, context);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->object->valueTag, objects[5]->valueTag);
}

TEST(ObjectRecords, ALineBeginsItsPartWithTheEndPointsThatThePanelDraws) {
  test::TestRecords context;
  PointsObject line(Line);
  line.rect = {3, 4, 70, 80};
  line.points = {{3, 4}, {50, 60}, {70, 80}};
  const Bytes record = RecordOf(line, context);
  const auto& part =
      formats::RecordAt<formats::ObjectRecord>(record.data()).Part<formats::LinePart>();
  EXPECT_EQ(part.from.x.Get(), 3);
  EXPECT_EQ(part.from.y.Get(), 4);
  EXPECT_EQ(part.to.x.Get(), 50);
  EXPECT_EQ(part.to.y.Get(), 60);
  ByteReader in(record);
  const Result<ReadObject> read = ReadObjectRecord(in, context);
  ASSERT_TRUE(read);
  EXPECT_EQ(dynamic_cast<const PointsObject&>(*read->object).points, line.points);

  // The earlier form: a count and a zero before the points.
  Bytes older = record;
  const std::size_t at = sizeof(formats::ObjectRecord) + sizeof(formats::TagReference);
  // The count 3 and a zero go in where the points begin. This line was given no animations, so
  // only the head and a tag reference come before. The record's length byte rises by the same two.
  older.insert(older.begin() + static_cast<std::ptrdiff_t>(at), {3, 0});
  older[0] = static_cast<std::uint8_t>(older[0] + 2);
  ByteReader olderIn(older);
  const Result<ReadObject> again = ReadObjectRecord(olderIn, context);
  ASSERT_TRUE(again);
  EXPECT_EQ(dynamic_cast<const PointsObject&>(*again->object).points, line.points);
}

TEST(ObjectRecords, ADataEntryHoldsTheTagItWritesWhereOthersHoldTheirValueTag) {
  test::TestRecords context;
  const auto objects = EveryKind();
  const Bytes entry = RecordOf(*objects[3], context);
  const auto& head = formats::RecordAt<formats::ObjectRecord>(entry.data());
  // The tag is 0x204, so its block is 0x204 >> 8 = 2. The display below holds its tag in the other
  // field, where 0x206 is expected whole.
  EXPECT_EQ(head.EntryTag().block.Get(), objects[3]->valueTag.value >> 8);
  EXPECT_EQ(head.options & formats::ObjectRecord::kHideData, formats::ObjectRecord::kHideData);
  const Bytes display = RecordOf(*objects[5], context);
  const auto& displayHead = formats::RecordAt<formats::ObjectRecord>(display.data());
  EXPECT_EQ(displayHead.ValueTag().number.Get(), objects[5]->valueTag.value);
}

TEST(ObjectRecords, EveryKindDrawsItselfTidily) {
  // The small kinds on a grid of cells, the keypads below them at their own sizes.
  model::Screen screen;
  screen.background = 0xF0F0F0;
  int cell = 0;
  const raster::Point keypadPlaces[] = {{8, 240}, {256, 240}, {664, 240}};
  int keypad = 0;
  for (auto& object : EveryKind()) {
    object->background = 0xFFFFFF;
    object->foreground = 0;
    object->border = formats::Border::Single;
    object->font = 0;
    object->showHide = {};
    const bool large = dynamic_cast<KeypadObject*>(object.get()) != nullptr ||
                       dynamic_cast<TextKeypadObject*>(object.get()) != nullptr ||
                       dynamic_cast<PasswordKeypadObject*>(object.get()) != nullptr;
    // Small objects fill rows of eight: cell 9 is column 1 of row 1, at 8 + 98 = 106 and 8 + 72 =
    // 80. keypadPlaces has three entries for the three keypads of EveryKind; a fourth would index
    // past its end, so a new large kind needs a place of its own.
    const raster::Point at =
        large ? keypadPlaces[keypad++] : raster::Point{8 + (cell % 8) * 98, 8 + (cell / 8) * 72};
    const raster::Size size = large ? object->rect.Extent() : raster::Size{90, 40};
    // These objects carry their own points, so a new rectangle alone would not move them. They get
    // three points of the cell instead, the middle one at its top.
    if (auto* points = dynamic_cast<PointsObject*>(object.get())) {
      object->background = 0x00F000;
      points->points = {{at.x, at.y + 40}, {at.x + 45, at.y}, {at.x + 90, at.y + 40}};
    }
    if (auto* ascii = dynamic_cast<TextKeypadObject*>(object.get())) {
      object->rect =
          raster::Rect::At(at, {ascii->settings.objectWidth + 1, ascii->settings.objectHeight + 1});
    } else {
      object->rect = raster::Rect::At(at, size);
    }
    if (auto* password = dynamic_cast<PasswordKeypadObject*>(object.get())) password->font = 1;
    object->Refresh();
    if (!large) ++cell;
    screen.InsertObjectIntoScreen(std::move(object));
  }
  const model::Application app =
      model::ConstructApplication(kPanel, formats::Orientation::Horizontal, {}, "");
  SaveScreenPicture(screen, app, {880, 600}, "objects_every_kind");
}

}  // namespace
}  // namespace orvek::objects
