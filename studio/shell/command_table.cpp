/*
 * Holds the commands of the main window in one constant table and answers questions about them by
 * id. A row ties an id to its menu, its texts, the condition for its use and the MainWindow method
 * that carries it out. The menu names, the tool bar and the memory-checked set are separate lists
 * that refer to the rows by menu name or id, so a changed id or name must be changed in them too.
 * Nothing here runs a command or keeps state; callers get read-only views and pointers into the
 * table.
 */
#include <algorithm>

#include "studio/shell/commands.h"
#include "studio/shell/main_window.h"

namespace orvek::studio {
namespace {

using A = Availability;
using M = MainWindow;

// clang-format off
constexpr Command kCommands[] = {
    {451, "File", "&New...", "", A::Always, "new", "New Application", "Start a new application.", &M::NewApplication},
    {452, "File", "&Open...", "", A::Always, "open", "Open Application", "Open an existing application.", &M::OpenApplication},
    {902, "File", "&Close", "Ctrl+F4", A::WithProject, "", "", "Close the application.", &M::CloseApplication},
    {454, "File", "&Save", "F2", A::WithProject, "save", "Save Application", "Save the application.", &M::SaveApplication, true},
    {903, "File", "Save &As...", "", A::WithProject, "", "", "Save the application under another name.", &M::SaveApplicationAs},
    {931, "File", "I&nformation...", "", A::WithProject, "", "", "Title, author and description of the application.", &M::ShowApplicationInformation},
    {906, "File", "&Import...", "", A::Always, "", "", "Import the wizard objects' texts from a file.", &M::ImportTexts, true},
    {907, "File", "&Export...", "", A::Always, "", "", "Export the wizard objects' texts into a file.", &M::ExportTexts},
    {1025, "File", "Export &Tag List...", "", A::WithProject, "", "", "Write the tag list to a CSV file.", &M::ExportTags},
    {904, "File", "&Print...", "", A::WithProject, "", "", "Print a report of the application.", &M::PrintApplication, true},
    {216, "File", "E&xit", "Alt+F4", A::Always, "", "Exit Application", "Exit", &M::Exit},
    {462, "", "Exit", "", A::Always, "exit", "Exit Application", "Exit", &M::Exit},

    {475, "Define", "&Unit Settings...", "F3", A::WithProject, "settings", "Unit Settings", "Unit settings.", &M::EditUnitSettings},
    {450, "Define", "&Network Configuration...", "F4", A::WithProject, "network", "Network Configuration", "Configure network for the application.", &M::ConfigureNetwork},
    {456, "Define", "&Tag database...", "F5", A::WithProject, "tags", "Tags ", "Define Tags.", &M::EditTags},
    {457, "Define", "&Screens...", "F6", A::WithProject, "screens", "Screens", "Define Screens.", &M::OpenScreens},
    {458, "Define", "&Global Keys...", "F7", A::WithProject, "keys", "Global Keys", "Define Global Keys.", &M::EditGlobalKeys},
    {459, "Define", "&Alarms...", "F8", A::WithProject, "alarms", "Define Alarms", "Define Alarms.", &M::EditAlarms},
    {460, "Define", "Application Tas&klists...", "F9", A::WithProject, "tasks", "Application Task-lists", "Define Power-Up and Global task lists.", &M::EditApplicationTasks},
    {1006, "Define", "&Ladder Logic Block...", "F10", A::WithProject, "", "Ladder logic block", "Ladder logic block", &M::EditLadderBlocks, true},
    {1008, "Define", "High speed &interrupt...", "F11", A::WithBlocks, "", "High speed counter/interrupt", "High speed counter/interrupt", &M::ConfigureHighSpeedCounters},
    {1011, "Define", "High speed Ti&mer...", "", A::WithBlocks, "", "High speed timer interrupt", "High speed timer interrupt", &M::ConfigureHighSpeedTimer},
    {455, "Define", "&Data Logger...", "", A::WithProject, "logger", "Data Logger", "Data Logger", &M::EditDataLogger},
    {1013, "Define", "Configure &PID Block...", "", A::WithBlocks, "", "PID Block", "PID Block", &M::ConfigurePidBlocks},
    {1014, "Define", "16-Point &Linearization...", "", A::WithBlocks, "", "16-Point Linearization", "16-Point Linearization", &M::ConfigureLinearization},
    {1015, "Define", "Time Proportional P&WM Configuration...", "", A::WithBlocks, "", "Time Proportional PWM Configuration", "Time Proportional PWM Configuration", &M::ConfigureTimePropPwm},
    {1016, "Define", "Pulse &Output...", "", A::WithBlocks, "", "Pulse output", "Pulse output", &M::ConfigurePulseOutputs},
    {1018, "Define", "Analog &Configuration...", "", A::WithProject, "analog", "Analog Configuration", "Analog Configuration", &M::ConfigureAnalogChannels},
    {1024, "Define", "Analog T&otalizer...", "", A::WithBlocks, "", "Analog Totalizer", "Analog Totalizer", &M::ConfigureTotalizers},
    // Shown while the screens are edited, which brings its tool window.
    {1010, "Define", "Hide &Project Tools...", "F12", A::WhileEditing, "", "", "Hide or show the project tools.", &M::RunEditorCommand, true},

    {129, "Screen", "&New...", "", A::WhileEditing, "", "New Screen", "Define a new screen.", &M::RunEditorCommand},
    {121, "Screen", "&Delete", "", A::WhileEditing, "", "Delete Screen", "Delete the screen.", &M::RunEditorCommand},
    {122, "Screen", "D&uplicate", "", A::WhileEditing, "", "Duplicate Screen", "Copy the screen with its objects.", &M::RunEditorCommand},
    {120, "Screen", "&Initialize", "", A::WhileEditing, "", "Initialize Screen", "Delete every object of the screen.", &M::RunEditorCommand},
    {130, "Screen", "Screen &Information...", "", A::WhileEditing, "", "Screen Information", "Number, name and settings of the screen.", &M::RunEditorCommand},
    {152, "Screen", "&View All Screens", "", A::WhileEditing, "", "View All Screens", "All screens, to choose one.", &M::RunEditorCommand, true},
    {144, "Screen", "Se&lect Screen...", "", A::WhileEditing, "", "Select Screen", "Choose the screen to edit.", &M::RunEditorCommand},
    {171, "Screen", "&Task-lists of Screen...", "", A::WhileEditing, "", "Screen task lists", "The tasks before showing, while showing and after hiding the screen.", &M::RunEditorCommand},
    {116, "Screen", "&Keys of Screen...", "", A::WhileEditing, "", "Keys of Screen", "The task lists of the screen's own keys.", &M::RunEditorCommand},
    {143, "Screen", "&Character Set...", "", A::WhileEditing, "", "Character Set", "Every character of the panel font, to type into the text.", &M::RunEditorCommand},
    {172, "Screen", "Zoom &In", "", A::WhileEditing, "", "Zoom In", "Show the screen larger.", &M::RunEditorCommand, true},
    {173, "Screen", "Zoom &Out", "", A::WhileEditing, "", "Zoom Out", "Show the screen smaller.", &M::RunEditorCommand},
    {128, "Screen", "Show Alpha-numeric &Grid", "", A::WhileEditing, "", "Alpha-numeric grid", "Show or hide the grid dots.", &M::RunEditorCommand},
    {127, "Screen", "Show Touch-screen G&rid", "", A::WhileEditing, "", "Touch-screen grid", "Show or hide the touch cells.", &M::RunEditorCommand},
    {918, "Screen", "Grid &Configuration...", "", A::WhileEditing, "", "", "Grid steps and snapping.", &M::RunEditorCommand},
    {914, "Screen", "Hide &Screen Tools", "", A::WhileEditing, "", "", "", &M::RunEditorCommand, true},
    {917, "Screen", "&Close Screens session", "", A::WhileEditing, "", "", "Close the screen editor.", &M::CloseScreenSession},

    {212, "Objects", "&Selector", "", A::WhileEditing, "", "Selector", "Select, move and size objects.", &M::RunEditorCommand},
    {101, "Objects", "&Text", "", A::WhileEditing, "", "Text", "", &M::RunEditorCommand, true},
    {207, "Objects", "&Data Entry", "", A::WhileEditing, "", "Data Entry", "", &M::RunEditorCommand},
    {197, "Objects", "Display &data", "", A::WhileEditing, "", "Display data", "", &M::RunEditorCommand},
    {176, "Objects", "T&ime", "", A::WhileEditing, "", "Time", "", &M::RunEditorCommand},
    {177, "Objects", "D&ate", "", A::WhileEditing, "", "Date", "", &M::RunEditorCommand},
    {179, "Objects", "A&larm", "", A::WhileEditing, "", "Display Alarms", "", &M::RunEditorCommand},
    {108, "Objects", "&Rectangle", "", A::WhileEditing, "", "Rectangle", "", &M::RunEditorCommand, true},
    {109, "Objects", "&Ellipse", "", A::WhileEditing, "", "Ellipse", "", &M::RunEditorCommand},
    {112, "Objects", "R&ound Rectangle", "", A::WhileEditing, "", "Round Rectangle", "", &M::RunEditorCommand},
    {110, "Objects", "&Line", "", A::WhileEditing, "", "Line", "", &M::RunEditorCommand},
    {157, "Objects", "&Fillgauge", "", A::WhileEditing, "", "Single Fillgauge", "", &M::RunEditorCommand},
    {113, "Objects", "&Bitmap", "", A::WhileEditing, "", "Bitmap", "", &M::RunEditorCommand},
    {241, "Objects", "Text &Wizard", "", A::WhileEditing, "", "Multi Language Text Wizard", "", &M::RunEditorCommand, true},
    {189, "Objects", "Bit-&Button", "", A::WhileEditing, "", "Bit-Button", "", &M::RunEditorCommand},
    {230, "Objects", "Wo&rd-Button", "", A::WhileEditing, "", "Word-Button", "", &M::RunEditorCommand},
    {198, "Objects", "Bit-La&mp", "", A::WhileEditing, "", "Bit-Lamp", "", &M::RunEditorCommand},
    {234, "Objects", "Word-Lam&p", "", A::WhileEditing, "", "Word-Lamp", "", &M::RunEditorCommand},
    {228, "Objects", "M&ultiple fillgauge", "", A::WhileEditing, "", "Multiple fillgauge", "", &M::RunEditorCommand},
    {226, "Objects", "Analog &Meter", "", A::WhileEditing, "", "Analog Meter", "", &M::RunEditorCommand},
    {227, "Objects", "Numeric &Keypad", "", A::WhileEditing, "", "Numeric Keypad", "", &M::RunEditorCommand},
    {244, "Objects", "ASCII Ke&ypad", "", A::WhileEditing, "", "ASCII Keypad", "", &M::RunEditorCommand},
    {1017, "", "ASCII Keypad Settings", "", A::WhileEditing, "", "", "", &M::EditAsciiKeypadSettings},
    {235, "Objects", "Tre&nd", "", A::WhileEditing, "", "Real Time Trend", "", &M::RunEditorCommand},
    {236, "Objects", "&Historical Trend", "", A::WhileEditing, "", "Historical Trend", "", &M::RunEditorCommand},
    {806, "Objects", "Font &5 x 7", "", A::WhileEditing, "", "", "", &M::RunEditorCommand, true},
    {809, "Objects", "Font &7 x 14", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {807, "Objects", "Font &10 x 14", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {808, "Objects", "Font &20 x 28", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {317, "Objects", "Border &Single", "", A::WhileEditing, "", "Single border", "", &M::RunEditorCommand, true},
    {319, "Objects", "Border D&ouble", "", A::WhileEditing, "", "Double border", "", &M::RunEditorCommand},
    {103, "Objects", "Fl&ash", "", A::WhileEditing, "", "Flash", "", &M::RunEditorCommand},
    {106, "Objects", "S&croll", "", A::WhileEditing, "", "Scroll", "", &M::RunEditorCommand},
    {911, "Objects", "Speed Slow", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {912, "Objects", "Speed Medium", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {913, "Objects", "Speed Fast", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {324, "Objects", "Text Colour...", "", A::WhileEditing, "", "", "", &M::RunEditorCommand, true},
    {321, "Objects", "Text Background Colour...", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {305, "Objects", "Line Colour...", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {308, "Objects", "Fill Colour...", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {425, "Objects", "Fill Pattern...", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {427, "Objects", "Pattern Colour...", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},
    {211, "Objects", "Animation &Properties...", "", A::WhileEditing, "", "Animation properties", "Show, hide, flash or colour the selected object by a tag.", &M::RunEditorCommand, true},
    {915, "Objects", "Hide O&bjects Tools", "", A::WhileEditing, "", "", "", &M::RunEditorCommand},

    {337, "Tools", "&Undo", "Ctrl+Z", A::WhileEditing, "", "Undo", "Undo the last action.", &M::RunEditorCommand},
    {339, "Tools", "&Redo", "", A::WhileEditing, "", "Redo", "Redo the action undone last.", &M::RunEditorCommand},
    {190, "Tools", "Select &All", "Ctrl+A", A::WhileEditing, "", "Select All", "Select every object of the screen.", &M::RunEditorCommand, true},
    {154, "Tools", "Cu&t", "Ctrl+X", A::WhileEditing, "", "Cut", "", &M::RunEditorCommand},
    {155, "Tools", "&Copy", "Ctrl+C", A::WhileEditing, "", "Copy", "", &M::RunEditorCommand},
    {156, "Tools", "&Paste Object(s)", "Ctrl+V", A::WhileEditing, "", "Paste", "", &M::RunEditorCommand},
    {210, "Tools", "&Edit", "", A::WhileEditing, "", "Edit", "Edit the selected object.", &M::RunEditorCommand, true},
    {232, "Tools", "Send &Back", "", A::WhileEditing, "", "Send Back", "", &M::RunEditorCommand},
    {233, "Tools", "Bring &Front", "", A::WhileEditing, "", "Bring Front", "", &M::RunEditorCommand},
    {341, "Tools", "&Group", "", A::WhileEditing, "", "Group", "", &M::RunEditorCommand},
    {343, "Tools", "U&ngroup", "", A::WhileEditing, "", "Ungroup", "", &M::RunEditorCommand},
    {115, "Tools", "Right R&otate", "", A::WhileEditing, "", "Right Rotate", "", &M::RunEditorCommand},
    {191, "Tools", "&Top Alignment", "", A::WhileEditing, "", "Top Alignment", "", &M::RunEditorCommand, true},
    {192, "Tools", "Botto&m Alignment", "", A::WhileEditing, "", "Bottom Alignment", "", &M::RunEditorCommand},
    {193, "Tools", "R&ight Alignment", "", A::WhileEditing, "", "Right Alignment", "", &M::RunEditorCommand},
    {194, "Tools", "&Left Alignment", "", A::WhileEditing, "", "Left Alignment", "", &M::RunEditorCommand},
    {195, "Tools", "Middle &Vertical Alignment", "", A::WhileEditing, "", "Middle Vertical Alignment", "", &M::RunEditorCommand},
    {196, "Tools", "Middle &Horizontal Alignment", "", A::WhileEditing, "", "Middle Horizontal Alignment", "", &M::RunEditorCommand},
    {414, "Tools", "Space &Across", "", A::WhileEditing, "", "Space Across", "", &M::RunEditorCommand, true},
    {415, "Tools", "Space Verti&cal", "", A::WhileEditing, "", "Space Vertical", "", &M::RunEditorCommand},
    {416, "Tools", "Make Same &Width", "", A::WhileEditing, "", "Make Same Width", "", &M::RunEditorCommand},
    {420, "Tools", "Make Same H&eight", "", A::WhileEditing, "", "Make Same Height", "", &M::RunEditorCommand},
    {418, "Tools", "Make Same &Size", "", A::WhileEditing, "", "Make Same Size", "", &M::RunEditorCommand},
    {916, "Tools", "H&ide Tools", "", A::WhileEditing, "", "", "", &M::RunEditorCommand, true},

    {921, "Communicate", "Communication &Port...", "", A::Always, "", "", "The serial port of downloads and uploads.", &M::ChooseComPort},
    {477, "Communicate", "&Download...", "", A::WithProject, "download", "Download", "Downloading to the Orvek.", &M::Download},
    {453, "Communicate", "&Upload...", "", A::Always, "upload", "Upload", "Uploading from the Orvek.", &M::Upload},
    {1021, "Communicate", "&Ethernet Settings...", "", A::WithProject, "", "", "The panel's network settings, sent over the serial port.", &M::EditEthernetSettings, true},
    {1020, "Communicate", "Communication &Mode...", "", A::Always, "", "", "Serial, USB or Ethernet transfers.", &M::ChooseCommunicationMode},

    {1003, "Utilities", "&Off Line Simulation...", "", A::WithProject, "", "Off Line Simulation", "Run the application and its ladder logic on an emulated panel.", &M::SimulateOffLine},
    {1022, "Utilities", "On Line &Ladder Monitor...", "", A::NotBuilt, "", "", "", nullptr},
    {1023, "Utilities", "On Line &Screen Monitor...", "", A::WithProject, "", "On Line Screen Monitor", "Watch and set the panel's tags over Modbus.", &M::StartScreenMonitor},
    {924, "Utilities", "&Memory Status...", "", A::WithProject, "memory", "Memory Status", "How much of the unit's memory the application takes.", &M::ShowMemoryStatus, true},
    {905, "Utilities", "&PLC Selection...", "", A::Always, "", "", "Choose the PLCs that new applications offer.", &M::ShowPlcSelectionNote},
    {1001, "Utilities", "&Font Editor...", "", A::WithProject, "", "Font Editor", "Edit the panel fonts glyph by glyph.", &M::StartFontEditor, true},
    {1012, "Utilities", "Display Logged &Data...", "", A::WithProject, "", "Display Logged Data", "Show the logged data of the last upload as text.", &M::DisplayLoggedData},
    {1005, "Utilities", "&Image Conversion to bmp...", "", A::NotBuilt, "", "", "", nullptr},
    {1002, "Utilities", "&Clear Picture Library", "", A::Always, "", "", "Remove the pictures that no object uses.", &M::ClearPictures},
    {1009, "Utilities", "Con&vert Application...", "", A::WithProject, "", "", "Move the application to another model of its family.", &M::ConvertApplication},

    {461, "Help", "&Index", "F1", A::Always, "help", "Help ", "Help.", &M::ShowHelpIndex},
    {926, "Help", "&About ORVEK...", "", A::Always, "", "", "", &M::ShowAbout, true},
};
// clang-format on

constexpr std::string_view kMenus[] = {"File",  "Define",      "Screen",    "Objects",
                                       "Tools", "Communicate", "Utilities", "Help"};
// Ids in tool bar order, from left to right. A 0 stands between groups and is no command, since no
// row has that id: 451, 452 and 454 form the first group, and 475 starts the next. Every other
// number must be the id of a row, or looking it up gives null. The rows named here all carry a
// short name such as "new" or "save" in their sixth field. Exit needs two rows for this reason:
// 216 is in the File menu without such a name, while 462 has "exit" but no menu, and both call the
// same method.
constexpr int kToolBar[] = {451, 452, 454,  0, 475, 450, 456, 457, 458, 459,
                            460, 455, 1018, 0, 477, 453, 0,   461, 462};
// The order has no meaning, because the list is only searched. It covers two menus: 129, 122, 116
// and 171 are commands of the Screen menu, while 460, 458, 450, 456 and 459 belong to Define.
// Neighbours in those menus can be left out on purpose of this list: 121 deletes a screen and 457
// opens the screens, and neither is in it. A new command is not covered until its id is added
// here, as nothing in its table row says so.
constexpr int kMemoryCheckedCommands[] = {129, 122, 116, 171, 460, 458, 450, 456, 459};

}  // namespace

// The span covers the rows in the order written, which is also menu order: rows of one menu stand
// together, and the menus follow each other as in MenuNames. Rows 462 and 1017 have an empty menu
// name, so code that walks the table by menu must expect rows that match none. Rows 1022 and 1005,
// marked NotBuilt, have a null method, and calling through it would be undefined behaviour; test
// it first. The table is a compile-time constant, so the span stays valid for the whole run and
// can be used even during static initialization.
std::span<const Command> CommandTable() { return kCommands; }

// Finds a row by its id with a walk from the top. The ids are not sorted (451, 452, 902, 454), so
// a binary search would miss rows. The result points into the table: the caller does not own it
// and may keep it. A result that is not null means only that the row exists, not that it can run,
// since 1022 is found although its method is null. Many rows share RunEditorCommand, so the method
// alone does not tell which command was meant and the id has to be kept with it.
const Command* FindCommand(int id) {
  // The loop variable must stay a reference. With a copy, the address returned below would point
  // to a local object that is gone once the function returns.
  for (const Command& command : kCommands) {
    // The first match wins, so a second row with the same id could never be found. Ids have to
    // stay unique; the compiler does not check this. For 454 the walk passes 451, 452 and 902 and
    // stops at the fourth row.
    if (command.id == id) return &command;
  }
  // Reached for an id without a row, including the 0 that stands between tool bar groups. A caller
  // that looks up the tool bar's numbers has to handle the 0 or this null before it uses the
  // result.
  return nullptr;
}

// Eight names, in menu order from File to Help. Rows refer to a menu by the same text, so the
// spelling must match exactly: a row with a name that is not in this list would belong to no menu,
// and no error would show it. To rename a menu, change the name here and in each of its rows
// together. The views refer to string literals and stay valid as long as the program runs.
std::span<const std::string_view> MenuNames() { return kMenus; }

// Gives the zeros along with the ids, so the length of the span is not the number of commands: 19
// entries hold 16 ids and 3 zeros. The numbers are keys for FindCommand, not positions in the
// table.
std::span<const int> ToolBarCommands() { return kToolBar; }

// Tells whether the command is in the memory-checked set; it neither measures memory nor refuses
// anything, which is left to the caller. An id that is not in the set gives false, and so does 0
// or a number without a row, so no lookup is needed beforehand. For example, 122 (duplicate a
// screen) gives true and 121 (delete it) gives false.
bool ChecksMemoryFirst(int id) {
  // std::find returns the end position when nothing matches, so any other position means that the
  // id is in the set. The search is linear, which lets the ids stand in any order.
  return std::find(std::begin(kMemoryCheckedCommands), std::end(kMemoryCheckedCommands), id) !=
         std::end(kMemoryCheckedCommands);
}

}  // namespace orvek::studio
