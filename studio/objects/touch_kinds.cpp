/*
 * Draws the touch areas, alarm windows and password keypads and converts them to record bytes and
 * back. Several facts are stored twice, once in the part or key records and once in the form the
 * editor reads back, so a change to one writer usually concerns the other. A touch area takes its
 * tasks from the part, while an alarm window takes its columns and a keypad its colours from the
 * tail. Keypad geometry is worked out afresh from the rectangle, on a copy, whenever it is drawn
 * or written.
 */
#include "studio/objects/touch_kinds.h"

#include <algorithm>

#include "formats/key_records.h"
#include "formats/object_tails.h"
#include "raster/shapes.h"
#include "studio/objects/object_records.h"

namespace orvek::objects {
namespace {

using formats::KeyFunction;

// Column and row give the top left cell, columns and rows the span: {3, 2, 1, 2} starts in the
// fourth column and third row and covers two rows. The position in the table below is also the
// key's index in the part and the order of the key records, with digits 0 to 9 at their own index.
struct KeyPlace {
  int column, row, columns, rows;  ///< In cells of a 4 x 4 grid.
  KeyFunction function;
  const char* caption;
};

// 1 2 3 CLR / 4 5 6 ESC / 7 8 9 ENT / 0 0 0 ENT.
constexpr KeyPlace kPasswordKeys[PasswordKeypadObject::kKeys] = {
    {0, 3, 3, 1, formats::DigitKey(0), "0"},
    {0, 0, 1, 1, formats::DigitKey(1), "1"},
    {1, 0, 1, 1, formats::DigitKey(2), "2"},
    {2, 0, 1, 1, formats::DigitKey(3), "3"},
    {0, 1, 1, 1, formats::DigitKey(4), "4"},
    {1, 1, 1, 1, formats::DigitKey(5), "5"},
    {2, 1, 1, 1, formats::DigitKey(6), "6"},
    {0, 2, 1, 1, formats::DigitKey(7), "7"},
    {1, 2, 1, 1, formats::DigitKey(8), "8"},
    {2, 2, 1, 1, formats::DigitKey(9), "9"},
    {3, 0, 1, 1, KeyFunction::ClearPassword, "CLR"},
    {3, 2, 1, 2, KeyFunction::AcceptPassword, "ENT"},
    {3, 1, 1, 1, KeyFunction::AbortPassword, "ESC"},
};

// Narrows the coordinates to the 16 bits of the record.
formats::StoredRect Stored(const raster::Rect& rect) {
  return {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
          static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
}

// Draws no background, so the caller has to fill the area beforehand.
void DrawCentredText(const plugins::PluginCanvas& canvas, const raster::Rect& area,
                     std::string_view text, formats::FontSize font, Rgb colour) {
  const raster::Size size = raster::TextSize(font, static_cast<int>(text.size()));
  const raster::Rect place = area.Centred(size);
  canvas.Text(place.TopLeft(), text, font, colour);
}

}  // namespace

void TouchAreaObject::VisitTaskLists(const model::TaskListVisitor& visit) {
  for (std::size_t phase = 0; phase < lists.size(); ++phase) {
    // The index is used as the phase, so the order of lists has to follow the values of KeyPhase.
    visit(lists[phase], static_cast<model::KeyPhase>(phase), -1);
  }
}

void TouchAreaObject::Draw(const plugins::PluginCanvas& canvas) const {
  // Invisible on the panel; the editor shows where it lies.
  for (int x = rect.left; x <= rect.right; x += 2) {
    canvas.Fill({x, rect.top, x, rect.top}, 0);
    canvas.Fill({x, rect.bottom, x, rect.bottom}, 0);
  }
  for (int y = rect.top; y <= rect.bottom; y += 2) {
    canvas.Fill({rect.left, y, rect.left, y}, 0);
    canvas.Fill({rect.right, y, rect.right, y}, 0);
  }
}

void TouchAreaObject::WritePart(ByteWriter& out, RecordContext& context) const {
  ByteWriter key;
  // The part equals a key record without its front. A full record is built in a scratch buffer,
  // and the bytes before the KeyLists header are dropped, which works as long as KeyLists is the
  // last member of ObjectKeyRecord.
  WriteKeyRecord(key, context, rect, lists);
  out.Put(
      ByteView(key.Data()).subspan(sizeof(formats::ObjectKeyRecord) - sizeof(formats::KeyLists)));
}

// The header gives a byte length and a task count per phase, and the tasks follow in phase order.
// Taking exactly the stated length keeps the next phase aligned. If a list fails to decode, the
// ones before it have already been replaced.
bool TouchAreaObject::ReadPart(ByteReader& in, RecordContext& context) {
  const auto head = in.Record<formats::KeyLists>();
  for (std::size_t phase = 0; phase < lists.size() && in.Ok(); ++phase) {
    Result<model::TaskList> tasks =
        context.ReadTasks(in.Take(head.lengths[phase]), head.counts[phase]);
    if (!tasks) return false;
    lists[phase] = std::move(*tasks);
  }
  return in.Ok();
}

// Stores the same lists again, this time as a full key record with the rectangle.
void TouchAreaObject::WriteKeys(ByteWriter& out, RecordContext& context) const {
  WriteKeyRecord(out, context, rect, lists);
}

bool TouchAreaObject::ReadKeys(ByteReader& in, RecordContext& context) {
  // The tasks were already taken from the part, so this copy is consumed and dropped.
  return static_cast<bool>(ReadKeyRecord(in, context));
}

void AlarmWindowObject::Draw(const plugins::PluginCanvas& canvas) const {
  canvas.Fill(rect, background);
  std::string heading;
  // Limiting the count to kSlots keeps the loop inside the columns array. With a spacing of 2 and
  // titles off, two columns give "----  ----".
  for (std::size_t column = 0; column < std::min<std::size_t>(columnCount, kSlots); ++column) {
    if (column != 0) heading.append(columnSpacing, ' ');
    heading += titles ? columns[column].title : std::string("----");
  }
  const plugins::PluginCanvas inside = canvas.Within(rect);
  inside.Text(rect.TopLeft(), heading, formats::FontSizeOf(font), foreground);
  // The border as the panel draws it, outside the rows.
  raster::DrawBorder(canvas.canvas, rect, border, canvas.Code(foreground));
}

void AlarmWindowObject::WritePart(ByteWriter& out, RecordContext&) const {
  const std::size_t count = std::min<std::size_t>(columnCount, kSlots);
  // A history window stores 1 here whatever alarmType holds, and ReadPart accordingly leaves
  // alarmType alone for that kind.
  out.Record(formats::AlarmWindowPart{
      static_cast<std::uint8_t>(Kind() == ObjectTypeCode::HistoryAlarmWindow ? 1 : alarmType),
      static_cast<std::uint8_t>(titles ? 1 : 0), columnSpacing, static_cast<std::uint8_t>(count)});
  for (std::size_t column = 0; column < count; ++column) {
    formats::AlarmColumn record;
    record.field = columns[column].field;
    record.format = columns[column].format;
    out.Record(record);
  }
  if (!titles) return;
  // Titles need a loop of their own: the column records form one block of fixed size, which
  // ReadPart skips in a single step, and the titles vary in length.
  for (std::size_t column = 0; column < count; ++column) {
    out.U8(static_cast<std::uint8_t>(columns[column].title.size()));
    out.Text(columns[column].title);
  }
}

void AlarmWindowObject::WriteTail(ByteWriter& out, RecordContext&) const {
  formats::AlarmWindowTail tail;
  tail.listOption = listOption;
  tail.extraFormat = extraFormat;
  // Covers all slots, not just the columnCount in use, so settings of columns that are switched
  // off come back too.
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    tail.fields[slot] = static_cast<std::uint8_t>(columns[slot].field);
    tail.formats[slot] = columns[slot].format;
    // Copies at most one character less than the array holds, so a long title is cut and the last
    // byte is not written.
    columns[slot].title.copy(tail.titles[slot], sizeof tail.titles[slot] - 1);
  }
  out.Record(tail);
}

bool AlarmWindowObject::ReadPart(ByteReader& in, RecordContext&) {
  const auto part = in.Record<formats::AlarmWindowPart>();
  // Checked before it is stored, because columnCount limits loops over arrays of kSlots elements.
  if (part.columnCount > kSlots) return false;
  columnCount = part.columnCount;
  columnSpacing = part.columnSpacing;
  if (Kind() == ObjectTypeCode::AlarmWindow) alarmType = part.historical;
  titles = part.hasTitles != 0;
  // The columns and titles come from the tail, which holds them as the editor has them.
  in.Skip(columnCount * sizeof(formats::AlarmColumn));
  for (std::size_t column = 0; titles && column < columnCount && in.Ok(); ++column) {
    // The length byte is read first and then that many characters are skipped, which leaves the
    // stream at the end of the part.
    in.Skip(in.U8());
  }
  return in.Ok();
}

bool AlarmWindowObject::ReadTail(ByteReader& in, RecordContext&) {
  const auto tail = in.Record<formats::AlarmWindowTail>();
  listOption = tail.listOption;
  extraFormat = tail.extraFormat;
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    columns[slot].field = static_cast<formats::AlarmField>(tail.fields[slot]);
    columns[slot].format = tail.formats[slot];
    columns[slot].title = std::string(formats::TextIn(tail.titles[slot]));
  }
  return in.Ok();
}

