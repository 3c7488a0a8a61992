#include "studio/shell/main_window.h"

#include <filesystem>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/os/instance.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/help_window.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/monitor_files.h"
#include "studio/appfile/password_screen.h"
#include "studio/build/simulation.h"
#include "studio/build/unit_build.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_dialogs.h"
#include "studio/editor/screen_editor.h"
#include "studio/fblocks/analog_section.h"
#include "studio/model/memory_budget.h"
#include "studio/model/plc_catalogue.h"
#include "studio/model/product_list.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/pictures/picture_library.h"
#include "studio/resources/control_hints.h"
#include "studio/resources/help_topics.h"
#include "studio/resources/icons.h"
#include "studio/setup/block_table_dialog.h"
#include "studio/setup/com_port_dialog.h"
#include "studio/setup/download_dialog.h"
#include "studio/setup/model_pictures.h"
#include "studio/setup/new_application_dialog.h"
#include "studio/setup/nodes_dialog.h"
#include "studio/setup/unit_settings_dialog.h"
#include "studio/setup/upload_dialog.h"
#include "studio/shell/application_information.h"
#include "studio/shell/memory_details.h"
#include "studio/shell/menu_rules.h"
#include "studio/tags/alarm_dialog.h"
#include "studio/tags/key_tasks_dialog.h"
#include "studio/tags/plc_block_dialog.h"
#include "studio/tags/tag_dialog.h"
#include "studio/tags/task_list_dialog.h"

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
    {906, "File", "&Import...", "", A::NotBuilt, "", "", "", nullptr, true},
    {907, "File", "&Export...", "", A::NotBuilt, "", "", "", nullptr},
    {1025, "File", "Export &Tag List...", "", A::WithProject, "", "", "Write the tag list to a CSV file.", &M::ExportTags},
    {904, "File", "&Print...", "", A::NotBuilt, "", "", "", nullptr, true},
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
    {1008, "Define", "High speed &interrupt...", "F11", A::NotBuilt, "", "High speed counter/interrupt", "High speed counter/interrupt", nullptr},
    {1011, "Define", "High speed Ti&mer...", "", A::WithBlocks, "", "High speed timer interrupt", "High speed timer interrupt", &M::ConfigureHighSpeedTimer},
    {455, "Define", "&Data Logger...", "", A::NotBuilt, "logger", "Data Logger", "Data Logger", nullptr},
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
    {211, "Objects", "Animation &Properties...", "", A::NotBuilt, "", "Animation properties", "", nullptr, true},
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
    {1021, "Communicate", "&Ethernet Settings...", "", A::NotBuilt, "", "", "", nullptr, true},
    {1020, "Communicate", "Communication &Mode...", "", A::Always, "", "", "Serial, USB or Ethernet transfers.", &M::ChooseCommunicationMode},

    {1003, "Utilities", "&Off Line Simulation...", "", A::WithProject, "", "Off Line Simulation", "Run the application and its ladder logic on an emulated panel.", &M::SimulateOffLine},
    {1022, "Utilities", "On Line &Ladder Monitor...", "", A::NotBuilt, "", "", "", nullptr},
    {1023, "Utilities", "On Line &Screen Monitor...", "", A::NotBuilt, "", "", "", nullptr},
    {924, "Utilities", "&Memory Status...", "", A::WithProject, "memory", "Memory Status", "How much of the unit's memory the application takes.", &M::ShowMemoryStatus, true},
    {905, "Utilities", "&PLC Selection...", "", A::Always, "", "", "Choose the PLCs that new applications offer.", &M::ShowPlcSelectionNote},
    {1001, "Utilities", "&Font Editor...", "", A::NotBuilt, "", "", "", nullptr, true},
    {1012, "Utilities", "Display Logged &Data...", "", A::NotBuilt, "", "", "", nullptr},
    {1005, "Utilities", "&Image Conversion to bmp...", "", A::NotBuilt, "", "", "", nullptr},
    {1002, "Utilities", "&Clear Picture Library", "", A::Always, "", "", "Remove the pictures that no object uses.", &M::ClearPictures},
    {1009, "Utilities", "Con&vert Application...", "", A::NotBuilt, "", "", "", nullptr},

    {461, "Help", "&Index", "F1", A::Always, "help", "Help ", "Help.", &M::ShowHelpIndex},
    {926, "Help", "&About ORVEK...", "", A::Always, "", "", "", &M::ShowAbout, true},
};
// clang-format on

constexpr std::string_view kMenus[] = {"File",  "Define",      "Screen",    "Objects",
                                       "Tools", "Communicate", "Utilities", "Help"};
// The tool station, in its order; 0 is a separator.
constexpr int kToolBar[] = {451, 452, 454,  0, 475, 450, 456, 457, 458, 459,
                            460, 455, 1018, 0, 477, 453, 0,   461, 462};
// The commands that first make sure the application still fits the unit's memory.
constexpr int kMemoryCheckedCommands[] = {129, 122, 116, 171, 460, 458, 450, 456, 459};

/// Whether the keyboard's light of that name is on; none where the system does not say.
std::optional<bool> KeyboardLight(std::string_view name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/leds", error)) {
    const std::string led = entry.path().filename().string();
    if (!led.ends_with(std::string("::") + std::string(name))) continue;
    if (const auto text = os::ReadTextFile(entry.path() / "brightness")) {
      return std::atoi(text->c_str()) != 0;
    }
  }
  return std::nullopt;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }

}  // namespace

std::span<const Command> CommandTable() { return kCommands; }

