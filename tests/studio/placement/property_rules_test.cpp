// The rules under the property dialogs: formats and limits of the data types, the checks of each
// dialog's OK, the dimensions and the animations of an object.

#include <gtest/gtest.h>

#include "studio/editing/editor_state.h"
#include "studio/editing/in_place_text.h"
#include "studio/editing/placing_sizes.h"
#include "studio/model/system_tags.h"
#include "studio/model/tag_lists.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/shape_kinds.h"
#include "studio/placement/data_entry_rules.h"
#include "studio/placement/display_data_rules.h"
#include "studio/placement/object_dimensions.h"
#include "tests/studio/appfile/projects.h"
#include "tests/studio/placement/project_tags.h"

namespace orvek::placement {
namespace {

using formats::DataType;
using formats::FormatCode;

// Expects each digit count n to own n + 1 consecutive formats, with 0 to n decimals, so its group
// starts at index n * (n + 1) / 2 - 1. Ten digits give 65 formats in all; BCD, ending at eight
// digits, gives 44.
TEST(DataTypes, FormatsRunByDigitsThenDecimalsAndBackAgain) {
  const std::vector<std::string> bcd = FormatLines(DataType::Bcd);
  EXPECT_EQ(bcd.size(), 44u);
  EXPECT_EQ(bcd[DefaultFormatIndex(DataType::Bcd)], "####") << "choosing BCD shows four digits";
  EXPECT_EQ(FormatLines(DataType::Unsigned).size(), 65u);
  // Index 14 opens the five-digit group: 5 * 6 / 2 - 1 = 14, so no decimals yet. "\xB1" is a
  // single byte standing before the digits.
  EXPECT_EQ(FormatLines(DataType::Signed)[14], "\xB1#####");
  // Three digits start at index 5, and three decimals move on to 8, where every digit stands
  // behind the point.
  EXPECT_EQ(
      FormatLines(DataType::Unsigned)[*GetFormatIndexFromCode({'3', '3'}, DataType::Unsigned)],
      ".###");
  EXPECT_EQ(FormatLines(DataType::Binary)[DefaultFormatIndex(DataType::Binary)], "########");
  // Round trip through each listed type: index to code and back must return the same index, so a
  // format can be stored as its code without shifting the selection in the list.
  for (const DataType type : {DataType::Unsigned, DataType::Hexadecimal, DataType::Binary,
                              DataType::Ascii, DataType::Float}) {
    const int count = static_cast<int>(FormatLines(type).size());
    for (int index = 0; index < count; ++index) {
      const std::optional<FormatCode> code = SetFormatCodeFromIndex(index, type);
      ASSERT_TRUE(code) << index;
      EXPECT_EQ(GetFormatIndexFromCode(*code, type), index) << static_cast<char>(type);
    }
    EXPECT_FALSE(SetFormatCodeFromIndex(count, type)) << "past the list: no code";
  }
  // 'A' counts as ten, so this is ten digits with ten decimals: the group starts at 54, and 54 +
  // 10 = 64 is the last index of the list.
  EXPECT_EQ(GetFormatIndexFromCode({'A', 'A'}, DataType::Unsigned), 64);
  EXPECT_FALSE(GetFormatIndexFromCode({'0', '5'}, DataType::Unsigned)) << "leaves it unchanged";
  // Codes that the type's list lacks name no format, and an index outside it gives the default.
  EXPECT_FALSE(GetFormatIndexFromCode({'A', '0'}, DataType::Hexadecimal));
  EXPECT_FALSE(GetFormatIndexFromCode({'9', '2'}, DataType::Bcd));
  EXPECT_FALSE(GetFormatIndexFromCode({'3', '5'}, DataType::Unsigned))
      << "more decimals than digits";
  EXPECT_FALSE(GetFormatIndexFromCode({'4', '0'}, DataType::Ascii));
  const auto text = [](FormatCode code) { return std::string{code.digits, code.decimals}; };
  // Both kinds of bad index are tried: -1 lies before the list, and 44 is one past the last BCD
  // index, 43. Either yields four digits without decimals.
  EXPECT_EQ(text(FormatCodeOrDefault(-1, DataType::Hexadecimal)), "40");
  EXPECT_EQ(text(FormatCodeOrDefault(44, DataType::Bcd)), "40");
}

TEST(DataTypes, TextsOfRangesAndFloats) {
  // The second argument chooses the width: true gives the 32-bit range, false the 16-bit one. A
  // missing text means the type has no default to put in that field.
  EXPECT_EQ(*DefaultLimitTexts(DataType::Unsigned, true).high, "4294967295");
  EXPECT_EQ(*DefaultLimitTexts(DataType::Signed, false).low, "-32768");
  EXPECT_FALSE(DefaultLimitTexts(DataType::Float, false).low) << "a float keeps its low limit";
  EXPECT_EQ(LimitRangeTexts(2, true, false)->second, "Low <= High <= 65535")
      << "before EV3 every type and width reads as 16-bit unsigned";
  // Types are passed here by position, where 1 is signed. With the last argument true the type and
  // width count; in the case above it is false and they are ignored.
  EXPECT_EQ(LimitRangeTexts(1, true, true)->first, "-2147483648 <= Low <= High");
  EXPECT_EQ(OperandRangeText(1, true), "[ -2147483648 to\n   2147483647 ]");
  // Trailing zeros go, but one digit stays after the point, so 3 reads "3.0". Four decimals
  // survive in 0.0625, while the fifth in 12.00004 is rounded away.
  const std::pair<float, const char*> floats[] = {{1.25f, "1.25"},     {3.0f, "3.0"},
                                                  {0.0625f, "0.0625"}, {2.5f, "2.5"},
                                                  {-7.1f, "-7.1"},     {12.00004f, "12.0"}};
  for (const auto& [value, text] : floats) EXPECT_EQ(FormatFloatTrimZeros(value), text) << text;
  EXPECT_EQ(LimitText(DataType::Binary, 5), "101");
  EXPECT_EQ(*ReadLimit(DataType::Hexadecimal, "FFFF"), 0xFFFF);
}

// Googletest builds a new fixture for each test, so changes to the project, the state or the
// buffer never reach another test.
class Rules : public testing::Test {
 protected:
  Rules()
      : app(test::ProjectWithTags()),
        word(test::TagNamed(app, "Level")),
        wide(test::TagNamed(app, "Total")),
        bit(test::TagNamed(app, "Pump")) {
    // The state takes its product and geometry from the project at this moment. A test that
    // changes either in `app` has to build the state again, or the rules would work with the old
    // display.
    state = editing::MakeEditorState(app.productId, *app.Geometry());
  }
  // An empty result means the entry was accepted and written to `buffer`; otherwise the result
  // holds the refusal text in `why` and the name of the offending input in `field`.
  Checked Entry(DataEntryFields fields) {
    return AcceptDataEntry(fields, EntryDialog::InPlace, app, addresses, state, buffer);
  }
  // Uses the four-byte tag so that limits up to 4294967295 fit. A test that needs a two-byte tag
  // replaces `tag` afterwards.
  DataEntryFields Register(DataType type, std::string low, std::string high) {
    DataEntryFields fields;
    fields.tag = wide;
    fields.value.type = type;
    fields.low = std::move(low);
    fields.high = std::move(high);
    return fields;
  }