// Example with large keys in a rectangle from 0,0 to 199,199, 200 wide: the margin is 8, the field
// runs from 8,8 to 191,31 and the keys start at 38. A cell is (200 - 16 + 6) / 4 = 47 wide and
// (199 - 8 + 1 - 38 + 6) / 4 = 40 high. Key 1 then spans 8,38 to 48,71, and key 2 starts at 55,
// after a gap of 6.
void PasswordKeypadObject::Refresh() {
  // The field holds a line of the object's font, with a pixel above and below it.
  const int margin = largeKeys ? 8 : rect.Height() >= 100 ? 4 : 2;
  const int fieldHeight =
      largeKeys ? 24 : raster::TextSize(formats::FontSizeOf(font), 1).height + 4;
  // The edges are inclusive, hence the -1 here and in the key rectangles.
  field = {rect.left + margin, rect.top + margin, rect.right - margin,
           rect.top + margin + fieldHeight - 1};
  const int gap = largeKeys ? 6 : 2;
  const int top = field.bottom + 1 + gap;
  // A cell includes the gap after it. The last one needs none, so one gap is added before
  // dividing. The division rounds down, which can leave up to three pixels free at the right and
  // bottom.
  const int cellWidth = (rect.Width() - 2 * margin + gap) / 4;
  const int cellHeight = (rect.bottom - margin + 1 - top + gap) / 4;
  for (std::size_t key = 0; key < kKeys; ++key) {
    const KeyPlace& place = kPasswordKeys[key];
    const int left = rect.left + margin + place.column * cellWidth;
    const int keyTop = top + place.row * cellHeight;
    // The gap is taken off once, after the span, so a wide key also covers the gaps between its
    // cells.
    keys[key].rect = {left, keyTop, left + place.columns * cellWidth - gap - 1,
                      keyTop + place.rows * cellHeight - gap - 1};
    keys[key].function = place.function;
    keys[key].caption = place.caption;
  }
}

