// The character-set palette: every character of the panel font as a button, typed into the text
// being written on the canvas.
#pragma once

#include <array>
#include <functional>

#include <QDialog>

#include "raster/text.h"

namespace orvek::editor {

class CharacterSet final : public QDialog {
 public:
  /// `type` receives the character of a clicked button. Each shows its character as the panel's
  /// 10 x 14 font draws it, where the fonts are given.
  CharacterSet(QWidget* parent, std::function<void(char)> type,
               const std::array<raster::Font, 4>* fonts = nullptr);
};

}  // namespace orvek::editor
