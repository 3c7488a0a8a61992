#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QMainWindow>

#include "platform/os/clock.h"
#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/appfile/settings_files.h"
#include "studio/objects/language_texts.h"
#include "studio/setup/transfer_dialog.h"
#include "studio/shell/commands.h"
#include "studio/shell/project_session.h"
#include "studio/shell/report_printing.h"
#include "studio/tags/dialog_memory.h"
#include "studio/tags/task_list_dialog.h"
#include "studio/transfer/ethernet_steps.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QProgressBar;
class QTimer;

namespace orvek::editor {
class ScreenEditor;
}

namespace orvek::studio {

/// The window of Orvek32 that all others belong to: its menus, tool bar and status bar run the
/// commands of the command table on the one open project.
class MainWindow : public QMainWindow {
 public:
  MainWindow(const os::Installation& installation, os::Prompts& prompts);
  ~MainWindow() override;

  ProjectSession& Session() { return session_; }
  /// Carries out a command as its menu item, key or button does; one that is not available does
  /// nothing.
  void HandleMainCommand(int id);
  QAction* ActionOf(int id) const;

  // The handlers of the command table.
  void NewApplication();
  void OpenApplication();
  void CloseApplication();
  void SaveApplication();
  void SaveApplicationAs();
  void OpenRecentFile();
  void Exit();
  void ShowMemoryStatus();
  void ConfigureNetwork();
  void EditTags();
  void EditApplicationTasks();
  void EditAlarms();
  void EditGlobalKeys();
  void ClearPictures();
  /// The parameter dialogs of the go-to-screen, go-to-popup and ladder block tasks, for the task
  /// lists.
  tags::TaskParameters TaskDialogsOfOtherParts();
  void ExportTags();
  void ExportTexts();
  void ImportTexts();
  void EditUnitSettings();
  void ConfigureAnalogChannels();
  void ConfigureHighSpeedCounters();
  void ConfigureHighSpeedTimer();
  void ConfigurePidBlocks();
  void ConfigureLinearization();
  void ConfigureTimePropPwm();
  void ConfigurePulseOutputs();
  void ConfigureTotalizers();
  void EditLadderBlocks();
  void SimulateOffLine();
  void StartScreenMonitor();
  void DisplayLoggedData();
  void EditDataLogger();
  void StartFontEditor();
  /// The settings that the ASCII keypads to come start from, in the ASCII keypad's sheet.
  void EditAsciiKeypadSettings();
  void ChooseCommunicationMode();
  /// Back to the serial line when the model has no port for the transfers' mode.
  void KeepCommunicationModeOfModel(model::ProductId id);
  /// Moves the project to another model of its family.
  void ConvertApplication();
  /// The report of the project, on the printer chosen.
  void PrintApplication();
  void ChooseComPort();
  void Download();
  void Upload();
  /// The Ethernet mode's transfers, in their own sheet.
  void DownloadOverEthernet(const model::Application& app);
  void UploadOverEthernet();
  void EditEthernetSettings();
  void ShowApplicationInformation();
  void ShowPlcSelectionNote();
  void ShowHelpIndex();
  void ShowAbout();
  /// The screen editor: opened by Screens, closed by its own command or with the project.
  void OpenScreens();
  void CloseScreenSession();
  void RunEditorCommand();
  editor::ScreenEditor* Editor() { return editor_; }

  /// The cursor's place in the status bar, in panel pixels (character cells on the character
  /// displays); -99, -99 empties the field.
  void ShowCursorPosition(int x, int y, int zoom = 10, int cellWidth = 1, int cellHeight = 1);
  /// The insert, caps and num lock fields, shown while screens are edited.
  void ShowKeyStateIndicators(bool shown);
  /// The insert, caps and num lock fields by the state of their keys.
  void UpdateKeyStateIndicators();
  /// True while Insert is toggled on: typed text then goes in before the cursor.
  bool InsertMode() const { return insertMode_; }

