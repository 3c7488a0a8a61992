/*
 * Checks a dial meter: how its angles choose a form and a preview box, where the needle and scale
 * values go, and which entries its pages refuse. The rule tests call single functions on a half
 * dial record. The sheet test passes a callback that plays the user, and the record test sends the
 * bytes through a writer and a reader. The drawing tests render into an in-memory image and read
 * the geometry that drawing leaves in the record.
 */
#include <gtest/gtest.h>

#include "plugins/dialgauge/meter_drawing.h"
#include "plugins/dialgauge/meter_record.h"
#include "plugins/dialgauge/meter_sheet.h"
#include "raster/pixel_image.h"

namespace orvek::dialgauge {
namespace {

// The common starting record: a dial from 0 to 180 degrees for tag values 0 to 500. The display
// range is left at its default, which the scale tests show to be 0 to 500 as well.
MeterAttributeRecord HalfDial() {
  MeterAttributeRecord r;
  r.model = 523;
  r.startAngle = 0;
  r.endAngle = 180;
  r.startTagValue = 0;
  r.endTagValue = 500;
  return r;
}

// Angles run clockwise from the left: 0 is left, 90 is up, 180 is right and 270 is down. So 270 to
// 90 passes through 0 and is the left half.
TEST(MeterGeometry, FormsFollowTheAngles) {
  struct Case {
    DialAngles angles;
    DialForm form;
    int end;
  };
  const Case cases[] = {
      {{0, 180}, DialForm::UpperHalf, 180},   {{0, 90}, DialForm::UpperLeft, 90},
      {{270, 90}, DialForm::LeftHalf, 90},    {{270, 0}, DialForm::LowerLeft, 360},
      {{100, 0}, DialForm::Full, 360},        {{0, 360}, DialForm::Full, 360},
      {{200, 300}, DialForm::LowerHalf, 300}, {{100, 200}, DialForm::RightHalf, 200},
  };
  for (const Case& c : cases) {
    // A copy, because FormOf also rewrites the end angle: an end of 0 becomes 360, while an end of
    // 90 after a start of 270 stays.
    DialAngles angles = c.angles;
    EXPECT_EQ(FormOf(angles), c.form) << c.angles.start << " " << c.angles.end;
    EXPECT_EQ(angles.end, c.end);
  }
}

TEST(MeterGeometry, ThePreviewStandsBesideTheLongestScaleValue) {
  MeterAttributeRecord r = HalfDial();
  r.labelOn = false;
  // The margin for the longest scale value: three characters of 6 plus 8, which is 26.
  const int m = 6 * 3 + 8;  // "500"
  const EdgeRect half = LayoutMeterPreview(r);
  EXPECT_EQ(half.left, 125 - m);
  EXPECT_EQ(half.right, 255 + m);
  // The dial's square is 130 + 2 x 26 = 182 wide, and an upper half starts a quarter of that
  // lower: 85 - 26 + 45 = 104.
  EXPECT_EQ(half.top, 85 - m + (130 + 2 * m) / 4);
  // A left half dial ends within the upper half too, and is narrowed by a quarter each side.
  r.startAngle = 270;
  r.endAngle = 90;
  const int q = (130 + 2 * m) / 4;
  EXPECT_EQ(LayoutMeterPreview(r), (EdgeRect{125 - m + q, 85 - m, 255 + m - q, 215 + m}));
  r.startAngle = 200;
  r.endAngle = 300;
  // A lower half uses a plain square of 160 without the margin and loses a quarter, 40, at the top
  // and at the bottom.
  EXPECT_EQ(LayoutMeterPreview(r), (EdgeRect{125, 85 + 40, 285, 245 - 40}));
  r.dialType = DialStyle::HalfDial;
  // The half dial style overrides the angles: they still say 200 to 300, but the box is the upper
  // half's.
  EXPECT_EQ(LayoutMeterPreview(r), half);
}

// The needle goes the same share of the way along the dial as the value goes through the tag
// range: 250 of 500 on 180 degrees is 90. Values outside the range stop at the nearer end.
TEST(MeterGeometry, TheNeedleStaysOnTheDialAndEqualTagValuesLeaveItAtTheStart) {
  const DialAngles dial = {0, 180};
  EXPECT_EQ(NeedleAngle(dial, 0, 500, 250), 90);
  EXPECT_EQ(NeedleAngle(dial, 0, 500, 600), 180);
  EXPECT_EQ(NeedleAngle(dial, 0, 500, -50), 0);
  // Equal tag values would mean a division by a span of zero, so the needle rests at the start
  // angle instead.
  EXPECT_EQ(NeedleAngle(dial, 0.5, 0.5, 0.7), 0);
  EXPECT_EQ(NeedleAngle(dial, 0, 0.5, 0.25), 90);  // a float span under 1
  // Value 100 lands on 420 degrees, and the result is brought back below a full turn: 420 - 360 =
  // 60.
  EXPECT_EQ(NeedleAngle({300, 420}, 0, 100, 100), 60);
}

TEST(MeterGeometry, ScaleValuesDivideInRealNumbersTruncatedAfter) {
  MeterAttributeRecord r = HalfDial();
  r.majorDivisions = 3;
  std::vector<std::string> texts;
  for (const double value : ScaleValues(r)) texts.push_back(ScaleText(r, value));
  // Three divisions need four values. The third is 2 x 500 / 3 = 333.3, shown as 333; adding up a
  // step already cut to 166 would give 332.
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "166", "333", "500"}));
  r.majorDivisions = 5;
  texts.clear();
  for (const double value : ScaleValues(r)) texts.push_back(ScaleText(r, value));
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "100", "200", "300", "400", "500"}));
  r.dataType = ValueType::Float;
  r.displayMax = 0.5;
  r.majorDivisions = 2;
  texts.clear();
  for (const double value : ScaleValues(r)) texts.push_back(ScaleText(r, value));
  // The middle value is 0.25 and shows as 0.2: the digits beyond the first are cut off.
  EXPECT_EQ(texts, (std::vector<std::string>{"0.0", "0.2", "0.5"}));
}

