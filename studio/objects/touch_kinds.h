// The touch area, the two alarm windows, and the password keypad and entry of screen 0.
#pragma once

#include <array>
#include <string>

#include "studio/objects/text_kinds.h"

namespace orvek::objects {

/// A part of the screen that runs its task lists when it is touched.
class TouchAreaObject final : public KindOf<TouchAreaObject> {
 public:
  TouchAreaObject() : KindOf(ObjectTypeCode::TouchArea) { layer = 5; }
  EditLook TakesLook() const override { return EditLook::None; }
  model::KeyTaskListSet lists;

  void VisitTaskLists(const model::TaskListVisitor& visit) override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  void WriteKeys(ByteWriter& out, RecordContext& context) const override;
  bool ReadKeys(ByteReader& in, RecordContext& context) override;
  int KeyRecordCount() const override { return 1; }
};

struct AlarmColumnSetting {
  formats::AlarmField field = formats::AlarmField::Nothing;
  std::uint8_t format = 0;
  std::string title;  ///< At most 14 characters.
  bool operator==(const AlarmColumnSetting&) const = default;
};

/// What the dialogs of both alarm windows edit.
struct AlarmWindowSettings {
  static constexpr std::size_t kSlots = 8;
  std::array<AlarmColumnSetting, kSlots> columns;
  std::uint8_t columnCount = 0;
  std::uint8_t columnSpacing = 1;
  bool titles = false;
  std::uint8_t listOption = 0;
  std::uint8_t extraFormat = 0;
  /// An alarm window's list: 0 the alarms as they stand, 1 their history.
  std::uint8_t alarmType = 0;
  bool operator==(const AlarmWindowSettings&) const = default;
};

/// The alarm window (16) and the historical alarm window (18).
class AlarmWindowObject final : public KindOf<AlarmWindowObject>, public AlarmWindowSettings {
 public:
  explicit AlarmWindowObject(ObjectTypeCode kind) : KindOf(kind) {}

  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
};

struct PasswordKeyCell {
  raster::Rect rect;
  formats::KeyFunction function = formats::KeyFunction::Digit0;
  std::string caption;
  bool operator==(const PasswordKeyCell&) const = default;
};

/// The keypad of screen 0, which the panel draws itself in the object's font.
class PasswordKeypadObject final : public KindOf<PasswordKeypadObject> {
 public:
  static constexpr std::size_t kKeys = 13;
  PasswordKeypadObject() : KindOf(ObjectTypeCode::PasswordKeypad) {}
  Rgb keypadBackground = 0xFFFFFF;
  Rgb fieldColour = 0xFFFFFF;
  Rgb keyFace = 0;
  Rgb keyText = 0xFFFFFF;
  Rgb outline = 0;  ///< Also the marks in the field.
  bool largeKeys = false;
  raster::Rect field;
  std::array<PasswordKeyCell, kKeys> keys;

  /// Lays out the field and the keys in the object's rectangle.
  void Refresh() override;
  /// The object laid out afresh where it stands now.
  PasswordKeypadObject LaidOut() const;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
  void WriteKeys(ByteWriter& out, RecordContext& context) const override;
  bool ReadKeys(ByteReader& in, RecordContext& context) override;
  int KeyRecordCount() const override { return static_cast<int>(kKeys); }
  model::TouchKeyPlace TouchKeysPlace() const override {
    return model::TouchKeyPlace::InObjectOrder;
  }
};

/// Where the panel shows a mark for each digit of a password typed on the keys.
class PasswordEntryObject final : public KindOf<PasswordEntryObject> {
 public:
  PasswordEntryObject() : KindOf(ObjectTypeCode::PasswordEntry) {}
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void WritePart(ByteWriter&, RecordContext&) const override {}
  bool ReadPart(ByteReader&, RecordContext&) override { return true; }
};

}  // namespace orvek::objects
