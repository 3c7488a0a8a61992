// List boxes in which the Delete key acts as the dialog's delete button, and the small widgets
// that the tag, key and alarm dialogs build alike.
#pragma once

#include <functional>

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace orvek::tags {

template <typename List>
class DeleteKeyOf : public List {
 public:
  std::function<void()> onDelete;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete && onDelete) {
      onDelete();
      return;
    }
    List::keyPressEvent(event);
  }
};

using DeleteKeyList = DeleteKeyOf<QListWidget>;
/// The same for a list of columns.
using DeleteKeyTree = DeleteKeyOf<QTreeWidget>;

/// A button that Enter does not press.
inline QPushButton* DialogButton(const QString& text, const char* name) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

/// A label whose key moves to its field.
inline QLabel* BuddyLabel(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  return label;
}

}  // namespace orvek::tags
