#include "studio/setup/block_table_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include "platform/ui/shown_text.h"

namespace orvek::setup {
namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), int(text.size())); }

QString ChoiceName(int row, int column) { return QString("choice_%1_%2").arg(row).arg(column); }

/// Runs the form on a copy of the record and keeps the copy when the user confirms.
template <typename Record>
bool RunForm(QWidget* parent, os::Prompts& prompts, Record& record,
             fblocks::BlockTable (*show)(const Record&),
             Status (*take)(const fblocks::BlockTable&, Record&)) {
  Record edited = record;
  BlockTableDialog dialog(parent, prompts, show(record),
                          [&](const fblocks::BlockTable& table) { return take(table, edited); });
  if (dialog.exec() != QDialog::Accepted || edited == record) return false;
  record = edited;
  return true;
}

}  // namespace

BlockTableDialog::BlockTableDialog(QWidget* parent, os::Prompts& prompts, fblocks::BlockTable table,
                                   Take take)
    : ui::FormDialog(parent, prompts, Text(table.title), Text(table.name)),
      table_(std::move(table)),
      take_(std::move(take)),
      grid_(new QTableWidget) {
  if (!table_.fixedCount) {
    const std::string highest = std::to_string(table_.capacity);
    count_ = &AddNumber(QString("&Number of %1s").arg(Text(table_.rowName).toLower()), "count",
                        os::NumberKind::Decimal, {"0", highest},
                        QString("( 0 - %1 )").arg(table_.capacity));
    count_->SetNumber(table_.count);
    // Two digits at most: the field need not run across the form.
    count_->setMaximumWidth(count_->fontMetrics().horizontalAdvance("0000") + 16);
    connect(count_, &QLineEdit::textEdited, this, [this] {
      if (!count_->IsAcceptable() || !count_->Number()) return;
      Collect();
      table_.count = static_cast<int>(*count_->Number());
      FillRows();
    });
  }
  grid_->setObjectName("rows");
  grid_->setColumnCount(static_cast<int>(table_.columns.size()));
  for (int c = 0; c < grid_->columnCount(); ++c) {
    const fblocks::BlockColumn& column = table_.columns[c];
    auto* header = new QTableWidgetItem(Text(column.title));
    header->setToolTip(Text(column.hint));
    grid_->setHorizontalHeaderItem(c, header);
  }
  grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // A few settings share the width; many scroll, each as wide as it needs.
  constexpr int kColumnsThatFit = 6;
  grid_->horizontalHeader()->setSectionResizeMode(grid_->columnCount() <= kColumnsThatFit
                                                      ? QHeaderView::Stretch
                                                      : QHeaderView::ResizeToContents);
  AddWide(grid_);
  // What the current cell takes, for those who work from the keyboard.
  auto* hint = new QLabel;
  hint->setObjectName("hint");
  AddWide(hint);
  connect(grid_, &QTableWidget::currentCellChanged, hint, [this, hint](int row, int column) {
    if (row < 0 || column < 0) return hint->clear();
    const fblocks::BlockColumn& shown = table_.columns[column];
    hint->setText(Text(shown.title) + "  " + Text(shown.hint));
  });
  FillRows();
  FitGrid();
  OnAccept([this] { return Accept(); });
}

void BlockTableDialog::FitGrid() {
  // Room for every row up to a screenful, and for every column as far as the screen allows.
  constexpr int kRowsShown = 8;
  constexpr int kNarrowest = 720;
  QHeaderView& columns = *grid_->horizontalHeader();
  const QHeaderView& rows = *grid_->verticalHeader();
  const int frame = 2 * grid_->frameWidth();
  const bool scrolls = columns.sectionResizeMode(0) != QHeaderView::Stretch;
  int width = kNarrowest;
  if (scrolls) {
    // Each column as wide as its title, its longest choice or text, whether rows show yet or not.
    const QFontMetrics metrics(grid_->font());
    const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    for (int c = 0; c < grid_->columnCount(); ++c) {
      const fblocks::BlockColumn& column = table_.columns[c];
      int widest = metrics.horizontalAdvance(Text(column.title)) + 16;
      for (const std::string_view choice : column.choices) {
        widest = std::max(widest, metrics.horizontalAdvance(Text(choice)) + arrow);
      }
      for (const auto& row : table_.cells) {
        widest = std::max(widest, metrics.horizontalAdvance(ui::FromAnsi(row[c])) + 12);
      }
      columns.setSectionResizeMode(c, QHeaderView::Interactive);
      columns.resizeSection(c, widest);
    }
    columns.setStretchLastSection(true);
    const int labels =
        metrics.horizontalAdvance(QString("%1 %2").arg(Text(table_.rowName)).arg(table_.capacity)) +
        16;
    const int all = columns.length() + labels + frame;
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    const int room = screen != nullptr ? screen->availableGeometry().width() * 9 / 10 : kNarrowest;
    width = std::clamp(all, kNarrowest, std::max(room, kNarrowest));
  }
  const int shownRows = std::min(table_.capacity, kRowsShown);
  const int height =
      columns.sizeHint().height() + rows.defaultSectionSize() * shownRows + frame +
      (width < columns.length() ? grid_->horizontalScrollBar()->sizeHint().height() : 0);
  grid_->setMinimumSize(width, height);
  // A table that always shows all its rows has no room to spare below them.
  if (table_.capacity <= kRowsShown) grid_->setMaximumHeight(height);
}

