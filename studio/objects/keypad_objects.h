// The numeric keypad (67) and the ASCII keypad (46): keypads that their plug-ins lay out and draw,
// whose panel picture is rendered per language and whose keys are touch keys of the panel.
#pragma once

#include "plugins/charboard/text_keypad_attributes.h"
#include "plugins/numentry/keypad_settings.h"
#include "studio/objects/text_kinds.h"

namespace orvek::objects {

/// The key code of the panel's data entry for a keypad key's function, 0 to 30.
std::uint8_t GetKeypadKeyTaskCode(int function);

/// How many key cells a keypad style has.
int KeypadKeyCount(int style);

/// The key records of a keypad's panel record: one for each enabled key of its style, two for an
/// L-shaped one, counted from its settings without a layout.
int CountKeypadKeyRecords(const numentry::KeypadSettings& settings);

class KeypadObject final : public KindOf<KeypadObject> {
 public:
  KeypadObject() : KindOf(ObjectTypeCode::Keypad) {}
  EditLook TakesLook() const override { return EditLook::Shape; }
  numentry::KeypadSettings settings;

  /// The touch keys: one for each enabled key, two for an L-shaped one, in application pixels.
  struct TouchKey {
    raster::Rect area;
    std::uint8_t code = 0;
  };
  std::vector<TouchKey> TouchKeys() const;

  void Refresh() override;
  void VisitPictureRefs(const PictureRefVisitor& visit) override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
  void WriteKeys(ByteWriter& out, RecordContext& context) const override;
  bool ReadKeys(ByteReader& in, RecordContext& context) override;
  int KeyRecordCount() const override { return CountKeypadKeyRecords(settings); }
  model::TouchKeyPlace TouchKeysPlace() const override {
    return model::TouchKeyPlace::InObjectOrder;
  }
};

class TextKeypadObject final : public KindOf<TextKeypadObject> {
 public:
  TextKeypadObject() : KindOf(ObjectTypeCode::TextKeypad) {}
  EditLook TakesLook() const override { return EditLook::Shape; }
  charboard::TextKeypadAttributes settings;

  void Refresh() override;
  void VisitPictureRefs(const PictureRefVisitor& visit) override;
  void LoadObjectEditBuffer(ObjectEditBuffer& buffer) const override;
  void Draw(const plugins::PluginCanvas& canvas) const override;
  void TakeObjectEditBuffer(ObjectEditBuffer& buffer, const model::Application& app) override;
  void WritePart(ByteWriter& out, RecordContext& context) const override;
  void WriteTail(ByteWriter& out, RecordContext& context) const override;
  bool ReadPart(ByteReader& in, RecordContext& context) override;
  bool ReadTail(ByteReader& in, RecordContext& context) override;
  void WriteKeys(ByteWriter& out, RecordContext& context) const override;
  bool ReadKeys(ByteReader& in, RecordContext& context) override;
  int KeyRecordCount() const override;
  model::TouchKeyPlace TouchKeysPlace() const override {
    return model::TouchKeyPlace::InObjectOrder;
  }
};

}  // namespace orvek::objects
