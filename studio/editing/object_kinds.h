// What the editor asks of an object's kind: the tool that makes it, its name in messages, whether
// it sizes with the handles, lies on the character grid or may not be overlapped.
#pragma once

#include <optional>
#include <string_view>

#include "studio/model/screen_object.h"

namespace orvek::editing {

using model::ObjectTypeCode;
using model::ScreenObject;

/// The object tools: the command identifiers of the Objects menu and the palettes.
namespace tool {
inline constexpr int kNone = 0;
inline constexpr int kSelector = 212;
inline constexpr int kText = 101;
inline constexpr int kRectangle = 108;
inline constexpr int kEllipse = 109;
inline constexpr int kLine = 110;
inline constexpr int kPolygon = 111;
inline constexpr int kRoundRectangle = 112;
inline constexpr int kBitmap = 113;
inline constexpr int kBar = 157;
inline constexpr int kBarSecond = 158;
inline constexpr int kTime = 176;
inline constexpr int kDate = 177;
inline constexpr int kError = 178;
inline constexpr int kAlarm = 179;
inline constexpr int kPasswordKeypad = 180;
inline constexpr int kPasswordEntry = 181;
inline constexpr int kBitButton = 189;
inline constexpr int kDisplayData = 197;
inline constexpr int kBitLamp = 198;
inline constexpr int kHistoryAlarm = 200;
inline constexpr int kTouchArea = 202;
inline constexpr int kDataEntry = 207;
inline constexpr int kScale = 219;
inline constexpr int kPieChart = 220;
inline constexpr int kThumbWheel = 221;
inline constexpr int kRadioButton = 222;
inline constexpr int kMotor = 224;
inline constexpr int kMeter = 226;
inline constexpr int kKeypad = 227;
inline constexpr int kMultibar = 228;
inline constexpr int kXyGraph = 229;
inline constexpr int kWordButton = 230;
inline constexpr int kWordLamp = 234;
inline constexpr int kTrend = 235;
inline constexpr int kHistoryTrend = 236;
inline constexpr int kTextWizard = 241;
inline constexpr int kPopupDataEntry = 242;
inline constexpr int kTextKeypad = 244;
}  // namespace tool

/// How a tool's gesture places: where its press starts and its corner ends.
enum ToolTrait : unsigned {
  kDrawsShape = 1u << 0,        ///< A rectangle, ellipse or round rectangle: none when too small.
  kStartsOnCell = 1u << 1,      ///< The press starts on a character cell.
  kStartsOnGrid = 1u << 2,      ///< The press starts on a zoomed pixel and the snapping grid.
  kEndsOnCells = 1u << 3,       ///< The drag ends on the cells, as a text's.
  kCornerOnGrid = 1u << 4,      ///< The corner snaps to the drawing or touch grid.
  kCornerOnZoomStep = 1u << 5,  ///< The corner covers its whole zoomed pixel.
  /// On a character panel it starts and ends on the cells instead, as the bar graph.
  kCellsOnCharacterPanels = 1u << 6,
};

/// One object tool: its menu text and hint, and the kind it makes.
struct ToolInfo {
  int code = 0;
  std::string_view name;
  std::string_view hint;
  ObjectTypeCode kind = ObjectTypeCode::Rectangle;
  /// The palette's property set: 1 text-type, 2 graphic, 0 none, -1 leaves it as it is.
  int group = -1;
  /// What placing answers for a tool that makes no object; empty for the others.
  std::string_view answer;
  unsigned traits = 0;  ///< `ToolTrait` bits.
};

/// Every object tool; none for another code.
const ToolInfo* FindTool(int code);

/// Whether the tool stays chosen after its sheet was cancelled: the numeric keypad, the multiple
/// bar graph, the trends and the text wizard. Every other cancel leaves no tool.
bool KeepsToolOnCancel(int code);

/// Whether the tool's gesture has the trait on the display.
bool ToolHas(int code, ToolTrait trait, bool textDisplay);

/// What the editor's commands ask of a kind.
enum KindTrait : unsigned {
  kTrendKind = 1u << 0,       ///< Counts against the trend limits.
  kPasteProtected = 1u << 1,  ///< A paste may not overlap it.
  kStacked = 1u << 2,         ///< Keeps its level: no send back or bring front over it.
  kKeepsSquare = 1u << 3,     ///< Takes equal sides when sized with Shift.
};

/// Whether the kind has the trait.
bool KindHas(ObjectTypeCode kind, KindTrait trait);

/// Whether the objects of the current tool may flash or scroll. What they may not do is taken off
/// the edit settings, so that a new object does not take it from the tool chosen before; a tool
/// that leaves the palette's property set as it is changes nothing, and gives none.
struct EffectChoice {
  bool flash = false;
  bool scroll = false;
};
std::optional<EffectChoice> KeepEffectsForTool(struct EditSettings& style, int tool,
                                               bool textDisplay, bool ev3);

/// The tool that makes the kind, and the kind's name in messages; 0 and empty for other kinds.
int SelectToolForObjectKind(ObjectTypeCode kind);
std::string_view TypeNameOf(ObjectTypeCode kind);

/// Whether the object sizes with the handles and the make-same-size commands. `selected` is the
/// number of selected objects: picture-styled buttons and lamps size only alone.
bool CanResizeObject(const ScreenObject& object, int selected);

/// Whether the object lies on the character grid.
bool IsTextCellObject(const ScreenObject* object, bool textDisplay);

/// An object that nothing may overlap: data entries, buttons that act as buttons, word buttons,
/// trends, an ASCII register display, and keypads where `keypadsProtected`.
bool IsProtectedFromOverlap(const ScreenObject& object, bool keypadsProtected);

/// A bit button whose press task hides its popup: it is neither moved, sized nor deleted.
bool IsPopupCloseButton(const ScreenObject& object);

}  // namespace orvek::editing
