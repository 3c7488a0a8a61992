// What a user does in the new-application dialog, for the tests that start from a new project.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QTest>

#include "tests/support/ui/dialog_driver.h"

namespace orvek::test {

/// Clicks the model of that type index in the picker of the new-application dialog.
inline void ClickModel(QDialog& dialog, unsigned typeIndex) {
  auto& picker = Child<QListWidget>(dialog, "ALL_PRODUCTS");
  for (int row = 0; row < picker.count(); ++row) {
    if (picker.item(row)->data(Qt::UserRole).toUInt() != typeIndex) continue;
    picker.scrollToItem(picker.item(row));
    QTest::mouseClick(picker.viewport(), Qt::LeftButton, {},
                      picker.visualItemRect(picker.item(row)).center());
    return;
  }
  FAIL() << "no model " << typeIndex;
}

/// Clicks the first model of the list that follows the picker, such as the 760's variants.
inline void ClickFirstVariant(QDialog& dialog) {
  auto& models = Child<QListWidget>(dialog, "models");
  QTest::mouseClick(models.viewport(), Qt::LeftButton, {},
                    models.visualItemRect(models.item(0)).center());
}

}  // namespace orvek::test
