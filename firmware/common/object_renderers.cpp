#include "firmware/common/object_renderers.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "firmware/common/alarm_window.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/ascii_entry.h"
#include "firmware/common/bcd.h"
#include "firmware/common/clock.h"
#include "firmware/common/data_entry.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/line_limits.h"
#include "firmware/common/messages.h"
#include "firmware/common/popups.h"
#include "firmware/common/printing.h"
#include "firmware/common/register_format.h"
#include "firmware/common/state_pictures.h"
#include "firmware/common/tag_values.h"
#include "firmware/common/variant.h"
#include "formats/object_parts.h"
#include "formats/picture_entry.h"
#include "formats/picture_section.h"
#include "formats/system_tags.h"
#include "raster/bar.h"
#include "raster/cell_surface.h"
#include "raster/dial.h"
#include "raster/palette.h"
#include "raster/picture.h"
#include "raster/shapes.h"
#include "raster/text.h"

namespace orvek::firmware {

namespace {

using formats::ObjectRecord;
using formats::ObjectTypeCode;

raster::Rect RectOf(const ObjectRecord& record) {
  return {record.rect.left, record.rect.top, record.rect.right, record.rect.bottom};
}

/// A shape's fill animation, when it has one.
const formats::FillAnimation* FillOf(const ObjectRecord& record) {
  const auto& part = record.Part<formats::ShapePart>();
  return part.fillAnimated != 0 ? &formats::RecordAfter<formats::FillAnimation>(part) : nullptr;
}

/// The texts of a coil display or a coil entry, and the tag whose state chooses between them.
struct CoilShown {
  const formats::CoilTexts* texts;
  const formats::TagReference* tag;
};
CoilShown CoilOf(const ObjectRecord& record) {
  if (record.kind == ObjectTypeCode::CoilEntry) {
    const auto& part = record.EntryPart<formats::CoilEntryPart>();
    return {&part.texts, &part.operand};
  }
  return {&record.Part<formats::CoilTexts>(), &record.ValueTag()};
}

/// The text of the first range of a register text that holds the value; empty for none.
std::string_view RangeText(const ObjectRecord& record, std::uint32_t value) {
  const auto& part = record.Part<formats::RegisterTextPart>();
  const auto ranges = record.RunAfter<formats::TextRange>(part);
  unsigned left = part.rangeCount;
  for (const formats::TextRange& range : ranges) {
    if (left-- == 0) break;
    if (range.low <= value && value <= range.high) return range.Text();
  }
  return {};
}

/// What a register display, or a register entry at rest, shows and of which tag.
struct RegisterShown {
  RegisterFormat format;
  const formats::TagReference* tag;
  const formats::AsciiLayout* ascii;
};
RegisterShown RegisterOf(const ObjectRecord& record) {
  if (record.kind == ObjectTypeCode::RegisterEntry) {
    const auto& part = record.EntryPart<formats::RegisterEntryPart>();
    const formats::RegisterEntrySettings& settings = part.settings;
    return {{.type = settings.type,
             .format = settings.format,
             .leadingZerosBlank = true,
             .arithmetic = &settings.arithmetic,
             .inverse = true,
             .tagBytes = formats::ByteCount(part.operand.letter)},
            &part.operand,
            &settings.ascii};
  }
  const auto& part = record.Part<formats::RegisterDisplayPart>();
  return {{.type = part.type,
           .format = part.format,
           .leadingZerosBlank = part.leadingZerosBlank != 0,
           .arithmetic = &part.arithmetic,
           .tagBytes = formats::ByteCount(record.ValueTag().letter)},
          &record.ValueTag(),
          &part.ascii};
}

RegisterText RegisterTextOf(const ObjectRecord& record) {
  const RegisterShown shown = RegisterOf(record);
  if ((record.options & ObjectRecord::kHideData) != 0) return HiddenText(shown.format);
  if (formats::IsAscii(shown.format.type)) return AsciiText(*shown.tag, *shown.ascii);
  return FormatRegister(shown.format, ReadDataFromTagTable(*shown.tag).value);
}

/// A value that changes with the text, so that the text is drawn again only when it changed.
std::uint32_t Checksum(std::string_view text) {
  std::uint32_t sum = 2166136261u;
  for (const char c : text) sum = (sum ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return sum;
}

/// The language shown, counted from 1: system register 1, or 1 when it names none of them.
unsigned Language(unsigned languages) {
  const unsigned language =
      firmware::SystemRegister(static_cast<unsigned>(formats::SystemRegister::Language)) & 0xFF;
  return language == 0 || language > languages ? 1 : language;
}

/// A bit button or lamp is on while its tag is; a button without a tag while it is held.
bool ButtonOn(const ObjectRecord& record) {
  const formats::TagReference& tag = record.ValueTag();
  if (!tag.IsNone()) return ReadDataFromTagTable(tag).value != 0;
  const std::uint32_t point = keyState.newKey;
  const auto x = static_cast<int>(point >> 16);
  const auto y = static_cast<int>(point & 0xFFFF);
  return keyState.pressDun != 0 && x >= record.rect.left && x <= record.rect.right &&
         y >= record.rect.top && y <= record.rect.bottom;
}

/// The address of the picture that a bit button or lamp shows now.
std::uint32_t ButtonPicture(const ObjectRecord& record) {
  const auto& part = record.Part<formats::ButtonPart>();
  const std::span<const formats::StatePictures> languages = part.Languages();
  if (languages.empty()) return 0;
  const formats::StatePictures& pictures =
      languages[Language(static_cast<unsigned>(languages.size())) - 1];
  return ButtonOn(record) ? pictures.on : pictures.off;
}

constexpr std::uint32_t Packed(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d = 0) {
  return std::uint32_t{a} << 24 | std::uint32_t{b} << 16 | std::uint32_t{c} << 8 | d;
}

bool Editing(const ObjectRecord& record) { return dataEntry.object == &record; }

/// The entry being typed, with its cursor: it changes with every key.
std::uint32_t EntryValue() {
  return Checksum(EntryText().View()) ^ (EntryCursorColumn() + 1) * 0x9E3779B9u ^ 1u;
}

/// A keypad's picture in the language shown.
std::uint32_t KeypadPicture(const ObjectRecord& record) {
  const std::span<const formats::PictureAddress> languages =
      record.Part<formats::KeypadPart>().Languages();
  if (languages.empty()) return 0;
  return languages[Language(static_cast<unsigned>(languages.size())) - 1];
}

/// The picture of a gauge, without what moves, in the language shown.
template <typename Part>
std::uint32_t GaugePicture(const ObjectRecord& record) {
  const std::span<const formats::PictureAddress> languages = record.Part<Part>().Languages();
  if (languages.empty()) return 0;
  return languages[Language(static_cast<unsigned>(languages.size())) - 1];
}

/// The picture of a word button or lamp in the language shown, or none while no state holds its
/// tag's value.
std::optional<std::uint32_t> WordButtonPicture(const ObjectRecord& record) {
  return StatePicture(record, &Language);
}

bool ShowsEntry(const ObjectRecord& record) {
  const formats::StoredRect& display = record.Part<formats::KeypadPart>().display;
  const bool none =
      display.left == 0 && display.top == 0 && display.right == 0 && display.bottom == 0;
  return !none && DataEntryOpen();
}

/// The tag whose value an object shows, or null for a kind that shows none.
const formats::TagReference* ShownTag(const ObjectRecord& record) {
  switch (record.kind.Get()) {
    case ObjectTypeCode::CoilDisplay:
    case ObjectTypeCode::CoilEntry:
      return CoilOf(record).tag;
    case ObjectTypeCode::RegisterDisplay:
    case ObjectTypeCode::RegisterEntry:
      return RegisterOf(record).tag;
    case ObjectTypeCode::RegisterText:
    case ObjectTypeCode::SingleBar:
    case ObjectTypeCode::Meter:
    case ObjectTypeCode::BitButton:
    case ObjectTypeCode::BitLamp:
      return &record.ValueTag();
    case ObjectTypeCode::Rectangle:
    case ObjectTypeCode::Ellipse:
    case ObjectTypeCode::RoundRectangle:
      return FillOf(record) != nullptr ? &record.ValueTag() : nullptr;
    default:
      return nullptr;
  }
}

/// Whether the object's value can be shown: a PLC value that could not be read is not, nor an
/// ASCII text of which any register could not be.
bool ValueKnown(const ObjectRecord& record) {
  const formats::TagReference* tag = ShownTag(record);
  if (tag == nullptr || tag->IsNone()) return true;
  unsigned registers = 1;
  if (record.kind == ObjectTypeCode::RegisterDisplay ||
      record.kind == ObjectTypeCode::RegisterEntry) {
    const RegisterShown shown = RegisterOf(record);
    if (formats::IsAscii(shown.format.type)) registers = (shown.ascii->length + 1u) / 2u;
  }
  formats::TagReference reference = *tag;
  for (unsigned i = 0; i < registers; ++i) {
    if (!ReadDataFromTagTable(reference).present) return false;
    reference.number = static_cast<std::uint16_t>(reference.number + 1);
  }
  return true;
}

/// The value that the object's look depends on, besides its head.
std::uint32_t ShownValue(const ObjectRecord& record) {
  if (Editing(record)) return EntryValue();
  switch (record.kind.Get()) {
    case ObjectTypeCode::PasswordKeypad:
    case ObjectTypeCode::PasswordEntry:
      return Checksum({PasswordShown().data(), kPasswordDigits}) ^
             (passwordState.wrongShown ? 1u : 0u);
    case ObjectTypeCode::Keypad:
    case ObjectTypeCode::TextKeypad:
      return KeypadPicture(record) ^ (ShowsEntry(record) ? EntryValue() : 0);
    case ObjectTypeCode::CoilDisplay:
    case ObjectTypeCode::CoilEntry:
      return ReadDataFromTagTable(*CoilOf(record).tag).value != 0 ? 1 : 0;
    case ObjectTypeCode::RegisterText:
      return ReadDataFromTagTable(record.ValueTag()).value;
    case ObjectTypeCode::RegisterDisplay:
    case ObjectTypeCode::RegisterEntry:
      return Checksum(RegisterTextOf(record).View());
    case ObjectTypeCode::SingleBar:
      return ReadDataFromTagTable(record.ValueTag()).value;
    case ObjectTypeCode::Meter: {
      const unsigned bytes = formats::ByteCount(record.ValueTag().letter);
      return static_cast<std::uint32_t>(
                 Findmeterpoints(record.Part<formats::MeterPart>(),
                                 ReadDataFromTagTable(record.ValueTag()).value, bytes)
                     .angle) ^
             GaugePicture<formats::MeterPart>(record);
    }
    case ObjectTypeCode::BitButton:
    case ObjectTypeCode::BitLamp:
      return ButtonPicture(record);
    case ObjectTypeCode::WordButton:
    case ObjectTypeCode::WordLamp:
      return WordButtonPicture(record).value_or(0);
    case ObjectTypeCode::UnicodeText:
      return GaugePicture<formats::UnicodeTextPart>(record);
    case ObjectTypeCode::Time:
      return Packed(clock::Read_Hr(), clock::Read_Min(), clock::Read_Sec());
    case ObjectTypeCode::Date:
      return Packed(clock::Read_Day(), clock::Read_Month(), clock::Read_Year(),
                    clock::Read_Day_Week());
    case ObjectTypeCode::Rectangle:
    case ObjectTypeCode::Ellipse:
    case ObjectTypeCode::RoundRectangle:
      return FillOf(record) != nullptr ? ReadDataFromTagTable(record.ValueTag()).value : 0;
    default:
      return 0;
  }
}

/// The runs of the picture at `address` of the image; none where it has none.
std::span<const std::uint8_t> PictureRuns(std::uint32_t address) {
  const std::uint8_t* head =
      address != 0 ? ImageAt(address, sizeof(formats::PictureRecord)) : nullptr;
  const auto* picture = reinterpret_cast<const formats::PictureRecord*>(head);
  const std::uint8_t* runs =
      picture != nullptr ? ImageAt(address + sizeof(formats::PictureRecord), picture->dataLength)
                         : nullptr;
  if (runs == nullptr) return {};
  return {runs, picture->dataLength.Get()};
}

/// The columns of a 1-bit panel's picture at `address` of the image, which gives them without a
/// head: the picture is `area`'s size, eight rows a byte with the top in bit 0, a set bit light.
/// None where the image is shorter.
std::span<const std::uint8_t> PictureColumns(std::uint32_t address, const raster::Rect& area) {
  if (address == 0 || area.IsEmpty()) return {};
  const auto length = static_cast<std::uint32_t>(area.Width()) *
                      static_cast<std::uint32_t>(formats::BytesForPixels(area.Height()));
  const std::uint8_t* columns = ImageAt(address, length);
  if (columns == nullptr) return {};
  return {columns, length};
}

/// Draws the picture at `address` of the image over `area`: columns on the 1-bit panels, runs on
/// the others (a character display's application holds no pictures). False, drawing nothing,
/// where the image holds none there.
bool DrawPictureAt(const raster::Canvas& canvas, const raster::Rect& area, std::uint32_t address) {
  if (ThisBuild().display.format == PixelFormat::Mono1) {
    const std::span<const std::uint8_t> columns = PictureColumns(address, area);
    if (columns.empty()) return false;
    raster::DrawColumnPicture(canvas, area, columns,
                              raster::WhiteOf(raster::ColourModel::Monochrome), raster::kBlack);
    return true;
  }
  const std::span<const std::uint8_t> runs = PictureRuns(address);
  if (runs.empty()) return false;
  raster::DrawRunPicture(canvas, area, runs);
  return true;
}

void DrawPicture(const ObjectState& state, const RenderTarget& target, std::uint32_t address) {
  const raster::Rect rect = RectOf(*state.record);
  if (!DrawPictureAt(target.canvas, rect, address)) raster::DrawOutline(target.canvas, rect, 0);
}

void DrawText(const ObjectState& state, const RenderTarget& target, std::string_view text) {
  const ObjectRecord& record = *state.record;
  const raster::Rect rect = RectOf(record);
  const formats::FontSize size = formats::FontSizeOf(record.font);
  RecordForPrint(target.canvas, {rect.left, rect.top}, text, raster::TextSize(size, 1).width);
  const raster::Canvas inside = target.canvas.Within(rect);
  inside.Fill(rect, state.background);
  // A character display takes the characters, and draws no frame around its objects.
  if constexpr (kLineLimits.characterDisplays) {
    if (target.canvas.CharacterCell()) {
      raster::PutCharacters(inside, rect.TopLeft(), text);
      return;
    }
  }
  raster::DrawText(inside, rect.TopLeft(), text, FontOf(size), state.foreground, state.background);
  raster::DrawBorder(target.canvas, rect, record.border, state.foreground);
}

void DrawShapeOf(ObjectTypeCode kind, const raster::Canvas& canvas, const raster::Rect& rect,
                 raster::Colour pen, const raster::Brush& brush) {
  switch (kind) {
    case ObjectTypeCode::Ellipse:
      raster::DrawEllipse(canvas, rect, pen, brush);
      break;
    case ObjectTypeCode::RoundRectangle:
      raster::DrawRoundRectangle(canvas, rect, pen, brush);
      break;
    default:
      raster::DrawRectangle(canvas, rect, pen, brush);
      break;
  }
}

void DrawShape(const ObjectState& state, const RenderTarget& target, std::uint32_t value) {
  const ObjectRecord& record = *state.record;
  const raster::Rect rect = RectOf(record);
  const auto& part = record.Part<formats::ShapePart>();
  // The 1-bit panels drawn in bands lay their hatches column by column.
  const raster::Brush brush{.colour = state.background,
                            .pattern = static_cast<raster::Pattern>(part.pattern),
                            .patternColour = part.patternColour,
                            .bands = ThisBuild().display.format == PixelFormat::Mono1};
  const formats::FillAnimation* fill = FillOf(record);
  if (fill == nullptr) {
    DrawShapeOf(record.kind, target.canvas, rect, state.foreground, brush);
    return;
  }
  // Filled as far as the value has come, the rest of the inside in the screen's background.
  const raster::Level level = raster::LevelOf(value, fill->minimum, fill->maximum);
  const raster::BarParts parts =
      raster::SplitBar(rect, static_cast<raster::BarDirection>(fill->direction), level);
  DrawShapeOf(record.kind, target.canvas.Within(parts.filled), rect, state.foreground, brush);
  DrawShapeOf(record.kind, target.canvas.Within(parts.rest), rect, state.foreground,
              raster::Brush{target.screenBackground});
}

/// A bar's value or limit as a number of its type, a register of `bytes` bytes holding it.
std::int64_t BarNumber(std::uint32_t raw, formats::NumberType type, unsigned bytes) {
  const std::uint32_t mask = bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
  switch (type) {
    case formats::NumberType::Signed: {
      const std::uint32_t sign = (mask >> 1) + 1;
      return static_cast<std::int64_t>((raw & mask) ^ sign) - static_cast<std::int64_t>(sign);
    }
    case formats::NumberType::Bcd:
      return BCD_Hex(raw & mask);
    default:
      return raw & mask;
  }
}

/// Filled from its minimum up to the value, clamped to the limits; limits that leave no range
/// show the minimum.
void DrawBar(const ObjectState& state, const RenderTarget& target, std::uint32_t raw) {
  const ObjectRecord& record = *state.record;
  const raster::Rect rect = RectOf(record);
  const auto& part = record.Part<formats::SingleBarPart>();
  raster::Level level = 0;
  if (part.type == formats::NumberType::Float) {
    level =
        raster::LevelOfFloat(std::bit_cast<float>(raw), std::bit_cast<float>(part.minimum.Get()),
                             std::bit_cast<float>(part.maximum.Get()));
  } else {
    const unsigned bytes = formats::ByteCount(record.ValueTag().letter);
    level = raster::LevelOf(BarNumber(raw, part.type, bytes == 0 ? 2 : bytes),
                            BarNumber(part.minimum, part.type, 4),
                            BarNumber(part.maximum, part.type, 4));
  }
  // A character display fills the bar's top line from its left, a full block a cell.
  if (const std::optional<raster::Size> cell = target.canvas.CharacterCell()) {
    const int cells = std::max(rect.Width() / cell->width, 1);
    const int full =
        static_cast<int>(std::uint64_t{level} * static_cast<unsigned>(cells) / raster::kFullLevel);
    for (int c = 0; c < cells; ++c) {
      target.canvas.PutCharacter({rect.left + c * cell->width, rect.top},
                                 c < full ? raster::kFullBlock : std::uint8_t{' '});
    }
    return;
  }
  raster::DrawOutline(target.canvas, rect, state.foreground);
  raster::FillBar(
      target.canvas, rect.Grown(-1), static_cast<raster::BarDirection>(part.direction), level,
      {state.foreground, static_cast<raster::Pattern>(part.pattern), part.patternColour},
      state.background);
}

/// The dial's picture, then the needle from the dial's centre.
void DrawMeter(const ObjectState& state, const RenderTarget& target) {
  const ObjectRecord& record = *state.record;
  const auto& part = record.Part<formats::MeterPart>();
  DrawPicture(state, target, GaugePicture<formats::MeterPart>(record));
  const unsigned bytes = formats::ByteCount(record.ValueTag().letter);
  const NeedleGeometry needle =
      Findmeterpoints(part, ReadDataFromTagTable(record.ValueTag()).value, bytes);
  raster::DrawLine(target.canvas.Within(RectOf(record)), needle.end, needle.centre,
                   part.needleColour);
}

/// How far a bar is filled, in pixels of its full length: none without a tag or for limits that
/// leave no range, -1 for a value that could not be read.
int BarLength(const formats::MultibarPart& part, const formats::MultibarBar& bar, int whole) {
  if (bar.tag.IsNone()) return 0;
  const TagValue read = ReadDataFromTagTable(bar.tag);
  if (!read.present) return -1;
  std::uint32_t share = 0;
  if (part.type == formats::NumberType::Float) {
    share = raster::DialShareOfFloat(std::bit_cast<float>(read.value),
                                     std::bit_cast<float>(bar.minimum.Get()),
                                     std::bit_cast<float>(bar.maximum.Get()));
  } else {
    const unsigned bytes = formats::ByteCount(bar.tag.letter);
    share = raster::DialShare(BarNumber(read.value, part.type, bytes == 0 ? 2 : bytes),
                              BarNumber(bar.minimum, part.type, 4),
                              BarNumber(bar.maximum, part.type, 4));
  }
  return static_cast<int>(static_cast<std::uint64_t>(share) * static_cast<unsigned>(whole) >> 16);
}

raster::Rect FullOf(const formats::MultibarBar& bar) {
  return {bar.full.left, bar.full.top, bar.full.right, bar.full.bottom};
}

bool Vertical(formats::MultibarStyle style) {
  return style == formats::MultibarStyle::Rising || style == formats::MultibarStyle::Hanging;
}

/// The filled part of a bar's full rectangle, from its base.
raster::Rect FilledOf(formats::MultibarStyle style, const raster::Rect& full, int length) {
  if (length <= 0) return {};
  switch (style) {
    case formats::MultibarStyle::Hanging:
      return {full.left, full.top, full.right, full.top + length - 1};
    case formats::MultibarStyle::GrowRight:
      return {full.left, full.top, full.left + length - 1, full.bottom};
    case formats::MultibarStyle::GrowLeft:
      return {full.right - length + 1, full.top, full.right, full.bottom};
    default:
      return {full.left, full.bottom - length + 1, full.right, full.bottom};
  }
}

/// One bar over the picture's part under it, so that its empty part shows the picture.
void DrawMultibarBar(const ObjectState& state, const RenderTarget& target, unsigned index,
                     int length) {
  const ObjectRecord& record = *state.record;
  const auto& part = record.Part<formats::MultibarPart>();
  const formats::MultibarBar& bar = part.bars[index];
  const raster::Rect full = FullOf(bar).Intersection(RectOf(record));
  if (full.IsEmpty()) return;
  const RenderTarget under = {target.canvas.Within(full), target.screenBackground};
  const std::uint32_t picture = GaugePicture<formats::MultibarPart>(record);
  // Without its picture, the screen's background stands under the bar.
  if (picture == 0) under.canvas.Fill(full, target.screenBackground);
  DrawPicture(state, under, picture);
  const raster::Rect filled = FilledOf(part.style, FullOf(bar), length);
  if (filled.IsEmpty()) return;
  const raster::Canvas inside = target.canvas.Within(full);
  inside.Fill(filled, bar.fill);
  raster::DrawOutline(inside, filled, bar.line);
}

void DrawLineObject(const ObjectState& state, const RenderTarget& target, raster::Colour pen) {
  const auto& line = state.record->Part<formats::LinePart>();
  raster::DrawLine(target.canvas, {line.from.x, line.from.y}, {line.to.x, line.to.y}, pen);
}

/// Two digits of a packed BCD byte.
void PutBcd(char* at, std::uint32_t bcd) {
  at[0] = static_cast<char>('0' + (bcd >> 4 & 0x0F));
  at[1] = static_cast<char>('0' + (bcd & 0x0F));
}

/// "HH:MM:SS" or "HH:MM" from hour, minute and second packed into one value.
void DrawTime(const ObjectState& state, const RenderTarget& target, std::uint32_t time) {
  char text[8] = {0, 0, ':', 0, 0, ':', 0, 0};
  PutBcd(text, time >> 24);
  PutBcd(text + 3, time >> 16);
  PutBcd(text + 6, time >> 8);
  const bool seconds =
      state.record->Part<formats::TimePart>().format == formats::TimeFormat::HoursMinutesSeconds;
  DrawText(state, target, {text, seconds ? 8u : 5u});
}

constexpr std::string_view kDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

/// "DD/MM/YY" or "MM/DD/YY", and the day of the week after it when the object asks for it.
void DrawDate(const ObjectState& state, const RenderTarget& target, std::uint32_t date) {
  const auto& part = state.record->Part<formats::DatePart>();
  const bool monthFirst = part.format == formats::DateFormat::MonthDayYear;
  char text[12] = {0, 0, '/', 0, 0, '/', 0, 0, ' ', 0, 0, 0};
  PutBcd(text + (monthFirst ? 3 : 0), date >> 24);
  PutBcd(text + (monthFirst ? 0 : 3), date >> 16);
  PutBcd(text + 6, date >> 8);
  std::size_t length = 8;
  const unsigned day = date & 0xFF;
  if (part.showDayOfWeek != 0 && day >= 1 && day <= 7) {
    for (std::size_t i = 0; i < 3; ++i) text[9 + i] = kDayNames[day - 1][i];
    length = 12;
  }
  DrawText(state, target, {text, length});
}

/// The entry being typed: its field in the object's colours, the place under the cursor in the
/// colours exchanged.
void DrawEntry(const ObjectState& state, const RenderTarget& target, const raster::Rect& rect,
               formats::FontSize size, raster::Colour ink, raster::Colour paper, int inset) {
  const RegisterText text = EntryText();
  const raster::Canvas inside = target.canvas.Within(rect);
  inside.Fill(rect, paper);
  // A character display shows the characters typed so far in the entry's cells.
  if constexpr (kLineLimits.characterDisplays) {
    if (target.canvas.CharacterCell()) {
      raster::PutCharacters(inside, rect.TopLeft(), text.View());
      return;
    }
  }
  const raster::Font font = FontOf(size);
  const raster::Point at{rect.left + inset, rect.top + inset};
  raster::DrawText(inside, at, text.View(), font, ink, paper);
  const unsigned column = EntryCursorColumn();
  if (!dataEntry.coil && column < text.View().size()) {
    const int width = raster::TextSize(size, 1).width;
    raster::DrawText(inside, {at.x + static_cast<int>(column) * width, at.y},
                     std::string_view(text.View().data() + column, 1), font, paper, ink);
  }
  (void)state;
}

void DrawEditedEntry(const ObjectState& state, const RenderTarget& target) {
  const ObjectRecord& record = *state.record;
  const formats::FontSize size = formats::FontSizeOf(record.font);
  // A coil entry being switched shows its text in reverse.
  if (dataEntry.coil) {
    DrawEntry(state, target, RectOf(record), size, state.background, state.foreground, 0);
  } else {
    DrawEntry(state, target, RectOf(record), size, state.foreground, state.background, 0);
  }
  if (target.canvas.CharacterCell()) return;
  raster::DrawBorder(target.canvas, RectOf(record), record.border, state.foreground);
}

/// The password keypad, drawn from its record as the editor draws it, with a mark in its field
/// for each digit typed.
void DrawPasswordKeypad(const ObjectState& state, const RenderTarget& target) {
  const ObjectRecord& record = *state.record;
  const auto& part = record.Part<formats::PasswordKeypadPart>();
  const raster::Canvas& canvas = target.canvas;
  const raster::Rect rect = RectOf(record);
  canvas.Fill(rect, part.background);
  raster::DrawOutline(canvas, rect, part.outline);
  const raster::Rect field{part.field.left, part.field.top, part.field.right, part.field.bottom};
  canvas.Fill(field, part.fieldColour);
  raster::DrawOutline(canvas, field, part.outline);
  const formats::FontSize size = formats::FontSizeOf(record.font);
  const raster::Font font = FontOf(size);
  for (const formats::PasswordKey& key : part.keys) {
    const raster::Rect area{key.rect.left, key.rect.top, key.rect.right, key.rect.bottom};
    canvas.Fill(area, part.keyFace);
    raster::DrawOutline(canvas, area, part.outline);
    const std::string_view caption = formats::TextIn(key.caption);
    const raster::Rect place =
        area.Centred(raster::TextSize(size, static_cast<int>(caption.size())));
    raster::DrawTextOver(canvas.Within(area), place.TopLeft(), caption, font, part.keyText);
  }
  const bool toldHere = WrongPasswordMessageHere().place == WrongPasswordMessage::Place::AtEntry;
  if (passwordState.wrongShown && toldHere) {
    // In the small font, so that the whole message fits the field.
    std::string_view message = kIncorrectPassword;
    while (!message.empty() && message.front() == ' ') message.remove_prefix(1);
    const raster::Rect place = field.Centred(
        raster::TextSize(formats::FontSize::Font5x7, static_cast<int>(message.size())));
    raster::DrawTextOver(canvas.Within(field), place.TopLeft(), message,
                         FontOf(formats::FontSize::Font5x7), 0);
  } else if (const std::array<char, kPasswordDigits> shown = PasswordShown(); shown[0] != ' ') {
    std::size_t length = kPasswordDigits;
    while (shown[length - 1] == ' ') --length;
    const std::string_view marks(shown.data(), length);
    const raster::Rect place =
        field.Centred(raster::TextSize(size, static_cast<int>(marks.size())));
    raster::DrawTextOver(canvas.Within(field), place.TopLeft(), marks, font, part.outline);
  }
}

/// A keypad with the value being typed in its display area: a text in the area's font over the
/// whole area, a number or a bit in the small font, at the top right of the area, as a
/// calculator shows it.
void DrawKeypad(const ObjectState& state, const RenderTarget& target) {
  const ObjectRecord& record = *state.record;
  DrawPicture(state, target, KeypadPicture(record));
  if (!ShowsEntry(record)) return;
  const auto& part = record.Part<formats::KeypadPart>();
  const raster::Rect display{part.display.left, part.display.top, part.display.right,
                             part.display.bottom};
  if (!dataEntry.coil && entry::IsAsciiType()) {
    return DrawEntry(state, target, display, formats::FontSizeOf(part.displayFont),
                     part.displayForeground, part.displayBackground, 1);
  }
  constexpr formats::FontSize kSmall = formats::FontSize::Font5x7;
  const raster::Size size = raster::TextSize(kSmall, static_cast<int>(EntryText().View().size()));
  const raster::Rect value = raster::Rect{display.right - size.width, display.top, display.right,
                                          display.top + size.height}
                                 .Intersection(display);
  target.canvas.Within(display).Fill(display, part.displayBackground);
  DrawEntry(state, target, value, kSmall, part.displayForeground, part.displayBackground, 0);
}

void Draw(const ObjectState& state, const RenderTarget& target, std::uint32_t value) {
  if (Editing(*state.record)) return DrawEditedEntry(state, target);
  switch (state.record->kind.Get()) {
    case ObjectTypeCode::PasswordKeypad:
      DrawPasswordKeypad(state, target);
      break;
    case ObjectTypeCode::PasswordEntry: {
      const std::array<char, kPasswordDigits> marks = PasswordShown();
      // The touch models' message runs on from the entry's place, below its top, over the
      // entry. Blanks erase it again, and the entry is drawn over them whole. A message at a
      // place of its own is the screen engine's to draw.
      const formats::ObjectRecord& record = *state.record;
      const WrongPasswordMessage told = WrongPasswordMessageHere();
      const bool toldHere = told.place == WrongPasswordMessage::Place::AtEntry;
      constexpr std::string_view kBlanks = "                     ";
      static_assert(kBlanks.size() == kIncorrectPassword.size());
      const auto message = [&](std::string_view text) {
        raster::DrawText(target.canvas, {record.rect.left, record.rect.top + 3}, text,
                         FontOf(told.font), 0, target.screenBackground);
      };
      if (toldHere && !passwordState.wrongShown) message(kBlanks);
      DrawText(state, target, {marks.data(), marks.size()});
      if (toldHere && passwordState.wrongShown) message(kIncorrectPassword);
      break;
    }
    case ObjectTypeCode::Keypad:
    case ObjectTypeCode::TextKeypad:
      DrawKeypad(state, target);
      break;
    case ObjectTypeCode::Bitmap:
      DrawPicture(state, target, state.record->Part<formats::BitmapPart>().picture);
      break;
    case ObjectTypeCode::BitButton:
    case ObjectTypeCode::BitLamp:
    case ObjectTypeCode::WordButton:
    case ObjectTypeCode::WordLamp:
    case ObjectTypeCode::UnicodeText:
      DrawPicture(state, target, value);
      break;
    case ObjectTypeCode::Text:
      DrawText(state, target, state.record->Part<formats::TextPart>().Text());
      break;
    case ObjectTypeCode::CoilDisplay:
    case ObjectTypeCode::CoilEntry:
      DrawText(state, target, CoilOf(*state.record).texts->Text(value != 0));
      break;
    case ObjectTypeCode::RegisterText:
      DrawText(state, target, RangeText(*state.record, value));
      break;
    case ObjectTypeCode::RegisterDisplay:
    case ObjectTypeCode::RegisterEntry:
      DrawText(state, target, RegisterTextOf(*state.record).View());
      break;
    case ObjectTypeCode::Time:
      DrawTime(state, target, value);
      break;
    case ObjectTypeCode::SingleBar:
      DrawBar(state, target, value);
      break;
    case ObjectTypeCode::Date:
      DrawDate(state, target, value);
      break;
    case ObjectTypeCode::Meter:
      DrawMeter(state, target);
      break;
    case ObjectTypeCode::Line:
      DrawLineObject(state, target, state.foreground);
      break;
    default:
      DrawShape(state, target, value);
      break;
  }
}

void Erase(const ObjectState& state, const RenderTarget& target) {
  if (state.record->kind.Get() == ObjectTypeCode::Line) {
    DrawLineObject(state, target, target.screenBackground);
  } else {
    // A border stands outside the object's area, and goes with it.
    const ObjectRecord& record = *state.record;
    target.canvas.Fill(RectOf(record).Grown(raster::BorderMargin(record.border)),
                       target.screenBackground);
  }
}

}  // namespace

void RecordForPrint(const raster::Canvas& screen, raster::Point at, std::string_view text,
                    int advance) {
  const std::span<std::uint8_t> map = PrintBuff();
  const int columns = ThisBuild().printBuffer.width;
  const std::optional<raster::Size> characters = screen.CharacterCell();
  const raster::Size mapCell = characters.value_or(raster::Size{6, 8});
  const int width = characters ? characters->width : advance;
  if (columns <= 0 || at.y < 0) return;
  const auto row = static_cast<std::size_t>(at.y / mapCell.height);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int column = (at.x + static_cast<int>(i) * width) / mapCell.width;
    if (column < 0 || column >= columns) continue;
    const std::size_t cell =
        row * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    if (cell < map.size()) map[cell] = static_cast<std::uint8_t>(text[i]);
  }
}

bool RendersKind(ObjectTypeCode kind) {
  switch (kind) {
    case ObjectTypeCode::Trend:
    case ObjectTypeCode::HistoryTrend:
    case ObjectTypeCode::Bitmap:
    case ObjectTypeCode::Text:
    case ObjectTypeCode::Rectangle:
    case ObjectTypeCode::Ellipse:
    case ObjectTypeCode::RoundRectangle:
    case ObjectTypeCode::Line:
    case ObjectTypeCode::AlarmWindow:
    case ObjectTypeCode::HistoryAlarmWindow:
    case ObjectTypeCode::CoilDisplay:
    case ObjectTypeCode::CoilEntry:
    case ObjectTypeCode::RegisterText:
    case ObjectTypeCode::RegisterDisplay:
    case ObjectTypeCode::RegisterEntry:
    case ObjectTypeCode::Time:
    case ObjectTypeCode::Date:
    case ObjectTypeCode::SingleBar:
    case ObjectTypeCode::BitButton:
    case ObjectTypeCode::BitLamp:
    case ObjectTypeCode::PasswordKeypad:
    case ObjectTypeCode::PasswordEntry:
    case ObjectTypeCode::TextKeypad:
    case ObjectTypeCode::Keypad:
    case ObjectTypeCode::Meter:
    case ObjectTypeCode::Multibar:
    case ObjectTypeCode::UnicodeText:
    case ObjectTypeCode::WordButton:
    case ObjectTypeCode::WordLamp:
      return true;
    default:
      return false;
  }
}

bool ShownInCharacters(ObjectTypeCode kind) {
  switch (kind) {
    case ObjectTypeCode::Text:
    case ObjectTypeCode::Date:
    case ObjectTypeCode::Time:
    case ObjectTypeCode::RegisterDisplay:
    case ObjectTypeCode::RegisterEntry:
    case ObjectTypeCode::RegisterText:
    case ObjectTypeCode::CoilDisplay:
    case ObjectTypeCode::CoilEntry:
    case ObjectTypeCode::PasswordEntry:
      return true;
    default:
      return false;
  }
}

NeedleGeometry Findmeterpoints(const formats::MeterPart& part, std::uint32_t raw, unsigned bytes) {
  std::uint32_t share = 0;
  if (part.type == formats::NumberType::Float) {
    share = raster::DialShareOfFloat(std::bit_cast<float>(raw),
                                     std::bit_cast<float>(part.startValue.Get()),
                                     std::bit_cast<float>(part.endValue.Get()));
  } else {
    share = raster::DialShare(BarNumber(raw, part.type, bytes == 0 ? 2 : bytes),
                              BarNumber(part.startValue, part.type, 4),
                              BarNumber(part.endValue, part.type, 4));
  }
  NeedleGeometry needle;
  needle.angle = raster::NeedleAngleOf(part.startAngle, part.endAngle, share);
  needle.centre = {part.pivotX + 2, part.pivotY + 1};
  needle.end = raster::NeedleEnd(needle.centre, needle.angle, part.needleLength);
  return needle;
}

unsigned DrawnSlots(const formats::ObjectRecord& record) {
  if (record.kind != ObjectTypeCode::Multibar) return 1;
  const unsigned count = record.Part<formats::MultibarPart>().count;
  return count < 1                              ? 1
         : count > formats::MultibarPart::kBars ? formats::MultibarPart::kBars
                                                : count;
}

bool RenderMultibar(const ObjectState& state, std::span<DrawnObject> bars,
                    const RenderTarget& target) {
  const ObjectRecord& record = *state.record;
  const auto& part = record.Part<formats::MultibarPart>();
  const std::uint32_t picture = GaugePicture<formats::MultibarPart>(record);
  const bool blank = state.Blank();
  bool whole = false;
  bool shown = false;
  for (const DrawnObject& last : bars) {
    shown = shown || (last.drawn && !last.blank);
    whole = whole || !last.drawn || last.blank != blank || last.background != state.background ||
            last.foreground != state.foreground;
  }
  if (blank) {
    if (!whole) return false;
    if (shown) Erase(state, target);
    for (DrawnObject& last : bars) last = {.drawn = true, .blank = true};
    return shown;
  }
  if (whole) DrawPicture(state, target, picture);
  bool wrote = whole;
  for (unsigned i = 0; i < bars.size(); ++i) {
    const formats::MultibarBar& bar = part.bars[i];
    const raster::Rect full = FullOf(bar);
    int length = BarLength(part, bar, Vertical(part.style) ? full.Height() : full.Width());
    // A value that could not be read leaves what was drawn, or an empty bar on a new drawing.
    if (length < 0 && !whole) continue;
    length = std::max(length, 0);
    // A bar's length with the picture that it stands on, so that a language change draws it.
    const std::uint32_t value = static_cast<std::uint32_t>(length) ^ picture;
    DrawnObject& last = bars[i];
    if (!whole && last.value == value) continue;
    DrawMultibarBar(state, target, i, length);
    last = {.drawn = true,
            .blank = false,
            .background = state.background,
            .foreground = state.foreground,
            .value = value};
    wrote = true;
  }
  return wrote;
}

void DrawLanguagePicture(const formats::ObjectRecord& record,
                         std::span<const formats::PictureAddress> languages,
                         const raster::Canvas& canvas, raster::Colour paper) {
  const raster::Rect rect = RectOf(record);
  const std::uint32_t address =
      languages.empty() ? 0
                        : languages[Language(static_cast<unsigned>(languages.size())) - 1].Get();
  if (!DrawPictureAt(canvas, rect, address)) canvas.Fill(rect, paper);
}

bool RenderObjectSlots(const ObjectState& state, std::span<DrawnObject> slots,
                       const RenderTarget& target) {
  if (slots.empty()) return false;
  if (state.record->kind == ObjectTypeCode::Multibar) return RenderMultibar(state, slots, target);
  return RenderObject(state, slots[0], target);
}

bool RenderObject(const ObjectState& state, DrawnObject& last, const RenderTarget& target) {
  if (!RendersKind(state.record->kind)) return false;
  if (target.canvas.CharacterCell() && ThisBuild().display.characterObjectsOnly &&
      !ShownInCharacters(state.record->kind)) {
    return false;
  }
  if (state.record->kind == ObjectTypeCode::HistoryTrend) {
    if constexpr (kLineLimits.trendWindows) return RenderHistoryTrend(state, last, target);
    return false;
  }
  if (state.record->kind == ObjectTypeCode::Trend) {
    if constexpr (kLineLimits.trendWindows) return UnicodeTrend_Window(state, last, target);
    return false;
  }
  // The configuration program writes its historical alarm window as a kind of its own, with the
  // same part as the alarm window's and its historical byte set.
  if (state.record->kind == ObjectTypeCode::AlarmWindow ||
      state.record->kind == ObjectTypeCode::HistoryAlarmWindow) {
    if (state.record->Part<formats::AlarmWindowPart>().historical != 0) {
      return HistAlarmWindow(state, last, target);
    }
    return AlarmWindow(state, last, target);
  }
  // A value that could not be read leaves what was drawn, and draws nothing before it is read,
  // so that no wrong value shows as good.
  if (!Editing(*state.record) && !state.Blank() && !ValueKnown(*state.record)) return false;
  // A word button or lamp whose tag fails keeps what it showed; one that no state holds, nothing.
  const bool wordButton = IsMultiStateKind(state.record->kind);
  if (wordButton && last.drawn && !StateTagRead(*state.record)) return false;
  const bool noState = wordButton && !WordButtonPicture(*state.record);
  const DrawnObject now{.drawn = true,
                        .blank = state.Blank() || noState,
                        .background = state.background,
                        .foreground = state.foreground,
                        .value = ShownValue(*state.record)};
  if (last.drawn && last.blank && now.blank) return false;
  if (last.drawn && last.blank == now.blank && last.background == now.background &&
      last.foreground == now.foreground && last.value == now.value) {
    return false;
  }
  // A cleared screen holds nothing to erase.
  const bool wrote = !now.blank || last.drawn;
  if (now.blank) {
    if (last.drawn) Erase(state, target);
  } else {
    Draw(state, target, now.value);
  }
  last = now;
  return wrote;
}

}  // namespace orvek::firmware
