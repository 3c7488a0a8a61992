// A list box in which the Delete key acts as the dialog's delete button.
#pragma once

#include <functional>

#include <QKeyEvent>
#include <QListWidget>

namespace orvek::tags {

class DeleteKeyList : public QListWidget {
 public:
  std::function<void()> onDelete;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete && onDelete) {
      onDelete();
      return;
    }
    QListWidget::keyPressEvent(event);
  }
};

}  // namespace orvek::tags
