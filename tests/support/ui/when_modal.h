#pragma once

#include <functional>
#include <memory>

#include <QString>

class QDialog;

namespace orvek::test {

/// Deals with the next modal dialog that opens, such as a message box, while the code under test
/// waits for it to close. Several deal with the dialogs in the order in which they were made. A
/// handler that leaves its dialog open fails the test and the dialog is cancelled; so does the end
/// of one whose dialog never came.
class WhenModal {
 public:
  explicit WhenModal(std::function<void(QDialog&)> handle);
  WhenModal(const WhenModal&) = delete;
  ~WhenModal();

  bool Came() const { return came_; }
  /// What the dialog showed: its title, and the text of a message box.
  const QString& Title() const { return title_; }
  const QString& Text() const { return text_; }

  /// Called by the one filter that watches the dialogs.
  void Handle(QDialog& dialog);

 private:
  std::function<void(QDialog&)> handle_;
  bool came_ = false;
  QString title_;
  QString text_;
};

/// From here on, a modal dialog that no WhenModal waits for fails the test and is cancelled, so
/// that no test hangs on one. The main of the widget tests calls it.
void WatchModalDialogs();

/// A handler that clicks the button with this text, such as "Yes" in a message box.
std::function<void(QDialog&)> ClickOn(QString button);

}  // namespace orvek::test
