/*
 * Shows the modal dialogs that edit a block's rung comments, tag comments and tag synonyms. Each
 * editing dialog copies the texts into its widgets and writes them back only once it is accepted,
 * so a cancel leaves the block as it was. A grid row is tied to its line or tag by position alone,
 * so the block must not gain, lose or reorder tags while a grid is shown. The result tells the
 * caller whether any text really changed.
 */
#include "ladder/editor/comment_dialogs.h"

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ladder/editing/placement.h"
#include "platform/ui/modal.h"

namespace orvek::ladder {
namespace {

// Reads up to the first null character and takes each byte as one Latin-1 character.
QString Qs(const std::string& text) { return QString::fromLatin1(text.c_str()); }

// Latin-1 uses one byte for each character, so the length limits both alike: a limit of 3 turns
// "Motor" into "Mot".
std::string Cut(const QString& text, std::size_t length) {
  return text.toLatin1().left(static_cast<qsizetype>(length)).toStdString();
}

/// The grid's editor takes no more than a comment field holds.
class CommentInPlaceEdit : public QStyledItemDelegate {
 public:
  CommentInPlaceEdit(std::size_t limit, QObject* parent)
      : QStyledItemDelegate(parent), limit_(static_cast<int>(limit)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The base class picks the editor by the type of the cell's data. Only a line edit has a
    // length to limit; another kind of editor is passed on as it is.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(limit_);
    return editor;
  }

 private:
  int limit_;
};

/// The width of a column that shows `characters` typical characters, with the cell's margins.
int ColumnWidth(const QWidget& grid, std::size_t characters) {
  // With an average character of 7 pixels, 3 characters give 7 * (3 + 2) + 12 = 47 pixels.
  return grid.fontMetrics().averageCharWidth() * static_cast<int>(characters + 2) + 12;
}

/// Gives each column its width and sizes the grid to show every column whole and about ten rows.
void FitGrid(QTableWidget& grid, const std::vector<int>& widths) {
  grid.verticalHeader()->hide();
  grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 8);
  grid.horizontalHeader()->setStretchLastSection(true);
  // The frame on both sides and a vertical scroll bar are counted in from the start, so that the
  // bar does not cover part of the last column when there are many rows.
  int total = 2 * grid.frameWidth() + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
    grid.setColumnWidth(column, widths[column]);
    total += widths[column];
  }
  grid.setMinimumWidth(total);
  grid.setMinimumHeight(grid.horizontalHeader()->sizeHint().height() +
                        10 * grid.verticalHeader()->defaultSectionSize() + 2 * grid.frameWidth());
}

// Runs the caller's grid in a dialog with OK and Cancel. The grid remains the caller's, which
// reads the typed texts from its cells after this returns.
bool RunGrid(QWidget* parent, const QString& title, QTableWidget& grid, std::size_t limit) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  // The spaces are removed from a copy, so the window title keeps them: "Rung Comments" gives the
  // object name "RungCommentsGridDialog".
  dialog.setObjectName(QString(title).remove(' ') + "GridDialog");
  // The grid does not take ownership of a delegate set on it; naming the grid as parent is what
  // gets it deleted.
  grid.setItemDelegate(new CommentInPlaceEdit(limit, &grid));
  auto* layout = new QVBoxLayout(&dialog);
  grid.setParent(&dialog);
  layout->addWidget(&grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  const bool accepted = ui::RunModalDialog(dialog) == QDialog::Accepted;
  // The dialog deletes its children when it goes out of scope, and the grid is a local variable of
  // the caller. Without this detachment it would be destroyed twice.
  grid.setParent(nullptr);
  return accepted;
}

// Makes a cell that can be selected but not typed in, for the column that tells which rung or tag
// the row belongs to.
QTableWidgetItem* Fixed(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

bool RungCommentDialog(QWidget* parent, LadderBlockStore& block, int line) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Insert/Edit Rung Comments");
  dialog.setObjectName("RungCommentDialog");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QString("Rung No. %1").arg(line + 1)));
  auto* text = new QLineEdit(Qs(block.lines[line].rungComment));
  text->setObjectName("rungComment");
  text->setMaxLength(static_cast<int>(kRungCommentLength));
  // The whole of a comment of the longest length stays in sight.
  text->setMinimumWidth(ColumnWidth(*text, kRungCommentLength));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return false;
  const std::string comment = Cut(text->text(), kRungCommentLength);
  // Pressing OK on an unchanged text counts as no change, so the caller is not told of an edit
  // that did not happen.
  if (comment == block.lines[line].rungComment) return false;
  block.lines[line].rungComment = comment;
  return true;
}

