// "PLC_BLOCK": the ladder blocks of the library, the ladder editor started on one of them or on a
// new one, and the block that an "Execute PLC Logic Block" task is to run.
#pragma once

#include <optional>
#include <string>

#include <QDialog>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/model/application.h"

class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace orvek::tags {

class PlcBlockDialog : public QDialog {
 public:
  /// `pending` is the task being prepared; its block is selected when the library has it.
  /// `editor` is the ladder editor's program.
  PlcBlockDialog(QWidget* parent, model::Application& app, const os::Installation& installation,
                 os::Prompts& prompts, const model::Task& pending, Path editor);

  /// The task that runs the block taken with OK.
  const std::optional<model::Task>& Adopted() const { return adopted_; }

  void accept() override;
  /// Cancel and the close box also close the editor that the dialog started.
  void reject() override;

 protected:
  /// Coming back from the editor lists the blocks it stored meanwhile.
  bool event(QEvent* event) override;

 private:
  void Refill();
  /// The list again when the library file has changed, the selection kept.
  void LibraryChanged();
  /// The library's blocks, the one that `BlockToOffer` gives chosen.
  void FillLibraryBlockList(const std::string& selected, bool onlyIfChanged);
  /// The selected block's name; none, after telling the user, when nothing is selected.
  std::optional<std::string> Selected();
  void EditBlock();
  void NewBlock();
  void StartEditor(const std::optional<std::string>& block);
  void ShowHelp();

  model::Application& app_;
  const os::Installation& installation_;
  os::Prompts& prompts_;
  Path editor_;
  std::string pendingBlock_;
  /// Kept across refills, so that the list selects it again.
  std::string currentBlock_;
  std::optional<model::Task> adopted_;

  QFileSystemWatcher* watcher_;
  QTreeWidget* blocks_;
  QPushButton* edit_;
  QPushButton* new_;
  QCheckBox* removeLibrary_;
  QLabel* note_;
};

/// Runs the dialog modally; the task on OK, none otherwise.
std::optional<model::Task> RunPlcBlockDialog(QWidget* parent, model::Application& app,
                                             const os::Installation& installation,
                                             os::Prompts& prompts, const model::Task& pending,
                                             const Path& editor);

}  // namespace orvek::tags
