// One plain form for each function block: a row a channel, a column a setting.
#pragma once

#include <functional>

#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "platform/ui/form_dialog.h"
#include "studio/fblocks/block_tables.h"
#include "studio/model/application.h"

class QTableWidget;

namespace orvek::setup {

/// The table's rows in a grid, with the number of rows in use above it where the user sets it.
/// A setting is typed into its cell or, for a choice, picked from the list in it; the column's
/// tool tip says what it takes. OK hands the table to `take`, and the form closes only when that
/// accepts it.
class BlockTableDialog : public ui::FormDialog {
 public:
  using Take = std::function<Status(const fblocks::BlockTable&)>;

  BlockTableDialog(QWidget* parent, os::Prompts& prompts, fblocks::BlockTable table, Take take);

  /// The grid, named "rows"; a choice's list in row r and column c is named "choice_r_c".
  QTableWidget& Grid() { return *grid_; }

 private:
  void FillRows();
  /// Sizes the grid to its rows and columns, within the screen.
  void FitGrid();
  void Collect();
  Status Accept();

  fblocks::BlockTable table_;
  Take take_;
  ui::NumericField* count_ = nullptr;
  QTableWidget* grid_;
};

// The forms of the open application's blocks. Each returns whether the user changed the record.
bool RunLinearizationForm(QWidget* parent, os::Prompts& prompts, model::Application& app);
bool RunPidForm(QWidget* parent, os::Prompts& prompts, model::Application& app);
bool RunTimePropPwmForm(QWidget* parent, os::Prompts& prompts, model::Application& app);
bool RunTotalizerForm(QWidget* parent, os::Prompts& prompts, model::Application& app);
bool RunPulseOutputForm(QWidget* parent, os::Prompts& prompts, model::Application& app);
bool RunHighSpeedTimerForm(QWidget* parent, os::Prompts& prompts, model::Application& app);

}  // namespace orvek::setup
