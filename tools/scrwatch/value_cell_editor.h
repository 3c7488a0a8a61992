// Editing a value in the monitor's grid: only what the row's area can hold may be typed, and
// leaving the cell with a changed text writes it to the panel.
#pragma once

#include <QStyledItemDelegate>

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
  MonitorWindow& window_;
};

}  // namespace orvek::scrwatch
