/*
 * Finds the full text of a list item from a part of it, since Choose in the dialog driver takes
 * only a whole item text.
 */
#include "tests/support/ui/pick_lists.h"

#include <stdexcept>

#include <QComboBox>
#include <QStringList>

#include "tests/support/ui/dialog_driver.h"

namespace orvek::test {

QString ItemWith(QWidget& parent, const QString& list, const QString& text) {
  auto& combo = Child<QComboBox>(parent, list);
  // An exact match wins over an earlier item that merely holds the text: "Tag 1" is found even
  // when "Tag 10" stands above it.
  if (combo.findText(text) >= 0) return text;
  QStringList all;
  for (int i = 0; i < combo.count(); ++i) {
    if (combo.itemText(i).contains(text)) return combo.itemText(i);
    all << combo.itemText(i);
  }
  throw std::runtime_error(list.toStdString() + " has no " + text.toStdString() + " in " +
                           all.join(" | ").toStdString());
}

QString TagItem(QWidget& parent, const QString& list, const QString& name) {
  auto& combo = Child<QComboBox>(parent, list);
  for (int i = 0; i < combo.count(); ++i) {
    // The brackets and spaces keep longer names out: "Flow" matches "D0002 ( Flow )" but not
    // "D0003 ( Flow 2 )".
    if (combo.itemText(i).contains("( " + name + " )")) return combo.itemText(i);
  }
  throw std::runtime_error(list.toStdString() + " lists no " + name.toStdString());
}

void ChooseTag(QWidget& parent, const QString& name, const QString& list) {
  Choose(parent, list, TagItem(parent, list, name));
}

}  // namespace orvek::test
