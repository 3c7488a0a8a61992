#include "studio/objects/keypad_objects.h"

#include <algorithm>

#include "formats/object_parts.h"
#include "plugins/charboard/text_keypad_drawing.h"
#include "plugins/charboard/text_keypad_record.h"
#include "plugins/numentry/keypad_drawing.h"
#include "plugins/numentry/keypad_record.h"
#include "studio/objects/object_records.h"

namespace orvek::objects {
namespace {

using numentry::KeyKind;

/// From the geometry of a drawing, whose right and bottom lie just outside.
raster::Rect Inclusive(const raster::Rect& edges) {
  return {edges.left, edges.top, edges.right - 1, edges.bottom - 1};
}

formats::StoredRect Stored(const raster::Rect& rect) {
  return {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
          static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
}

void WriteKeypadPart(ByteWriter& out, RecordContext& context, const raster::Rect& display,
                     Rgb displayBack, Rgb displayText, std::uint8_t font, std::uint8_t style,
                     int languageCount, std::span<const std::uint32_t> addresses) {
  formats::KeypadPart part;
  part.display = Stored(display);
  part.displayBackground = CodeOf(context, displayBack);
  part.displayForeground = CodeOf(context, displayText);
  part.displayFont = font;
  part.style = style;
  const int languages = std::clamp(languageCount, 1, static_cast<int>(addresses.size()));
  part.languageCount = static_cast<std::uint16_t>(languages);
  out.Record(part);
  for (int language = 0; language < languages; ++language) {
    out.U32(addresses[static_cast<std::size_t>(language)]);
  }
}

bool ReadKeypadPart(ByteReader& in) {
  const auto part = in.Record<formats::KeypadPart>();
  in.Skip(4 * static_cast<std::size_t>(part.languageCount));
  return in.Ok();
}

bool SkipKeys(ByteReader& in, RecordContext& context, int count) {
  for (int key = 0; key < count; ++key) {
    if (!ReadKeyRecord(in, context)) return false;
  }
  return true;
}

template <typename Settings>
void VisitLanguagePictures(Settings& settings, std::span<std::int32_t> indexes,
                           std::span<std::uint32_t> addresses, raster::Size size,
                           const PictureRefVisitor& visit) {
  const int languages = std::clamp(settings.languageCount, 1, static_cast<int>(indexes.size()));
  for (int language = 0; language < languages; ++language) {
    visit({&indexes[static_cast<std::size_t>(language)],
           &addresses[static_cast<std::size_t>(language)], size});
  }
}

/// The settings laid out for the object's rectangle at 1:1, as the panel has it; what is written
/// does not depend on where or how the editor drew the object last.
numentry::KeypadSettings LaidOut(const KeypadObject& keypad) {
  numentry::KeypadSettings laid = keypad.settings;
  laid.zoom = 1;
  numentry::ShowKeyPad(keypad.rect.TopLeft(), {keypad.rect.right + 1, keypad.rect.bottom + 1}, laid,
                       nullptr);
  return laid;
}

charboard::TextKeypadAttributes LaidOut(const TextKeypadObject& keypad) {
  charboard::TextKeypadAttributes laid = keypad.settings;
  const raster::Rect& r = keypad.rect;
  charboard::DisplayAscii_KeypadOnScreen(laid, nullptr, {r.left, r.top, r.right + 1, r.bottom + 1},
                                         10);
  return laid;
}

}  // namespace

std::uint8_t GetKeypadKeyTaskCode(int function) {
  using formats::KeyFunction;
  constexpr KeyFunction kCodes[] = {
      KeyFunction::ShiftLeft,     KeyFunction::CursorLeft,    KeyFunction::CursorRight,
      KeyFunction::IncreaseDigit, KeyFunction::DecreaseDigit, KeyFunction::IncreaseValue,
      KeyFunction::DecreaseValue, KeyFunction::Sign,          KeyFunction::SignAndZero,
      KeyFunction::ClearEntry,    KeyFunction::CancelEntry,   KeyFunction::AcceptEntry,
      KeyFunction::NextEntry,     KeyFunction::BitOn,         KeyFunction::BitOff,
  };
  if (function >= 0 && function <= 15)
    return static_cast<std::uint8_t>(formats::DigitKey(static_cast<unsigned>(function)));
  if (function >= 16 && function <= 30) return static_cast<std::uint8_t>(kCodes[function - 16]);
  return 0;
}

int KeypadKeyCount(int style) {
  constexpr int kCounts[] = {16, 12, 20, 25, 15, 5, 8, 3};
  return style >= 1 && style <= 8 ? kCounts[style - 1] : 0;
}

int CountKeypadKeyRecords(const numentry::KeypadSettings& settings) {
  int records = 0;
  const int count = std::min(KeypadKeyCount(settings.style), numentry::kKeyCells);
  for (int cell = 0; cell < count; ++cell) {
    const numentry::KeypadKey& key = settings.keys[static_cast<std::size_t>(cell)];
    if (!key.enabled) continue;
    if (key.shape.kind == KeyKind::Single) {
      ++records;
    } else if (key.shape.owner == cell) {
      records += key.shape.kind == KeyKind::LShape ? 2 : 1;
    }
  }
  return records;
}

std::vector<KeypadObject::TouchKey> KeypadObject::TouchKeys() const {
  const numentry::KeypadSettings laid = LaidOut(*this);
  std::vector<TouchKey> keys;
  const int count = std::min(KeypadKeyCount(settings.style), numentry::kKeyCells);
  for (int cell = 0; cell < count; ++cell) {
    const numentry::KeypadKey& key = laid.keys[static_cast<std::size_t>(cell)];
    if (!key.enabled) continue;
    const std::uint8_t code = GetKeypadKeyTaskCode(key.function);
    if (key.shape.kind == KeyKind::Single) {
      keys.push_back({Inclusive(key.cell), code});
    } else if (key.shape.owner == cell) {
      keys.push_back({Inclusive(key.parts[0]), code});
      if (key.shape.kind == KeyKind::LShape) keys.push_back({Inclusive(key.parts[1]), code});
    }
  }
  return keys;
}

void KeypadObject::Refresh() {
  settings.zoom = 1;
  numentry::ShowKeyPad(rect.TopLeft(), {rect.right + 1, rect.bottom + 1}, settings, nullptr);
}

void KeypadObject::VisitPictureRefs(const PictureRefVisitor& visit) {
  VisitLanguagePictures(settings, settings.languagePicture, settings.savedPictureAddress,
                        rect.Extent(), visit);
}

void KeypadObject::Draw(const plugins::PluginCanvas& canvas) const {
  numentry::KeypadSettings drawn = settings;
  drawn.zoom = 1;
  // The sheet leaves the label to the program; the program draws it with the plug-in's drawing,
  // so that the editor and the panel's picture show it alike.
  drawn.labelDrawnApart = false;
  numentry::ShowKeyPad(rect.TopLeft(), {rect.right + 1, rect.bottom + 1}, drawn, &canvas);
}

void KeypadObject::WritePart(ByteWriter& out, RecordContext& context) const {
  const raster::Rect display =
      settings.displayArea ? Inclusive(LaidOut(*this).display) : raster::Rect{0, 0, 0, 0};
  WriteKeypadPart(out, context, display, settings.displayBackColour, settings.displayTextColour,
                  static_cast<std::uint8_t>(settings.labelFontSize),
                  static_cast<std::uint8_t>(settings.style), settings.languageCount,
                  settings.savedPictureAddress);
}

void KeypadObject::WriteTail(ByteWriter& out, RecordContext& context) const {
  if (Status written = numentry::WriteKeypadSettings(out, settings); !written) {
    context.Refuse(written.Why());
  }
}

bool KeypadObject::ReadPart(ByteReader& in, RecordContext&) { return ReadKeypadPart(in); }

bool KeypadObject::ReadTail(ByteReader& in, RecordContext&) {
  return numentry::ReadKeypadSettings(in, settings);
}

void KeypadObject::WriteKeys(ByteWriter& out, RecordContext& context) const {
  for (const TouchKey& key : TouchKeys()) {
    WriteKeyRecord(out, context, key.area,
                   PressOnly(model::Task::Of(model::TaskCode::KeyFunction, key.code)));
  }
}

bool KeypadObject::ReadKeys(ByteReader& in, RecordContext& context) {
  return SkipKeys(in, context, KeyRecordCount());
}

void TextKeypadObject::Refresh() {
  charboard::DisplayAscii_KeypadOnScreen(
      settings, nullptr, {rect.left, rect.top, rect.right + 1, rect.bottom + 1}, 10);
}

void TextKeypadObject::VisitPictureRefs(const PictureRefVisitor& visit) {
  VisitLanguagePictures(settings, settings.pictureIndex, settings.savedPictureAddress,
                        rect.Extent(), visit);
}

void TextKeypadObject::Draw(const plugins::PluginCanvas& canvas) const {
  charboard::TextKeypadAttributes drawn = settings;
  charboard::DisplayAscii_KeypadOnScreen(
      drawn, &canvas, {rect.left, rect.top, rect.right + 1, rect.bottom + 1}, 10);
}

void TextKeypadObject::WritePart(ByteWriter& out, RecordContext& context) const {
  const raster::Rect display =
      settings.displayField ? Inclusive(LaidOut(*this).displayRect) : raster::Rect{0, 0, 0, 0};
  WriteKeypadPart(out, context, display, settings.displayBackColour, settings.displayTextColour,
                  settings.displayFont, static_cast<std::uint8_t>(settings.style),
                  settings.languageCount, settings.savedPictureAddress);
}

void TextKeypadObject::WriteTail(ByteWriter& out, RecordContext& context) const {
  if (Status written = charboard::WriteTextKeypadAttributes(out, settings); !written) {
    context.Refuse(written.Why());
  }
}

bool TextKeypadObject::ReadPart(ByteReader& in, RecordContext&) { return ReadKeypadPart(in); }

bool TextKeypadObject::ReadTail(ByteReader& in, RecordContext&) {
  return charboard::ReadTextKeypadAttributes(in, settings);
}

int TextKeypadObject::KeyRecordCount() const {
  return std::clamp(settings.keyCount, 0, charboard::kKeySlots);
}

void TextKeypadObject::WriteKeys(ByteWriter& out, RecordContext& context) const {
  const charboard::TextKeypadAttributes laid = LaidOut(*this);
  for (int n = 0; n < KeyRecordCount(); ++n) {
    const charboard::TextKey& key = laid.keys[static_cast<std::size_t>(n)];
    WriteKeyRecord(out, context, Inclusive(key.rect),
                   PressOnly(model::Task::Of(model::TaskCode::KeyFunction,
                                             static_cast<std::uint8_t>(key.code))));
  }
}

bool TextKeypadObject::ReadKeys(ByteReader& in, RecordContext& context) {
  return SkipKeys(in, context, KeyRecordCount());
}

}  // namespace orvek::objects
