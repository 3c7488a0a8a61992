/*
 * Builds the main window from the command table and carries out its commands on the one project
 * that the session holds. Menu entries, tool buttons and recent files all arrive at
 * HandleMainCommand, which tests availability and memory, calls the handler, marks the project
 * changed and refreshes the screen editor. The session answers through callbacks set in the
 * constructor, and each state change leads to UpdateMenusForApplication. Handlers that replace the
 * project go through CloseFirst and stop when it returns false. Many handlers use session_.App()
 * without a test, so their rows in the table must demand an open project.
 */
#include "studio/shell/main_window.h"

#include <bit>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/os/instance.h"
#include "platform/ui/command_icons.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/help_window.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "plugins/pulsetally/pages/counter_wizard.h"
#include "studio/appfile/password_screen.h"
#include "studio/build/ladder_adoption.h"
#include "studio/build/project_sources.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_dialogs.h"
#include "studio/editor/screen_editor.h"
#include "studio/fblocks/analog_section.h"
#include "studio/model/languages.h"
#include "studio/model/memory_budget.h"
#include "studio/model/plc_catalogue.h"
#include "studio/model/product_list.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/pictures/picture_library.h"
#include "studio/resources/control_hints.h"
#include "studio/resources/help_topics.h"
#include "studio/setup/block_table_dialog.h"
#include "studio/setup/com_port_dialog.h"
#include "studio/setup/conversion_dialog.h"
#include "studio/setup/download_dialog.h"
#include "studio/setup/ethernet_dialog.h"
#include "studio/setup/model_pictures.h"
#include "studio/setup/network_settings_dialog.h"
#include "studio/setup/new_application_dialog.h"
#include "studio/setup/nodes_dialog.h"
#include "studio/setup/unit_settings_dialog.h"
#include "studio/setup/upload_dialog.h"
#include "studio/shell/application_information.h"
#include "studio/shell/keyboard_hook.h"
#include "studio/shell/memory_status_dialog.h"
#include "studio/shell/menu_rules.h"
#include "studio/tags/alarm_dialog.h"
#include "studio/tags/key_tasks_dialog.h"
#include "studio/tags/plc_block_dialog.h"
#include "studio/tags/tag_dialog.h"
#include "studio/tags/task_list_dialog.h"
#include "studio/tags/text_exchange_dialogs.h"

namespace orvek::studio {
namespace {

using A = Availability;
using appfile::CommunicationMode;
using appfile::kRecentFiles;

/// Whether the keyboard's light of that name is on; none where the system does not say.
std::optional<bool> KeyboardLight(std::string_view name) {
  // Linux lists the lights as folders such as "input3::capslock", so the name is compared from the
  // double colon to the end. A missing folder sets the error and the loop does not run, which
  // leads to the empty result at the end.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/leds", error)) {
    const std::string led = entry.path().filename().string();
    if (!led.ends_with(std::string("::") + std::string(name))) continue;
    // The first matching light that can be read decides; an unreadable one is passed over. A
    // brightness of 0 is off, any other number is on.
    if (const auto text = os::ReadTextFile(entry.path() / "brightness")) {
      return std::atoi(text->c_str()) != 0;
    }
  }
  return std::nullopt;
}

// The length goes along because a string_view need not end in a zero byte.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }

}  // namespace

// The order below matters. The settings come first because the recent files and the port are taken
// from them. The session's callbacks write to message_ and to the menu actions, so nothing may
// open a project before both Build methods have run. The keyboard hook touches insert_, so it is
// installed after the status bar exists. The menu update comes last because it looks up the action
// of each command.
MainWindow::MainWindow(const os::Installation& installation, os::Prompts& prompts)
    : installation_(installation),
      prompts_(prompts),
      session_(installation, prompts, objects_, clock_),
      ports_(std::make_unique<setup::SerialTransferPorts>(installation)) {
  setObjectName("ORVEK");
  setWindowIcon(ui::ProgramIcon());
  resize(620, 450);
  setMinimumSize(620, 450);

  settings_ = appfile::ReadUserSettings(installation_);
  mode_ = appfile::ReadModeFile(installation_);
  session_.Recent() = settings_.recent;
  transfer_.portIndex = settings_.portIndex;
  // The file dialogs start in the folder of the file last worked on.
  if (!settings_.currentFile.empty() && settings_.currentFile != "*.ovk") {
    // An empty name and the bare pattern "*.ovk" name no file, so they give no folder to start in.
    session_.SetBrowseFolder(Path(settings_.currentFile).parent_path());
  }
  session_.SetDialogParent(this);
  session_.onStatus = [this](std::string_view text) {
    ShowStatus(Text(text));
    // Opening and saving hold the event loop: the line is drawn now, not after them.
    message_->repaint();
  };
  session_.onStateChanged = [this] {
    // The parts to download start again from application and firmware with every project.
    if (!session_.IsOpen()) transfer_.downloadOptions = transfer::kDefaultDownloadOptions;
    // A new or closed project prints from its first page, with nothing chosen.
    if (session_.App() != printedApp_) {
      // Projects are told apart by the address of their application object. A state change that
      // keeps the object, such as one after saving in place, therefore leaves the print selection
      // as it was.
      printedApp_ = session_.App();
      printSelection_ = {};
      printedPages_ = 0;
      // The logged data of today, until the engineer chooses other dates.
      const os::DateTime today = clock_.LocalTime();
      // The first and last date are equal, which makes a range of one day.
      printSelection_.from = printSelection_.to = {today.day, today.month, today.year};
    }
    UpdateMenusForApplication();
  };

  BuildMenusAndToolBar();
  BuildStatusBar();
  auto* hook = new KeyboardHook(this);
  hook->onLockKey = [this](int key) {
    // No light tells the state of Insert, so the window keeps its own flag and flips it with each
    // press that the hook reports.
    if (key == Qt::Key_Insert) insertMode_ = !insertMode_;
    insert_->setEnabled(insertMode_);
    // The keyboard's lights follow the key a moment later.
    QTimer::singleShot(50, this, [this] { UpdateKeyStateIndicators(); });
  };
  // The filter sits on the application and not on this window, so that keys pressed in dialogs are
  // seen too. The window owns the hook, and Qt drops the filter when the hook is destroyed.
  qApp->installEventFilter(hook);
  RebuildRecentFilesMenu();
  UpdateMenusForApplication();
}

