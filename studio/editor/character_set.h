// The character-set palette: every character of the panel font as a button, typed into the text
// being written on the canvas.
#pragma once

#include <functional>

#include <QDialog>

namespace orvek::editor {

class CharacterSet final : public QDialog {
 public:
  /// `type` receives the character of a clicked button.
  CharacterSet(QWidget* parent, std::function<void(char)> type);
};

}  // namespace orvek::editor