bool RungCommentsGridDialog(QWidget* parent, LadderBlockStore& block) {
  std::vector<int> lines;
  // Lines after END are left out; a block without END is searched to its last line.
  const int last = block.EndLine().value_or(kLineCount - 1);
  for (int line = 0; line <= last; ++line) {
    if (IsOutputInstructionLine(block, line)) lines.push_back(line);
  }
  QTableWidget grid(static_cast<int>(lines.size()), 2);
  grid.setHorizontalHeaderLabels({"Rung", "Comments"});
  FitGrid(grid, {ColumnWidth(grid, 3), ColumnWidth(grid, kRungCommentLength)});
  for (int row = 0; row < grid.rowCount(); ++row) {
    grid.setItem(row, 0, Fixed(QString::number(lines[row] + 1)));
    grid.setItem(row, 1, new QTableWidgetItem(Qs(block.lines[lines[row]].rungComment)));
  }
  if (!RunGrid(parent, "Rung Comments", grid, kRungCommentLength)) return false;
  bool changed = false;
  for (int row = 0; row < grid.rowCount(); ++row) {
    std::string& comment = block.lines[lines[row]].rungComment;
    const std::string typed = Cut(grid.item(row, 1)->text(), kRungCommentLength);
    // Compared before the assignment below, which would otherwise make both texts equal. One
    // differing row is enough to set the flag for good.
    changed |= typed != comment;
    comment = typed;
  }
  return changed;
}

bool TagCommentsGridDialog(QWidget* parent, LadderBlockStore& block) {
  QTableWidget grid(static_cast<int>(block.tagComments.size()), 5);
  grid.setHorizontalHeaderLabels({"Tag", "Line 1", "Line 2", "Line 3", "Line 4"});
  // The four comment columns share one width, since each holds a text of the same greatest length.
  const int line = ColumnWidth(grid, kTagCommentLength);
  FitGrid(grid, {ColumnWidth(grid, kCounterFieldWidth), line, line, line, line});
  for (int row = 0; row < grid.rowCount(); ++row) {
    const TagComment& tag = block.tagComments[row];
    grid.setItem(row, 0, Fixed(Qs(tag.operand)));
    for (int k = 0; k < 4; ++k) {
      grid.setItem(row, 1 + k, new QTableWidgetItem(Qs(tag.comments[k])));
    }
  }
  if (!RunGrid(parent, "Tag Comments", grid, kTagCommentLength)) return false;
  bool changed = false;
  for (int row = 0; row < grid.rowCount(); ++row) {
    TagComment& tag = block.tagComments[row];
    // The copy lets the whole entry be compared once after its four texts are written, in place of
    // a check on each.
    const TagComment before = tag;
    for (int k = 0; k < 4; ++k) {
      tag.comments[k] = Cut(grid.item(row, 1 + k)->text(), kTagCommentLength);
    }
    changed |= !(before == tag);
  }
  return changed;
}

