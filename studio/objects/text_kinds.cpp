/*
 * Draws the one-line kinds and turns their fields into record bytes and back. Drawing ends in
 * DrawTextLine, which gets a sample or placeholder string and not a live value. Storing is split
 * into a part, a tail and key records, and a reader must take exactly the bytes its writer put,
 * padding included, or what follows in the stream is misread. Fields that a part skips on reading,
 * such as a register's layouts, come back with the tail. Key records are derived from other
 * fields, so reading them just moves past them.
 */
#include "studio/objects/text_kinds.h"

#include <algorithm>

#include "formats/object_tails.h"
#include "studio/objects/object_records.h"

namespace orvek::objects {
namespace {

using formats::FontSize;

FontSize FontOf(const PanelObject& object) { return formats::FontSizeOf(object.font); }

// The key function that starts a popup entry.
constexpr std::uint8_t kStartPopupEntry = 43;

bool IsPopupEntry(ObjectTypeCode kind) {
  return kind == ObjectTypeCode::PopupCoilEntry || kind == ObjectTypeCode::PopupRegisterEntry;
}

/// The touch task of a data entry: it opens the entry's keypad popup, or starts a popup entry.
model::Task EntryTask(ObjectTypeCode kind, std::uint16_t popupScreen) {
  // A popup entry ignores popupScreen, since its key starts the entry in place instead of opening
  // a screen.
  return IsPopupEntry(kind) ? model::Task::Of(model::TaskCode::KeyFunction, kStartPopupEntry)
                            : model::Task::GoToPopup(popupScreen);
}

void WriteEntryKey(ByteWriter& out, RecordContext& context, const PanelObject& object,
                   std::uint16_t popupScreen) {
  WriteKeyRecord(out, context, object.rect, PressOnly(EntryTask(object.Kind(), popupScreen)));
}

// Checks and consumes the record but drops its contents: the task is built again from the kind and
// popupScreen at the next write.
bool ReadEntryKey(ByteReader& in, RecordContext& context) {
  return static_cast<bool>(ReadKeyRecord(in, context));
}

// The two lengths stand first, one byte apiece, so a text is cut to 255 characters. The same cut
// lengths choose the bytes that follow, which keeps header and data in step.
void PutCoilTexts(ByteWriter& out, const std::string& on, const std::string& off) {
  formats::CoilTexts texts;
  texts.onLength = static_cast<std::uint8_t>(std::min<std::size_t>(on.size(), 255));
  texts.offLength = static_cast<std::uint8_t>(std::min<std::size_t>(off.size(), 255));
  out.Record(texts);
  out.Put(AsBytes(on).first(texts.onLength));
  out.Put(AsBytes(off).first(texts.offLength));
  // The padding depends on the sum of the lengths, not on either text: "ON" and "OFF" make 2 + 3 =
  // 5 bytes and get one zero, while two texts of 3 get none.
  if ((texts.onLength + texts.offLength) % 2 != 0) out.U8(0);
}

bool TakeCoilTexts(ByteReader& in, std::string& on, std::string& off) {
  const auto texts = in.Record<formats::CoilTexts>();
  on = in.Text(texts.onLength);
  off = in.Text(texts.offLength);
  // Must test the same sum as PutCoilTexts, or the tail that follows would be read one byte off.
  if ((texts.onLength + texts.offLength) % 2 != 0) in.Skip(1);
  return in.Ok();
}

}  // namespace

void DrawTextLine(const plugins::PluginCanvas& canvas, const PanelObject& object,
                  std::string_view text) {
  // Background and text go through the canvas narrowed to the object, the border through the outer
  // one. The fill comes first because it would cover the text, and the border last so that neither
  // paints over it.
  const plugins::PluginCanvas inside = canvas.Within(object.rect);
  inside.Fill(object.rect, object.background);
  raster::DrawText(inside.canvas, object.rect.TopLeft(), text, inside.FontOf(FontOf(object)),
                   inside.Code(object.foreground), inside.Code(object.background));
  raster::DrawBorder(canvas.canvas, object.rect, object.border, canvas.Code(object.foreground));
}

// The zero is not part of the length, which the caller writes itself: 5 characters are stored with
// length 5 and take 6 bytes.
void PutEvenText(ByteWriter& out, std::string_view text) {
  out.Text(text);
  if (text.size() % 2 != 0) out.U8(0);
}

// Expects the length without padding, as stored; from its oddness it works out whether a zero must
// be skipped.
std::string TakeEvenText(ByteReader& in, std::size_t length) {
  std::string text = in.Text(length);
  if (length % 2 != 0) in.Skip(1);
  return text;
}

void TextObject::Draw(const plugins::PluginCanvas& canvas) const {
  DrawTextLine(canvas, *this, text);
}

void TextObject::WritePart(ByteWriter& out, RecordContext&) const {
  // Cutting before the length is written keeps the record within the limit that ReadPart enforces.
  const std::string_view kept = std::string_view(text).substr(0, kMaxObjectText);
  out.U16(static_cast<std::uint16_t>(kept.size()));
  PutEvenText(out, kept);
}

bool TextObject::ReadPart(ByteReader& in, RecordContext&) {
  const std::size_t length = in.U16();
  // Refused before any character is taken, so the object's text stays as it was.
  if (length > kMaxObjectText) return false;
  text = TakeEvenText(in, length);
  return in.Ok();
}

// Popup screen of a coil entry that asks for one. popupScreen can hold a number while usesPopup is
// off, and the tail stores both, so the number is kept but not reported here.
std::optional<std::uint16_t> CoilObject::PopupScreen() const {
  if (Kind() == ObjectTypeCode::CoilEntry && usesPopup) return popupScreen;
  return std::nullopt;
}

void CoilObject::Draw(const plugins::PluginCanvas& canvas) const {
  DrawTextLine(canvas, *this, offText);
}

// The start differs by kind: a coil entry has the operand of its value tag, a popup entry has 4
// filler bytes and a display has neither. The two texts follow for all three.
void CoilObject::WritePart(ByteWriter& out, RecordContext& context) const {
  if (Kind() == ObjectTypeCode::CoilEntry) out.Record(context.Operand(valueTag));
  if (Kind() == ObjectTypeCode::PopupCoilEntry) out.Fill(4);
  PutCoilTexts(out, onText, offText);
}

void CoilObject::WriteTail(ByteWriter& out, RecordContext&) const {
  // Displays and popup entries have no tail, and ReadTail must leave the stream untouched for them
  // in the same way.
  if (Kind() != ObjectTypeCode::CoilEntry) return;
  formats::CoilEntryTail tail;
  tail.keypadPopupScreen = popupScreen;
  out.Record(tail);
  out.U8(usesPopup ? 1 : 0);
}

bool CoilObject::ReadPart(ByteReader& in, RecordContext&) {
  // Steps over what WritePart puts before the texts: 6 bytes of operand or 4 of filler. The value
  // tag is not restored from here.
  if (Kind() != ObjectTypeCode::CoilDisplay) in.Skip(Kind() == ObjectTypeCode::CoilEntry ? 6 : 4);
  return TakeCoilTexts(in, onText, offText);
}

bool CoilObject::ReadTail(ByteReader& in, RecordContext&) {
  if (Kind() != ObjectTypeCode::CoilEntry) return true;
  popupScreen = in.Record<formats::CoilEntryTail>().keypadPopupScreen;
  usesPopup = in.U8() != 0;
  return in.Ok();
}

void CoilObject::WriteKeys(ByteWriter& out, RecordContext& context) const {
  // Writes one record or none by the same test as KeyRecordCount, so the announced count matches
  // what is stored.
  if (IsDataEntry()) WriteEntryKey(out, context, *this, popupScreen);
}

bool CoilObject::ReadKeys(ByteReader& in, RecordContext& context) {
  return !IsDataEntry() || ReadEntryKey(in, context);
}

// Works on a float with no decimals and leaves other registers alone. With 5 digits, digits
// becomes '6' and decimals '1', so the sample grows from "#####" to "#####.#", which is why the
// rectangle gains two characters of width.
void RegisterObject::UpgradeFloatFormat() {
  if (type != formats::DataType::Float || format.Decimals() != 0) return;
  constexpr char kHex[] = "0123456789ABCDEF";
  // Digit counts are kept as one hexadecimal character, so the sum is capped at 15, 'F', the last
  // index of the table.
  format.digits = kHex[std::min(format.Digits(type) + 1, 15u)];
  format.decimals = '1';
  rect.right += 2 * raster::TextSize(FontOf(*this), 1).width;
}

std::optional<std::uint16_t> RegisterObject::PopupScreen() const {
  if (Kind() == ObjectTypeCode::RegisterEntry && usesPopup) return popupScreen;
  return std::nullopt;
}

void RegisterObject::Draw(const plugins::PluginCanvas& canvas) const {
  // Keeps the sample at 1 to 40 characters whatever the format says; with at least one character
  // the string is not empty.
  const unsigned digits = std::clamp(format.Digits(type), 1u, 40u);
  std::string shown(digits, hideData ? '*' : '#');
  // The point is inserted counting from the end: 5 digits with 2 decimals give "###.##". It is
  // left out when the decimals would take up all the digits, or when the data is hidden.
  if (format.Decimals() > 0 && format.Decimals() < digits && !hideData) {
    shown.insert(shown.end() - format.Decimals(), '.');
  }
  DrawTextLine(canvas, *this, shown);
}

// Settings shared by the entry and the popup entry. They carry just the layout that fits the type;
// the tail holds both layouts.
formats::RegisterEntrySettings RegisterObject::EntrySettings() const {
  formats::RegisterEntrySettings settings{};
  settings.type = type;
  settings.usesPopup = usesPopup ? 1 : 0;
  settings.format = format;
  // The limits travel as unsigned words: a minimum of -1 is stored as 4294967295 and turns into -1
  // again in TakeEntrySettings.
  settings.minimum = static_cast<std::uint32_t>(minimum);
  settings.maximum = static_cast<std::uint32_t>(maximum);
  if (formats::IsAscii(type)) {
    settings.ascii = ascii;
  } else {
    settings.arithmetic = arithmetic;
  }
  return settings;
}

// Leaves arithmetic and ascii alone, because ReadTail sets them.
void RegisterObject::TakeEntrySettings(const formats::RegisterEntrySettings& settings) {
  type = settings.type;
  usesPopup = settings.usesPopup != 0;
  format = settings.format;
  minimum = static_cast<std::int32_t>(settings.minimum.Get());
  maximum = static_cast<std::int32_t>(settings.maximum.Get());
}

void RegisterObject::WritePart(ByteWriter& out, RecordContext& context) const {
  switch (Kind()) {
    case ObjectTypeCode::RegisterEntry:
      out.Record(context.Operand(valueTag));
      out.Record(EntrySettings());
      break;
    case ObjectTypeCode::PopupRegisterEntry:
      out.Fill(4);
      out.Record(EntrySettings());
      break;
    // Displays land here. Their part has no limits and no popup flag, so those two are not stored
    // for a display.
    default: {
      formats::RegisterDisplayPart part{};
      part.type = type;
      part.format = format;
      part.leadingZerosBlank = leadingZerosBlank ? 1 : 0;
      if (formats::IsAscii(type)) {
        part.ascii = ascii;
      } else {
        part.arithmetic = arithmetic;
      }
      out.Record(part);
    }
  }
}

// Unlike a coil's, this tail is written for every register kind. It keeps both layouts, so the one
// that the current type does not use survives a save.
void RegisterObject::WriteTail(ByteWriter& out, RecordContext&) const {
  formats::RegisterTail tail;
  tail.arithmetic = arithmetic;
  tail.ascii = ascii;
  tail.keypadPopupScreen = popupScreen;
  out.Record(tail);
  // Bit 0 is leadingZerosBlank and bit 1 is hideData, so both set give 3.
  out.U8(static_cast<std::uint8_t>((leadingZerosBlank ? 1 : 0) | (hideData ? 2 : 0)));
}

bool RegisterObject::ReadPart(ByteReader& in, RecordContext&) {
  // Takes the type and format; the layouts and the leading-zero setting of the part are passed
  // over in favour of the tail.
  if (Kind() == ObjectTypeCode::RegisterDisplay) {
    const auto part = in.Record<formats::RegisterDisplayPart>();
    type = part.type;
    format = part.format;
    return in.Ok();
  }
  in.Skip(Kind() == ObjectTypeCode::RegisterEntry ? 6 : 4);
  TakeEntrySettings(in.Record<formats::RegisterEntrySettings>());
  return in.Ok();
}

bool RegisterObject::ReadTail(ByteReader& in, RecordContext&) {
  const auto tail = in.Record<formats::RegisterTail>();
  arithmetic = tail.arithmetic;
  ascii = tail.ascii;
  popupScreen = tail.keypadPopupScreen;
  const std::uint8_t flags = in.U8();
  leadingZerosBlank = (flags & 1) != 0;
  hideData = (flags & 2) != 0;
  return in.Ok();
}

void RegisterObject::WriteKeys(ByteWriter& out, RecordContext& context) const {
  if (IsDataEntry()) WriteEntryKey(out, context, *this, popupScreen);
}

bool RegisterObject::ReadKeys(ByteReader& in, RecordContext& context) {
  return !IsDataEntry() || ReadEntryKey(in, context);
}

// Needs entries to be sorted by low already. Searching for the first greater low puts an equal one
// last: with lows 10, 20, 20 and 30, a new 20 goes to index 3.
void RegisterTextObject::Insert(RegisterTextEntry entry) {
  const auto after = std::upper_bound(
      entries.begin(), entries.end(), entry.low,
      [](std::uint32_t low, const RegisterTextEntry& other) { return low < other.low; });
  entries.insert(after, std::move(entry));
}

void RegisterTextObject::Draw(const plugins::PluginCanvas& canvas) const {
  // Shows the first entry, the one with the lowest low value while the order holds. The view
  // points into that entry, so no text is copied.
  DrawTextLine(canvas, *this, entries.empty() ? std::string_view("Text") : entries.front().text);
}

void RegisterTextObject::WritePart(ByteWriter& out, RecordContext&) const {
  out.U16(static_cast<std::uint16_t>(entries.size()));
  for (const RegisterTextEntry& entry : entries) {
    const std::string_view text = std::string_view(entry.text).substr(0, kMaxObjectText);
    out.U32(entry.low);
    out.U32(entry.high);
    out.U16(static_cast<std::uint16_t>(text.size()));
    PutEvenText(out, text);
  }
}

bool RegisterTextObject::ReadPart(ByteReader& in, RecordContext&) {
  const std::size_t count = in.U16();
  entries.clear();
  // Testing the stream in each round stops a large count from running on after the data has ended.
  // On failure the entries read so far remain in the object.
  for (std::size_t i = 0; i < count && in.Ok(); ++i) {
    RegisterTextEntry entry;
    entry.low = in.U32();
    entry.high = in.U32();
    const std::size_t length = in.U16();
    if (length > kMaxObjectText) return false;
    entry.text = TakeEvenText(in, length);
    entries.push_back(std::move(entry));
  }
  return in.Ok();
}

void TimeObject::Draw(const plugins::PluginCanvas& canvas) const {
  // A format other than HoursMinutes is shown with seconds.
  DrawTextLine(canvas, *this, format == formats::TimeFormat::HoursMinutes ? "HH:MM" : "HH:MM:SS");
}

void TimeObject::WritePart(ByteWriter& out, RecordContext&) const {
  out.Record(formats::TimePart{format, 0});
}

bool TimeObject::ReadPart(ByteReader& in, RecordContext&) {
  format = in.Record<formats::TimePart>().format;
  return in.Ok();
}

void DateObject::Draw(const plugins::PluginCanvas& canvas) const {
  // A format other than MonthDayYear is shown day first; with the weekday on, that gives "DD/MM/YY
  // DAY".
  std::string shown = format == formats::DateFormat::MonthDayYear ? "MM/DD/YY" : "DD/MM/YY";
  if (showDayOfWeek) shown += " DAY";
  DrawTextLine(canvas, *this, shown);
}

void DateObject::WritePart(ByteWriter& out, RecordContext&) const {
  out.Record(formats::DatePart{format, static_cast<std::uint8_t>(showDayOfWeek ? 1 : 0)});
}

bool DateObject::ReadPart(ByteReader& in, RecordContext&) {
  const auto part = in.Record<formats::DatePart>();
  format = part.format;
  showDayOfWeek = part.showDayOfWeek != 0;
  return in.Ok();
}

// The words are fixed, as this kind stores no data of its own in the part.
void ErrorObject::Draw(const plugins::PluginCanvas& canvas) const {
  DrawTextLine(canvas, *this, "ERROR");
}

}  // namespace orvek::objects
