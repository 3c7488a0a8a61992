#pragma once

#include <cstdint>

namespace orvek::formats {

/// The kind of a screen object.
enum class ObjectTypeCode : std::uint8_t {
  Bitmap = 0,
  Text = 1,
  CoilEntry = 2,
  RegisterEntry = 3,
  CoilDisplay = 4,
  RegisterDisplay = 5,
  RegisterText = 6,
  Time = 7,
  Date = 8,
  Error = 9,
  Rectangle = 10,
  Ellipse = 11,
  RoundRectangle = 12,
  Line = 13,
  Polygon = 14,
  AlarmWindow = 16,
  TouchArea = 17,
  HistoryAlarmWindow = 18,
  SingleBar = 21,
  UnicodeText = 41,
  PasswordKeypad = 42,
  PasswordEntry = 45,
  TextKeypad = 46,
  PopupCoilEntry = 53,
  PopupRegisterEntry = 54,
  BitButton = 61,
  BitLamp = 62,
  WordButton = 63,
  WordLamp = 64,
  Meter = 65,
  Multibar = 66,
  Keypad = 67,
  Trend = 68,
  HistoryTrend = 69,

  // Kinds of older files. Most open as the kind of the same name above.
  OlderSingleBar = 15,
  OlderMultibar = 23,
  OlderBitButton = 31,
  OlderBitLamp = 32,
  TouchObject33 = 33,
  TouchObject34 = 34,
  OlderKeypad = 35,
  TouchObject36 = 36,
  OlderWordButton = 37,
  OlderMeter = 38,
  OlderWordLamp = 40,
  OlderTrend = 43,
  OlderHistoryTrend = 44,
};

/// Data entries come first among a screen's object records, and the screen's head counts them.
constexpr bool IsDataEntry(ObjectTypeCode kind) {
  using enum ObjectTypeCode;
  return kind == CoilEntry || kind == RegisterEntry || kind == PopupCoilEntry ||
         kind == PopupRegisterEntry;
}

}  // namespace orvek::formats
