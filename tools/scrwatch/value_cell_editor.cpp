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
  QObject::connect(editor, &QLineEdit::textEdited, editor,
                   [editor, address = AddressOf(index)] { LimitValueText(*editor, address); });
  return editor;
}

void ValueCellEditor::LimitValueText(QLineEdit& editor, const std::string& address) {
  const std::string typed = editor.text().toStdString();
  std::string text = typed;
  os::ValidateNumericField(text, os::NumberKind::Decimal, {"0", LargestValueText(address)});
  if (text != typed) {
    editor.setText(QString::fromStdString(text));
    editor.setCursorPosition(static_cast<int>(text.size()));
  }
}

void ValueCellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = static_cast<QLineEdit*>(editor);
  const QString shown = index.data().toString();
  line->setProperty(kInitialText, shown);
  line->setText(shown);
}

void ValueCellEditor::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
  FinishValueEdit(*static_cast<QLineEdit*>(editor), *model, index);
}

void ValueCellEditor::FinishValueEdit(QLineEdit& editor, QAbstractItemModel& model,
                                      const QModelIndex& index) const {
  // The cell showed a value that stood still while it was edited: only a new text is written.
  if (editor.text() == editor.property(kInitialText).toString()) return;
  const std::string typed = editor.text().toStdString();
  model.setData(index, QString::fromStdString(typed.empty() ? "0" : typed));
  window_.Session().Write(AddressOf(index), typed);
}

void ValueCellEditor::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  QStyledItemDelegate::destroyEditor(editor, index);
  window_.ResumeTimers();
}

}  // namespace orvek::scrwatch
