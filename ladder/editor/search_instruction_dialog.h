// The window that finds where an instruction is used in the open block.
#pragma once

#include <functional>

#include <QDialog>

#include "ladder/block/block_store.h"
#include "ladder/editing/placement.h"

class QListWidget;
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
  void ListPositions(bool all);

  const LadderBlockStore& block_;
  QTabBar* tabs_;
  QListWidget* instructions_;
  QListWidget* positions_;
  Code chosen_ = Code::NormallyOpen;
  int kept_ = 0;
  std::vector<CellPosition> listed_;
};

}  // namespace orvek::ladder
