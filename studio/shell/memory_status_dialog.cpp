/*
 * Builds the memory status window, runs it modally and returns once it is closed. The left side
 * holds a grid of figures taken from the status, an optional logger box and a tree filled from
 * MemoryDetailsOf; the right side lists the global blocks. The figures arrive as finished text and
 * are only trimmed and placed here, and nothing is written back to the application.
 */
#include "studio/shell/memory_status_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/shell/memory_details.h"

namespace orvek::studio {

void RunMemoryStatusDialog(QWidget* parent, const model::Application& app,
                           const model::MemoryStatus& status, ByteView image) {
  // The dialog lives on the stack. Widgets made below without a parent are adopted once they are
  // added to a layout under it, and are destroyed with it on return.
  QDialog dialog(parent);
  dialog.setObjectName("ovkmem");
  dialog.setWindowTitle("Memory Status");
  auto* layout = new QHBoxLayout(&dialog);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  auto* grid = new QGridLayout;
  left->addLayout(grid);
  // These four headings match the grid's columns: the name, then the three figures that addRow
  // places. The first is empty because the names need none.
  const QStringList headings = {"", "Bytes", ui::ShownText(status.scaledHeading).trimmed(), "%"};
  for (int column = 0; column < headings.size(); ++column) {
    auto* heading = new QLabel("<b>" + headings[column] + "</b>");
    heading->setAlignment(Qt::AlignRight);
    grid->addWidget(heading, 0, column);
  }
  int row = 1;
  // The lambda holds `row` by reference and moves it on, so the order of the calls is the order on
  // screen. The three figures get the object name plus their index: "used" gives "used0" for
  // bytes, "used1" for the scaled figure and "used2" for the percentage.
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
    // Column 2 holds the scaled figures, so the unit stands over those. The increment leaves the
    // next addRow a fresh line.
    grid->addWidget(kilobytes, row++, 2);
    addRow("Available", "ladderAvailable", status.ladder->available);
    addRow("Used", "ladderUsed", status.ladder->used);
    addRow("Free", "ladderFree", status.ladder->free);
  }
  // An empty share leaves the whole logger box out.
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
  // With an image too short for its header no rows come back, and the tree shows its headings
  // alone.
  for (const MemoryDetail& detail : MemoryDetailsOf(app, image)) {
    auto* item = new QTreeWidgetItem(
        {ui::ShownText(detail.kind), ui::ShownText(detail.total), ui::ShownText(detail.bytes)});
    item->setTextAlignment(1, Qt::AlignRight);
    item->setTextAlignment(2, Qt::AlignRight);
    details->addTopLevelItem(item);
  }
  // The figures and their headings stand at the right, beside the names.
  details->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  details->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  // Otherwise the last column would take up the spare width, which is meant for column 0.
  details->header()->setStretchLastSection(false);
  // The rows must already be in place, since the widths are measured from them. The two figure
  // columns then get 40 pixels more, and column 0 stretches over what remains.
  for (int column = 0; column < 3; ++column) details->resizeColumnToContents(column);
  for (int column = 1; column < 3; ++column) {
    details->setColumnWidth(column, details->columnWidth(column) + 40);
  }
  details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  details->setFocusPolicy(Qt::NoFocus);
  details->setMinimumWidth(details->header()->length() + 8);
  // Room for the ten rows of the details and one more, below the header.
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
    // For "12   340" gap is 2 and start is 5, which gives "12" and "340". In a line without a
    // blank both are npos: the whole line becomes the address and the second column stays empty.
    const std::size_t start = line.find_first_not_of(' ', gap);
    blocks->addTopLevelItem(
        new QTreeWidgetItem({ui::ShownText(line.substr(0, gap)),
                             ui::ShownText(start == std::string::npos ? "" : line.substr(start))}));
  }
  right->addWidget(blocks, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText("&Ok");
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  right->addWidget(buttons);
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::studio