// A range covers at least one whole unit, so a span of 3 allows three of the five ranges asked
// for. A span of 0.5 would allow none, and one range over the whole span is kept.
TEST(MeterRules, ColourRangesKeepAtLeastOneRangeOverASpanUnderOne) {
  MeterAttributeRecord r = HalfDial();
  r.dataType = ValueType::Float;
  r.displayMin = 0;
  r.displayMax = 0.5;
  r.rangeCount = 5;
  ASSERT_TRUE(SpreadColourRanges(r));
  EXPECT_EQ(r.rangeCount, 1);
  EXPECT_EQ(r.rangeBoundary[1], 0.5);
  r.displayMax = 3;
  // Set to 5 again because the call before wrote its reduced count into the record.
  r.rangeCount = 5;
  ASSERT_TRUE(SpreadColourRanges(r));
  EXPECT_EQ(r.rangeCount, 3);
  r.displayMax = r.displayMin;
  EXPECT_FALSE(SpreadColourRanges(r));
}

TEST(MeterRules, RangesAnglesAndDataTypeChecks) {
  MeterAttributeRecord r = HalfDial();
  // Boundaries must not fall: 120 after 150 is refused.
  EXPECT_EQ(CheckColourRanges(r, {0, 150, 120, 300, 400, 500}), "Invalid color range");
  EXPECT_EQ(CheckColourRanges(r, {0, 100, 200, 300, 400, 500}), std::nullopt);
  using plugins::PluginDisplay;
  // The same angles are refused for the large display and accepted for the small one, where the
  // start may lie above the end; an angle above 360 is refused there too.
  EXPECT_NE(CheckMeterAngles(PluginDisplay::Large, 200, 100), std::nullopt);
  EXPECT_EQ(CheckMeterAngles(PluginDisplay::Small, 200, 100), std::nullopt);
  EXPECT_NE(CheckMeterAngles(PluginDisplay::Small, 0, 400), std::nullopt);
  ChangeMeterDataType(r, ValueType::Hexadecimal);
  // The digits are kept and read as hexadecimal: 500 becomes 0x500, which is 1280.
  EXPECT_EQ(r.displayMax, 1280);
  r = HalfDial();
  r.displayMax = 99999;
  ChangeMeterDataType(r, ValueType::Hexadecimal);
  // 0x99999 would be 629145, so the value is held at the sixteen-bit maximum.
  EXPECT_EQ(r.displayMax, 65535);
  // A simulation value outside the range 0 to 500 is replaced by its middle.
  EXPECT_EQ(SimulationValueOf(HalfDial(), 600), 250);
}

