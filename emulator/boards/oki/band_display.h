// The graphic display of the units that have one, behind its controller: a memory of bands of 8
// rows, a byte a column and band, which a command byte addresses and data bytes fill column by
// column. The display shows its memory as it is; the contrast is kept for the window.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/boards/oki/display_controller.h"

namespace orvek::emulator::oki {

class BandDisplay : public DisplayController {
 public:
  /// A display of `columns` × `rows` pixels; `rows` a multiple of 8.
  BandDisplay(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  bool Dark(int x, int y) const;
  bool On() const { return on_; }
  std::uint8_t Contrast() const { return contrast_; }
  /// The command bytes in the order received, for tests.
  const std::vector<std::uint8_t>& Commands() const { return commands_; }
  void Reset();

 private:
  void Command(std::uint8_t byte) override;
  void Data(std::uint8_t byte) override;

  int columns_;
  int rows_;
  std::vector<std::uint8_t> memory_;
  int band_ = 0;
  int column_ = 0;
  bool on_ = false;
  bool contrastNext_ = false;
  std::uint8_t contrast_ = 0;
  std::vector<std::uint8_t> commands_;
};

}  // namespace orvek::emulator::oki
