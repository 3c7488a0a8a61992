#include "studio/editing/object_kinds.h"

#include "studio/editing/editor_state.h"
#include "studio/objects/button_object.h"
#include "studio/objects/text_kinds.h"

namespace orvek::editing {
namespace {

using K = ObjectTypeCode;

// clang-format off
constexpr ToolInfo kTools[] = {
    {tool::kText, "Text", "Select properties and then click or mark an area on the Screen to display the text.", K::Text, 1, "", kStartsOnCell | kEndsOnCells},
    {tool::kDataEntry, "Data Entry", "Click on the Screen where you want the data entry.", K::RegisterEntry, 1, "", kStartsOnCell},
    {tool::kPopupDataEntry, "Data Entry", "Click on the Screen where you want the data entry.", K::PopupRegisterEntry, 1, "", kStartsOnCell},
    {tool::kDisplayData, "Display data", "Select properties and then click on the Screen where to display the PLC data.", K::RegisterDisplay, 1, "", kStartsOnCell},
    {tool::kTime, "Time", "Select properties and then click on the Screen to display the time.", K::Time, 1, "", kStartsOnCell},
    {tool::kDate, "Date", "Select properties and then click on the Screen to display the date.", K::Date, 1, "", kStartsOnCell},
    {tool::kError, "Error", "Select properties and then click on the Screen to display the error.", K::Error, 1, "", kStartsOnCell | kEndsOnCells},
    {tool::kAlarm, "Display Alarms", "Select properties and then click on the Screen to display the alarms.", K::AlarmWindow, 1, "", kStartsOnCell | kEndsOnCells},
    {tool::kHistoryAlarm, "Historical Alarm", "Select properties and then click on the Screen to display the historical alarms.", K::HistoryAlarmWindow, 1, "", kStartsOnCell | kEndsOnCells},
    {tool::kBar, "Single Fillgauge", "Select properties and then click on the Screen where to display fillgauge.", K::SingleBar, 2, "", kStartsOnGrid | kCellsOnCharacterPanels},
    {tool::kRectangle, "Rectangle", "Select properties and then press and drag the mouse to draw rectangle.", K::Rectangle, 2, "", kDrawsShape | kStartsOnGrid | kCornerOnGrid | kCornerOnZoomStep},
    {tool::kEllipse, "Ellipse", "Select properties and then press and drag the mouse to draw ellipse.", K::Ellipse, 2, "", kDrawsShape | kStartsOnGrid | kCornerOnGrid | kCornerOnZoomStep},
    {tool::kRoundRectangle, "Round Rectangle", "Select properties and then press and drag the mouse to draw round rectangle.", K::RoundRectangle, 2, "", kDrawsShape | kStartsOnGrid | kCornerOnGrid | kCornerOnZoomStep},
    {tool::kLine, "Line", "Select properties and then press and drag  the mouse to draw line.", K::Line, 2, "", kStartsOnGrid | kCornerOnGrid},
    {tool::kPolygon, "Polygon", "Select properties and then click and drag the mouse to draw polygon, double click to end.", K::Polygon, -1, "", kStartsOnGrid | kCornerOnGrid},
    {tool::kBitmap, "Bitmap", "Click on the Screen where to display bitmap.", K::Bitmap, 0, "", kStartsOnGrid | kCornerOnGrid},
    {tool::kTextWizard, "Multi Language Text Wizard", "Select properties and then click or mark an area on the Screen to display the text.", K::UnicodeText, 2, "", kEndsOnCells},
    {tool::kBitButton, "Bit-Button", "Click on the Screen where to display Bit button.", K::BitButton, 2, "", kStartsOnGrid | kCornerOnZoomStep},
    {tool::kWordButton, "Word-Button", "Click on the Screen where to display Switch.", K::WordButton, 2, "", kCornerOnZoomStep},
    {tool::kBitLamp, "Bit-Lamp", "Click on the Screen where to display lamp.", K::BitLamp, 2, "", kStartsOnGrid | kCornerOnZoomStep},
    {tool::kWordLamp, "Word-Lamp", "Click on the Screen where to display Word Lamp.", K::WordLamp, 2, "", kCornerOnZoomStep},
    {tool::kMultibar, "Multiple fillgauge", "Display Multiple Fillgauge.", K::Multibar, 2},
    {tool::kMeter, "Analog Meter", "Click on the Screen where to display Valve.", K::Meter, 2},
    {tool::kKeypad, "Numeric Keypad", "Click on the Screen where to display Tank.", K::Keypad, 2},
    {tool::kTextKeypad, "ASCII Keypad", "Click on the Screen where to display Tank.", K::TextKeypad, 2},
    {tool::kTrend, "Real Time Trend", "Display Trend.", K::Trend, 2},
    {tool::kHistoryTrend, "Historical Trend", "Display Trend.", K::HistoryTrend, -1},
    {tool::kTouchArea, "Touchscreen", "Mark an area on the Screen to work it as a touch region.", K::TouchArea, 0},
    {tool::kThumbWheel, "ThumbWheel", "Click on the Screen where to display Knob.", K::TouchObject36, 2},
    {tool::kRadioButton, "Radio Button", "Click on the Screen where to display Bit button.", K::TouchObject33, -1, "", kStartsOnGrid | kCornerOnZoomStep},
    {tool::kScale, "Scale", "Click on the Screen where to display Scale.", K::TouchObject34, -1},
    {tool::kPieChart, "Pie-chart", "Click on the Screen where to display Pie-chart.", K::Rectangle, -1, "Piechart"},
    {tool::kMotor, "Motor", "Click on the Screen where to display Motor.", K::Rectangle, -1, "Motor"},
    {tool::kXyGraph, "XY Graph", "", K::Rectangle, -1, "Not available in this version."},
};

struct KindName {
  K kind;
  int tool;
  std::string_view name;
  unsigned traits = 0;  ///< `KindTrait` bits.
};
constexpr KindName kKindNames[] = {
    {K::Bitmap, tool::kBitmap, "Bitmap", kKeepsSquare}, {K::Text, tool::kText, "Text"},
    {K::CoilEntry, tool::kDataEntry, "Data Entry", kPasteProtected}, {K::RegisterEntry, tool::kDataEntry, "Data Entry", kPasteProtected},
    {K::CoilDisplay, tool::kDisplayData, "Display PLC Data"}, {K::RegisterDisplay, tool::kDisplayData, "Display PLC Data"},
    {K::RegisterText, tool::kDisplayData, "Display PLC Data"}, {K::Time, tool::kTime, "Time"},
    {K::Date, tool::kDate, "Date"}, {K::Error, tool::kError, "Error"},
    {K::Rectangle, tool::kRectangle, "Rectangle"}, {K::Ellipse, tool::kEllipse, "Ellipse"},
    {K::RoundRectangle, tool::kRoundRectangle, "RoundRectangle"}, {K::Line, tool::kLine, "Line"},
    {K::Polygon, tool::kPolygon, "Polygon"}, {K::AlarmWindow, tool::kAlarm, "Alarm"},
    {K::TouchArea, tool::kTouchArea, "Touch-screen"}, {K::HistoryAlarmWindow, tool::kHistoryAlarm, "Historical Alarm"},
    {K::SingleBar, tool::kBar, "Fillgauge"}, {static_cast<K>(22), tool::kXyGraph, "Fillgauge"},
    {K::TouchObject33, tool::kRadioButton, "RadioButton"}, {K::TouchObject34, tool::kScale, "Scale"},
    {K::TouchObject36, tool::kThumbWheel, "Thumb Wheel"}, {K::UnicodeText, tool::kTextWizard, "Text Wizard"},
    {K::TextKeypad, tool::kTextKeypad, "Ascii Keypad", kPasteProtected}, {K::PopupCoilEntry, tool::kPopupDataEntry, "Data Entry"},
    {K::PopupRegisterEntry, tool::kPopupDataEntry, "Data Entry"}, {K::BitButton, tool::kBitButton, " Bit Button", kPasteProtected | kStacked | kKeepsSquare},
    {K::BitLamp, tool::kBitLamp, "Bit Lamp", kKeepsSquare}, {K::WordButton, tool::kWordButton, "Word Button", kPasteProtected | kStacked | kKeepsSquare},
    {K::WordLamp, tool::kWordLamp, "Word Lamp", kKeepsSquare}, {K::Meter, tool::kMeter, "Analog Meter"},
    {K::Multibar, tool::kMultibar, "Multiple Fillgauge"}, {K::Keypad, tool::kKeypad, "Numeric Key Pad", kPasteProtected | kStacked},
    {K::Trend, tool::kTrend, "Trend", kTrendKind | kPasteProtected}, {K::HistoryTrend, tool::kHistoryTrend, "Historical Trend", kTrendKind | kPasteProtected},
};
// clang-format on

const KindName* FindKind(ObjectTypeCode kind) {
  for (const KindName& row : kKindNames) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

bool IsAsciiRegister(const ScreenObject& object) {
  const auto* reg = dynamic_cast<const objects::RegisterObject*>(&object);
  return reg != nullptr && formats::IsAscii(reg->type);
}

const objects::ButtonObject* AsButton(const ScreenObject& object) {
  return dynamic_cast<const objects::ButtonObject*>(&object);
}

}  // namespace

const ToolInfo* FindTool(int code) {
  if (code == tool::kBarSecond) code = tool::kBar;
  for (const ToolInfo& info : kTools) {
    if (info.code == code) return &info;
  }
  return nullptr;
}

bool KeepsToolOnCancel(int code) {
  switch (code) {
    case tool::kKeypad:
    case tool::kMultibar:
    case tool::kTrend:
    case tool::kHistoryTrend:
    case tool::kTextWizard:
      return true;
    default:
      return false;
  }
}

bool ToolHas(int code, ToolTrait trait, bool textDisplay) {
  const ToolInfo* info = FindTool(code);
  if (info == nullptr) return false;
  unsigned traits = info->traits;
  if ((traits & kCellsOnCharacterPanels) != 0) {
    traits = textDisplay ? kStartsOnCell | kEndsOnCells : traits & ~kCellsOnCharacterPanels;
  }
  return (traits & trait) != 0;
}

bool KindHas(ObjectTypeCode kind, KindTrait trait) {
  const KindName* row = FindKind(kind);
  return row != nullptr && (row->traits & trait) != 0;
}

std::optional<EffectChoice> KeepEffectsForTool(EditSettings& style, int code, bool textDisplay,
                                               bool ev3) {
  const auto clear = [&] {
    style.effect = formats::Effect::None;
    style.effectRate = formats::BlinkRate::Slow;
  };
  const ToolInfo* info = FindTool(code);
  if (code == tool::kNone) {
    clear();
    return EffectChoice{};
  }
  if (info == nullptr) return std::nullopt;
  int group = info->group;
  if (code == tool::kBar) group = textDisplay ? 1 : 2;
  if (group != 1 && group != 2) return std::nullopt;
  // Only a text scrolls.
  if (style.effect == formats::Effect::Scroll && code != tool::kText) clear();
  bool flash = true;
  if (group == 1) {
    const bool noEffect = code == tool::kDataEntry || code == tool::kPopupDataEntry ||
                          code == tool::kAlarm || code == tool::kHistoryAlarm ||
                          (!ev3 && (code == tool::kTime || code == tool::kDate));
    if (noEffect) flash = false;
  } else {
    switch (code) {
      case tool::kBitmap:
      case tool::kBar:
      case tool::kBitButton:
      case tool::kBitLamp:
      case tool::kMeter:
      case tool::kKeypad:
      case tool::kMultibar:
      case tool::kWordButton:
      case tool::kWordLamp:
      case tool::kTrend:
      case tool::kTextKeypad:
        flash = false;
        break;
      default:
        break;
    }
  }
  if (!flash) clear();
  return EffectChoice{flash, flash && code == tool::kText};
}

int SelectToolForObjectKind(ObjectTypeCode kind) {
  const KindName* row = FindKind(kind);
  return row != nullptr ? row->tool : 0;
}

std::string_view TypeNameOf(ObjectTypeCode kind) {
  const KindName* row = FindKind(kind);
  return row != nullptr ? row->name : std::string_view();
}

bool CanResizeObject(const ScreenObject& object, int selected) {
  switch (object.Kind()) {
    case K::Bitmap:
    case K::Text:
    case K::CoilEntry:
    case K::CoilDisplay:
    case K::RegisterText:
    case K::Rectangle:
    case K::Ellipse:
    case K::RoundRectangle:
    case K::Line:
    case K::Polygon:
    case K::AlarmWindow:
    case K::HistoryAlarmWindow:
    case K::SingleBar:
    case K::TouchObject33:
    case K::TouchObject34:
    case K::TouchObject36:
    case K::UnicodeText:
    case K::PopupCoilEntry:
    case K::Meter:
    case K::Multibar:
    case K::Trend:
    case K::HistoryTrend:
      return true;
    case K::RegisterEntry:
    case K::RegisterDisplay:
      return IsAsciiRegister(object);
    case K::BitButton:
    case K::BitLamp:
    case K::WordButton:
    case K::WordLamp: {
      // A drawn body sizes with the others; a library picture only alone.
      const auto* panel = objects::AsPanelObject(object);
      if (panel != nullptr && panel->ShowsLibraryPicture()) return selected <= 1;
      return !IsPopupCloseButton(object);
    }
    default:
      return false;
  }
}

bool IsTextCellObject(const ScreenObject* object, bool textDisplay) {
  if (object == nullptr) return true;
  const int kind = static_cast<int>(object->Kind());
  if (object->Kind() == K::SingleBar) return textDisplay;
  return (kind >= 1 && kind <= 9) || kind == 15 || kind == 16 || (kind >= 18 && kind <= 20) ||
         (kind >= 22 && kind <= 32);
}

bool IsProtectedFromOverlap(const ScreenObject& object, bool keypadsProtected) {
  switch (object.Kind()) {
    case K::CoilEntry:
    case K::RegisterEntry:
    case K::WordButton:
    case K::Trend:
    case K::HistoryTrend:
      return true;
    case K::RegisterDisplay:
      return IsAsciiRegister(object);
    case K::BitButton: {
      const auto* button = AsButton(object);
      return button == nullptr || button->actsAsButton;
    }
    case K::Keypad:
    case K::TextKeypad:
      return keypadsProtected;
    default:
      return false;
  }
}

bool IsPopupCloseButton(const ScreenObject& object) {
  const auto* button = AsButton(object);
  return button != nullptr && object.Kind() == K::BitButton && button->IsPopupCloseButton();
}

}  // namespace orvek::editing
