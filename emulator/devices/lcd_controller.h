// The LCD controller: it shows a frame from memory, in the size that its timing words give, at 4,
// 8 or 16 bits a pixel; a monochrome panel shows each palette entry's red field as a grey. The
// backlight is a GPIO line.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "emulator/cpu/address_space.h"
#include "raster/palette.h"

namespace orvek::emulator {

struct LcdPicture {
  int width = 0;
  int height = 0;
  std::vector<raster::Rgb> pixels;  ///< Row after row from the top.

  bool operator==(const LcdPicture&) const = default;
};

class LcdController : public BusDevice {
 public:
  explicit LcdController(const AddressSpace& bus) : bus_(bus) {}

  void Reset();
  void SetBacklight(bool on) { backlight_ = on; }
  bool Backlight() const { return backlight_; }

  /// The panel's size once the controller has been set up, else 0 by 0.
  int Width() const;
  int Height() const;
  bool On() const;

  /// What the panel shows: black while it is off or dark.
  LcdPicture Picture() const;

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  unsigned BitsPerPixel() const;
  std::uint16_t PixelAt(std::uint32_t address, unsigned bits, int x) const;

  const AddressSpace& bus_;
  std::uint32_t timing_[3] = {};
  std::uint32_t upperBase_ = 0;
  std::uint32_t secondBase_ = 0;
  std::uint32_t control_ = 0;
  std::array<std::uint16_t, 256> palette_{};
  bool backlight_ = false;
};

}  // namespace orvek::emulator
