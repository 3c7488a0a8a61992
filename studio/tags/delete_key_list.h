// List boxes in which the Delete key acts as the dialog's delete button.
#pragma once

#include <functional>

#include <QKeyEvent>
#include <QListWidget>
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

}  // namespace orvek::tags
