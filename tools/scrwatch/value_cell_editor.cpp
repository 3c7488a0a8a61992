#include "tools/scrwatch/value_cell_editor.h"

#include <QLineEdit>

#include "platform/os/numeric_text.h"
#include "tools/scrwatch/monitor_window.h"

namespace orvek::scrwatch {
namespace {

constexpr const char* kInitialText = "initialText";

std::string AddressOf(const QModelIndex& index) {
  return index.siblingAtColumn(0).data().toString().toStdString();
}

}  // namespace

ValueCellEditor::ValueCellEditor(MonitorWindow& window) : window_(window) {}

QWidget* ValueCellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
  window_.PauseTimers();
  auto* editor = new QLineEdit(parent);
  editor->setObjectName("valueCellEditor");
  const os::NumericLimits limits{"0", LargestValueText(AddressOf(index))};
  QObject::connect(editor, &QLineEdit::textEdited, editor, [editor, limits](const QString& typed) {
    std::string text = typed.toStdString();
    os::ValidateNumericField(text, os::NumberKind::Decimal, limits);
    if (text != typed.toStdString()) {
      editor->setText(QString::fromStdString(text));
      editor->setCursorPosition(static_cast<int>(text.size()));
    }
  });
  return editor;
}

void ValueCellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = static_cast<QLineEdit*>(editor);
  const QString shown = index.data().toString();
  line->setProperty(kInitialText, shown);
  line->setText(shown);
}

void ValueCellEditor::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
  auto* line = static_cast<QLineEdit*>(editor);
  // The cell showed a value that stood still while it was edited: only a new text is written.
  if (line->text() == line->property(kInitialText).toString()) return;
  const std::string typed = line->text().toStdString();
  model->setData(index, QString::fromStdString(typed.empty() ? "0" : typed));
  window_.Session().Write(AddressOf(index), typed);
}

void ValueCellEditor::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  QStyledItemDelegate::destroyEditor(editor, index);
  window_.ResumeTimers();
}

}  // namespace orvek::scrwatch
