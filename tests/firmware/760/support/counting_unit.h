// A unit with fast inputs running the counting project of `CountingChannels` on its emulated
// board, built through Orvek32, and what its counters must do there: the same on the 285/545
// boards and on the Oki boards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "studio/model/product.h"

namespace orvek::firmware::test {

class CountingUnit {
 public:
  /// Builds the counting project for `product` in `orientation`, which shows screen 1 from
  /// power-on, and runs it past its start on a new board of the emulator's model `board`. Empty
  /// when the build failed.
  static std::unique_ptr<CountingUnit> Start(
      model::ProductId product, const std::string& board,
      formats::Orientation orientation = formats::Orientation::Horizontal);
  virtual ~CountingUnit() = default;

  void Run(int milliseconds);
  /// Time for a whole pass of the main loop, which reads the inputs, runs the reset check and the
  /// rate and updates the outputs.
  void Pass() { Run(100); }
  /// Fast input n's line (1 to 4), high while the input is off.
  void Line(unsigned n, bool high);
  void Input(unsigned n, bool on);
  /// Switches fast input `n` on and off again, `times` times, at 100 Hz.
  void Pulse(unsigned n, int times);

  std::uint32_t Counter(int c) const;
  std::uint16_t Data(int reg) const;
  float DataFloat(int reg) const;
  void SetData(int reg, std::uint16_t value);
  bool InternalBit(int bit) const;
  /// Sets or clears the bit, as the ladder would, and lets a pass go by.
  void SetInternalBit(int bit, bool on);
  /// Output `n` as its coil says; the board's terminal must say the same.
  bool Output(int n) const;
  std::uint32_t Totaliser(int b) const;
  /// The data registers that lie on the counters' numbers hold what they held at the start.
  void ExpectDataUntouched() const;

 protected:
  virtual void Advance(int milliseconds) = 0;
  virtual void SetLine(unsigned n, bool high) = 0;
  virtual void SetInput(unsigned n, bool on) = 0;
  virtual std::uint8_t Byte(std::uint32_t address) const = 0;
  virtual void SetByte(std::uint32_t address, std::uint8_t value) = 0;
  virtual bool Terminal(int n) const = 0;
  /// Where the ladder memory and `Totaliser_Count` lie.
  std::uint32_t shared_ = 0;
  std::uint32_t totaliser_ = 0;

  void Prepare();

 private:
  std::uint32_t Word(std::uint32_t address) const;
};

// What each counter of the counting project does on a unit; each reads C and the data registers.
void ExpectAnUpCounterCountsResetsAndSwitchesItsPreset(CountingUnit& unit);
void ExpectADownCounterCountsFromItsResetRegisterToItsPreset(CountingUnit& unit);
void ExpectAQuadraturePairCountsByItsSecondInput(CountingUnit& unit);
void ExpectTheRateIsTheEdgesPerSecond(CountingUnit& unit);

}  // namespace orvek::firmware::test
