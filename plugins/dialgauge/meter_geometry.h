// Where the parts of an analog meter lie: the form of its dial by its angles, the dial's ellipse
// and centre within the object, points on the dial, the needle's angle and the scale's values.
// Rectangles here are as the drawing takes them: right and bottom lie just outside. Everything
// is proportional to the object's width in 130ths.
#pragma once

#include <string>
#include <vector>

#include "plugins/common/plugin_canvas.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/dialgauge/meter_settings.h"

namespace orvek::dialgauge {

using plugins::EdgeRect;

/// Which part of a full dial the angles leave: 0 the full dial, 11 to 14 a quarter (upper left,
/// upper right, lower right, lower left), 21 and 22 the upper and lower half, 31 and 32 the left
/// and right half.
enum class DialForm : int {
  Full = 0,
  UpperLeft = 11,
  UpperRight = 12,
  LowerRight = 13,
  LowerLeft = 14,
  UpperHalf = 21,
  LowerHalf = 22,
  LeftHalf = 31,
  RightHalf = 32,
};

/// The angles that a meter is drawn with: 0 and 180 for the half dial. Degrees, 0 at the left of
/// the centre, 90 at the top, counted clockwise; the end may pass 360.
struct DialAngles {
  int start = 0;
  int end = 180;
};
ORVEK_PLUGIN_EXPORT DialAngles AnglesOf(const MeterAttributeRecord& record);

/// The form of the dial; an end of 0 after a start of 90 to 359 stands for 360.
ORVEK_PLUGIN_EXPORT DialForm FormOf(DialAngles& angles);

/// The degrees from the start to the end, clockwise.
ORVEK_PLUGIN_EXPORT int SweepOf(DialAngles angles);

struct DialLayout {
  EdgeRect object;
  DialForm form = DialForm::Full;
  DialAngles angles;
  EdgeRect ellipse;
  raster::Point centre;

  int Width() const { return object.Width(); }
  /// The radius at which the scale's ticks begin.
  int Radius() const;
  /// The depth of the colour band and of the major ticks.
  int BandDepth() const { return 10 * Width() / 130; }
  /// The needle's length.
  int NeedleLength() const;
};

/// Lays the dial out within `object`. `inPages` follows the pages' previews, which leave room for
/// longer scale texts.
ORVEK_PLUGIN_EXPORT DialLayout LayOutMeterDial(const MeterAttributeRecord& record,
                                               const EdgeRect& object, bool inPages = false);

/// Where the pages' previews draw the meter, in page pixels: a square beside the longest scale
/// value, moved by half the label's height for a label, and then narrowed by a quarter of its
/// width on the sides that the dial's form leaves empty.
ORVEK_PLUGIN_EXPORT EdgeRect LayoutMeterPreview(const MeterAttributeRecord& record);

/// The point at `angle` degrees and `radius` pixels from the centre, truncated.
ORVEK_PLUGIN_EXPORT raster::Point AnglePoint(raster::Point centre, double angle, int radius);

/// The needle's angle for a value: the start angle at the start tag value, the end angle at the
/// end tag value, in between in proportion. A value beyond the tag values rests at the end of the
/// dial it passed, and equal tag values leave the needle at the start.
ORVEK_PLUGIN_EXPORT int NeedleAngle(DialAngles angles, double startValue, double endValue,
                                    double value);

/// The values that the scale writes, from the display minimum to the maximum, one for each major
/// division and one more. Each lies at the minimum plus the span divided by (major / k) in real
/// numbers, truncated to an integer for the integer data types.
ORVEK_PLUGIN_EXPORT std::vector<double> ScaleValues(const MeterAttributeRecord& record);

/// A scale value as the dial writes it: by data type, BCD as unsigned, and a float with as many
/// decimals as the display maximum needs.
ORVEK_PLUGIN_EXPORT std::string ScaleText(const MeterAttributeRecord& record, double value);

}  // namespace orvek::dialgauge