MainWindow::~MainWindow() = default;

// The menus are made first and then filled in table order. A command's menu must be one of
// MenuNames(), because looking up another name in the map yields a null menu that is then used. In
// the same way each non-zero tool bar id needs a row in the table, as at() throws for an unknown
// one.
void MainWindow::BuildMenusAndToolBar() {
  std::map<std::string_view, QMenu*> menus;
  for (const std::string_view name : MenuNames()) {
    QMenu* menu = menuBar()->addMenu("&" + Text(name));
    menu->setObjectName(Text(name));
    menus[name] = menu;
    // These menus are kept in a list because UpdateMenusForApplication shows and hides them
    // together with the screen editor.
    if (name == "Screen" || name == "Objects" || name == "Tools") editorMenus_.push_back(menu);
  }
  fileMenu_ = menus["File"];
  defineMenu_ = menus["Define"];
  for (const Command& command : CommandTable()) {
    QAction* action = nullptr;
    if (command.menu.empty()) {
      // A button of the tool station alone.
      action = new QAction(Text(command.text), this);
    } else {
      QMenu* menu = menus[command.menu];
      if (command.separatorBefore) menu->addSeparator();
      // The line before Exit is remembered because RebuildRecentFilesMenu inserts the recent files
      // in front of it. It is added here whatever separatorBefore says.
      if (command.id == kExitCommand) recentEnd_ = menu->addSeparator();
      action = menu->addAction(Text(command.text));
    }
    action->setObjectName(QString::number(command.id));
    if (!command.shortcut.empty()) action->setShortcut(QKeySequence(Text(command.shortcut)));
    if (!command.icon.empty()) action->setIcon(ui::CommandIcon(command.icon));
    // Without a tip of its own a command shows its menu text, freed of the mnemonic sign and the
    // dots: "&Print..." becomes "Print".
    action->setToolTip(command.tip.empty() ? Text(command.text).remove('&').remove("...")
                                           : Text(command.tip).trimmed());
    action->setStatusTip(Text(command.status));
    // The hint table speaks for every command that has a row in it.
    if (const auto hint = resources::FindControlHint(command.id)) {
      // This replaces the tip set just above, so it has to come after it. The status text is
      // replaced only if the hint has one; otherwise the command table's text stays.
      action->setToolTip(Text(hint->tip).trimmed());
      if (hint->status) action->setStatusTip(Text(*hint->status));
    }
    // The id is copied into the connection, which lives as long as the action and far longer than
    // this loop's variable.
    const int id = command.id;
    connect(action, &QAction::triggered, this, [this, id] { HandleMainCommand(id); });
    actions_[id] = action;
  }

  QToolBar* tools = addToolBar("Project Tools");
  tools->setObjectName("toolstation");
  tools->setMovable(false);
  tools->setIconSize(QSize(24, 24));
  for (const int id : ToolBarCommands()) {
    if (id == 0) {
      tools->addSeparator();
    } else {
      // The button uses the same action as the menu entry, so enabling, icon and tips are set once
      // for both, and both lead to the same call.
      tools->addAction(actions_.at(id));
      // The button exists only once the action has been added, so its name is set afterwards:
      // command 451 gives "tool451".
      tools->widgetForAction(actions_.at(id))->setObjectName(QString("tool%1").arg(id));
    }
  }
}

