// Editing a value in the monitor's grid: only what the row's area can hold may be typed, and
// leaving the cell with a changed text writes it to the panel.
#pragma once

#include <string>

#include <QStyledItemDelegate>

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

 private:
  /// Keeps the text to the digits of a value that the row's area can hold.
  static void LimitValueText(QLineEdit& editor, const std::string& address);
  /// Writes a changed text to the panel as the editor closes.
  void FinishValueEdit(QLineEdit& editor, QAbstractItemModel& model,
                       const QModelIndex& index) const;

  MonitorWindow& window_;
};

}  // namespace orvek::scrwatch
