/*
 * Watches the whole application for modal dialogs and hands each to the WhenModal that has waited
 * longest. The constructor queues the object in one shared filter, the filter takes it out when a
 * dialog is shown, and a zero timer then calls Handle from the event loop. The handler has to
 * close its dialog, or Handle rejects it.
 */
#include "tests/support/ui/when_modal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "tests/support/ui/dialog_driver.h"

namespace orvek::test {
namespace {

QString Shown(const QDialog& dialog) {
  const auto* box = qobject_cast<const QMessageBox*>(&dialog);
  return box != nullptr ? box->text() : QString();
}

/// Hands each modal dialog that is shown to the first WhenModal that waits.
class ModalFilter : public QObject {
 public:
  std::deque<WhenModal*> waiting;

  bool eventFilter(QObject* object, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(object);
    if (event->type() != QEvent::Show || dialog == nullptr || !dialog->isModal()) return false;
    if (waiting.empty()) {
      ADD_FAILURE() << "unexpected dialog \"" << dialog->windowTitle().toStdString() << "\" "
                    << Shown(*dialog).toStdString();
      QTimer::singleShot(0, dialog, &QDialog::reject);
      return false;
    }
    // Taken off the queue before it runs, so a second dialog that its handler opens goes to the
    // next in line.
    WhenModal* next = waiting.front();
    waiting.pop_front();
    // Once the dialog runs its own event loop.
    QTimer::singleShot(0, dialog, [next, dialog] { next->Handle(*dialog); });
    return false;
  }
};

// Installed on the first call, which needs the application object to exist already.
ModalFilter& Filter() {
  static auto* filter = [] {
    auto* made = new ModalFilter;
    qApp->installEventFilter(made);
    return made;
  }();
  return *filter;
}

}  // namespace

WhenModal::WhenModal(std::function<void(QDialog&)> handle) : handle_(std::move(handle)) {
  Filter().waiting.push_back(this);
}

WhenModal::~WhenModal() {
  // Drops an object whose dialog never came, so that the filter keeps no pointer to it.
  std::erase(Filter().waiting, this);
  EXPECT_TRUE(came_) << "no dialog came";
}

void WhenModal::Handle(QDialog& dialog) {
  came_ = true;
  title_ = dialog.windowTitle();
  text_ = Shown(dialog);

  // The handler may close the dialog and so have it destroyed; the pointer then turns null and the
  // check below skips it.
  const QPointer<QDialog> alive(&dialog);
  // Child, Click and Choose throw on failure, and an exception must not pass through Qt's event
  // loop, so it becomes a test failure here.
  try {
    handle_(dialog);
  } catch (const std::exception& error) {
    ADD_FAILURE() << error.what();
  }
  if (alive && alive->isVisible()) {
    ADD_FAILURE() << "the dialog \"" << title_.toStdString() << "\" stayed open";
    alive->reject();
  }
}

void WatchModalDialogs() { Filter(); }

std::function<void(QDialog&)> ClickOn(QString button) {
  return [button](QDialog& dialog) {
    QTest::mouseClick(&ButtonLabelled(dialog, button), Qt::LeftButton);
  };
}

}  // namespace orvek::test