const Command* FindCommand(int id) {
  for (const Command& command : kCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

MainWindow::MainWindow(const os::Installation& installation, os::Prompts& prompts)
    : installation_(installation),
      prompts_(prompts),
      session_(installation, prompts, objects_, clock_),
      ports_(std::make_unique<setup::SerialTransferPorts>(installation)) {
  setObjectName("ORVEK");
  setWindowIcon(resources::ProgramIcon());
  resize(620, 450);
  setMinimumSize(620, 450);

  settings_ = ReadUserSettings(installation_);
  mode_ = ReadModeFile(installation_);
  session_.Recent() = settings_.recent;
  transfer_.portIndex = settings_.portIndex;
  // The file dialogs start in the folder of the file last worked on.
  if (!settings_.currentFile.empty() && settings_.currentFile != "*.ovk") {
    session_.SetBrowseFolder(Path(settings_.currentFile).parent_path());
  }
  session_.onStateChanged = [this] {
    // The parts to download start again from application and firmware with every project.
    if (!session_.IsOpen()) transfer_.downloadOptions = transfer::kDefaultDownloadOptions;
    UpdateMenusForApplication();
  };

  BuildMenusAndToolBar();
  BuildStatusBar();
  qApp->installEventFilter(this);
  RebuildRecentFilesMenu();
  UpdateMenusForApplication();
}

MainWindow::~MainWindow() = default;

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // F1 asks for help wherever it is pressed: in a dialog that has a Help button, that button;
  // elsewhere the guide's front page.
  if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Insert) insertMode_ = !insertMode_;
    if (key == Qt::Key_Insert || key == Qt::Key_CapsLock || key == Qt::Key_NumLock) {
      // The keyboard's lights follow the key a moment later.
      QTimer::singleShot(50, this, [this] { UpdateKeyStateIndicators(); });
      insert_->setEnabled(insertMode_);
    }
  }
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
      static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    return QMainWindow::eventFilter(watched, event);
  }
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* help = modal->findChild<QAbstractButton*>("help");
        help != nullptr && help->isEnabled()) {
      help->click();
    }
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::BuildMenusAndToolBar() {
  std::map<std::string_view, QMenu*> menus;
  for (const std::string_view name : kMenus) {
    QMenu* menu = menuBar()->addMenu("&" + Text(name));
    menu->setObjectName(Text(name));
    menus[name] = menu;
    if (name == "Screen" || name == "Objects" || name == "Tools") editorMenus_.push_back(menu);
  }
  fileMenu_ = menus["File"];
  defineMenu_ = menus["Define"];
  for (const Command& command : kCommands) {
    QAction* action = nullptr;
    if (command.menu.empty()) {
      // A button of the tool station alone.
      action = new QAction(Text(command.text), this);
    } else {
      QMenu* menu = menus[command.menu];
      if (command.separatorBefore) menu->addSeparator();
      if (command.id == kExitCommand) recentEnd_ = menu->addSeparator();
      action = menu->addAction(Text(command.text));
    }
    action->setObjectName(QString::number(command.id));
    if (!command.shortcut.empty()) action->setShortcut(QKeySequence(Text(command.shortcut)));
    if (!command.icon.empty()) action->setIcon(resources::CommandIcon(command.icon));
    action->setToolTip(command.tip.empty() ? Text(command.text).remove('&').remove("...")
                                           : Text(command.tip).trimmed());
    action->setStatusTip(Text(command.status));
    // The hint table speaks for every command that has a row in it.
    if (const auto hint = resources::FindControlHint(command.id)) {
      action->setToolTip(Text(hint->tip).trimmed());
      if (hint->status) action->setStatusTip(Text(*hint->status));
    }
    const int id = command.id;
    connect(action, &QAction::triggered, this, [this, id] { Run(id); });
    actions_[id] = action;
  }

  QToolBar* tools = addToolBar("Project Tools");
  tools->setObjectName("toolstation");
  tools->setMovable(false);
  tools->setIconSize(QSize(24, 24));
  for (const int id : kToolBar) {
    if (id == 0) {
      tools->addSeparator();
    } else {
      tools->addAction(actions_.at(id));
      tools->widgetForAction(actions_.at(id))->setObjectName(QString("tool%1").arg(id));
    }
  }
}

void MainWindow::BuildStatusBar() {
  message_ = new QLabel(this);
  message_->setObjectName("message");
  statusBar()->addWidget(message_, 1);
  cursor_ = new QLabel(this);
  cursor_->setObjectName("cursor");
  cursor_->setMinimumWidth(90);
  cursor_->setStyleSheet("color: rgb(0, 0, 128)");
  statusBar()->addPermanentWidget(cursor_);
  insert_ = new QLabel("Ins", this);
  insert_->setObjectName("insert");
  insert_->setEnabled(false);
  insert_->hide();
  statusBar()->addPermanentWidget(insert_);
  const auto indicator = [this](const char* text, const char* name) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setEnabled(false);
    label->hide();
    statusBar()->addPermanentWidget(label);
    return label;
  };
  caps_ = indicator("Cap", "caps");
  num_ = indicator("Num", "num");
  progress_ = new QProgressBar(this);
  progress_->setObjectName("progress");
  progress_->setFixedSize(200, 15);
  progress_->setVisible(false);
  statusBar()->addPermanentWidget(progress_);
  clock_label_ = new QLabel(this);
  clock_label_->setObjectName("clock");
  clock_label_->setMinimumWidth(48);
  clock_label_->setAlignment(Qt::AlignCenter);
  statusBar()->addPermanentWidget(clock_label_);
  const auto tick = [this] { clock_label_->setText(QTime::currentTime().toString("hh:mm")); };
  tick();
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, tick);
  timer_->start(10'000);
}