TEST(MeterRules, TheBoxesRefuseWhatThePagesRefuse) {
  using Type = ValueType;
  EXPECT_EQ(CheckMeterDivisions(0, 2), "Invalid Major Divisions");
  // Five minor divisions are accepted and six are not.
  EXPECT_EQ(CheckMeterDivisions(10, 6), "Invalid Minor Divisions");
  EXPECT_EQ(CheckMeterDivisions(10, 5), std::nullopt);
  EXPECT_EQ(CheckDisplayRange(Type::Unsigned, 500, 100),
            "Max value must be greatar than min value.");
  EXPECT_EQ(CheckDisplayRange(Type::Signed, 7, 7), "Max value must be greatar than min value.")
      << "an equal range of whole numbers is one whose maximum is not above its minimum";
  EXPECT_EQ(CheckDisplayRange(Type::Float, 2, 2),
            "Min and Max values for display range cannot be equal");
  EXPECT_EQ(CheckDisplayRange(Type::Float, 0, 0.5), std::nullopt);
  EXPECT_EQ(CheckTagValues(Type::Signed, 5, 5), "Start value must be less than end tag value.");
  // Equal float tag values pass here, which is why NeedleAngle must cope with a span of zero.
  EXPECT_EQ(CheckTagValues(Type::Float, 5, 5), std::nullopt);
  EXPECT_NE(plugins::CheckLabelFontHeight(true, -24), nullptr);
  EXPECT_EQ(plugins::CheckLabelFontHeight(false, -24), nullptr);
  EXPECT_EQ(plugins::CheckLabelFontHeight(true, -18), nullptr);
}

// The callback works on a copy, so the font height of -30 is dropped when it returns false. The
// base model 512 is written to the source even then.
TEST(MeterSheet, CancelLeavesTheTargetAsItWasAndOkCentresTheTexts) {
  MeterAttributeRecord source = HalfDial();
  source.model = 515;
  source.languageCount = 2;
  source.labelText[0] = u" AB ";
  source.labelText[1] = u"ABCDE";
  MeterAttributeRecord target = source;
  const MeterAttributeRecord before = target;
  DisplayDialgauge(source, target, [](MeterAttributeRecord& working) {
    working.labelFont.height = -30;
    return false;
  });
  EXPECT_EQ(source.model, 512u);
  EXPECT_EQ(target.labelFont, before.labelFont);
  EXPECT_FALSE(target.accepted);
  DisplayDialgauge(source, target, [](MeterAttributeRecord&) { return true; });
  EXPECT_TRUE(target.accepted);
  // Padded to the five characters of the longest text, with one space before and two after.
  EXPECT_EQ(target.labelText[0], u" AB  ");
  EXPECT_EQ(target.labelText[1], u"ABCDE");
  EXPECT_EQ(target.languagePicture[0], 0);
}

TEST(MeterSettings, AModelOfNoFamilyTakesTheProgramsDisplayClass) {
  MeterAttributeRecord r;
  r.model = 507;
  r.hostDisplay = plugins::PluginDisplay::Small;
  EXPECT_EQ(DisplayOf(r), plugins::PluginDisplay::Small);
  r.model = 515;
  EXPECT_EQ(DisplayOf(r), plugins::PluginDisplay::Wide);
}

// Reading must use up exactly what was written and also judge the values: a record one byte short
// fails, and so does a complete one with zero major divisions, which the writer accepts.
TEST(MeterRecord, ReadsBackWhatItWroteAndRefusesADamagedOne) {
  MeterAttributeRecord r = HalfDial();
  r.meterText[3] = u"Druck";
  // The needle's centre is a result of drawing, but it is stored like the settings.
  r.needleCentre = {60, 70};
  ByteWriter out;
  ASSERT_TRUE(WriteMeterSettings(out, r));
  const Bytes bytes = out.Finish();
  MeterAttributeRecord back;
  ByteReader in(bytes);
  ASSERT_TRUE(ReadMeterSettings(in, back));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back, r);
  ByteReader shortened(ByteView(bytes).first(bytes.size() - 1));
  EXPECT_FALSE(ReadMeterSettings(shortened, back));
  r.majorDivisions = 0;
  ByteWriter bad;
  ASSERT_TRUE(WriteMeterSettings(bad, r));
  const Bytes badBytes = bad.Finish();
  ByteReader badIn(badBytes);
  EXPECT_FALSE(ReadMeterSettings(badIn, back));
}

