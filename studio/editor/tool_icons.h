// The pictures of the editor's tool buttons, drawn by code.
#pragma once

#include <array>

#include <QBrush>
#include <QIcon>

namespace orvek::editor {

/// The button picture of an object tool or an editing command; none for a command that the
/// tool windows do not show.
QIcon CommandPicture(int id);

/// The brush of a fill pattern: set bits of its rows in `paper`, clear ones in `ink`.
QBrush CreateFillPatternBrush(int pattern, QColor ink, QColor paper);

/// A swatch of one of the fill patterns: 0 is plain `paper`.
QIcon PatternPicture(int pattern, QColor ink, QColor paper);

/// The eight rows of a fill pattern, the leftmost pixel in bit 7; set bits show the paper.
std::array<unsigned char, 8> PatternRows(int pattern);

}  // namespace orvek::editor
