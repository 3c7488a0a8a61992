// The keypad of the panel, drawn as its model has it, on which the key dialogs pick one key or
// two keys pressed together. Each button shows what the key does globally.
#pragma once

#include <functional>
#include <map>

#include <QPixmap>
#include <QWidget>

#include "studio/editing/task_keys.h"
#include "studio/model/application.h"

class QToolButton;

namespace orvek::tags {

/// The picture of a key button: the raised grey key, or the flat white one of a chosen key.
QPixmap DrawKeyPicture(int picture, bool chosen);

/// Where the keys of a keypad stand: rows of key numbers, 0 for a gap, and whether the display
/// lies above the keys or beside them.
struct KeypadLayout {
  std::string_view name;
  std::initializer_list<std::initializer_list<int>> rows;
  bool displayBeside = false;
};
/// The layout of that name; none for a name without one.
const KeypadLayout* FindKeypadLayout(std::string_view name);

class KeypadPicker : public QWidget {
 public:
  /// `display` is shown where the panel's display lies; the picker takes it over.
  KeypadPicker(const model::Application& app, const KeypadLayout& layout, QWidget* display);

  /// Draws every key again, after the global keys changed.
  void Repaint(const editing::KeySelection& selection);

  std::function<void(int key)> onKey = [](int) {};

 private:
  const model::Application& app_;
  std::map<int, QToolButton*> buttons_;
};

}  // namespace orvek::tags
