// The window that finds where an instruction is used in the open block.
#pragma once

#include <functional>

#include <QDialog>

#include "ladder/block/block_store.h"
#include "ladder/editing/instruction_search.h"
#include "ladder/editing/placement.h"
#include "platform/os/prompts.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabBar;

namespace orvek::ladder {

class SearchInstructionDialog : public QDialog {
 public:
  SearchInstructionDialog(const LadderBlockStore& block, QWidget* parent = nullptr);

  /// Called with the position that the user clicks, to frame its element.
  std::function<void(CellPosition)> positionChosen;

  void OnSearchClicked();
  void OnNextClicked();
  void OnFindAllClicked();

 private:
  void OnInstructionTabChanged(int tab);
  /// One instruction is checked at a time: the one last checked.
  void OnInstructionChecked(QListWidgetItem* item);
  void OnPositionClicked(int row);
  void ListPositions(bool all);

  const LadderBlockStore& block_;
  QTabBar* tabs_;
  QListWidget* instructions_;
  QListWidget* positions_;
  Code chosen_ = Code::NormallyOpen;
  int checked_ = 0;
  int kept_ = 0;
  std::vector<CellPosition> listed_;
};

/// The "Find......" window: frames, one after the other, the cells whose operand is the text.
class FindDialog : public QDialog {
 public:
  FindDialog(const LadderBlockStore& block, os::Prompts& prompts, QWidget* parent = nullptr);

  /// Called with each cell found, to frame it.
  std::function<void(CellPosition)> found;

  void OnNextClicked();

 private:
  const LadderBlockStore& block_;
  os::Prompts& prompts_;
  QLineEdit* text_;
  QCheckBox* device_;
  QCheckBox* comment_;
  std::optional<CellPosition> last_;
};

}  // namespace orvek::ladder