// Edits synonyms and comments in one grid of eight columns: 0 holds the tag, 1 to 3 the synonyms
// and 4 to 7 the comment lines. Filling and reading back must use the same offsets, or texts would
// move between the two kinds.
bool TagSynonymDialog(QWidget* parent, LadderBlockStore& block) {
  constexpr int kSynonyms = 3, kComments = 4;
  QTableWidget grid(static_cast<int>(block.tagComments.size()), 1 + kSynonyms + kComments);
  grid.setObjectName("tagSynonyms");
  grid.setHorizontalHeaderLabels(
      {"Tag", "Synonym 1", "Synonym 2", "Synonym 3", "Line 1", "Line 2", "Line 3", "Line 4"});
  const int text = ColumnWidth(grid, kTagCommentLength);
  FitGrid(grid, {ColumnWidth(grid, kCounterFieldWidth), text, text, text, text, text, text, text});
  // Lets the user drag the column borders, as eight columns can be wider than is convenient.
  grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  for (int row = 0; row < grid.rowCount(); ++row) {
    const TagComment& tag = block.tagComments[row];
    grid.setItem(row, 0, Fixed(Qs(tag.operand)));
    for (int k = 0; k < kSynonyms; ++k) {
      grid.setItem(row, 1 + k, new QTableWidgetItem(Qs(tag.synonyms[k])));
    }
    for (int k = 0; k < kComments; ++k) {
      grid.setItem(row, 1 + kSynonyms + k, new QTableWidgetItem(Qs(tag.comments[k])));
    }
  }
  // This dialog has its own buttons and does not go through RunGrid, so it has to set the length
  // limit itself.
  grid.setItemDelegate(new CommentInPlaceEdit(kTagCommentLength, &grid));
  // Starts on the first synonym, the first cell that can be edited; a grid without tags has no
  // cell to select.
  if (grid.rowCount() > 0) grid.setCurrentCell(0, 1);

  QDialog dialog(parent);
  dialog.setWindowTitle("Tag Synonym / Comments");
  dialog.setObjectName("TagSynonymDialog");
  auto* layout = new QVBoxLayout(&dialog);
  grid.setParent(&dialog);
  layout->addWidget(&grid);
  auto* buttons = new QDialogButtonBox;
  // The inner handler copies the step, because it runs long after this call has returned, but
  // refers to the grid, which outlives the dialog.
  const auto walk = [&](const QString& label, int step) {
    QPushButton* button = buttons->addButton(label, QDialogButtonBox::ActionRole);
    // Keeps Enter from pressing a walking button by way of the dialog's automatic default.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&grid, step] {
      const int row = std::clamp(grid.currentRow() + step, 0, grid.rowCount() - 1);
      // Column 0 can not be edited, so a cursor there moves to the first synonym; otherwise the
      // column is kept, which lets the user go down one column tag by tag.
      grid.setCurrentCell(row, std::max(grid.currentColumn(), 1));
    });
  };
  walk("Previous", -1);
  walk("Next", 1);
  buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("CANCEL", QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  const bool accepted = ui::RunModalDialog(dialog) == QDialog::Accepted;
  // As in RunGrid, the grid must leave the dialog before the dialog is destroyed. Its cells stay
  // readable for the loop below.
  grid.setParent(nullptr);
  if (!accepted) return false;

  bool changed = false;
  for (int row = 0; row < grid.rowCount(); ++row) {
    TagComment& tag = block.tagComments[row];
    const TagComment before = tag;
    for (int k = 0; k < kSynonyms; ++k) {
      tag.synonyms[k] = Cut(grid.item(row, 1 + k)->text(), kTagCommentLength);
    }
    for (int k = 0; k < kComments; ++k) {
      tag.comments[k] = Cut(grid.item(row, 1 + kSynonyms + k)->text(), kTagCommentLength);
    }
    changed |= !(before == tag);
  }
  return changed;
}

// Offers a choice between the two comment grids, which write to the block themselves. There is
// nothing to cancel here: the result tells of changes however this window is closed.
bool CommentWindowDialog(QWidget* parent, LadderBlockStore& block) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Comment Window ");
  dialog.setObjectName("CommentWindowDialog");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("Select appropriate option to provide comments"));
  auto* rung = new QRadioButton("Rung Comments");
  auto* tag = new QRadioButton("Tag Comments");
  layout->addWidget(rung);
  layout->addWidget(tag);
  auto* buttons = new QDialogButtonBox;
  QPushButton* exit = buttons->addButton("Exit", QDialogButtonBox::AcceptRole);
  layout->addWidget(buttons);
  bool changed = false;
  // A click counts even on the option already chosen, so the same grid can be opened again. The
  // grid call stands on the right of |=, which does not short-circuit, so it also runs after an
  // earlier change.
  QObject::connect(rung, &QRadioButton::clicked, &dialog,
                   [&] { changed |= RungCommentsGridDialog(&dialog, block); });
  QObject::connect(tag, &QRadioButton::clicked, &dialog,
                   [&] { changed |= TagCommentsGridDialog(&dialog, block); });
  QObject::connect(exit, &QPushButton::clicked, &dialog, &QDialog::accept);
  // The handlers refer to local variables and run only within this call, while those variables
  // still exist.
  ui::RunModalDialog(dialog);
  return changed;
}

}  // namespace orvek::ladder
