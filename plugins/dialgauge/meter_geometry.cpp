/*
 * Turns a meter's settings into positions and values, without drawing. LayOutMeterDial takes the
 * angles, derives the dial's form from them, and from the form the margin, ellipse and centre; the
 * radius and needle length follow from that layout. AnglePoint and NeedleAngle then place things
 * on the dial, and ScaleValues and ScaleText supply what is written around it. Lengths are
 * integers, so divisions truncate.
 */
#include "plugins/dialgauge/meter_geometry.h"

#include <algorithm>
#include <cmath>

#include "plugins/common/numeric_entry.h"
#include "raster/dial.h"

namespace orvek::dialgauge {
namespace {

/// Degrees to radians with pi taken as 3.14159, as the panel computes them.
constexpr double kRadiansPerDegree = 0.01745327777777778;

bool IsQuarterOrSideHalf(DialForm form) {
  switch (form) {
    case DialForm::UpperLeft:
    case DialForm::UpperRight:
    case DialForm::LowerRight:
    case DialForm::LowerLeft:
    case DialForm::LeftHalf:
    case DialForm::RightHalf:
      return true;
    default:
      return false;
  }
}

bool IsSideHalf(DialForm form) { return form == DialForm::LeftHalf || form == DialForm::RightHalf; }

std::string MaximumText(const MeterAttributeRecord& record) {
  return record.dataType == ValueType::Float
             ? plugins::FormatTrimmedDecimal(record.displayMax)
             : plugins::FormatValueText(record.displayMax, static_cast<int>(record.dataType),
                                        false);
}

}  // namespace

DialAngles AnglesOf(const MeterAttributeRecord& record) {
  if (record.dialType == DialStyle::HalfDial) return {0, 180};
  return {record.startAngle, record.endAngle};
}

// The first matching range wins: 0 to 90 is a quarter, 0 to 180 the upper half, 45 to 225 the full
// dial. The argument may be changed: an end of 0 becomes 360 before the lower left test, so 270 to
// 0 counts as that quarter.
DialForm FormOf(DialAngles& a) {
  const int s = a.start;
  int& e = a.end;
  if (0 <= s && s < e && e <= 90) return DialForm::UpperLeft;
  if (90 <= s && s < e && 90 < e && e <= 180) return DialForm::UpperRight;
  if (0 <= s && s < 90 && 90 < e && e <= 180) return DialForm::UpperHalf;
  if (180 <= s && s < 270 && s < e && e <= 270) return DialForm::LowerRight;
  if (180 <= s && s < 270 && 270 < e && e <= 360) return DialForm::LowerHalf;
  if (270 <= s && s < 360 && e == 0) e = 360;
  if (270 <= s && s < e && e <= 360) return DialForm::LowerLeft;
  if (270 <= s && s < 360 && 0 < e && e <= 90) return DialForm::LeftHalf;
  if (90 <= s && s < 180 && 180 < e && e <= 270) return DialForm::RightHalf;
  if (90 <= s && s < 180 && e == 0) e = 360;
  return DialForm::Full;
}

// Equal angles give a full turn, and 270 to 90 gives 180.
int SweepOf(DialAngles a) { return a.start < a.end ? a.end - a.start : 360 - a.start + a.end; }

int DialLayout::Radius() const {
  // The ellipse of a side half is twice as wide as the part shown, so its radius is taken from the
  // height.
  return IsSideHalf(form) ? centre.y - ellipse.top : centre.x - ellipse.left;
}

int DialLayout::NeedleLength() const { return Radius() - 20 * ellipse.Width() / 130; }

DialLayout LayOutMeterDial(const MeterAttributeRecord& record, const EdgeRect& object,
                           bool inPages) {
  DialLayout layout;
  layout.object = object;
  layout.angles = AnglesOf(record);
  layout.form = FormOf(layout.angles);
  // The margin in 130ths of the width, wider for longer scale texts. A maximum of "100" gives 24:
  // an object from 0 to 130 then has a full dial from 24 to 106, with centre 65 and radius 41.
  int c = 10;
  if (record.scaleValuesShown) {
    const std::string text = MaximumText(record);
    const int length = static_cast<int>(text.size());
    c = std::min(8 * length, 40);
    if (inPages && length > 3) c = 21;
    if (length == 1) c += 10;
    if (length == 2) c += 5;
    if (IsQuarterOrSideHalf(layout.form)) c += 15;
  }
  const int w = object.Width();
  const int d = c * w / 130;
  const int a = 5 * w / 130;
  const int g = 2 * a;
  const int L = object.left;
  const int T = object.top;
  const int R = object.right;
  const int B = object.bottom;
  EdgeRect r;
  EdgeRect& el = layout.ellipse;
  bool middle = true;
  switch (layout.form) {
    case DialForm::Full:
      r = {L + d, T + d, R - d, B - d};
      el = r;
      break;
    case DialForm::UpperLeft:
      r = {L + d - a, T + d - a, R - a, B - a};
      // The ellipse is extended past the visible quarter so that its centre falls on the quarter's
      // inner corner. For an object from 0 to 130 with maximum "100", r runs from 34 to 125 and
      // the ellipse from 34 to 216, around 125.
      el = {r.left, r.top, 2 * r.right - r.left, r.bottom + r.right - r.left};
      layout.centre = {r.right, r.bottom};
      middle = false;
      break;
    case DialForm::UpperRight:
      r = {L + a, T + d, R + a - d, B - a};
      el = {2 * r.left - r.right, r.top, r.right, r.bottom + r.right - r.left};
      layout.centre = {r.left, r.bottom};
      middle = false;
      break;
    case DialForm::LowerRight:
      r = {L + a, T + a, R + a - d, B + a - d};
      el = {2 * r.left - r.right, r.top + r.left - r.right, r.right, r.bottom};
      layout.centre = {r.left, r.top};
      middle = false;
      break;
    case DialForm::LowerLeft:
      r = {L + d - a, T + a, R - a, B + a - d};
      el = {r.left, r.top + r.left - r.right, 2 * r.right - r.left, r.bottom};
      layout.centre = {r.right, r.top};
      middle = false;
      break;
    case DialForm::UpperHalf:
      r = {L + d, T + d - a, R - d, B - a};
      el = {r.left, r.top, r.right, 2 * r.bottom - r.top};
      break;
    case DialForm::LowerHalf:
      r = {L + d, T + a, R - d, B + a - d};
      el = {r.left, 2 * r.top - r.bottom, r.right, r.bottom};
      break;
    case DialForm::LeftHalf:
      r = {L + a + d, T + d + g, R, B - g - d};
      el = {r.left, r.top, 2 * r.right - r.left, r.bottom};
      break;
    case DialForm::RightHalf:
      r = {L, T + d + g, R - d - a, B - g - d};
      el = {2 * r.left - r.right, r.top, r.right, r.bottom};
      break;
  }
  if (middle) layout.centre = {(el.left + el.right) / 2, (el.top + el.bottom) / 2};
  return layout;
}

// A maximum of three characters gives m = 26, and without a label a square from 99, 59 to 281,
// 241. For an upper half, q = 45 then comes off the top and bottom.
EdgeRect LayoutMeterPreview(const MeterAttributeRecord& record) {
  DialAngles angles = AnglesOf(record);
  const int m = 6 * static_cast<int>(MaximumText(record).size()) + 8;
  const int h = std::abs(record.labelFont.height) / 2;
  const bool below = record.labelSide == TextSide::Below;
  EdgeRect r;
  if (0 <= angles.start && angles.end <= 180) {
    r = {125 - m, 85 - m, 255 + m, 215 + m};
    if (record.labelOn)
      r = below ? EdgeRect{r.left, r.top - h, r.right, r.bottom - h}
                : EdgeRect{r.left, r.top + h, r.right, r.bottom + h};
  } else if (!record.labelOn) {
    r = {125, 85, 285, 245};
  } else {
    r = below ? EdgeRect{125, 35, 235, 145} : EdgeRect{125, 150, 235, 260};
  }
  const int q = r.Width() / 4;
  switch (FormOf(angles)) {
    case DialForm::UpperLeft:
    case DialForm::UpperRight:
    case DialForm::LowerRight:
    case DialForm::LowerLeft:
      return {r.left + q, r.top + q, r.right - q, r.bottom - q};
    case DialForm::UpperHalf:
    case DialForm::LowerHalf:
      return {r.left, r.top + q, r.right, r.bottom - q};
    case DialForm::LeftHalf:
    case DialForm::RightHalf:
      return {r.left + q, r.top, r.right - q, r.bottom};
    case DialForm::Full:
      break;
  }
  return r;
}

raster::Point AnglePoint(raster::Point centre, double angle, int radius) {
  // The shortened pi shows in the result: for centre 65 and radius 41, 90 degrees gives an x just
  // below 65, truncated to 64. A more exact constant would move such points by a pixel.
  const double theta = angle * kRadiansPerDegree;
  return {static_cast<int>(centre.x - radius * std::cos(theta)),
          static_cast<int>(centre.y - radius * std::sin(theta))};
}

int NeedleAngle(DialAngles angles, double startValue, double endValue, double value) {
  // Equal tag values, or values that are no numbers, leave the needle at the start.
  const double span = endValue - startValue;
  double share = span != 0 ? (value - startValue) / span : 0;
  // Written as a negation so that it also catches a share that is not a number, which must not
  // reach the integer conversion. A quarter of the span becomes 16384 of 65536.
  if (!(share > 0)) share = 0;
  share = std::min(share, 1.0);
  return raster::NeedleAngleOf(angles.start, angles.end, static_cast<std::uint32_t>(share * 65536));
}

std::vector<double> ScaleValues(const MeterAttributeRecord& record) {
  const int major = std::clamp(record.majorDivisions, 1, kMaxMajorDivisions);
  const double span = record.displayMax - record.displayMin;
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(major) + 1);
  values.push_back(record.displayMin);
  for (int k = 1; k <= major; ++k) {
    // For 0 to 100 in 3 divisions, integer types get 0, 33, 66 and 100. Reordering the division
    // may round differently, and truncation could then turn that into a whole unit.
    double value = record.displayMin + span / (static_cast<double>(major) / k);
    if (record.dataType != ValueType::Float) value = std::trunc(value);
    values.push_back(value);
  }
  return values;
}

std::string ScaleText(const MeterAttributeRecord& record, double value) {
  if (record.dataType != ValueType::Float) {
    const int type = record.dataType == ValueType::Bcd ? 0 : static_cast<int>(record.dataType);
    return plugins::FormatValueText(value, type, false);
  }
  const std::string maximum = plugins::FormatTrimmedDecimal(record.displayMax);
  const std::size_t point = maximum.find('.');
  // All values share the decimals of the maximum, at least one: with a maximum of 0.25, a value of
  // 0.1 is written as 0.10.
  const int decimals =
      point == std::string::npos ? 1 : std::max(1, static_cast<int>(maximum.size() - point - 1));
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace orvek::dialgauge
