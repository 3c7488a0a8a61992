#include "tests/support/ui/dialog_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "platform/ui/shown_text.h"
#include "tests/support/folders.h"

namespace orvek::test {

void Open(QWidget& window) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

QAbstractButton& ButtonLabelled(const QWidget& parent, const QString& text) {
  for (QAbstractButton* button : parent.findChildren<QAbstractButton*>()) {
    if (button->text().remove('&') == text) return *button;
  }
  throw std::runtime_error("no button " + text.toStdString());
}

void Type(QWidget& parent, const QString& field, const QString& text) {
  auto& line = Child<QLineEdit>(parent, field);
  line.setFocus();
  line.selectAll();
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(&line, c.toLatin1());
    } else {
      // QTest knows the keys of ASCII alone.
      QTest::sendKeyEvent(QTest::Click, &line, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

void Click(QWidget& parent, const QString& button) {
  auto& target = Child<QAbstractButton>(parent, button);
  if (!target.isVisible()) throw std::runtime_error(button.toStdString() + " is hidden");
  if (!target.isEnabled()) throw std::runtime_error(button.toStdString() + " is greyed");
  // A check box takes clicks on its box and its text, which may not reach its middle.
  const bool boxed = qobject_cast<QCheckBox*>(&target) || qobject_cast<QRadioButton*>(&target);
  const int middle = target.height() / 2;
  QTest::mouseClick(&target, Qt::LeftButton, {}, boxed ? QPoint(middle, middle) : QPoint());
}

void Choose(QWidget& parent, const QString& list, const QString& item) {
  auto& combo = Child<QComboBox>(parent, list);
  if (!combo.isVisible()) throw std::runtime_error(list.toStdString() + " is hidden");
  if (!combo.isEnabled()) throw std::runtime_error(list.toStdString() + " is greyed");
  const int index = combo.findText(item);
  if (index < 0) throw std::runtime_error(list.toStdString() + " has no " + item.toStdString());
  // Drop the list down with the mouse, move to the item by keys from the top and take it with
  // Enter, as a user does.
  int taken = -1;
  const QMetaObject::Connection watch =
      QObject::connect(&combo, &QComboBox::activated, [&taken](int at) { taken = at; });
  QTest::mouseClick(&combo, Qt::LeftButton);
  QAbstractItemView* view = combo.view();
  if (!QTest::qWaitFor([view] { return view->isVisible(); })) {
    throw std::runtime_error(list.toStdString() + " does not drop down");
  }
  QTest::keyClick(view, Qt::Key_Home);
  for (int step = 0; step < index; ++step) QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
  if (!QTest::qWaitFor([view] { return !view->isVisible(); })) {
    throw std::runtime_error(list.toStdString() + " stays dropped down");
  }
  QObject::disconnect(watch);
  // What the choice does may reset the list, so the choice is known by its signal.
  if (taken != index) {
    throw std::runtime_error(list.toStdString() + " did not take " + item.toStdString());
  }
}

void SavePicture(QWidget& window, std::string_view name) {
  const Path file = PicturePath(name);
  EXPECT_TRUE(window.grab().save(ui::FromPath(file))) << file;
}

}  // namespace orvek::test