// The message takes all the spare width; the permanent fields line up to its right in the order in
// which they are added. The three key fields start hidden until ShowKeyStateIndicators shows them.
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
  // For these fields enabled means that the key is on and greyed means that it is off; being
  // visible is a separate matter.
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
  // The time is set once by hand, or the field would stay empty until the timer first fires. It
  // shows minutes and is renewed every ten seconds, so it lags the real minute by about ten
  // seconds at most. The lambda holds only the window, so a copy of it can outlive this method.
  const auto tick = [this] { clock_label_->setText(QTime::currentTime().toString("hh:mm")); };
  tick();
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, tick);
  timer_->start(10'000);
}

// Gives null for an id without an action. The code here that uses actions_.at() instead relies on
// the id being in the table.
QAction* MainWindow::ActionOf(int id) const {
  const auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::ShowStatus(const QString& text) { message_->setText(text); }

void MainWindow::ShowCursorPosition(int x, int y, int zoom, int cellWidth, int cellHeight) {
  // The pair -99, -99 is the caller's sign that there is no position to show; one of the two alone
  // counts as a coordinate.
  if (x == -99 && y == -99) {
    cursor_->clear();
    return;
  }
  const model::Application* app = session_.App();
  // The character displays count in cells, the graphic ones in panel pixels.
  if (app != nullptr && app->productId < 500) {
    // With cells 8 wide, x = 50 gives column 6. The lower bound of 1 keeps a width or height of
    // zero from dividing by zero.
    x /= std::max(cellWidth, 1);
    y /= std::max(cellHeight, 1);
  } else {
    // The zoom is in tenths, so 10 is life size: at zoom 20, x = 100 gives pixel 50. The product
    // is formed before the division to keep precision: at zoom 15, x = 100 gives 1000 / 15 = 66,
    // where dividing first would give 60. This branch also serves when no project is open.
    x = x * 10 / std::max(zoom, 1);
    y = y * 10 / std::max(zoom, 1);
  }
  cursor_->setText(QString::asprintf("X:%3d  Y:%3d", x, y));
}

void MainWindow::ShowKeyStateIndicators(bool shown) {
  // The insert field needs no light, since insertMode_ is kept by the window itself.
  insert_->setVisible(shown);
  // Where the system does not tell the lock keys' state, their fields stay away.
  caps_->setVisible(shown && KeyboardLight("capslock").has_value());
  num_->setVisible(shown && KeyboardLight("numlock").has_value());
  UpdateKeyStateIndicators();
}

// A light that cannot be read counts as off. The lights are read anew on each call, because the
// keys can also change while another program has the keyboard.
void MainWindow::UpdateKeyStateIndicators() {
  insert_->setEnabled(insertMode_);
  caps_->setEnabled(KeyboardLight("capslock").value_or(false));
  num_->setEnabled(KeyboardLight("numlock").value_or(false));
}

// Brings title, menus and tool bar into line with the session, the model and the editor. It must
// run after each change to one of these, and only once the actions exist. The loop applies the
// table's rule to each command; the lines after it override single commands and so must stay
// behind it.
void MainWindow::UpdateMenusForApplication() {
  UpdateWindowTitle();
  const bool open = session_.IsOpen();
  // The addresses are compared, not the contents: an editor holds on to one application object and
  // must not go on once the session has closed or replaced it. The rest of this pass is then
  // skipped.
  if (editor_ != nullptr && (!open || &editor_->Editing().App() != session_.App())) {
    CloseScreenSession();
    return;
  }
  for (const Command& command : CommandTable()) {
    QAction* action = actions_.at(command.id);
    switch (command.availability) {
      case A::Always:
        action->setEnabled(true);
        break;
      case A::WithProject:
        action->setEnabled(open && AllowedByModel(command.id));
        break;
      case A::WithBlocks:
        // The test for an open project stands first, because the model is read through App(),
        // which is null without one.
        action->setEnabled(open && model::IsEV3OrLaterModel(session_.App()->productId) &&
                           AllowedByModel(command.id));
        break;
      case A::NotBuilt:
        action->setEnabled(false);
        break;
      case A::WhileEditing:
        // Having an editor is not enough: the editor itself says whether the command fits at the
        // moment, for example by what it has selected.
        action->setEnabled(editor_ != nullptr && editor_->IsAvailable(command.id));
        break;
    }
  }
  for (QMenu* menu : editorMenus_) menu->menuAction()->setVisible(editor_ != nullptr);
  // The Define menu stands in the bar while a project is open.
  if (defineMenu_ != nullptr) defineMenu_->menuAction()->setVisible(open);
  // The older models' download goes over the serial port whatever the mode.
  actions_.at(kDownloadCommand)->setEnabled(open);
  // Upload needs no open project, since the upload brings one with it.
  actions_.at(kUploadCommand)->setEnabled(true);
  // The graphic panels have a picture library: the model of the last project tells.
  actions_.at(kClearPicturesCommand)
      ->setEnabled(lastProductId_ == 0 ||
                   model::Number(model::GetDisplayClass(lastProductId_)) >= 50);
}

// Answers for the model of the open project, and false without one. The id is tested first in the
// chain below, so the product list is read only for the analog command and not for each row of a
// menu update.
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

// The single entry for all commands. Availability is tested again here although the actions are
// greyed, so a call from elsewhere cannot reach a handler that needs a project or an editor. The
// handlers take no argument, so what they need to know about the call is left in runningRecent_
// and runningCommand_.
void MainWindow::HandleMainCommand(int id) {
  if (id >= kFirstRecentCommand && id < kFirstRecentCommand + int(kRecentFiles)) {
    // The id becomes an index into the recent list: 500 gives 0, the first file. These ids are
    // handled before the table is searched, and the return also skips the marking as changed
    // below.
    runningRecent_ = id - kFirstRecentCommand;
    OpenRecentFile();
    return;
  }
  const Command* command = FindCommand(id);
  if (command == nullptr || command->handler == nullptr) return;
  if (command->availability == A::NotBuilt) return;
  if (command->availability == A::WhileEditing && editor_ == nullptr) return;
  runningCommand_ = id;
  // AllowedByModel is asked only if a project is open. A command stopped here does nothing and
  // leaves the project unmarked.
  if (command->availability == A::WithProject && !(session_.IsOpen() && AllowedByModel(id))) {
    return;
  }
  if (command->availability == A::WithBlocks &&
      !(session_.IsOpen() && model::IsEV3OrLaterModel(session_.App()->productId) &&
        AllowedByModel(id))) {
    return;
  }
  // The check comes before the handler, so a project that no longer fits cannot grow further
  // through these commands. The report tells the user why nothing opens.
  if (session_.IsOpen() && ChecksMemoryFirst(id) &&
      !prompts_.Report(model::CheckApplicationMemoryFits(*session_.App(), MeasureImage()))) {
    return;
  }
  (this->*command->handler)();
  // Every other command may have changed the project.
  if (id != kNewCommand && id != kOpenCommand && id != kSaveCommand && id != kSaveAsCommand &&
      id != kCloseCommand && id != kExitCommand && id != kImportTextsCommand &&
      id != kExportTextsCommand) {
    // The handlers return nothing, so the project is marked however the handler ended. A new
    // command that must leave the mark alone has to join the list above.
    session_.MarkChanged();
  }
  // Another window may have deleted a tag or a screen that the editor holds.
  if (editor_ != nullptr && id != kCloseScreensCommand) editor_->Refresh();
}

// Removes the old entries and builds them again from the session's list. The method can be called
// as often as needed, since recentActions_ holds everything that the previous call inserted, the
// separator included.
void MainWindow::RebuildRecentFilesMenu() {
  for (QAction* action : recentActions_) {
    fileMenu_->removeAction(action);
    // The deletion is put off because this method can run inside the click on one of these very
    // actions, by way of OpenRecentFile and OpenFile.
    action->deleteLater();
  }
  recentActions_.clear();
  const auto& recent = session_.Recent();
  // The list is taken to be filled from the front, so the first empty entry ends it.
  for (std::size_t entry = 0; entry < kRecentFiles && !recent[entry].empty(); ++entry) {
    // The number counts from 1 and is the mnemonic: the first file reads "&1" and its path, and is
    // chosen with the key 1.
    auto* action =
        new QAction(QString("&%1 %2").arg(entry + 1).arg(ui::FromPath(recent[entry])), fileMenu_);
    const int id = kFirstRecentCommand + static_cast<int>(entry);
    action->setObjectName(QString::number(id));
    connect(action, &QAction::triggered, this, [this, id] { HandleMainCommand(id); });
    // Each entry goes directly before the same separator, which keeps the files in the order of
    // the list.
    fileMenu_->insertAction(recentEnd_, action);
    recentActions_.push_back(action);
  }
  // The recent files stand between two separators, the second being the one before Exit.
  if (!recentActions_.empty()) {
    auto* separator = new QAction(fileMenu_);
    separator->setSeparator(true);
    // By now front() is the first file, so the line lands above all of them. It joins the list
    // only afterwards, to be removed with them at the next rebuild.
    fileMenu_->insertAction(recentActions_.front(), separator);
    recentActions_.push_back(separator);
  }
}

// Returns false when the project stays open, and the caller must then give up what it was about to
// do. What the user is typing would be missing from a save made during Close, so it is finished
// first.
bool MainWindow::CloseFirst() {
  // A text being typed is finished while its project is still there.
  if (editor_ != nullptr) editor_->Canvas().FinishTyping();
  return session_.Close();
}

// The old project is closed before the dialog appears, so cancelling leaves no project open. The
// new application is built in a local variable and handed to the session in the last step; a
// failure on the way therefore never leaves a half-made project in the session.
void MainWindow::NewApplication() {
  if (!CloseFirst()) return;
  const auto choice = setup::RunNewApplicationDialog(this, prompts_, installation_);
  if (!choice) return;
  model::Application app = model::NewApplication(choice->productId, choice->orientation,
                                                 clock_.LocalTime(), model::KeyboardLanguageName());
  if (choice->analog) {
    // The channels that the chosen variant has start from their defaults.
    model::AnalogModuleConfig& analog = app.functionBlocks.analog;
    // The choice is copied first, because the channel counts passed on below are read from the
    // copy.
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
  // The kind of library follows the product, so it can be opened only after the model is chosen.
  pictures::PictureLibrary library(installation_.WorkingFolder(),
                                   objects::LibraryKindOf(app.productId));
  if (!prompts_.Report(objects::CreateNewApplicationScreens(app, library, {}))) return;
  if (app.Display() == model::DisplayClass::Graphic800x600) {
    const appfile::ImageServices services{installation_, objects_, prompts_};
    if (!prompts_.Report(appfile::ImportPasswordScreenData(app, services, library))) return;
  }
  KeepCommunicationModeOfModel(app.productId);
  // Failing to write this file is reported but does not stop the new project.
  if (!model::BuildAvailablePLCDriverFile(installation_, app.productId)) {
    prompts_.Notify({"Failed to create 'orvk_avl.PLC' file.", "Error"});
  }
  // The product is noted before the last line moves the application away; after the move app must
  // not be read.
  lastProductId_ = app.productId;
  session_.StartNew(std::move(app));
}

// Shared by the Open command, the recent files and the text exchange. The caller has to close the
// old project first. When the file does not open, the last product and the recent menu stay as
// they were.
void MainWindow::OpenFile(const Path& file) {
  if (!session_.Open(file)) return;
  lastProductId_ = session_.App()->productId;
  (void)model::BuildAvailablePLCDriverFile(installation_, lastProductId_);
  RebuildRecentFilesMenu();
}

void MainWindow::OpenApplication() {
  // Closing comes before the file dialog, so cancelling the dialog leaves no project open.
  if (!CloseFirst()) return;
  const auto chosen = session_.Browse(BrowseMode::Open);
  if (!chosen) return;
  // The path is opened as it was chosen: on this system letter case names another file.
  OpenFile(*chosen);
}

void MainWindow::OpenRecentFile() {
  // The name is copied, not referred to: closing may save the old project and so move it to the
  // front of the list, and the same index would then mean another file.
  const std::string file = session_.Recent()[static_cast<std::size_t>(runningRecent_)];
  if (file.empty() || !CloseFirst()) return;
  OpenFile(Path(file));
}

void MainWindow::ConfigureNetwork() {
  setup::RunNodesDialog(this, prompts_, installation_, *session_.App());
}

void MainWindow::EditTags() {
  // The tag dialog and the alarm dialog are given the same remembered_.tags, which lives on in the
  // window between calls.
  tags::RunTagDialog(this, *session_.App(), prompts_, installation_, remembered_.tags);
}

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

// Three dialogs can stand on top of each other here: the global keys, the screens of one key, and
// the key tasks of one screen. Each is opened from a callback of the one below. The callbacks may
// refer to the local app because they are used only while the outermost dialog runs.
void MainWindow::EditGlobalKeys() {
  model::Application& app = *session_.App();
  const tags::ScreensOfKey screensOfKey = [this, &app](QWidget* over, std::uint16_t keyCode) {
    editor::RunScreensOfKeyDialog(
        over, prompts_, app, keyCode, [this, &app](QWidget* chooser, const model::Screen& shown) {
          // The chooser hands over a screen that may not be altered, so the editable one is looked
          // up by its number. If there is none with that number, nothing opens.
          model::Screen* screen = app.screens.FindScreenByNumber(shown.number);
          if (screen == nullptr) return;
          // The screen's keys open where the key was chosen last; the global keys keep theirs.
          editing::KeySelection selection = remembered_.keys;
          tags::RunScreenKeyTasksDialog(chooser, app, prompts_, *screen, selection,
                                        TaskDialogsOfOtherParts());
        });
  };
  tags::RunGlobalKeyTasksDialog(this, app, prompts_, remembered_.keys, TaskDialogsOfOtherParts(),
                                screensOfKey);
}

// Supplies the task dialogs with the windows that ask for a task's parameters. The project is
// fetched when the callback runs, not when it is made. An empty result means that the user
// cancelled or that the choice has no window here.
tags::TaskParameters MainWindow::TaskDialogsOfOtherParts() {
  return [this](QWidget* parent, int choice, const model::Task& start,
                editing::TaskListKind) -> std::optional<model::Task> {
    model::Application& app = *session_.App();
    // A task value below zero starts the dialog at 0; cast directly to 16 bits, -1 would become
    // 65535.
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
  tags::RunAlarmsDialog(this, *session_.App(), prompts_, installation_, remembered_.tags);
}

void MainWindow::ExportTags() { tags::ExportTagList(*session_.App(), prompts_); }

void MainWindow::ExportTexts() { ExchangeTexts(false); }
void MainWindow::ImportTexts() { ExchangeTexts(true); }

// Import and export share the dialog and the run, and textExchange_ keeps their settings in the
// window for the next time. The dialog can open another project through the callbacks, which is
// why they ask the session afresh on each call.
void MainWindow::ExchangeTexts(bool import) {
  textExchange_.import = import;
  const tags::TextExchangeProject project{
      .open = [this] { return session_.App(); },
      .file = [this] { return session_.CurrentFile(); },
      .openFile =
          [this](const Path& file) {
            // If the user keeps the present project, the other file is not opened.
            if (CloseFirst()) OpenFile(file);
          },
      .changed = [this] { session_.MarkChanged(); },
      .browse = [this] { return session_.Browse(BrowseMode::Open); },
  };
  if (!tags::TextExportImportDialog(prompts_, textExchange_, project, this).Confirm()) return;
  // Fetched only after the dialog, since the dialog may have replaced the project; a pointer taken
  // earlier could point to a closed one.
  model::Application* app = session_.App();
  if (app == nullptr) return;
  ShowStatus("Importing Orvek objects, Please wait....");
  // From here to the restore there must be no return, or the wait cursor would stay. Failures are
  // therefore reported and the method goes on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool changed = tags::RunTextExportImport(prompts_, *app, textExchange_);
  if (import) {
    // The pictures of the wizard objects show the texts that they now hold.
    pictures::PictureLibrary library(installation_.WorkingFolder(),
                                     objects::LibraryKindOf(app->productId));
    prompts_.Report(objects::UpgradeApplicationObjects(
        *app, library, [this](std::string_view text) { ShowStatus(ui::ShownText(text)); }));
    // HandleMainCommand leaves both text commands out of its marking, so the change is recorded
    // here, and only if the import altered something.
    if (changed) session_.MarkChanged();
    if (editor_ != nullptr) editor_->Refresh();
  }
  QApplication::restoreOverrideCursor();
  ShowStatus("");
}

// Gives the size that the memory check compares, by writing the image in memory as it would be
// now. Only the part meant for the panel counts if it can be told apart: of 5000 bytes with a
// panel part of 4200, the result is 4200. Without such a part the whole image counts, and a
// project that was never saved falls back to 0.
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

void MainWindow::ConfigureHighSpeedCounters() {
  // The counters are cast to the wizard's table and back. The cast compiles only while both types
  // have the same size, but it does not compare their fields, so a change to one layout has to be
  // made in the other as well.
  model::Application& app = *session_.App();
  model::HscChannelTable& counters = app.functionBlocks.highSpeedCounters;
  // The wizard edits the table as the bytes that both sides share.
  auto table = std::bit_cast<pulsetally::CounterTable>(counters.channels);
  // The used marks follow the blocks that the build runs.
  const std::vector<std::string> before = build::CounterBlocksRun(counters);
  // The wizard works on the local copy, so the project is untouched until its channels are
  // assigned below.
  pulsetally::Pulsetally(&table, pulsetally::PulsetallyWizard(installation_, prompts_, this));
  const auto edited = std::bit_cast<std::array<model::HscChannel, model::kHscChannels>>(table);
  // Closing the wizard without an edit leaves the ladder blocks' marks alone.
  if (edited == counters.channels) return;
  counters.channels = edited;
  session_.MarkChanged();
  const ladder::LadderBlockLibrary library(installation_.Resolve(ladder::kLibraryFileName));
  // The marking takes the lists from before and after the edit, so the first one has to be made
  // while counters still holds the old channels.
  prompts_.Report(build::MarkBlocksRun(app, library, before, build::CounterBlocksRun(counters)));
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

// The same window that chooses a logic block for a task, opened here with an empty task; whatever
// it returns is dropped.
void MainWindow::EditLadderBlocks() {
  (void)tags::RunPlcBlockDialog(this, *session_.App(), installation_, prompts_, {},
                                os::ProgramPath("Tuk"));
}

void MainWindow::EditUnitSettings() {
  setup::RunUnitSettingsDialog(this, prompts_, installation_, *session_.App());
}

void MainWindow::CloseApplication() { CloseFirst(); }

void MainWindow::SaveApplication() {
  // The recent menu is rebuilt only after a successful save, which can change the list.
  if (session_.Save()) RebuildRecentFilesMenu();
}

void MainWindow::SaveApplicationAs() {
  if (session_.SaveAs()) RebuildRecentFilesMenu();
}

void MainWindow::Exit() { close(); }

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.setObjectName("rb_orvek");
  // A 0 stands for a separator. The other ids must have a row in the command table. The menu
  // borrows the actions of the menu bar, so an entry greyed there is greyed here too.
  for (const int id : {451, 452, 0, 477, 453, 0, 475, 450, 456, 458, 459, 460}) {
    if (id == 0) {
      menu.addSeparator();
    } else {
      menu.addAction(actions_.at(id));
    }
  }
  menu.exec(event->globalPos());
}

// Closing runs in steps: wait for a build, write the settings, ask about the project, write the
// recent files once more, and close the help windows. Each ignore() keeps the window open and ends
// the method.
void MainWindow::closeEvent(QCloseEvent* event) {
  // The build still uses the project: the window closes once it is done.
  if (building_) {
    closeAfterBuild_ = true;
    event->ignore();
    return;
  }
  // The settings are written first, and stay written even when the user then keeps working.
  settings_.recent = session_.Recent();
  // The port can change during the session in the transfer settings, so it is taken back from
  // there. The current file is noted now, while the project is still open.
  settings_.portIndex = transfer_.portIndex;
  settings_.currentFile = session_.CurrentFile();
  (void)appfile::WriteUserSettings(installation_, settings_);
  (void)appfile::WriteModeFile(installation_, mode_);
  if (!CloseFirst()) {
    event->ignore();
    return;
  }
  // A project saved at the question leads the recent files now.
  settings_.recent = session_.Recent();
  (void)appfile::WriteUserSettings(installation_, settings_);
  // Help windows stand on their own, and Qt by default ends the event loop when the last window
  // closes; one left open could keep the program running.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (dynamic_cast<ui::HelpWindow*>(widget) != nullptr) widget->close();
  }
  event->accept();
}

void MainWindow::ShowMemoryStatus() {
  const model::Application& app = *session_.App();
  // The application as it stands now, not as it was last saved.
  const appfile::ImageServices services{installation_, objects_, prompts_};
  // The image is written here and not through MeasureImage because the dialog needs its bytes as
  // well as its size.
  const auto image = appfile::WriteApplicationImage(app, appfile::OutputKind::Project, services);
  const std::size_t size =
      image ? PanelPartLength(*image).value_or(image->size()) : session_.ImageSize().value_or(0);
  // Stays empty when the model has no ladder file yet, which keeps "no code" apart from a file of
  // zero bytes.
  std::optional<std::size_t> ladderCode;
  std::error_code error;
  const auto ladderFile = std::filesystem::file_size(
      installation_.Resolve("..\\Tuk\\Object\\" +
                            std::string(model::GetModelCodeString(app.productId)) + "\\Ladder.bin"),
      error);
  if (!error) ladderCode = static_cast<std::size_t>(ladderFile);
  const model::MemoryStatus status = model::ComputeMemoryStatus(app, size, ladderCode);
  // If the image could not be written, the dialog still opens, with an empty view and the size of
  // the last save.
  RunMemoryStatusDialog(this, app, status, image ? ByteView(*image) : ByteView{});
}

void MainWindow::ChooseCommunicationMode() {
  QDialog dialog(this);
  dialog.setObjectName("MODE");
  dialog.setWindowTitle("Communication Mode");
  auto* layout = new QVBoxLayout(&dialog);
  auto* box = new QGroupBox("Mode");
  auto* boxLayout = new QVBoxLayout(box);
  // The place in this list is the value of CommunicationMode, cast both ways below: 0 is Serial, 1
  // USB and 2 Ethernet. The order here and in the enumeration must stay the same.
  const char* names[] = {"Serial", "USB", "Ethernet"};
  const model::Application* app = session_.App();
  for (int mode = 0; mode < 3; ++mode) {
    auto* button = new QRadioButton(names[mode]);
    button->setObjectName(names[mode]);
    // The present mode is checked before the signal is connected, so setting up the buttons does
    // not run the handler.
    button->setChecked(static_cast<int>(mode_) == mode);
    // With no project open there is no model to restrict the choice, and all three modes can be
    // picked.
    if (app != nullptr && mode == 1) button->setEnabled(model::ModelHasUSBPort(app->productId));
    if (app != nullptr && mode == 2) {
      button->setEnabled(model::ModelHasEthernetPort(app->productId));
    }
    // The mode is taken at once; it is written when the program closes.
    connect(button, &QRadioButton::toggled, &dialog, [this, mode](bool on) {
      // A change of choice sends the signal twice, once from the button going off and once from
      // the one going on; only the latter sets the mode.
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
  // The fields are filled from the application and written back only on acceptance, so cancelling
  // leaves it as it was. The texts are stored in the ANSI form and converted on the way in and
  // out.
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
  // Capturing by reference works because the dialog runs and ends inside this method. The status
  // of the storing goes back to the form.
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
  // The mode is set anew for each transfer, since the user may have changed it in between.
  // Ethernet counts as serial here, because its upload takes a path of its own.
  transfer_.mode =
      mode_ == CommunicationMode::Usb ? transfer::LinkKind::Usb : transfer::LinkKind::Serial;
  return {installation_, prompts_, *transferClock_, *ports_, transfer_};
}

void MainWindow::ConvertApplication() {
  model::Application& app = *session_.App();
  const editing::ConversionResult result =
      setup::RunConversionDialog(this, prompts_, installation_, app);
  // This holds even if nothing was converted, so it comes before the two early returns.
  if (result.serialModeOnly) mode_ = CommunicationMode::Serial;
  if (!result.markChanged) return;
  session_.MarkChanged();
  if (!result.converted) return;
  // The application is converted in place, so productId is now the new model, which may lack the
  // port of the present mode.
  KeepCommunicationModeOfModel(app.productId);
  lastProductId_ = app.productId;
  if (!model::BuildAvailablePLCDriverFile(installation_, lastProductId_)) {
    prompts_.Notify({"Failed to create 'orvk_avl.PLC' file.", "Error"});
  }
  // The application object is the same one as before, but the commands allowed for it depend on
  // its model.
  UpdateMenusForApplication();
}

// Falls back to the serial mode if the model lacks the port of the present one; a mode that fits
// is kept.
void MainWindow::KeepCommunicationModeOfModel(model::ProductId id) {
  if ((mode_ == CommunicationMode::Usb && !model::ModelHasUSBPort(id)) ||
      (mode_ == CommunicationMode::Ethernet && !model::ModelHasEthernetPort(id))) {
    mode_ = CommunicationMode::Serial;
  }
}

void MainWindow::ChooseComPort() { setup::ShowComPortDialog(this, transfer_.portIndex); }

void MainWindow::Upload() {
  if (mode_ == CommunicationMode::Ethernet) return UploadOverEthernet();
  // The dialog works on the session only through these callbacks, and so decides itself when the
  // old project is closed and the uploaded one opened. A null result from openUpload tells it that
  // the image did not open.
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

void MainWindow::UploadOverEthernet() {
  // The project is closed before the transfer starts, so an upload that fails or is cancelled
  // leaves no project open.
  if (session_.IsOpen() && !CloseFirst()) return;
  const Path working = installation_.WorkingFolder();
  const transfer::EthernetFiles files{.uploadImage = working / "upld_ovk.ovz",
                                      .firmwareOrLoggedData = working / "Logger.bin"};
  const std::uint8_t uploaded =
      setup::ShowCommDialog(this, prompts_, *transferClock_, ethernet_, setup::EthernetMode::Upload,
                            files, formats::kUploadProduct, false);
  // A result of 0 means that there is no uploaded application to open; the file is then not
  // touched, as it may be left from an earlier upload.
  if (uploaded == 0 || !session_.OpenUpload(files.uploadImage)) return;
  lastProductId_ = session_.App()->productId;
  (void)model::BuildAvailablePLCDriverFile(installation_, lastProductId_);
}

void MainWindow::EditEthernetSettings() {
  setup::ShowNetprefsDlg(this, prompts_, *transferClock_, *ports_, transfer_.portIndex);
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

void MainWindow::ShowMaximised() {
  showMaximized();
  // A window manager maximises the window when it maps it; with none, it keeps its start size.
  QTimer::singleShot(0, this, [this] {
    const QRect free = screen()->availableGeometry();
    const QRect now = frameGeometry();
    // Catches a window that calls itself maximised but is still small: 620 by 450 on a free area
    // of 1920 by 1080 is enlarged. Both sides must be smaller, so a window that already fills one
    // direction is left alone.
    if (isMaximized() && now.width() < free.width() && now.height() < free.height()) {
      setGeometry(free);
    }
  });
}

// One dialog serves the start and the About command; only the time until it closes differs. A
// click on the picture, the OK button and the timer all end it. The timer is tied to the dialog,
// so closing it earlier also cancels the timer.
void MainWindow::ShowSplash(SplashForm form) {
  QDialog dialog(this);
  dialog.setObjectName("splash");
  dialog.setWindowTitle("About ORVEK");
  auto* layout = new QVBoxLayout(&dialog);
  auto* picture = new QPushButton;
  picture->setObjectName("picture");
  picture->setFlat(true);
  picture->setIcon(ui::ProgramIcon());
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
  // Without the file the version line stays empty.
  if (const auto text = os::ReadTextFile(installation_.Resolve("Version.txt"))) {
    // Shows the first line, cut at 400 bytes: "abc\nxyz" gives "abc". With no line end find()
    // returns its largest value, and the minimum then limits the text to 400.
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
  // With the focus on the picture, the space bar closes the dialog too.
  picture->setFocus();
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::studio