TEST(MeterDrawing, TheNeedlePointsUpAtTheMiddleAndThePictureLeavesItOut) {
  MeterAttributeRecord r = HalfDial();
  // Label, texts and colour ranges are switched off so that a red pixel can only come from the
  // needle.
  r.labelOn = false;
  r.meterTextOn = false;
  r.scaleValuesShown = false;
  r.colourRangesOn = false;
  r.needleColour = 0x0000F0;  // red
  r.simulationValue = 250;
  raster::PixelImage image({200, 200}, 26);
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), raster::ColourModel::Palette};
  ShowDialgauge({20, 20}, {150, 150}, r, &canvas);
  const raster::Colour red = canvas.Code(0x0000F0);
  // The needle is drawn slightly off its stored centre, two to the right and one down, so the
  // probe points start from there.
  const int x = r.needleCentre.x + 2;
  const int y = r.needleCentre.y + 1;
  // Value 250 of 500 points straight up, so the pixel half a needle length above the centre is red
  // and one five pixels to its left is not.
  EXPECT_EQ(image.At(x, y - r.needleLength / 2), red);
  EXPECT_NE(image.At(x - 5, y - r.needleLength / 2), red);
  const raster::PixelImage picture = MeterPicture(r, {130, 130}, raster::ColourModel::Palette);
  EXPECT_EQ(picture.Extent(), (raster::Size{130, 130}));
  for (const raster::Colour pixel : picture.Pixels()) ASSERT_NE(pixel, red);
}

TEST(MeterDrawing, AtZoomTwoTheGeometryIsThePanels) {
  MeterAttributeRecord one = HalfDial();
  // Without a canvas nothing is drawn, but the geometry is still worked out and left in the
  // record.
  ShowDialgauge({20, 20}, {150, 150}, one, nullptr);
  MeterAttributeRecord two = HalfDial();
  two.zoom = 2;
  raster::PixelImage image({320, 320});
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), raster::ColourModel::Palette};
  // The same rectangle as above with its corners doubled. The results must come back in panel
  // units, so they equal those at zoom 1.
  ShowDialgauge({40, 40}, {300, 300}, two, &canvas);
  EXPECT_EQ(two.needleCentre, one.needleCentre);
  EXPECT_EQ(two.needleLength, one.needleLength);
  EXPECT_EQ(two.labelRect, one.labelRect);
  EXPECT_EQ(two.zoom, 2);
}

TEST(MeterDrawing, TheScaleValuesStandBesideTheirPointsAndInsideTheObject) {
  MeterAttributeRecord r = HalfDial();
  r.labelOn = false;
  r.meterTextOn = false;
  r.scaleValuesShown = true;
  r.displayMin = 0;
  r.displayMax = 500;
  r.majorDivisions = 4;
  const DialLayout layout = LayOutMeterDial(r, {0, 0, 150, 75});
  // The values at 0 and 180 degrees beside the band's ends, the middle one with its top at the
  // dial's top; "0" and "500" would pass the edges by the shifts alone, so they move inside.
  EXPECT_EQ(ScaleTextOrigins(r, layout, 1),
            (std::vector<raster::Point>{{0, 65}, {9, 19}, {64, 0}, {120, 19}, {132, 64}}));
  // A narrower meter takes its first and last values in by a further shift.
  const DialLayout narrow = LayOutMeterDial(r, {0, 0, 100, 50});
  for (const raster::Point p : ScaleTextOrigins(r, narrow, 1)) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 100 - 6);
    EXPECT_GE(p.y, 0);
    // Text is 8 high, so a top of at most 42 keeps the whole line inside the 50 high object.
    EXPECT_LE(p.y, 50 - 8);
  }
}

}  // namespace
}  // namespace orvek::dialgauge
