#include "ladder/editor/comment_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ladder/editing/placement.h"
#include "platform/ui/modal.h"

namespace orvek::ladder {
namespace {

QString Qs(const std::string& text) { return QString::fromLatin1(text.c_str()); }

std::string Cut(const QString& text, std::size_t length) {
  return text.toLatin1().left(static_cast<qsizetype>(length)).toStdString();
}

bool RunGrid(QWidget* parent, const QString& title, QTableWidget& grid) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  grid.setParent(&dialog);
  grid.verticalHeader()->hide();
  grid.horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(&grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(720, 420);
  const bool accepted = ui::RunModalDialog(dialog) == QDialog::Accepted;
  grid.setParent(nullptr);
  return accepted;
}

QTableWidgetItem* Fixed(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

bool RungCommentDialog(QWidget* parent, LadderBlockStore& block, int line) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Rung Comment");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QString("Comment of rung %1").arg(line + 1)));
  auto* text = new QLineEdit(Qs(block.lines[line].rungComment));
  text->setObjectName("rungComment");
  text->setMaxLength(static_cast<int>(kRungCommentLength));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return false;
  const std::string comment = Cut(text->text(), kRungCommentLength);
  if (comment == block.lines[line].rungComment) return false;
  block.lines[line].rungComment = comment;
  return true;
}

bool RungCommentsGridDialog(QWidget* parent, LadderBlockStore& block) {
  std::vector<int> lines;
  for (int line = 0; line <= kLastEditableLine; ++line) {
    if (IsOutputInstructionLine(block, line)) lines.push_back(line);
  }
  QTableWidget grid(static_cast<int>(lines.size()), 2);
  grid.setHorizontalHeaderLabels({"Rung", "Comment"});
  for (int row = 0; row < grid.rowCount(); ++row) {
    grid.setItem(row, 0, Fixed(QString::number(lines[row] + 1)));
    grid.setItem(row, 1, new QTableWidgetItem(Qs(block.lines[lines[row]].rungComment)));
  }
  if (!RunGrid(parent, "Rung Comments", grid)) return false;
  bool changed = false;
  for (int row = 0; row < grid.rowCount(); ++row) {
    std::string& comment = block.lines[lines[row]].rungComment;
    const std::string typed = Cut(grid.item(row, 1)->text(), kRungCommentLength);
    changed |= typed != comment;
    comment = typed;
  }
  return changed;
}

bool TagCommentsGridDialog(QWidget* parent, LadderBlockStore& block) {
  QTableWidget grid(static_cast<int>(block.tagComments.size()), 8);
  grid.setHorizontalHeaderLabels({"Operand", "Synonym 1", "Synonym 2", "Synonym 3", "Comment 1",
                                  "Comment 2", "Comment 3", "Comment 4"});
  for (int row = 0; row < grid.rowCount(); ++row) {
    const TagComment& tag = block.tagComments[row];
    grid.setItem(row, 0, Fixed(Qs(tag.operand)));
    for (int k = 0; k < 3; ++k) grid.setItem(row, 1 + k, new QTableWidgetItem(Qs(tag.synonyms[k])));
    for (int k = 0; k < 4; ++k) grid.setItem(row, 4 + k, new QTableWidgetItem(Qs(tag.comments[k])));
  }
  if (!RunGrid(parent, "Tag Comments", grid)) return false;
  bool changed = false;
  for (int row = 0; row < grid.rowCount(); ++row) {
    TagComment& tag = block.tagComments[row];
    const TagComment before = tag;
    for (int k = 0; k < 3; ++k)
      tag.synonyms[k] = Cut(grid.item(row, 1 + k)->text(), kTagCommentLength);
    for (int k = 0; k < 4; ++k)
      tag.comments[k] = Cut(grid.item(row, 4 + k)->text(), kTagCommentLength);
    changed |= !(before == tag);
  }
  return changed;
}

}  // namespace orvek::ladder
