/*
 * Keeps one byte of character code a cell, line after line in a single vector that starts out
 * blank. A command byte moves the cursor, blanks the memory or switches the display on, and each
 * data byte lands at the cursor. Line and Code read that memory without touching the cursor.
 */
#include "emulator/boards/oki/character_display.h"

#include "formats/board_oki.h"

namespace orvek::emulator::oki {

namespace display = formats::oki::display;
namespace characters = formats::oki::characters;

CharacterDisplay::CharacterDisplay(int columns, int lines, characters::CellMap map)
    : columns_(columns), lines_(lines), map_(map), memory_(std::size_t(columns * lines), ' ') {}

std::uint8_t CharacterDisplay::Code(int line, int column) const {
  if (line < 0 || line >= lines_ || column < 0 || column >= columns_) return ' ';
  return memory_[std::size_t(line * columns_ + column)];
}

// The memory keeps its characters here; only the clear command blanks it.
void CharacterDisplay::Reset() {
  line_ = 0;
  column_ = 0;
  on_ = false;
}

std::string CharacterDisplay::Line(int line) const {
  std::string text;
  if (line < 0 || line >= lines_) return text;
  for (int column = 0; column < columns_; ++column) {
    const std::uint8_t code = memory_[std::size_t(line * columns_ + column)];
    text += code == characters::kFullBlock ? '#' : code >= 0x20 && code < 0x7F ? char(code) : ' ';
  }
  return text;
}

void CharacterDisplay::Command(std::uint8_t byte) {
  if ((byte & characters::kSetCell) != 0) {
    const std::uint8_t address = byte & ~characters::kSetCell;
    if (map_ == characters::CellMap::KeypadLines) {
      // An address outside the four lines' cells lands on no cell.
      line_ = lines_;
      column_ = 0;
      for (int line = 0; line < 4; ++line) {
        const int offset = address - characters::kKeypadLines[line];
        if (offset >= 0 && offset < characters::kKeypadColumns) {
          line_ = line;
          column_ = offset;
        }
      }
    } else {
      // The cursor may land outside the glass here; Data checks it before storing.
      line_ = address >> characters::kLineShift;
      column_ = address & characters::kColumnMask;
    }
  } else if (byte == characters::kClear) {
    std::fill(memory_.begin(), memory_.end(), std::uint8_t(' '));
    line_ = 0;
    column_ = 0;
  } else if (byte == characters::kOn) {
    on_ = true;
  }
}

// A character past the end of a line is lost: the glass has no cell for it.
void CharacterDisplay::Data(std::uint8_t byte) {
  if (line_ < lines_ && column_ < columns_) memory_[std::size_t(line_ * columns_ + column_)] = byte;
  // The cursor moves on even when the byte was dropped, so a line that is too long doesn't run
  // over into the next one until a command sets a new cell.
  ++column_;
}

}  // namespace orvek::emulator::oki