// Lets the const methods use a current layout without changing this object, whose own field and
// keys may date from before the rectangle, font or key size changed.
PasswordKeypadObject PasswordKeypadObject::LaidOut() const {
  PasswordKeypadObject laid = *this;
  laid.Refresh();
  return laid;
}

void PasswordKeypadObject::Draw(const plugins::PluginCanvas& canvas) const {
  const PasswordKeypadObject laid = LaidOut();
  canvas.Fill(rect, keypadBackground);
  canvas.Outline(rect, outline);
  canvas.Fill(laid.field, fieldColour);
  canvas.Outline(laid.field, outline);
  const formats::FontSize face = formats::FontSizeOf(font);
  // Face, outline and caption are drawn in this order because the fill would hide the other two.
  for (const PasswordKeyCell& key : laid.keys) {
    canvas.Fill(key.rect, keyFace);
    canvas.Outline(key.rect, outline);
    DrawCentredText(canvas, key.rect, key.caption, face, keyText);
  }
}

void PasswordKeypadObject::WritePart(ByteWriter& out, RecordContext& context) const {
  const PasswordKeypadObject laid = LaidOut();
  formats::PasswordKeypadPart part;
  // Colours go into the part as codes obtained through the context; WriteTail stores the same
  // colours unconverted, and those are the ones read back.
  part.background = CodeOf(context, keypadBackground);
  part.fieldColour = CodeOf(context, fieldColour);
  part.keyFace = CodeOf(context, keyFace);
  part.keyText = CodeOf(context, keyText);
  part.outline = CodeOf(context, outline);
  part.largeKeys = largeKeys ? 1 : 0;
  part.field = Stored(laid.field);
  for (std::size_t key = 0; key < kKeys; ++key) {
    part.keys[key].rect = Stored(laid.keys[key].rect);
    part.keys[key].function = laid.keys[key].function;
    laid.keys[key].caption.copy(part.keys[key].caption, sizeof part.keys[key].caption - 1);
  }
  out.Record(part);
}

