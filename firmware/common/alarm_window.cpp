/*
 * Draws the window of listed alarms and the window of the alarm history, both as rows of text
 * whose columns the object record lays out. `AlarmWindow` and `HistAlarmWindow` take the same
 * path: clear the area when blanked, return early when nothing changed, put up background and
 * border on a fresh draw, then draw the rows. Each cell is built in a `Field` and painted at once.
 * Both return whether they wrote to the canvas, and leave in `last` what the next call needs to
 * decide. The row functions also store how many rows fit, which `MoveToLatestHisAlm` needs for the
 * history.
 */
#include "firmware/common/alarm_window.h"

#include <string_view>

#include "firmware/common/alarm_history.h"
#include "firmware/common/alarms.h"
#include "firmware/common/messages.h"
#include "formats/object_parts.h"
#include "raster/shapes.h"
#include "raster/text.h"

namespace orvek::firmware {

namespace {

using formats::AlarmField;

/// A field's characters, built in place.
class Field {
 public:
  void Put(char c) {
    // Characters past the 256th are dropped. No terminator is written, so the text is read through
    // `Text()`, whose view lasts only as long as the field.
    if (length_ < sizeof(text_)) text_[length_++] = c;
  }
  void Put(std::string_view text) {
    for (const char c : text) Put(c);
  }
  /// Two digits of a packed BCD byte, or "??" while it is not stamped, in the alarm table or in
  /// the history, which mark it alike.
  void Bcd(std::uint8_t bcd) {
    static_assert(kHistoryUnstamped == kUnstamped);
    // The mark 0x3F can't be a BCD value, as its low digit is 15, so no real time is mistaken for
    // it. Without this test it would come out as "3?".
    if (bcd == kUnstamped) {
      Put("??");
      return;
    }
    Put(static_cast<char>('0' + (bcd >> 4)));
    Put(static_cast<char>('0' + (bcd & 0x0F)));
  }
  std::string_view Text() const { return {text_, length_}; }