  // Must stay declared before the tag ids: members are initialised in declaration order, and the
  // ids are looked up in this project.
  model::Application app;
  model::AddressBook addresses;
  editing::EditorState state;
  objects::ObjectEditBuffer buffer;
  model::TagId word, wide, bit;
};

TEST_F(Rules, ADataEntryChecksItsLimitsByType) {
  struct Case {
    DataType type;
    const char* low;
    const char* high;
    bool accepted;
  };
  // Limits are compared as numbers of their type: hexadecimal F is 15 and exceeds A, 10, while -10
  // lies below -5. Float is the exception, accepted with its low limit above the high one. The
  // widest unsigned range stays last because the check after the loop reads what it left in the
  // buffer.
  const Case cases[] = {
      {DataType::Unsigned, "10", "5", false},   {DataType::Float, "10", "5", true},
      {DataType::Signed, "-5", "-10", false},   {DataType::Signed, "-10", "-5", true},
      {DataType::Hexadecimal, "F", "A", false}, {DataType::Unsigned, "0", "4294967295", true},
  };
  for (const Case& c : cases) {
    const Checked checked = Entry(Register(c.type, c.low, c.high));
    EXPECT_EQ(!checked, c.accepted) << static_cast<char>(c.type) << " " << c.low << " " << c.high;
    if (checked) {
      EXPECT_EQ(checked->why.text, "High-limit must be greatar than Low-limit");
      EXPECT_EQ(checked->field, "high");
    }
  }
  // The cast compares the stored limit as 32 unsigned bits, so the value matches even if the
  // field's own type is signed.
  EXPECT_EQ(static_cast<std::uint32_t>(buffer.maxLimit), 4294967295u);
}

TEST_F(Rules, ADataEntryRefusesWhatThePanelCannotEnter) {
  // The limits 0 and 9 are valid, which leaves the zero operand as the only ground for refusal.
  DataEntryFields division = Register(DataType::Unsigned, "0", "9");
  division.value.operation2 = formats::Operation::Divide;
  division.value.operand2 = "0";
  const Checked zero = Entry(division);
  ASSERT_TRUE(zero) << "even with no first operation";
  EXPECT_EQ(zero->why.text, "Zero operand for division is not allowed.");
  EXPECT_EQ(zero->field, "operand1") << "the first operand is 0 too";

  DataEntryFields floating = Register(DataType::Float, "", "");
  floating.tag = word;
  EXPECT_EQ(Entry(floating)->why.text,
            "The number of bytes for the tag to be embedded as float must be 4 bytes.");

  DataEntryFields none;
  EXPECT_EQ(Entry(none)->why.text, "Tag is not selected.");
  // Copied before the refused entry. The on text is valid and only the off text is missing, so an
  // unchanged buffer shows that all checks run before anything is written.
  const objects::ObjectEditBuffer before = buffer;
  DataEntryFields coil;
  coil.coil = true;
  coil.tag = bit;
  coil.onText = "RUN";
  const Checked off = Entry(coil);
  ASSERT_TRUE(off);
  EXPECT_EQ(off->why.text, "Off Text not defined.");
  EXPECT_EQ(off->field, "offText");
  EXPECT_EQ(buffer.onText, before.onText) << "a refusal writes nothing";
}

TEST_F(Rules, ADataEntryKeepsWhatItsRecordHolds) {
  DataEntryFields coil;
  coil.coil = true;
  coil.tag = bit;
  // Five characters over the limit: the entry is accepted and the text cut to 245, not refused.
  coil.onText = std::string(250, 'N');
  coil.offText = "OFF";
  ASSERT_FALSE(Entry(coil));
  EXPECT_EQ(buffer.onText.size(), kMaxEntryText) << "the record holds 245 characters";

  DataEntryFields ascii = Register(DataType::Ascii, "", "");
  // A length of zero is accepted as well and raised to 1.
  ascii.value.length = "0";
  ASSERT_FALSE(Entry(ascii));
  EXPECT_EQ(buffer.ascii.length, 1);
  EXPECT_LE(EntryTextCapacity(state, 0, {0, 0}), static_cast<int>(kMaxEntryText));
  EXPECT_EQ(EntryTextCapacity(state, 0, {state.geometry.width - 6, state.geometry.height - 8}), 1);
  // The cells end at the character margin, not at the display's edge.
  const raster::Point limit = editing::TextLimit(state, 0);
  ASSERT_LT(limit.x, state.geometry.width - 1) << "a right margin";
  // Counting limit.x itself, six pixel columns remain from limit.x - 5, enough for one character.
  // The start at width - 6 above leaves at most five before the margin, yet still reports 1.
  EXPECT_EQ(EntryTextCapacity(state, 0, {limit.x - 5, limit.y}), 1);
}

TEST_F(Rules, OnAVerticalDisplayTheKeypadFieldBoundsTheFormatOfEntriesAndDisplays) {
  // Product and orientation decide together whether the keypad field limit applies, so both are
  // set, confirmed by the assertion, and followed by a new state.
  app.productId = 512;
  app.orientation = formats::Orientation::Vertical;
  ASSERT_TRUE(model::IsVertical230LineDisplay(app.productId, app.orientation));
  state = editing::MakeEditorState(app.productId, *app.Geometry());
  const int cell = editing::PanelCell(state, 0).width;
  // With a cell 6 pixels wide, for example, this gives 42 / 6 - 1 = 6 digits. The loop then tries
  // 6, which must pass, and 7, which must be refused.
  const int widest = 42 / cell - 1;  // Digits that fit with one cell more.
  const std::string refusal =
      "With selected display format object is exceeding keypad data entry field limits, hence "
      "this format can not be selected.";
  for (const int digits : {widest, widest + 1}) {
    // The first format of the digit group, the one without decimals: 6 digits give index 20, 7
    // digits give 27.
    const int index = digits * (digits + 1) / 2 - 1;
    DataEntryFields entry = Register(DataType::Unsigned, "0", "9");
    entry.value.formatIndex = index;
    DisplayDataFields display;
    display.form = DisplayForm::RegisterValue;
    display.tag = wide;
    display.value.formatIndex = index;
    const Checked entered = Entry(entry);
    const Checked shown = AcceptDisplayData(display, app, state, buffer);
    // Entry and display go through separate functions but must agree at the same width, with the
    // same refusal text.
    for (const Checked* checked : {&entered, &shown}) {
      EXPECT_EQ(checked->has_value() ? (*checked)->why.text : "", digits > widest ? refusal : "")
          << digits;
    }
  }
}

TEST_F(Rules, ATagsNaturalDataTypeIsUnsignedBesideTheBcdDriver) {
  const int registers =
      static_cast<int>(model::ChooseTags(app, model::TagChooser::All, model::KindFilter::Registers,
                                         model::AccessFilter::Readable)
                           .size());
  ASSERT_GT(registers, 0);
  // Positions count within the list of readable registers, so `registers` is already one past its
  // end. Positions outside the list, -1 included, give 0, unsigned, instead of failing.
  for (const int position : {0, registers, registers + 5, -1}) {
    EXPECT_EQ(GetDataTypeForTag(app, position), 0) << position;
  }
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  // `own` refers to the node inside `app`, so this changes the project the next calls read. The
  // protocol affects only positions that name a register.
  own.protocol = 6;
  EXPECT_EQ(GetDataTypeForTag(app, 0), 3) << "BCD";
  EXPECT_EQ(GetDataTypeForTag(app, registers), 0) << "past the list";
}

TEST_F(Rules, DimensionsKeepAShapeOnThePanel) {
  objects::ShapeObject rectangle(model::ObjectTypeCode::Rectangle);
  rectangle.rect = {10, 10, 40, 40};
  bool changed = false;
  // The numbers are left, top, width and height. 310 + 10 = 320 just fits, while a width of 11
  // would end at 321 and is refused below.
  EXPECT_FALSE(ApplyDimensions({310, 10, 10, 20}, state, rectangle, changed)) << "ends at 320";
  EXPECT_EQ(rectangle.rect, (raster::Rect{310, 10, 320, 30}));
  EXPECT_EQ(ApplyDimensions({310, 10, 11, 20}, state, rectangle, changed)->why.text,
            "With these dimensions the object will be out of the screen.\nThe object should be "
            "within the screen.");
  EXPECT_EQ(ApplyDimensions({0, 0, 1, 20}, state, rectangle, changed)->why.text,
            "Width of object can not be less than 2 pixels.");
  ASSERT_FALSE(ApplyDimensions(DimensionsOf(rectangle), state, rectangle, changed));
  EXPECT_FALSE(changed) << "unchanged numbers change nothing";

  objects::PointsObject polygon(model::ObjectTypeCode::Polygon);
  polygon.rect = {0, 0, 20, 20};
  polygon.points = {{0, 0}, {10, 20}, {20, 0}};
  // Doubling the width from 20 to 40 doubles each x, so 10 becomes 20 and 20 becomes 40; the
  // height stays 20, and so does each y.
  ASSERT_FALSE(ApplyDimensions({0, 0, 40, 20}, state, polygon, changed));
  EXPECT_EQ(polygon.points, (std::vector<raster::Point>{{0, 0}, {20, 20}, {40, 0}}))
      << "each point keeps its place";
  objects::PointsObject line(model::ObjectTypeCode::Line);
  line.rect = {0, 0, 20, 0};
  EXPECT_FALSE(ApplyDimensions({0, 0, 20, 1}, state, line, changed)) << "a line may be thin";

  // The up buttons stop at the model's bound, but never past what the field takes.
  struct Bound {
    model::ProductId id;
    bool horizontal, position;
    int bound;
  };
  for (const Bound& b : {Bound{686, true, true, 318},
                         {686, true, false, 318},
                         {686, false, true, state.geometry.height - 1},
                         {686, false, false, state.geometry.height - 1},
                         {760, true, false, state.geometry.width - 1}}) {
    // Only the product differs in this copy; the geometry remains that of the fixture's display,
    // which is why the expected bounds can be computed from `state`.
    editing::EditorState other = state;
    other.productId = b.id;
    EXPECT_EQ(DimensionUpperBound(other, b.horizontal, b.position), b.bound)
        << b.id << " " << b.horizontal << b.position;
  }
}

TEST_F(Rules, AnimationsKeepAShapesFill) {
  objects::ShapeObject rectangle(model::ObjectTypeCode::Rectangle);
  rectangle.fill = {.animated = true, .minimum = 0, .maximum = 80};
  rectangle.valueTag = word;
  // Asks only for show/hide. The fill animation and its tag are not among these fields, so
  // applying them must leave both as they were.
  AnimationFields fields{.showHide = true, .showHideTag = bit};
  bool changed = false;
  ASSERT_FALSE(ApplyAnimation(fields, app, rectangle, changed));
  EXPECT_TRUE(changed);
  EXPECT_TRUE(rectangle.fill.animated) << "the fill animation stays";
  EXPECT_EQ(rectangle.valueTag, word) << "and so does its tag";
  EXPECT_EQ(rectangle.showHide.high, 0) << "a bit's empty range";

  // The assignment replaces the whole struct: show/hide is off again, and the reversed flash
  // range, 9 to 3, is what gets refused.
  fields = {.flash = true, .flashTag = word, .flashLow = "9", .flashHigh = "3"};
  EXPECT_EQ(ApplyAnimation(fields, app, rectangle, changed)->why.text,
            "High-limit must be greatar than Low-limit");
  fields = {.flash = true};
  EXPECT_EQ(ApplyAnimation(fields, app, rectangle, changed)->field, "flashTag");

  objects::ShapeObject flashing(model::ObjectTypeCode::Ellipse);
  // An object whose own effect is already flashing is not offered the flash animation, but can
  // still be shown and hidden.
  flashing.effect = formats::Effect::Flash;
  EXPECT_FALSE(AvailableAnimations(flashing, app.productId).flash);
  EXPECT_TRUE(AvailableAnimations(flashing, app.productId).showHide);
}

TEST(Animations, EachKindOffersWhatItsLookAllows) {
  using K = model::ObjectTypeCode;
  struct Offer {
    K kind;
    bool showHide, flash, colour;
  };
  // Related kinds can differ: a register entry offers nothing, its popup form can be shown and
  // hidden. A single bar may change colour but not flash.
  for (const Offer& o : {Offer{K::Rectangle, true, true, true},
                         {K::CoilDisplay, true, true, true},
                         {K::SingleBar, true, false, true},
                         {K::Bitmap, true, false, false},
                         {K::AlarmWindow, true, false, false},
                         {K::RegisterEntry, false, false, false},
                         {K::PopupRegisterEntry, true, false, false},
                         {K::BitButton, false, false, false},
                         {K::HistoryAlarmWindow, true, false, false},
                         {K::Keypad, false, false, false}}) {
    const std::unique_ptr<objects::PanelObject> object = objects::MakeObject(o.kind);
    // Stops the test before a null object would be dereferenced below.
    ASSERT_NE(object, nullptr) << static_cast<int>(o.kind);
    const AnimationChoices choices = AvailableAnimations(*object, 686);
    EXPECT_EQ(choices.showHide, o.showHide) << static_cast<int>(o.kind);
    EXPECT_EQ(choices.flash, o.flash) << static_cast<int>(o.kind);
    EXPECT_EQ(choices.colour, o.colour) << static_cast<int>(o.kind);
  }
  EXPECT_TRUE(NamesFillAndLine(K::Line));
  EXPECT_FALSE(NamesFillAndLine(K::Polygon));
}

TEST(RegisterTexts, RangesShareNoValue) {
  std::vector<objects::RegisterTextEntry> ranges;
  // Without an index the call adds a range; with one it edits that entry. An empty result means
  // the range was taken into the list.
  ASSERT_FALSE(AcceptRange(ranges, std::nullopt, "0", "4294967295", "All"));
  EXPECT_EQ(RangeLine(ranges[0]), "0\t4294967295\tAll");
  // The range above covers every 32-bit value, so no other could be added beside it.
  ranges.clear();
  ASSERT_FALSE(AcceptRange(ranges, std::nullopt, "20", "29", "B"));
  ASSERT_FALSE(AcceptRange(ranges, std::nullopt, "0", "9", "A"));
  EXPECT_EQ(ranges[0].text, "A") << "kept in order";
  // Both limits belong to their range, so 9 already falls within 0 to 9.
  EXPECT_EQ(AcceptRange(ranges, std::nullopt, "9", "15", "C")->why.text,
            "Low-limit is inbetween\none of the already defined range.")
      << "a shared value";
  // Here the low limit is free, since 10 lies in the gap between 9 and 20, but 35 runs past the
  // start of the next range.
  EXPECT_EQ(AcceptRange(ranges, std::nullopt, "10", "35", "C")->why.text,
            "High-limit is greater than\nlow-limit of the range next to this.");
  // The entry's own old range, 0 to 9, does not count against it, and the new end, 15, stays below
  // 20.
  EXPECT_FALSE(AcceptRange(ranges, std::size_t{0}, "0", "15", "A"))
      << "an edited range may widen where no limit lands in another";
  EXPECT_EQ(AcceptRange(ranges, std::nullopt, "", "3", "x")->why.text, "Low-limit not defined.");
}

}  // namespace
}  // namespace orvek::placement
