// The pictures of the editor's tool buttons, drawn by code.
#pragma once

#include <array>

#include <QIcon>

namespace orvek::editor {

/// The button picture of an object tool or an editing command.
QIcon CommandPicture(int id);

/// A swatch of one of the fill patterns: 0 is plain `paper`.
QIcon PatternPicture(int pattern, QColor ink, QColor paper);

/// The eight rows of a fill pattern, the leftmost pixel in bit 7; set bits show the paper.
std::array<unsigned char, 8> PatternRows(int pattern);

}  // namespace orvek::editor
