// The historical trend: the span that its twelve tags give, the points of each pen over that span,
// taken day by day from the logger's flash pages and its RAM page, and the window that shows them.
#pragma once

#include <cstdint>

#include "formats/object_record.h"
#include "raster/canvas.h"

namespace orvek::firmware::trend {

/// A moment of the span as the tags give it, 16 bits a field; years have two digits.
struct Moment {
  std::uint16_t day = 0, month = 0, year = 0;
  std::uint16_t hour = 0, minute = 0, second = 0;
};

/// Days of `month` (1 to 12); February has 29 in a year divisible by 4.
std::uint8_t Daysofmonth(std::uint8_t month, std::uint8_t year);

/// The seconds of the span, both ends counted, or 0 when the span cannot be plotted: a field out
/// of its range, a year before 04, an end before the start, or more than one year apart.
std::uint32_t CalcHistSpan(const Moment& start, const Moment& end);

/// Where a pen draws its lines.
class PenCanvas {
 public:
  virtual void Line(int x0, int y0, int x1, int y1) = 0;

 protected:
  ~PenCanvas() = default;
};

/// One pen of the window: the plot's rectangle, the time scale, the pen's logged tag and the Y
/// limits.
struct PenPlot {
  int left = 0, top = 0, right = 0, bottom = 0;
  float pixelsPerSecond = 0;
  std::uint8_t group = 0;  ///< Logger group, from 0.
  std::uint8_t tag = 0;    ///< Index of the tag within the group's tags.
  float min = 0, max = 0;
};

/// Plots the pen over the span, day by day: in each day the flash pages written before the ring
/// last wrapped, then those after, then the RAM page. Each record is drawn one interval to the
/// right of its time, joined to the point before it; the first point of a day is a short level
/// stroke. 16-bit values plot as unsigned numbers, 32-bit integers by their value and reals as
/// they are, and a real that is no number at the low limit.
void SearchinMemory(const Moment& start, const Moment& end, const PenPlot& pen, PenCanvas& canvas);

/// Draws a historical trend object whole on the screen: its frame, grid and labels, then each pen
/// over the span that its tags give, or the message that says which limits are wrong.
void UnicodeHisttrend_Window(const formats::ObjectRecord& record, const raster::Canvas& canvas,
                             raster::Colour screenBackground);

/// The main loop's step for "Update Historical Trend" (s0012): logging restarts, the trend
/// windows start afresh and the coil is cleared.
void UpdateHistoricalTrend();

}  // namespace orvek::firmware::trend