 private:
  char text_[256];
  std::size_t length_ = 0;
};

/// Seconds, minutes, hours as the entry keeps them, shown in a time column's format.
void PutTime(Field& field, const Stamp& time, std::uint8_t format) {
  // For 14:05:09, kept as 09, 05, 14, format 0 gives "14:05:09", 1 gives "05:09", 2 gives "14:05"
  // and any other gives "05".
  switch (format) {
    case 0:
      field.Bcd(time[2]);
      field.Put(':');
      field.Bcd(time[1]);
      field.Put(':');
      field.Bcd(time[0]);
      break;
    case 1:
      field.Bcd(time[1]);
      field.Put(':');
      field.Bcd(time[0]);
      break;
    case 2:
      field.Bcd(time[2]);
      field.Put(':');
      field.Bcd(time[1]);
      break;
    default:
      field.Bcd(time[1]);
      break;
  }
}

void PutDate(Field& field, const Stamp& date) {
  // Unlike the times, dates are shown in the order they are kept, which in a history record is
  // day, month, year. So `PutHistoryField` passes them on without turning them round.
  field.Bcd(date[0]);
  field.Put('/');
  field.Bcd(date[1]);
  field.Put('/');
  field.Bcd(date[2]);
}

void PutYesNo(Field& field, bool yes, std::uint8_t format) {
  if (format == 1) {
    // The blank after "NO" makes both answers three characters long, so the columns after it stay
    // in place and no "S" of an earlier "YES" is left behind.
    field.Put(yes ? "YES" : "NO ");
  } else {
    field.Put(yes ? 'Y' : 'N');
  }
}

void PutField(Field& field, const formats::AlarmColumn& column, const AlarmEntry& entry) {
  switch (column.field.Get()) {
    case AlarmField::Number:
      // Three digits with leading zeros, so alarm 7 shows as "007" and the column keeps its width.
      field.Put(static_cast<char>('0' + entry.number / 100));
      field.Put(static_cast<char>('0' + entry.number / 10 % 10));
      field.Put(static_cast<char>('0' + entry.number % 10));
      break;
    case AlarmField::Text: {
      const std::string_view text = entry.record != nullptr ? entry.record->Text() : "";
      // For a text column the format is its width in characters. Longer text is cut and shorter
      // text padded with blanks, which also paint over a longer text drawn there before.
      for (unsigned i = 0; i < column.format; ++i) field.Put(i < text.size() ? text[i] : ' ');
      break;
    }
    case AlarmField::OnTime:
      PutTime(field, entry.onTime, column.format);
      break;
    case AlarmField::OffTime:
      PutTime(field, entry.offTime, column.format);
      break;
    case AlarmField::Active:
      PutYesNo(field, (entry.flags & kAlarmActive) != 0, column.format);
      break;
    case AlarmField::Acknowledged:
      PutYesNo(field, (entry.flags & kAlarmAcknowledged) != 0, column.format);
      break;
    case AlarmField::OnDate:
      PutDate(field, entry.onDate);
      break;
    case AlarmField::OffDate:
      PutDate(field, entry.offDate);
      break;
    default:
      break;
  }
}

/// A history record's field: the columns that show the present state show nothing.
void PutHistoryField(Field& field, const formats::AlarmColumn& column,
                     const HistoryRecord& record) {
  // The record keeps times as hour, minute, second; the columns take them as the list does.
  const Stamp onTime = {record.onTime[2], record.onTime[1], record.onTime[0]};
  const Stamp offTime = {record.offTime[2], record.offTime[1], record.offTime[0]};
  switch (column.field.Get()) {
    case AlarmField::Number:
      field.Put(static_cast<char>('0' + record.number / 100));
      field.Put(static_cast<char>('0' + record.number / 10 % 10));
      field.Put(static_cast<char>('0' + record.number % 10));
      break;
    case AlarmField::Text: {
      const std::string_view text = HistoryText(record);
      for (unsigned i = 0; i < column.format; ++i) field.Put(i < text.size() ? text[i] : ' ');
      break;
    }
    case AlarmField::OnTime:
      PutTime(field, onTime, column.format);
      break;
    case AlarmField::OffTime:
      PutTime(field, offTime, column.format);
      break;
    case AlarmField::OnDate:
      PutDate(field, record.onDate);
      break;
    case AlarmField::OffDate:
      PutDate(field, record.offDate);
      break;
    // The active and acknowledged columns end here with an empty field, not with blanks of their
    // usual width.
    default:
      break;
  }
}

raster::Rect RectOf(const formats::ObjectRecord& record) {
  return {record.rect.left, record.rect.top, record.rect.right, record.rect.bottom};
}

void DrawRows(const ObjectState& state, const raster::Canvas& inside, const raster::Rect& rect) {
  const formats::ObjectRecord& record = *state.record;
  const auto& part = record.Part<formats::AlarmWindowPart>();
  const raster::Font font = FontOf(formats::FontSizeOf(record.font));
  const int rowHeight = font.Height();
  // Rounds up so that a partly visible last row is drawn too: a height of 100 with a 14 pixel font
  // gives (100 + 13) / 14 = 8 rows. The eighth reaches past the rectangle, which is why drawing
  // goes through `inside`.
  const int rows = (rect.bottom - rect.top + rowHeight - 1) / rowHeight;
  alarmState.TotalNoAlmInWindow = static_cast<std::uint16_t>(rows);
  // The count comes from the object record, and `first` must not be asked for more columns than
  // the part holds.
  const std::size_t columns = part.columnCount < formats::AlarmWindowPart::kMaxColumns
                                  ? part.columnCount
                                  : formats::AlarmWindowPart::kMaxColumns;
  for (int row = 0; row < rows; ++row) {
    const unsigned position = alarmState.alrmdispptr + static_cast<unsigned>(row);
    const int y = rect.top + row * rowHeight;
    raster::Point at{rect.left, y};
    // Rows past the end of the list are painted over, so that alarms which have left it disappear
    // from the screen.
    if (position >= alarmState.alarmpos) {
      inside.Fill({rect.left, y, rect.right, y + rowHeight - 1}, state.background);
      continue;
    }
    // `AlarmNo` turns a place in the list into an index of the alarm table, where the entry itself
    // is.
    const std::uint8_t index = alarmState.AlarmNo[position];
    if (row == 0) alarmState.firstalno = index;
    for (const formats::AlarmColumn& column : part.Columns().first(columns)) {
      Field field;
      PutField(field, column, alarmState.Alarmtxt[index]);
      at = raster::DrawText(inside, at, field.Text(), font, state.foreground, state.background);
      // The gap between columns is not painted here. It keeps the background from the fresh draw,
      // which relies on each column's text keeping its width.
      at.x += font.Width() * part.columnSpacing;
    }
    // Steps back over the gap added after the last column, so the fill starts where the text
    // ended. With a spacing of 2 and a font 7 pixels wide, that is 14 pixels.
    inside.Fill({at.x - font.Width() * part.columnSpacing, y, rect.right, y + rowHeight - 1},
                state.background);
  }
}

void DrawHistoryRows(const ObjectState& state, const raster::Canvas& inside,
                     const raster::Rect& rect) {
  const formats::ObjectRecord& record = *state.record;
  const auto& part = record.Part<formats::AlarmWindowPart>();
  const raster::Font font = FontOf(formats::FontSizeOf(record.font));
  const int rowHeight = font.Height();
  const int rows = (rect.bottom - rect.top + rowHeight - 1) / rowHeight;
  historyWindow.TotalNoHisAlmInWindow = static_cast<std::uint16_t>(rows);
  const HistoryRing* ring = AlarmHistory();
  // Without a ring this is 0, so every row takes the empty branch and the null `ring` is never
  // followed. It is also never above `kHistoryRecords`, which bounds `slot`.
  const unsigned held = HistoryCount();
  const std::size_t columns = part.columnCount < formats::AlarmWindowPart::kMaxColumns
                                  ? part.columnCount
                                  : formats::AlarmWindowPart::kMaxColumns;
  for (int row = 0; row < rows; ++row) {
    const unsigned slot = historyWindow.histalrmdispptr + static_cast<unsigned>(row);
    const int y = rect.top + row * rowHeight;
    raster::Point at{rect.left, y};
    if (slot >= held) {
      inside.Fill({rect.left, y, rect.right, y + rowHeight - 1}, state.background);
      continue;
    }
    for (const formats::AlarmColumn& column : part.Columns().first(columns)) {
      Field field;
      PutHistoryField(field, column, ring->records[slot]);
      at = raster::DrawText(inside, at, field.Text(), font, state.foreground, state.background);
      at.x += font.Width() * part.columnSpacing;
    }
    inside.Fill({at.x - font.Width() * part.columnSpacing, y, rect.right, y + rowHeight - 1},
                state.background);
  }
}

}  // namespace

bool HistAlarmWindow(const ObjectState& state, DrawnObject& last, const RenderTarget& target) {
  const formats::ObjectRecord& record = *state.record;
  const raster::Rect rect = RectOf(record);
  const bool fresh = !last.drawn || last.blank;
  if (state.Blank()) {
    // Only a window that is on the screen needs clearing, so repeated calls while blank write
    // nothing. The fill is grown by the border's margin because the border lies outside the
    // rectangle.
    const bool wrote = last.drawn && !last.blank;
    if (wrote) {
      target.canvas.Fill(rect.Grown(raster::BorderMargin(record.border)), target.screenBackground);
    }
    // Recording the blank state makes the first call after it a fresh draw, which brings back
    // background and border.
    last = {.drawn = true, .blank = true};
    return wrote;
  }
  // `AddtoHistory` and the stamping functions don't set `histalarmchange`, so the window follows
  // `alarmchange` as well. Only the history's own flag is cleared below, since `AlarmWindow` tests
  // the other one too.
  if (!fresh && !alarmState.alarmchange && !historyWindow.histalarmchange) return false;
  historyWindow.histalarmchange = false;
  const raster::Canvas inside = target.canvas.Within(rect);
  if (fresh) {
    // A window that appears anew starts at the first record, whatever was scrolled to before. This
    // must come before the rows are drawn, as they are counted from this pointer.
    historyWindow.histalrmdispptr = 0;
    inside.Fill(rect, state.background);
    // The border stands outside the rows, so that a fresh draw alone puts it up.
    raster::DrawBorder(target.canvas, rect, record.border, state.foreground);
  }
  DrawHistoryRows(state, inside, rect);
  last = {.drawn = true, .blank = false};
  return true;
}

bool AlarmWindow(const ObjectState& state, DrawnObject& last, const RenderTarget& target) {
  const formats::ObjectRecord& record = *state.record;
  const raster::Rect rect = RectOf(record);
  const bool blank = state.Blank();
  const bool fresh = !last.drawn || last.blank;
  if (blank) {
    const bool wrote = last.drawn && !last.blank;
    if (wrote) {
      target.canvas.Fill(rect.Grown(raster::BorderMargin(record.border)), target.screenBackground);
    }
    last = {.drawn = true, .blank = true};
    return wrote;
  }
  // The flag is read but not cleared here, so other windows drawn after this one still see the
  // change.
  if (!fresh && !alarmState.alarmchange) return false;
  const raster::Canvas inside = target.canvas.Within(rect);
  if (fresh) {
    alarmState.alrmdispptr = 0;
    inside.Fill(rect, state.background);
    // The border stands outside the rows, so that a fresh draw alone puts it up.
    raster::DrawBorder(target.canvas, rect, record.border, state.foreground);
  }
  DrawRows(state, inside, rect);
  last = {.drawn = true, .blank = false};
  return true;
}

}  // namespace orvek::firmware