void PasswordKeypadObject::WriteTail(ByteWriter& out, RecordContext&) const {
  formats::PasswordKeypadTail tail;
  tail.background = keypadBackground;
  tail.fieldColour = fieldColour;
  tail.keyFace = keyFace;
  tail.keyText = keyText;
  tail.outline = outline;
  out.Record(tail);
}

bool PasswordKeypadObject::ReadPart(ByteReader& in, RecordContext&) {
  const auto part = in.Record<formats::PasswordKeypadPart>();
  largeKeys = part.largeKeys != 0;
  // Takes the stored layout as it is. Draw, WritePart and WriteKeys do not use it, as they lay out
  // a copy again.
  field = {part.field.left, part.field.top, part.field.right, part.field.bottom};
  for (std::size_t key = 0; key < kKeys; ++key) {
    const formats::PasswordKey& stored = part.keys[key];
    keys[key] = {{stored.rect.left, stored.rect.top, stored.rect.right, stored.rect.bottom},
                 stored.function,
                 std::string(formats::TextIn(stored.caption))};
  }
  return in.Ok();
}

bool PasswordKeypadObject::ReadTail(ByteReader& in, RecordContext&) {
  const auto tail = in.Record<formats::PasswordKeypadTail>();
  keypadBackground = tail.background;
  fieldColour = tail.fieldColour;
  keyFace = tail.keyFace;
  keyText = tail.keyText;
  outline = tail.outline;
  return in.Ok();
}

void PasswordKeypadObject::WriteKeys(ByteWriter& out, RecordContext& context) const {
  // The loop binds to a member of the temporary copy, which keeps the whole copy alive until the
  // loop ends. An accessor returning a reference to the keys would not do that before C++23.
  for (const PasswordKeyCell& key : LaidOut().keys) {
    WriteKeyRecord(out, context, key.rect, PressOnly(model::Task::Key(key.function)));
  }
}

bool PasswordKeypadObject::ReadKeys(ByteReader& in, RecordContext& context) {
  // Reads exactly the kKeys records that WriteKeys puts and drops them, stopping at the first that
  // fails.
  for (std::size_t key = 0; key < kKeys; ++key) {
    if (!ReadKeyRecord(in, context)) return false;
  }
  return true;
}

void PasswordEntryObject::Draw(const plugins::PluginCanvas& canvas) const {
  // Four asterisks stand in for the input, whatever its length.
  DrawTextLine(canvas, *this, "****");
}

}  // namespace orvek::objects
