/*
 * Finds the tool tip and the status bar text of a control by its number and puts them on a widget.
 * The texts stand in one constant table, where a row may serve several numbers. FindControlHint
 * searches it and returns a hint or nothing; ShowControlHint turns that answer into the widget's
 * tips and blanks them for a number that the table lacks. Nothing is remembered between calls, so
 * a widget that changes its number must be passed in again.
 */
#include "studio/resources/control_hints.h"

#include <initializer_list>

#include <QString>
#include <QWidget>

namespace orvek::resources {
namespace {

// One hint with the control numbers that share it; a null status means that the control has a tool
// tip but no status text of its own. The numbers live in an array that lasts as long as the row
// initialised with it, so rows belong in a static table: one built inside a function and returned
// would point to numbers that are gone.
struct Row {
  std::initializer_list<int> ids;
  const char* tip;
  const char* status;
};

// clang-format off
constexpr Row kRows[] = {
    {{101}, "Text ", "Display Text."},
    {{103}, "Flash", "Make the object Flash. (Can not be simultaneous with Scroll.)"},
    {{104, 475}, "Unit Settings", "Unit settings."},
    {{105, 456}, "Tags ", "Define Tags."},
    {{106}, "Scroll", "Allow the text to scroll. (Can not be simultaneous with Flash.)"},
    {{108}, "Rectangle", "Draw Rectangle."},
    {{109}, "Ellipse", "Draw Ellipse."},
    {{110}, "Line", "Draw Line."},
    {{111}, "Polygon", "Draw Polygon."},
    {{112}, "Round Rectangle", "Draw Round Rectangle."},
    {{113}, "Bitmap", "Display Bitmap."},
    {{115}, "Right Rotate", "Rotate the object 90 degrees to right."},
    {{116}, "Keys for Screen", "Define the Keys for the screen."},
    {{118}, "Screens for which the selected Key is defined", nullptr},
    {{120}, "Initialize Screen", "Initialize Screen."},
    {{121}, "Delete Screen", "Delete Screen."},
    {{122}, "Duplicate Screen", "Duplicate Screen."},
    {{127}, "Show/Hide Touch-screen Grid", "Shows or hides Touch-screen Grid."},
    {{128}, "Show/Hide Alpha-numeric Grid", "Shows or hides Grid."},
    {{129}, "New Screen", "New Screen."},
    {{130}, "Screen Information", "Information of the Screen."},
    {{131}, "Copy in Library", "Copy the selected object(s) in the Library"},
    {{134}, "New Tag", "Create a new tag."},
    {{136}, "Change Tag", "Modify the tag."},
    {{137}, "Add Tag", "Add the tag in the tag database."},
    {{143}, "Character Set", nullptr},
    {{144}, "Select Screen", "Select Screen."},
    {{152}, "View All Screens", "View all the defined screens."},
    {{153}, "PLC specific data", "Set PLC specific data."},
    {{154}, "Cut ", "Cut the selected object(s) and copy in the Clipboard."},
    {{155}, "Copy", "Copy the selected object(s) in the Clipboard."},
    {{156}, "Paste ", "Paste the object(s) from the Clipboard."},
    {{157}, "Single Fillgauge", "Display Fillgauge."},
    {{161}, "Delete Tag", "Delete the tag."},
    {{162}, "Import Tags", "Import the tags from any other application."},
    {{171}, "Screen TaskList", "Define the task-lists of the screen."},
    {{172}, " Zoom In", "Zoom in the Screen."},
    {{173}, " Zoom Out", "Zoom out the Screen."},
    {{176}, "Time ", "Display Time."},
    {{177}, "Date ", "Display Date."},
    {{178}, "Error", "Reserve the area for Error."},
    {{179}, "Display Alarms", "Display alarms."},
    {{185}, "Password and Legend", nullptr},
    {{186}, "Alpha-numeric Objects", "Shows Alpha-numeric Objects."},
    {{187}, "Graphic Objects", "Shows Graphic Objects."},
    {{188, 458}, "Global Keys", "Define Global Keys."},
    {{189}, " Bit Button", "Display Bit button."},
    {{190}, "Select All", "Select all objects."},
    {{191}, "Top Alignment", "Align selected objects according to topmost object."},
    {{192}, "Bottom Alignment", "Align selected objects according to the object at bottom."},
    {{193}, "Right Alignment", "Align selected objects according to rightmost object."},
    {{194}, "Left Alignment", "Align selected objects according to leftmost object."},
    // 195 aligns the objects' middles vertically and 196 horizontally, as the commands do.
    {{195}, "Middle Vertical Alignment", "Align selected objects at center vertically."},
    {{196}, "Middle Horizontal Alignment", "Align selected objects at center horizontally"},
    {{197}, "Display data", "Display Orvek's or PLC's data ie. Register or Coil status."},
    {{198}, "Bit Lamp", "Display Lamp."},
    {{200}, "Historical Alarm(s)", "Display  Historical alarms."},
    {{202}, "Touchscreen", "Mark the area as a touch screen."},
    {{207, 242}, "Data Entry", "Runtime data entry by operator."},
    {{210}, "Edit ", "Edit the object"},
    {{211}, "Animation", "Animation properties."},
    {{212}, "Selector", "Selector."},
    {{218}, "Back to Previous Menu", "Go to the previous, 'Objects' option."},
    {{219}, "Scale ", "Display Scale."},
    {{220}, "Pie-chart", "Display Pie-chart."},
    {{221}, "ThumbWheel", "Display ThumbWheel"},
    {{222}, "Radio Button ", "Display Radio Button."},
    {{224}, "Motor", "Display Motor."},
    {{226}, "Analog Meter ", "Display Analog Meter."},
    {{227}, "Numeric Keypad ", "Display Numeric keypad."},
    {{228}, "Multiple Fillgauge", "Display Multiple Fillgauge."},
    {{229}, "XY Graph", "Display Fillgauge."},
    {{230}, "Word Button", "Display Word Button."},
    {{231}, "Wizards", "Shows Wizard Objects."},
    {{232}, "Send Back", "Decrease the Z-level by one."},
    {{233}, "Bring Front", "Increase the Z-level by one."},
    {{234}, "Word Lamp", "Display Word Lamp."},
    {{235}, "Real Time Trend", "Display Trend."},
    {{236}, " Historical Trend", "Display Historical Trend."},
    {{241}, "Multi Language Text Wizard", "Display Text Wizard."},
    {{244}, "ASCII Keypad ", "Display ASCII keypad."},
    {{316, 317}, "Single Border", "Single Border."},
    {{318, 319}, "Double Border", "Double Border."},
    {{337}, "Undo ", "Undo the previous action."},
    {{339}, "Redo ", "Redo the undo action."},
    {{341}, "Group", "Form a group of all the selected objects."},
    {{343}, "Ungroup", "Seperate the objects of the group."},
    {{345}, "Network Configuration", "Select Nodes for the application."},
    {{414}, "Space Across", "Evenly spaces the selected controls horizontally."},
    {{415}, "Space Vertical", "Evenly spaces the selected controls vertically."},
    {{416}, "Make Same Width", "Resizes the selected controls to have same width."},
    {{418}, "Make Same Size", "Resizes the selected controls to have same size"},
    {{420}, "Make Same Height", "Resizes the selected controls to have same height."},
    {{450}, "Network Configuration", "Configure network for the application."},
    {{451}, "New Application", "Start a new application."},
    {{452}, "Open Application", "Open an existing application."},
    {{453}, "Upload", "Uploading from the Orvek."},
    {{454}, "Save Application", "Save the application."},
    {{455}, "Data Logger", "Data Logger"},
    {{457}, "Screens", "Define Screens."},
    {{459}, "Define Alarms", "Define Alarms."},
    {{460}, "Application Task-lists", "Define Power-Up and Global task lists."},
    {{461}, "Help ", "Help."},
    {{462}, "Exit Application", "Exit"},
    {{477}, "Download", "Downloading to the Orvek."},
    {{501, 503, 505}, "Move Task Up", nullptr},
    {{502, 504, 506}, "Move Task Down", nullptr},
    {{507, 508, 509}, "Delete Task", nullptr},
    {{801}, "Speed of Flash/Scroll", "Speed of Scrolling or Flashing whatever selected."},
    {{802}, "Font Size", "Font size."},
    {{803}, "Line Thickness", "Thickness of line."},
    {{1006}, "Ladder logic block", "Ladder logic block"},
    {{1008}, "High speed counter/interrupt", "High speed counter/interrupt"},
    {{1011}, "High speed timer interrupt", "High speed timer interrupt"},
    {{1013}, "PID Block", "PID Block"},
    {{1014}, "16-Point Linearization", "16-Point Linearization"},
    {{1015}, "Time Proportional PWM Configuration", "Time Proportional PWM Configuration"},
    {{1016}, "Pulse output", "Pulse output"},
    {{1018}, "Analog Configuration", "Analog Configuration"},
    {{1024}, "Analog Totalizer", "Analog Totalizer"},
};
// clang-format on

QString Text(std::string_view text) {
  // The length is passed because a string view need not end in a null character. The cast is there
  // because Qt counts in a signed type. Spaces at the ends, as in "Text " or " Zoom In", are kept
  // and reach the widget as they stand in the table.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Walks the table from the top and stops at the first row that lists the number. The rows need no
// order for this, but a number entered twice would show the upper row's texts and never the lower
// one's. The search is linear, which suits single lookups better than a call for every mouse move.
std::optional<ControlHint> FindControlHint(int id) {
  for (const Row& row : kRows) {
    // Any number of the row will do: 475 is the second one of its row and finds "Unit Settings",
    // just as 104 does.
    for (const int each : row.ids) {
      if (each != id) continue;
      // The status starts out absent and is filled in only from a real text. A null pointer must
      // not get into it, since making a string or a string view from null is undefined; 118, for
      // example, returns its tip with no status.
      ControlHint hint{row.tip, std::nullopt};
      if (row.status != nullptr) hint.status = row.status;
      return hint;
    }
  }
  // Reached for numbers in the gaps of the table, such as 102. The caller can thus tell an unknown
  // control from a known one without status text.
  return std::nullopt;
}

// Sets both tips of a known control with a status text, the tool tip alone when the row has none,
// and blanks both for an unknown number.
void ShowControlHint(QWidget& widget, int id) {
  const std::optional<ControlHint> hint = FindControlHint(id);
  if (!hint) {
    // The old texts must go, or a widget that now stands for another control would still show the
    // previous one's hint. Qt shows no tool tip for an empty string.
    widget.setToolTip({});
    // A single space, not an empty string: the widget then still has a status tip, one that shows
    // as blank.
    widget.setStatusTip(" ");
    return;
  }
  widget.setToolTip(Text(hint->tip));
  // Without a status text the widget's present status tip stays as it is. For 143 the tool tip
  // becomes "Character Set" and the status tip is not touched.
  if (hint->status) widget.setStatusTip(Text(*hint->status));
}

}  // namespace orvek::resources