void BlockTableDialog::FillRows() {
  grid_->setRowCount(table_.count);
  for (int r = 0; r < table_.count; ++r) {
    grid_->setVerticalHeaderItem(
        r, new QTableWidgetItem(QString("%1 %2").arg(Text(table_.rowName)).arg(r + 1)));
    for (int c = 0; c < grid_->columnCount(); ++c) {
      const fblocks::BlockColumn& column = table_.columns[c];
      const QString text = ui::FromAnsi(table_.cells[r][c]);
      if (column.choices.empty()) {
        auto* item = new QTableWidgetItem(text);
        item->setToolTip(Text(column.hint));
        grid_->setItem(r, c, item);
        continue;
      }
      auto* choice = new QComboBox;
      choice->setObjectName(ChoiceName(r, c));
      for (const std::string_view option : column.choices) choice->addItem(Text(option));
      choice->setCurrentText(text);
      grid_->setCellWidget(r, c, choice);
    }
  }
}

void BlockTableDialog::Collect() {
  // An open editor hands its text to the cell when the current cell moves.
  grid_->setCurrentItem(nullptr);
  for (int r = 0; r < grid_->rowCount(); ++r) {
    for (int c = 0; c < grid_->columnCount(); ++c) {
      std::string& cell = table_.cells[r][c];
      if (auto* choice = qobject_cast<QComboBox*>(grid_->cellWidget(r, c))) {
        cell = choice->currentText().toStdString();
      } else if (const QTableWidgetItem* item = grid_->item(r, c)) {
        cell = ui::ToAnsi(item->text()).value_or(item->text().toStdString());
      }
    }
  }
}

Status BlockTableDialog::Accept() {
  if (count_ != nullptr) {
    if (!count_->IsAcceptable() || !count_->Number()) {
      return Refusal{QString("The number of %1s must be 0 to %2.")
                         .arg(Text(table_.rowName).toLower())
                         .arg(table_.capacity)
                         .toStdString(),
                     "Error"};
    }
    table_.count = static_cast<int>(*count_->Number());
  }
  Collect();
  return take_(table_);
}

bool RunLinearizationForm(QWidget* parent, os::Prompts& prompts, model::Application& app) {
  return RunForm(parent, prompts, app.functionBlocks.linearization, fblocks::ShowLinearizationTable,
                 fblocks::TakeLinearizationTable);
}

bool RunPidForm(QWidget* parent, os::Prompts& prompts, model::Application& app) {
  return RunForm(parent, prompts, app.functionBlocks.pid, fblocks::ShowPidBlocks,
                 fblocks::TakePidBlocks);
}

bool RunTimePropPwmForm(QWidget* parent, os::Prompts& prompts, model::Application& app) {
  return RunForm(parent, prompts, app.functionBlocks.timeProportionalPwm,
                 fblocks::ShowTimePropPwmTable, fblocks::TakeTimePropPwmTable);
}

bool RunTotalizerForm(QWidget* parent, os::Prompts& prompts, model::Application& app) {
  return RunForm(parent, prompts, app.functionBlocks.totalizers, fblocks::ShowTotalizerTable,
                 fblocks::TakeTotalizerTable);
}

bool RunPulseOutputForm(QWidget* parent, os::Prompts& prompts, model::Application& app) {
  return RunForm(parent, prompts, app.functionBlocks.pulseOutputs, fblocks::ShowPulseOutputConfig,
                 fblocks::TakePulseOutputConfig);
}

bool RunHighSpeedTimerForm(QWidget* parent, os::Prompts& prompts, model::Application& app) {
  return RunForm(parent, prompts, app.functionBlocks.highSpeedTimer, fblocks::ShowHighSpeedTimer,
                 fblocks::TakeHighSpeedTimer);
}

}  // namespace orvek::setup
