#include "tools/scrwatch/value_cell_editor.h"

#include <QKeyEvent>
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

bool ValueCellEditor::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QLineEdit*>(object);
  if (editor != nullptr && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool leaving = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                         key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                         key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
    if (leaving && (!startedByMouse || (key->modifiers() & Qt::ControlModifier) != 0)) {
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

void ValueCellEditor::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  QStyledItemDelegate::destroyEditor(editor, index);
  window_.ResumeTimers();
}

ValueGrid::ValueGrid(MonitorWindow& window, QWidget* parent)
    : QTableWidget(0, 2, parent), window_(window), editor_(new ValueCellEditor(window)) {
  setItemDelegateForColumn(1, editor_);
}

bool ValueGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  editor_->startedByMouse = trigger == DoubleClicked || trigger == SelectedClicked;
  if (trigger == AnyKeyPressed && !window_.Session().Connected()) event = nullptr;
  return QTableWidget::edit(index, trigger, event);
}

}  // namespace orvek::scrwatch