  /// Shows the window maximised, as it starts. Where nothing maximises it (an X server with no
  /// window manager), it takes the screen's free area itself.
  void ShowMaximised();

  enum class SplashForm { Startup, About };
  /// The program's name, version and models; it closes itself after a while.
  void ShowSplash(SplashForm form);

  /// Where Print sends the report: tests give a printer of their own in place of the print
  /// dialog.
  using PrinterChooser = std::function<std::unique_ptr<QPrinter>(QWidget* parent)>;
  void UsePrinterChooser(PrinterChooser choose) { choosePrinter_ = std::move(choose); }

  /// Where downloads and uploads go, and the clock of their waits: tests put a panel there.
  void UseTransferPorts(std::unique_ptr<setup::TransferPorts> ports, os::Clock& clock) {
    ports_ = std::move(ports);
    transferClock_ = &clock;
  }

 protected:
  void closeEvent(QCloseEvent* event) override;
  /// Minimised, the window takes the screen editor with it; restored, it brings it back.
  void changeEvent(QEvent* event) override;
  /// The project commands, on a right click into the window.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BuildMenusAndToolBar();
  void BuildStatusBar();
  void RebuildRecentFilesMenu();
  /// Enables the commands that the project state and the model allow.
  void UpdateMenusForApplication();
  void UpdateWindowTitle();
  /// Whether the open application's model has what the command works on.
  bool AllowedByModel(int id) const;
  void ShowStatus(const QString& text);
  /// Closes the open project, asking first where it changed; false if the user cancelled.
  bool CloseFirst();
  /// After a build: true, with the window's close posted again, if the user closed it meanwhile.
  bool CloseDeferredByBuild();
  void OpenFile(const Path& file);
  setup::TransferContext MakeTransferContext();
  /// The length of the panel's part of the image as the application now stands.
  std::size_t MeasureImage();
  /// The wizard objects' texts written into a file, or read from it.
  void ExchangeTexts(bool import);

  const os::Installation& installation_;
  os::Prompts& prompts_;
  appfile::PanelObjectRecords objects_;
  os::SystemClock clock_;
  ProjectSession session_;
  /// What the tag and key dialogs show again when they open next.
  tags::DialogMemory remembered_;
  appfile::UserSettings settings_;
  appfile::CommunicationMode mode_ = appfile::CommunicationMode::Serial;
  setup::TransferChoices transfer_;
  std::unique_ptr<setup::TransferPorts> ports_;
  os::Clock* transferClock_ = &clock_;
  /// The Ethernet sheet's address and choice, for its next call.
  transfer::EthernetMemory ethernet_;
  /// The paths of the last text export or import, for the next.
  objects::TextExchangeRequest textExchange_;

  std::map<int, QAction*> actions_;
  QMenu* fileMenu_ = nullptr;
  QMenu* defineMenu_ = nullptr;
  QAction* recentEnd_ = nullptr;
  std::vector<QAction*> recentActions_;
  int runningRecent_ = 0;
  model::ProductId lastProductId_ = 0;
  QLabel* message_ = nullptr;
  QLabel* cursor_ = nullptr;
  editor::ScreenEditor* editor_ = nullptr;
  /// The screen that the editor showed when the window was minimised.
  std::optional<model::ScreenId> minimisedWithScreen_;
  std::vector<QMenu*> editorMenus_;
  int runningCommand_ = 0;
  QLabel* clock_label_ = nullptr;
  QLabel* insert_ = nullptr;
  QLabel* caps_ = nullptr;
  QLabel* num_ = nullptr;
  bool insertMode_ = false;
  QProgressBar* progress_ = nullptr;
  // A build keeps the window painted, so a close may arrive while it still uses the project.
  bool building_ = false;
  bool closeAfterBuild_ = false;
  QTimer* timer_ = nullptr;
  /// What Print chose last, and the pages it printed, for the project that was open then.
  PrintSelection printSelection_;
  int printedPages_ = 0;
  const model::Application* printedApp_ = nullptr;
  PrinterChooser choosePrinter_;
};

}  // namespace orvek::studio
