/*
 * Takes the listed groups out of a form's vertical layout and stacks them in columns of equal
 * stretch, which go back in as one row at the top.
 */
#include "studio/setup/group_columns.h"

#include <map>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/form_dialog.h"

namespace orvek::setup {

void ArrangeGroupsInColumns(ui::FormDialog& dialog,
                            std::initializer_list<std::pair<QGroupBox*, int>> places) {
  auto* rows = qobject_cast<QVBoxLayout*>(dialog.layout());
  if (rows == nullptr) return;
  auto* sideBySide = new QHBoxLayout;
  std::map<int, QVBoxLayout*> columns;
  for (const auto& [group, column] : places) {
    // The reference lets a column's first group fill the map entry in place; the map's key order
    // later sets the columns from left to right.
    QVBoxLayout*& stack = columns[column];
    if (stack == nullptr) stack = new QVBoxLayout;
    rows->removeWidget(group);
    stack->addWidget(group);
  }
  for (const auto& [column, stack] : columns) {
    // A short column keeps its groups at the top.
    stack->addStretch(1);
    sideBySide->addLayout(stack, 1);
  }
  rows->insertLayout(0, sideBySide);
}

}  // namespace orvek::setup
