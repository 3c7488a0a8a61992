// Editing a value in the monitor's grid: only what the row's area can hold may be typed, and
// leaving the cell with a changed text writes it to the panel.
#pragma once

#include <string>

#include <QStyledItemDelegate>
#include <QTableWidget>

class QLineEdit;

namespace orvek::scrwatch {

class MonitorWindow;

class ValueCellEditor : public QStyledItemDelegate {
 public:
  explicit ValueCellEditor(MonitorWindow& window);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

  /// Set as editing starts: a mouse click keeps the arrow keys in the text.
  bool startedByMouse = false;

 protected:
  /// The arrow and page keys leave an edit that a key began, or any edit with Ctrl held.
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  /// Keeps the text to the digits of a value that the row's area can hold.
  static void LimitValueText(QLineEdit& editor, const std::string& address);
  /// Writes a changed text to the panel as the editor closes.
  void FinishValueEdit(QLineEdit& editor, QAbstractItemModel& model,
                       const QModelIndex& index) const;

  MonitorWindow& window_;
};

/// The monitor's grid, which tells its Value editor how editing began. While the port is closed
/// the key that begins an edit is not typed.
class ValueGrid : public QTableWidget {
 public:
  ValueGrid(MonitorWindow& window, QWidget* parent);

 protected:
  using QTableWidget::edit;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 private:
  MonitorWindow& window_;
  ValueCellEditor* editor_;
};

}  // namespace orvek::scrwatch