QAction* MainWindow::ActionOf(int id) const {
  const auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::ShowStatus(const QString& text) { message_->setText(text); }

void MainWindow::ShowCursorPosition(int x, int y, int zoom, int cellWidth, int cellHeight) {
  if (x == -99 && y == -99) {
    cursor_->clear();
    return;
  }
  const model::Application* app = session_.App();
  // The character displays count in cells, the graphic ones in panel pixels.
  if (app != nullptr && app->productId < 500) {
    x /= std::max(cellWidth, 1);
    y /= std::max(cellHeight, 1);
  } else {
    x = x * 10 / std::max(zoom, 1);
    y = y * 10 / std::max(zoom, 1);
  }
  cursor_->setText(QString::asprintf("X:%3d  Y:%3d", x, y));
}

void MainWindow::ShowKeyStateIndicators(bool shown) {
  insert_->setVisible(shown);
  // Where the system does not tell the lock keys' state, their fields stay away.
  caps_->setVisible(shown && KeyboardLight("capslock").has_value());
  num_->setVisible(shown && KeyboardLight("numlock").has_value());
  UpdateKeyStateIndicators();
}

void MainWindow::UpdateKeyStateIndicators() {
  insert_->setEnabled(insertMode_);
  caps_->setEnabled(KeyboardLight("capslock").value_or(false));
  num_->setEnabled(KeyboardLight("numlock").value_or(false));
}

void MainWindow::UpdateMenusForApplication() {
  UpdateWindowTitle();
  const bool open = session_.IsOpen();
  if (editor_ != nullptr && (!open || &editor_->Editing().App() != session_.App())) {
    CloseScreenSession();
    return;
  }
  for (const Command& command : kCommands) {
    QAction* action = actions_.at(command.id);
    switch (command.availability) {
      case A::Always:
        action->setEnabled(true);
        break;
      case A::WithProject:
        action->setEnabled(open && AllowedByModel(command.id));
        break;
      case A::WithBlocks:
        action->setEnabled(open && model::IsEV3OrLaterModel(session_.App()->productId) &&
                           AllowedByModel(command.id));
        break;
      case A::NotBuilt:
        action->setEnabled(false);
        break;
      case A::WhileEditing:
        action->setEnabled(editor_ != nullptr && editor_->IsAvailable(command.id));
        break;
    }
  }
  for (QMenu* menu : editorMenus_) menu->menuAction()->setVisible(editor_ != nullptr);
  // The Define menu stands in the bar while a project is open.
  if (defineMenu_ != nullptr) defineMenu_->menuAction()->setVisible(open);
  // Serial transfers are built; the older models' download and the Ethernet transfers are not.
  const bool ethernet = mode_ == CommunicationMode::Ethernet;
  actions_.at(kDownloadCommand)->setEnabled(open && !ethernet && session_.App()->IsEv3());
  actions_.at(kUploadCommand)->setEnabled(!ethernet);
  // The graphic panels have a picture library: the model of the last project tells.
  actions_.at(kClearPicturesCommand)
      ->setEnabled(lastProductId_ == 0 ||
                   model::Number(model::GetDisplayClass(lastProductId_)) >= 50);
}

bool MainWindow::AllowedByModel(int id) const {
  const model::Application* app = session_.App();
  if (app == nullptr) return false;
  // Only the models with analog inputs or outputs of their own have channels to configure.
  const bool analog = id == kAnalogConfigurationCommand &&
                      model::IsTukFamilyModel(app->productId) &&
                      !model::ProductList::Read(installation_).ModelHasNoAnalogIO(app->productId) &&
                      setup::AnalogFamilyAndVariant(app->productId).has_value();
  return ModelAllowsCommand(*app, id, analog);
}

void MainWindow::UpdateWindowTitle() { setWindowTitle(ui::ShownText(session_.Title())); }

void MainWindow::Run(int id) {
  if (id >= kFirstRecentCommand && id < kFirstRecentCommand + int(kRecentFiles)) {
    runningRecent_ = id - kFirstRecentCommand;
    OpenRecentFile();
    return;
  }
  const Command* command = FindCommand(id);
  if (command == nullptr || command->handler == nullptr) return;
  if (command->availability == A::NotBuilt) return;
  if (command->availability == A::WhileEditing && editor_ == nullptr) return;
  runningCommand_ = id;
  if (command->availability == A::WithProject && !(session_.IsOpen() && AllowedByModel(id))) {
    return;
  }
  if (command->availability == A::WithBlocks &&
      !(session_.IsOpen() && model::IsEV3OrLaterModel(session_.App()->productId) &&
        AllowedByModel(id))) {
    return;
  }
  if (session_.IsOpen() &&
      std::find(std::begin(kMemoryCheckedCommands), std::end(kMemoryCheckedCommands), id) !=
          std::end(kMemoryCheckedCommands) &&
      !prompts_.Report(model::CheckApplicationMemoryFits(*session_.App(), MeasureImage()))) {
    return;
  }
  (this->*command->handler)();
  // Every other command may have changed the project.
  if (id != kNewCommand && id != kOpenCommand && id != kSaveCommand && id != kSaveAsCommand &&
      id != kCloseCommand && id != kExitCommand) {
    session_.MarkChanged();
  }
  // Another window may have deleted a tag or a screen that the editor holds.
  if (editor_ != nullptr && id != kCloseScreensCommand) editor_->Refresh();
}

void MainWindow::RebuildRecentFilesMenu() {
  for (QAction* action : recentActions_) {
    fileMenu_->removeAction(action);
    action->deleteLater();
  }
  recentActions_.clear();
  const auto& recent = session_.Recent();
  for (std::size_t entry = 0; entry < kRecentFiles && !recent[entry].empty(); ++entry) {
    auto* action =
        new QAction(QString("&%1 %2").arg(entry + 1).arg(ui::FromPath(recent[entry])), fileMenu_);
    const int id = kFirstRecentCommand + static_cast<int>(entry);
    action->setObjectName(QString::number(id));
    connect(action, &QAction::triggered, this, [this, id] { Run(id); });
    fileMenu_->insertAction(recentEnd_, action);
    recentActions_.push_back(action);
  }
  // The recent files stand between two separators, the second being the one before Exit.
  if (!recentActions_.empty()) {
    auto* separator = new QAction(fileMenu_);
    separator->setSeparator(true);
    fileMenu_->insertAction(recentActions_.front(), separator);
    recentActions_.push_back(separator);
  }
}

bool MainWindow::CloseFirst() {
  // A text being typed is finished while its project is still there.
  if (editor_ != nullptr) editor_->Canvas().FinishTyping();
  return session_.Close();
}

void MainWindow::NewApplication() {
  if (!CloseFirst()) return;
  const auto choice = setup::RunNewApplicationDialog(this, prompts_, installation_);
  if (!choice) return;
  model::Application app = model::NewApplication(choice->productId, choice->orientation,
                                                 clock_.LocalTime(), "English (United States)");
  if (choice->analog) {
    // The channels that the chosen variant has start from their defaults.
    model::AnalogModuleConfig& analog = app.functionBlocks.analog;
    analog = *choice->analog;
    if (const auto family = setup::AnalogFamilyAndVariant(app.productId)) {
      fblocks::SetDefaultAnalogChannels(analog, app.productId, analog.inputs.count,
                                        analog.outputs.count, family->second);
    }
  }
  if (app.IsEv3() && model::ModelHasScreens(app.productId)) {
    // The panel starts at screen 1.
    app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  }
  pictures::PictureLibrary library(installation_.WorkingFolder(),
                                   objects::LibraryKindOf(app.productId));
  if (!prompts_.Report(objects::CreateNewApplicationScreens(app, library, {}))) return;
  if (app.Display() == model::DisplayClass::Graphic800x600) {
    const appfile::ImageServices services{installation_, objects_, prompts_};
    if (!prompts_.Report(appfile::ImportPasswordScreenData(app, services, library))) return;
  }
  if ((mode_ == CommunicationMode::Usb && !model::ModelHasUSBPort(app.productId)) ||
      (mode_ == CommunicationMode::Ethernet && !model::ModelHasEthernetPort(app.productId))) {
    mode_ = CommunicationMode::Serial;
  }
  if (!model::BuildAvailablePLCDriverFile(installation_, app.productId)) {
    prompts_.Notify({"Failed to create 'orvk_avl.PLC' file.", "Error"});
  }
  lastProductId_ = app.productId;
  session_.StartNew(std::move(app));
}

void MainWindow::OpenFile(const Path& file) {
  if (!session_.Open(file)) return;
  lastProductId_ = session_.App()->productId;
  (void)model::BuildAvailablePLCDriverFile(installation_, lastProductId_);
  RebuildRecentFilesMenu();
}

void MainWindow::OpenApplication() {
  if (!CloseFirst()) return;
  const auto chosen = session_.Browse(BrowseMode::Open);
  if (!chosen) return;
  // The path is opened as it was chosen: on this system letter case names another file.
  OpenFile(*chosen);
}

void MainWindow::OpenRecentFile() {
  const std::string file = session_.Recent()[static_cast<std::size_t>(runningRecent_)];
  if (file.empty() || !CloseFirst()) return;
  OpenFile(Path(file));
}

void MainWindow::ConfigureNetwork() {
  setup::RunNodesDialog(this, prompts_, installation_, *session_.App());
}

void MainWindow::EditTags() { tags::RunTagDialog(this, *session_.App(), prompts_, installation_); }

void MainWindow::EditApplicationTasks() {
  tags::RunApplicationTasksDialog(this, *session_.App(), prompts_, TaskDialogsOfOtherParts());
}

void MainWindow::ClearPictures() {
  if (session_.IsOpen()) {
    prompts_.Notify({"You must close application, for clearing picture Library.", "Information"});
    return;
  }
  pictures::ClearPictureLibrary(installation_.WorkingFolder(), prompts_);
}

void MainWindow::EditGlobalKeys() {
  tags::RunGlobalKeyTasksDialog(this, *session_.App(), prompts_, TaskDialogsOfOtherParts());
}

tags::TaskParameters MainWindow::TaskDialogsOfOtherParts() {
  return [this](QWidget* parent, int choice, const model::Task& start,
                editing::TaskListKind) -> std::optional<model::Task> {
    model::Application& app = *session_.App();
    const auto current = static_cast<std::uint16_t>(std::max(start.value, 0));
    switch (choice) {
      case editing::choice::kGotoScreen:
        if (const auto screen = editor::RunGotoScreenDialog(parent, app, current)) {
          return model::Task::GoToScreen(*screen);
        }
        return std::nullopt;
      case editing::choice::kGotoPopup:
        if (const auto popup = editor::RunGotoPopupDialog(parent, prompts_, app, current)) {
          return model::Task::GoToPopup(*popup);
        }
        return std::nullopt;
      case editing::choice::kExecuteLogicBlock:
        return tags::RunPlcBlockDialog(parent, app, installation_, prompts_, start,
                                       os::ProgramPath("Tuk"));
      default:
        return std::nullopt;
    }
  };
}

void MainWindow::EditAlarms() {
  tags::RunAlarmsDialog(this, *session_.App(), prompts_, installation_);
}

void MainWindow::ExportTags() { tags::ExportTagList(*session_.App(), prompts_); }

std::size_t MainWindow::MeasureImage() {
  const appfile::ImageServices services{installation_, objects_, prompts_};
  if (const auto image =
          appfile::WriteApplicationImage(*session_.App(), appfile::OutputKind::Project, services)) {
    return PanelPartLength(*image).value_or(image->size());
  }
  // An image that cannot be written yet is as large as it was when last saved.
  return session_.ImageSize().value_or(0);
}

void MainWindow::ConfigureAnalogChannels() {
  setup::RunAnalogConfigurationDialog(this, prompts_, installation_, *session_.App());
}

void MainWindow::ConfigureHighSpeedTimer() {
  setup::RunHighSpeedTimerForm(this, prompts_, *session_.App());
}

void MainWindow::ConfigurePidBlocks() { setup::RunPidForm(this, prompts_, *session_.App()); }

void MainWindow::ConfigureLinearization() {
  setup::RunLinearizationForm(this, prompts_, *session_.App());
}

void MainWindow::ConfigureTimePropPwm() {
  setup::RunTimePropPwmForm(this, prompts_, *session_.App());
}

void MainWindow::ConfigurePulseOutputs() {
  setup::RunPulseOutputForm(this, prompts_, *session_.App());
}

void MainWindow::ConfigureTotalizers() { setup::RunTotalizerForm(this, prompts_, *session_.App()); }

void MainWindow::EditLadderBlocks() {
  (void)tags::RunPlcBlockDialog(this, *session_.App(), installation_, prompts_, {},
                                os::ProgramPath("Tuk"));
}

namespace {

/// The steps of a build in the status bar's progress, with the window kept painted.
class StatusBarProgress : public build::BuildProgress {
 public:
  StatusBarProgress(QProgressBar& bar, bool& building) : bar_(bar), building_(building) {
    building_ = true;
    bar_.setValue(0);
    bar_.setVisible(true);
  }
  ~StatusBarProgress() override {
    bar_.setVisible(false);
    building_ = false;
  }
  void StepDone(std::size_t done, std::size_t total, std::string_view) override {
    bar_.setMaximum(static_cast<int>(total));
    bar_.setValue(static_cast<int>(done));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

 private:
  QProgressBar& bar_;
  bool& building_;
};

}  // namespace

void MainWindow::SimulateOffLine() {
  model::Application& app = *session_.App();
  if (!app.screens.HasBaseScreen()) {
    prompts_.Notify({"Screen is not defined, hence can not run simulation mode.", "Information"});
    return;
  }
  // A simulation still running holds the state folder and the close request's name: it ends
  // first, saving its state, or the new one would leave it beyond the project's reach.
  (void)os::RequestCloseAndWait(installation_, build::kSimulationTitle);
  const auto unusable = [this](const Status& why) {
    if (!why && !why.Why().text.empty()) prompts_.Report(why);
    prompts_.Notify({"Can not open downloadable file.", "Error"});
  };
  // The panel runs the images of a download: the emulated board is the panel.
  const appfile::ImageServices services{installation_, objects_, prompts_};
  if (const Status compiled =
          appfile::CompileApplication(app, appfile::OutputKind::Download, services);
      !compiled) {
    return unusable(compiled);
  }
  const auto image = appfile::WriteApplicationImage(app, appfile::OutputKind::Download, services);
  if (!image) return unusable(image);
  if (!prompts_.Report(model::CheckApplicationMemoryFits(
          app, PanelPartLength(*image).value_or(image->size())))) {
    return;
  }
  // The ladder monitor may follow the simulation's blocks.
  if (!prompts_.Report(appfile::WriteLadderBlockInfoFile(app, installation_))) return;
  const auto toolchain = build::Toolchain::Find();
  if (!prompts_.Report(toolchain)) return;
  ShowStatus("Simulating the project. Please wait...");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<os::Notice> notices;
  Status built;
  {
    StatusBarProgress progress(*progress_, building_);
    built = build::BuildSimulation(app, *image, installation_, *toolchain, &progress, notices);
  }
  QApplication::restoreOverrideCursor();
  ShowStatus("");
  if (CloseDeferredByBuild()) return;
  for (const os::Notice& notice : notices) prompts_.Notify(notice);
  // A simulation that could not be built starts nothing, not even an earlier one.
  if (!prompts_.Report(built)) return;
  prompts_.Report(os::StartProgram(
      build::SimulationCommand(app, installation_, os::ProgramPath("panel-emulator"))));
}

void MainWindow::EditUnitSettings() {
  setup::RunUnitSettingsDialog(this, prompts_, installation_, *session_.App());
}

void MainWindow::CloseApplication() { CloseFirst(); }

void MainWindow::SaveApplication() {
  if (session_.Save()) RebuildRecentFilesMenu();
}

void MainWindow::SaveApplicationAs() {
  if (session_.SaveAs()) RebuildRecentFilesMenu();
}

void MainWindow::Exit() { close(); }

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.setObjectName("rb_orvek");
  for (const int id : {451, 452, 0, 477, 453, 0, 475, 450, 456, 458, 459, 460}) {
    if (id == 0) {
      menu.addSeparator();
    } else {
      menu.addAction(actions_.at(id));
    }
  }
  menu.exec(event->globalPos());
}

bool MainWindow::CloseDeferredByBuild() {
  if (!closeAfterBuild_) return false;
  closeAfterBuild_ = false;
  QTimer::singleShot(0, this, &QWidget::close);
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The build still uses the project: the window closes once it is done.
  if (building_) {
    closeAfterBuild_ = true;
    event->ignore();
    return;
  }
  // The settings are written first, and stay written even when the user then keeps working.
  settings_.recent = session_.Recent();
  settings_.portIndex = transfer_.portIndex;
  settings_.currentFile = session_.CurrentFile();
  (void)WriteUserSettings(installation_, settings_);
  (void)WriteModeFile(installation_, mode_);
  if (!CloseFirst()) {
    event->ignore();
    return;
  }
  // A project saved at the question leads the recent files now.
  settings_.recent = session_.Recent();
  (void)WriteUserSettings(installation_, settings_);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (dynamic_cast<ui::HelpWindow*>(widget) != nullptr) widget->close();
  }
  event->accept();
}

