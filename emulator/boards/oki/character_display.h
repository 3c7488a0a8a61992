// The character display of the text units, behind its controller: lines of character codes, which
// a command byte addresses and data bytes fill from there on, the cursor moving a cell to the
// right after each. The display shows its memory as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/boards/oki/display_controller.h"
#include "formats/board_oki.h"

namespace orvek::emulator::oki {

class CharacterDisplay : public DisplayController {
 public:
  CharacterDisplay(
      int columns, int lines,
      formats::oki::characters::CellMap map = formats::oki::characters::CellMap::LineBits);

  int Columns() const { return columns_; }
  int Lines() const { return lines_; }
  bool On() const { return on_; }
  /// The characters of a line as the glass shows them, a blank for every code it has no sign for
  /// and '#' for a cell filled whole.
  std::string Line(int line) const;
  /// The code in a cell.
  std::uint8_t Code(int line, int column) const;
  void Reset();

 private:
  void Command(std::uint8_t byte) override;
  void Data(std::uint8_t byte) override;

  int columns_;
  int lines_;
  formats::oki::characters::CellMap map_;
  std::vector<std::uint8_t> memory_;
  int line_ = 0;
  int column_ = 0;
  bool on_ = false;
};

}  // namespace orvek::emulator::oki
