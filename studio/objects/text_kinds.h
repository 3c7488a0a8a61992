// The kinds that show a text or a value in a panel font: texts, coil and register displays and
// entries, register texts, the time, the date and the error line.
#pragma once

#include <string>
#include <vector>

#include "formats/object_parts.h"
#include "studio/objects/panel_object.h"

namespace orvek::objects {

/// A kind that copies itself and reads and writes nothing beyond its fields.
template <typename Self>
class KindOf : public PanelObject {
 public:
  using PanelObject::PanelObject;
  std::unique_ptr<model::ScreenObject> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

inline constexpr std::size_t kMaxObjectText = 245;

/// Where a coil's or register's key record stands: with the entries' keys, for the entries; the
/// popup entries' keys and the displays' are not among them.
constexpr model::TouchKeyPlace EntryKeysPlace(ObjectTypeCode kind) {
  return kind == ObjectTypeCode::CoilEntry || kind == ObjectTypeCode::RegisterEntry
             ? model::TouchKeyPlace::WithEntries
             : model::TouchKeyPlace::None;
}

class TextObject final : public KindOf<TextObject> {
 public:
  TextObject() : KindOf(ObjectTypeCode::Text) {}
  std::string text;  ///< 8-bit, at most `kMaxObjectText` characters.

  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
};

/// A coil display (4), coil entry (2) or popup coil entry (53): an on text and an off text.
class CoilObject final : public KindOf<CoilObject> {
 public:
  explicit CoilObject(ObjectTypeCode kind) : KindOf(kind) {}
  bool TakesValueTag() const override { return true; }
  std::string onText = "ON";
  std::string offText = "OFF";
  bool usesPopup = false;  ///< A coil entry that takes its value through a popup keypad.
  std::uint16_t popupScreen = 0;

  std::optional<std::uint16_t> PopupScreen() const override;
  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
  void WriteKeys(ByteWriter& out, RecordContext& context) const override;
  bool ReadKeys(ByteReader& in, RecordContext& context) override;
  int KeyRecordCount() const override { return IsDataEntry() ? 1 : 0; }
  model::TouchKeyPlace TouchKeysPlace() const override { return EntryKeysPlace(Kind()); }
  std::uint8_t RecordOptions() const override {
    return Kind() == ObjectTypeCode::CoilEntry && usesPopup
               ? formats::ObjectRecord::kCoilEntryUsesPopup
               : 0;
  }
};

/// A register display (5), register entry (3) or popup register entry (54).
class RegisterObject final : public KindOf<RegisterObject> {
 public:
  explicit RegisterObject(ObjectTypeCode kind) : KindOf(kind) {}
  bool TakesValueTag() const override { return true; }
  formats::DataType type = formats::DataType::Unsigned;
  formats::FormatCode format;
  std::int32_t minimum = 0;
  std::int32_t maximum = 65535;
  formats::Arithmetic arithmetic;
  formats::AsciiLayout ascii;
  bool leadingZerosBlank = true;
  bool hideData = false;
  bool usesPopup = false;
  std::uint16_t popupScreen = 0;

  /// Older files kept floats without decimals; such a register gets one, with one digit more
  /// and two more characters of width.
  void UpgradeFloatFormat();

  std::optional<std::uint16_t> PopupScreen() const override;
  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
  void WriteKeys(ByteWriter& out, RecordContext& context) const override;
  bool ReadKeys(ByteReader& in, RecordContext& context) override;
  int KeyRecordCount() const override { return IsDataEntry() ? 1 : 0; }
  model::TouchKeyPlace TouchKeysPlace() const override { return EntryKeysPlace(Kind()); }
  std::uint8_t RecordOptions() const override {
    return hideData ? formats::ObjectRecord::kHideData : 0;
  }

 private:
  formats::RegisterEntrySettings EntrySettings() const;
  void TakeEntrySettings(const formats::RegisterEntrySettings& settings);
};

struct RegisterTextEntry {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  std::string text;
  bool operator==(const RegisterTextEntry&) const = default;
};

class RegisterTextObject final : public KindOf<RegisterTextObject> {
 public:
  RegisterTextObject() : KindOf(ObjectTypeCode::RegisterText) {}
  bool TakesValueTag() const override { return true; }
  /// Ascending by low value; equal values keep their order.
  std::vector<RegisterTextEntry> entries;

  void Insert(RegisterTextEntry entry);
  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
};

class TimeObject final : public KindOf<TimeObject> {
 public:
  TimeObject() : KindOf(ObjectTypeCode::Time) {}
  formats::TimeFormat format = formats::TimeFormat::HoursMinutesSeconds;

  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
};

class DateObject final : public KindOf<DateObject> {
 public:
  DateObject() : KindOf(ObjectTypeCode::Date) {}
  formats::DateFormat format = formats::DateFormat::DayMonthYear;
  bool showDayOfWeek = false;

  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
};

/// The line in which the panel reports communication errors.
class ErrorObject final : public KindOf<ErrorObject> {
 public:
  ErrorObject() : KindOf(ObjectTypeCode::Error) {}
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void WritePart(ByteWriter&, RecordContext&) const override {}
  bool ReadPart(ByteReader&, RecordContext&) override { return true; }
};

/// Draws a line of text in the object's font and colours, filling its rectangle first.
void DrawTextLine(const plugins::PluginCanvas& canvas, const PanelObject& object,
                  std::string_view text);

/// A text of the record: its characters, with a zero after an odd number of them.
void PutEvenText(ByteWriter& out, std::string_view text);
std::string TakeEvenText(ByteReader& in, std::size_t length);

}  // namespace orvek::objects
