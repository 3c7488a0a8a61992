#include "emulator/boards/board_common.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "formats/check_byte.h"
#include "formats/panel_font.h"
#include "raster/factory_fonts.h"

namespace orvek::emulator {

namespace {
constexpr std::string_view kModelFile = "board.txt";
}  // namespace

const std::optional<BoardStop>& RunBoard(ArmCore& core, EventQueue& queue, const bool& powered,
                                         const bool& held, std::optional<BoardStop>& stop,
                                         PanelTime duration) {
  const PanelTime end = queue.Now() + duration;
  try {
    while (!stop) {
      queue.RunDue();
      if (queue.Now() >= end) break;
      const PanelTime next = std::min(queue.NextTime(), end);
      if (next <= queue.Now()) continue;
      if (!powered || held) {
        core.PassTime(next - queue.Now());
        continue;
      }
      queue.SetDeadline(next, [&core] { core.RequestBreak(); });
      core.Run(next - queue.Now());
      queue.SetDeadline(0, nullptr);
      if (core.Stopped()) stop = BoardStop{core.Stopped()->fault, core.Stopped()->address};
    }
  } catch (const GuestFault& fault) {
    stop = BoardStop{fault, core.Reg(15)};
  }
  return stop;
}

bool PeekBus(const AddressSpace& bus, std::uint32_t address, std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!bus.Peek(address + std::uint32_t(i), bytes[i])) return false;
  }
  return true;
}

void PutWord(std::span<std::uint8_t> bytes, std::uint32_t at, std::uint32_t word) {
  std::memcpy(&bytes[at], &word, 4);
}

void PutFactoryFonts(std::span<std::uint8_t> flash, const formats::FlashArea& area) {
  const auto fonts = flash.subspan(area.start).first<formats::PanelFontImage::kSize>();
  raster::WriteFactoryFonts(fonts);
  formats::AreaTrailer trailer;
  trailer.length = std::uint32_t(fonts.size());
  trailer.check = formats::CheckByte(fonts);
  std::memcpy(&flash[area.TrailerAddress()], &trailer, sizeof trailer);
}

bool HoldsBoard(const StateFolder& state) { return state.Load(kModelFile).has_value(); }

void SaveModelFile(const StateFolder& state, std::string_view id) {
  state.Save(kModelFile, {reinterpret_cast<const std::uint8_t*>(id.data()), id.size()});
}

void CheckModelFile(const StateFolder& state, std::string_view id) {
  const auto model = state.Load(kModelFile);
  if (!model ||
      std::string_view(reinterpret_cast<const char*>(model->data()), model->size()) != id) {
    throw std::runtime_error(state.Path().string() + " holds a board of another model");
  }
}

void RestoreFile(const StateFolder& state, std::string_view name, std::span<std::uint8_t> into) {
  const auto bytes = state.Load(name);
  if (!bytes) return;
  if (bytes->size() != into.size()) {
    throw std::runtime_error(state.Path().string() + "/" + std::string(name) +
                             " has the wrong size");
  }
  std::ranges::copy(*bytes, into.begin());
}

}  // namespace orvek::emulator