void MainWindow::ShowMemoryStatus() {
  const model::Application& app = *session_.App();
  // The application as it stands now, not as it was last saved.
  const appfile::ImageServices services{installation_, objects_, prompts_};
  const auto image = appfile::WriteApplicationImage(app, appfile::OutputKind::Project, services);
  const std::size_t size =
      image ? PanelPartLength(*image).value_or(image->size()) : session_.ImageSize().value_or(0);
  std::optional<std::size_t> ladderCode;
  std::error_code error;
  const auto ladderFile = std::filesystem::file_size(
      installation_.Resolve("..\\Tuk\\Object\\" +
                            std::string(model::GetModelCodeString(app.productId)) + "\\Ladder.bin"),
      error);
  if (!error) ladderCode = static_cast<std::size_t>(ladderFile);
  const model::MemoryStatus status = model::ComputeMemoryStatus(app, size, ladderCode);
  QDialog dialog(this);
  dialog.setObjectName("ovkmem");
  dialog.setWindowTitle("Memory Status");
  auto* layout = new QHBoxLayout(&dialog);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  auto* grid = new QGridLayout;
  left->addLayout(grid);
  const QStringList headings = {"", "Bytes", ui::ShownText(status.scaledHeading).trimmed(), "%"};
  for (int column = 0; column < headings.size(); ++column) {
    auto* heading = new QLabel("<b>" + headings[column] + "</b>");
    heading->setAlignment(Qt::AlignRight);
    grid->addWidget(heading, 0, column);
  }
  int row = 1;
  const auto addRow = [&](const QString& name, const QString& object,
                          const model::MemoryRow& values) {
    grid->addWidget(new QLabel(name), row, 0);
    const QString texts[] = {ui::ShownText(values.bytes), ui::ShownText(values.scaled),
                             ui::ShownText(values.percent)};
    for (int column = 0; column < 3; ++column) {
      auto* label = new QLabel(texts[column].trimmed());
      label->setObjectName(object + QString::number(column));
      label->setAlignment(Qt::AlignRight);
      grid->addWidget(label, row, column + 1);
    }
    ++row;
  };
  addRow("Available", "available", status.available);
  addRow("Used", "used", status.used);
  addRow("Free", "free", status.free);
  if (status.ladder) {
    // The ladder's figures are in KB, whatever unit the application's rows use.
    grid->addWidget(new QLabel("<b>Ladder</b>"), row, 0);
    auto* kilobytes = new QLabel("<b>KB</b>");
    kilobytes->setAlignment(Qt::AlignRight);
    grid->addWidget(kilobytes, row++, 2);
    addRow("Available", "ladderAvailable", status.ladder->available);
    addRow("Used", "ladderUsed", status.ladder->used);
    addRow("Free", "ladderFree", status.ladder->free);
  }
  if (!status.loggerShare.empty()) {
    auto* logger = new QGroupBox("Logger Memory");
    auto* loggerLayout = new QHBoxLayout(logger);
    loggerLayout->addWidget(new QLabel("Alloted   :"));
    auto* share = new QLabel(ui::ShownText(status.loggerShare));
    share->setObjectName("loggerShare");
    loggerLayout->addWidget(share);
    left->addWidget(logger);
  }

  auto* details = new QTreeWidget;
  details->setObjectName("details");
  details->setRootIsDecorated(false);
  details->setHeaderLabels({"Definition Type", "Total", "Bytes"});
  for (const MemoryDetail& detail : MemoryDetailsOf(app, image ? ByteView(*image) : ByteView{})) {
    auto* item = new QTreeWidgetItem(
        {ui::ShownText(detail.kind), ui::ShownText(detail.total), ui::ShownText(detail.bytes)});
    item->setTextAlignment(1, Qt::AlignRight);
    item->setTextAlignment(2, Qt::AlignRight);
    details->addTopLevelItem(item);
  }
  for (int column = 0; column < 3; ++column) details->resizeColumnToContents(column);
  details->setMinimumWidth(details->header()->length() + 8);
  details->setMinimumHeight(details->sizeHintForRow(0) * 11 + details->header()->height());
  left->addWidget(details);

  auto* right = new QVBoxLayout;
  layout->addLayout(right);
  right->addWidget(new QLabel("<b>Global Blocks</b>"));
  auto* blocks = new QTreeWidget;
  blocks->setObjectName("globalBlocks");
  blocks->setRootIsDecorated(false);
  blocks->setHeaderLabels({"Node Address", "Block-Address"});
  blocks->setMinimumWidth(240);
  for (const std::string& line : status.globalBlocks) {
    // The line is the node address, blanks, and the block's start.
    const std::size_t gap = line.find(' ');
    const std::size_t start = line.find_first_not_of(' ', gap);
    blocks->addTopLevelItem(
        new QTreeWidgetItem({ui::ShownText(line.substr(0, gap)),
                             ui::ShownText(start == std::string::npos ? "" : line.substr(start))}));
  }
  right->addWidget(blocks, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText("&Ok");
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  right->addWidget(buttons);
  ui::RunModalDialog(dialog);
}

void MainWindow::ChooseCommunicationMode() {
  QDialog dialog(this);
  dialog.setObjectName("MODE");
  dialog.setWindowTitle("Communication Mode");
  auto* layout = new QVBoxLayout(&dialog);
  auto* box = new QGroupBox("Mode");
  auto* boxLayout = new QVBoxLayout(box);
  const char* names[] = {"Serial", "USB", "Ethernet"};
  const model::Application* app = session_.App();
  for (int mode = 0; mode < 3; ++mode) {
    auto* button = new QRadioButton(names[mode]);
    button->setObjectName(names[mode]);
    button->setChecked(static_cast<int>(mode_) == mode);
    if (app != nullptr && mode == 1) button->setEnabled(model::ModelHasUSBPort(app->productId));
    if (app != nullptr && mode == 2) {
      button->setEnabled(model::ModelHasEthernetPort(app->productId));
    }
    // The mode is taken at once; it is written when the program closes.
    connect(button, &QRadioButton::toggled, &dialog, [this, mode](bool on) {
      if (on) mode_ = static_cast<CommunicationMode>(mode);
    });
    boxLayout->addWidget(button);
  }
  layout->addWidget(box);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton("&Close", QDialogButtonBox::RejectRole)->setObjectName("close");
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  ui::RunModalDialog(dialog);
  UpdateMenusForApplication();
}

void MainWindow::ShowApplicationInformation() {
  model::Application& app = *session_.App();
  ui::FormDialog dialog(this, prompts_, "Application Information", "app_info");
  QLineEdit& title = dialog.AddText("Title", "title", 50);
  QLineEdit& author = dialog.AddText("Author", "author", 50);
  QLineEdit& password = dialog.AddText("Upload password ( Max 8 char )", "password", 8);
  // A secret: typed, never shown.
  password.setEchoMode(QLineEdit::Password);
  auto* description = new QPlainTextEdit;
  description->setObjectName("description");
  dialog.AddRow("Description", "description", description);
  const os::DateTime& edited = app.lastEdited;
  dialog.AddRow(
      "Date", "date",
      new QLabel(QString::asprintf("%02d/%02d/%d", edited.day, edited.month, edited.year)));
  dialog.AddRow(
      "Time", "time",
      new QLabel(QString::asprintf("%02d:%02d:%02d", edited.hour, edited.minute, edited.second)));
  title.setText(ui::FromAnsi(app.title));
  author.setText(ui::FromAnsi(app.author));
  password.setText(ui::FromAnsi(app.uploadPassword));
  description->setPlainText(ui::FromAnsi(app.description));
  dialog.OnAccept([&]() -> Status {
    return StoreApplicationInformation(app,
                                       {.title = ui::ToAnsi(title.text()),
                                        .author = ui::ToAnsi(author.text()),
                                        .uploadPassword = ui::ToAnsi(password.text()),
                                        .description = ui::ToAnsi(description->toPlainText())});
  });
  ui::RunModalDialog(dialog);
}

setup::TransferContext MainWindow::MakeTransferContext() {
  transfer_.mode =
      mode_ == CommunicationMode::Usb ? transfer::LinkKind::Usb : transfer::LinkKind::Serial;
  return {installation_, prompts_, *transferClock_, *ports_, transfer_};
}

void MainWindow::ChooseComPort() { setup::ShowComPortDialog(this, transfer_.portIndex); }

void MainWindow::Download() {
  model::Application& app = *session_.App();
  const auto imageSize = session_.WriteDownloadImage();
  if (!imageSize) return;
  // The unit's own firmware and ladder follow the image that was just written.
  if (!build::HasReadyMadeFirmware(app.productId)) {
    // Images of an earlier build must not go with this project, whatever becomes of this build.
    if (Status removed = build::RemoveUnitImages(app, installation_); !removed) {
      prompts_.Report(removed);
      return;
    }
    std::vector<os::Notice> notices;
    ShowStatus(build::kBuildingNotice);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Status built;
    {
      StatusBarProgress bar(*progress_, building_);
      const auto toolchain = build::Toolchain::Find();
      built = toolchain ? build::BuildUnitImages(app, installation_, *toolchain, &bar, notices)
                        : Status(toolchain.Why());
    }
    QApplication::restoreOverrideCursor();
    ShowStatus("");
    if (CloseDeferredByBuild()) return;
    for (const os::Notice& notice : notices) prompts_.Notify(notice);
    // The panel must not be given this application over an earlier firmware and ladder logic.
    if (!prompts_.Report(built)) return;
  }
  ShowStatus("Downloading from Computer to unit");
  setup::ShowTransferDialogEv4(this, MakeTransferContext(), app, *imageSize);
  ShowStatus("");
}

void MainWindow::Upload() {
  setup::UploadHost host{.projectOpen = [this] { return session_.IsOpen(); },
                         .closeProject = [this] { return CloseFirst(); },
                         .openUpload = [this](const Path& image) -> const model::Application* {
                           if (!session_.OpenUpload(image)) return nullptr;
                           lastProductId_ = session_.App()->productId;
                           (void)model::BuildAvailablePLCDriverFile(installation_, lastProductId_);
                           return session_.App();
                         },
                         .pacingProduct = lastProductId_};
  ShowStatus("Uploading from unit to Computer");
  setup::ShowTransferDialogEv3(this, MakeTransferContext(), std::move(host));
  ShowStatus("");
}

void MainWindow::ShowPlcSelectionNote() {
  if (session_.IsOpen()) {
    prompts_.Notify({"To add or remove PLC's, Close present application.", "Information"});
    return;
  }
  setup::RunPlcSelectionDialog(this, prompts_, installation_, lastProductId_);
}

void MainWindow::ShowHelpIndex() { resources::ShowHelpPage("frontpage.htm"); }

void MainWindow::ShowAbout() { ShowSplash(SplashForm::About); }

void MainWindow::ShowSplash(SplashForm form) {
  QDialog dialog(this);
  dialog.setObjectName("splash");
  dialog.setWindowTitle("About ORVEK");
  auto* layout = new QVBoxLayout(&dialog);
  auto* picture = new QPushButton;
  picture->setObjectName("picture");
  picture->setFlat(true);
  picture->setIcon(resources::ProgramIcon());
  picture->setIconSize(QSize(72, 72));
  connect(picture, &QPushButton::clicked, &dialog, &QDialog::accept);
  layout->addWidget(picture, 0, Qt::AlignCenter);
  auto* name = new QLabel("<h2>ORVEK</h2>");
  name->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);
  auto* purpose = new QLabel("Configuration software for Orvek and Tuk series products.");
  purpose->setAlignment(Qt::AlignCenter);
  layout->addWidget(purpose);
  auto* version = new QLabel;
  version->setObjectName("version");
  version->setAlignment(Qt::AlignCenter);
  if (const auto text = os::ReadTextFile(installation_.Resolve("Version.txt"))) {
    version->setText(ui::ShownText(text->substr(0, std::min(text->find('\n'), std::size_t{400}))));
  }
  layout->addWidget(version);
  // The models, as the product table draws them.
  auto* models = new QHBoxLayout;
  for (const unsigned index : {3u, 6u, 11u, 8u, 14u}) {
    auto* model = new QLabel;
    model->setPixmap(setup::DrawModelPicture(index, 64));
    models->addWidget(model);
  }
  layout->addLayout(models);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  // It closes itself after a while: a short one at start, a longer one from About.
  QTimer::singleShot(form == SplashForm::Startup ? 10'000 : 40'000, &dialog, &QDialog::accept);
  picture->setFocus();
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::studio

namespace orvek::studio {

void MainWindow::OpenScreens() {
  model::Application& app = *session_.App();
  if (editor_ != nullptr) return;
  if (!model::ModelHasScreens(app.productId)) return;
  if (app.screens.size() == 0 ||
      (app.IsEv3() && app.screens.size() == 1 && app.screens.begin()->IsPasswordScreen())) {
    model::Screen first;
    first.number = 1;
    first.name = "Screen1";
    first.background = raster::MakeRgb(240, 240, 240);
    app.screens.InsertScreenSorted(std::move(first));
  }
  editor_ = new editor::ScreenEditor(
      app, prompts_, [this](int id) { return ActionOf(id); }, this);
  editor_->onEdited = [this] { session_.MarkChanged(); };
  editor_->taskDialogs = TaskDialogsOfOtherParts();
  editor_->CheckMemoryWith({installation_, objects_, prompts_});
  editor_->UsePanelFontsOf(installation_.WorkingFolder());
  // The touch grid's cell is the project's, kept in its file.
  editor_->Editing().State().grid.touchCellWidth = session_.Grid().width;
  editor_->Editing().State().grid.touchCellHeight = session_.Grid().height;
  editor_->onTouchGridChanged = [this](int width, int height) {
    session_.Grid() = {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height)};
  };
  editor_->onStatus = [this](const QString& text) { ShowStatus(text); };
  editor_->onCursor = [this](const QString& text) { cursor_->setText(text); };
  editor_->onControlsChanged = [this] { UpdateMenusForApplication(); };
  editor_->onCloseRequested = [this] {
    QTimer::singleShot(0, this, [this] { CloseScreenSession(); });
  };
  setCentralWidget(editor_);
  // The editor's project tools stand in for the tool station.
  if (auto* station = findChild<QToolBar*>("toolstation")) station->hide();
  ShowKeyStateIndicators(true);
  if (width() < 900 || height() < 650) resize(std::max(width(), 1000), std::max(height(), 720));
  ShowStatus("No object is selected.");
  UpdateMenusForApplication();
  editor_->Canvas().setFocus();
}

void MainWindow::CloseScreenSession() {
  if (editor_ == nullptr) return;
  editor_->Canvas().FinishTyping();
  editor::ScreenEditor* closing = editor_;
  editor_ = nullptr;
  takeCentralWidget();
  // Its project may be gone already: it is neither shown nor asked anything again.
  closing->hide();
  closing->setParent(nullptr);
  closing->deleteLater();
  if (auto* station = findChild<QToolBar*>("toolstation")) station->show();
  cursor_->clear();
  ShowKeyStateIndicators(false);
  ShowStatus("");
  UpdateMenusForApplication();
}

void MainWindow::RunEditorCommand() {
  if (editor_ != nullptr) editor_->Run(runningCommand_);
}

}  // namespace orvek::studio
