/*
 * Runs a board in slices that reach at most to the next event or the end of the asked time, and
 * turns a processor's fault into the stop that ends the run. The other functions fill a new
 * board's flash and keep its state as whole files in the state folder. A missing file leaves its
 * target unchanged, except the model file, which must be there and match.
 */
#include "emulator/boards/board_common.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

#include "formats/check_byte.h"
#include "formats/panel_font.h"
#include "raster/factory_fonts.h"

namespace orvek::emulator {

namespace {

constexpr std::string_view kModelFile = "board.txt";
constexpr std::string_view kClockFile = "clock.bin";

/// The chip's registers, then the seconds since 1970 UTC at which they were saved, little-endian.
using SavedClock = std::array<std::uint8_t, sizeof(ClockChip::Registers) + 8>;

std::int64_t WallSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// When the date cannot be read, the present time stands in, so that the clock moves on by about
// nothing. The file clock's epoch is its own, hence the step through `to_sys`.
std::int64_t WrittenAt(const std::filesystem::path& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return WallSeconds();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::file_clock::to_sys(written).time_since_epoch())
      .count();
}

}  // namespace

const std::optional<BoardStop>& RunBoard(ArmCore& core, EventQueue& queue, const bool& powered,
                                         const bool& held, std::optional<BoardStop>& stop,
                                         PanelTime duration) {
  // From 100 for 50 with one event at 120, the processor runs 20, the event fires, and it runs 30
  // more to 150. Events due at 150 still fire, since `RunDue` comes before the test for the end.
  const PanelTime end = queue.Now() + duration;
  try {
    while (!stop) {
      queue.RunDue();
      if (queue.Now() >= end) break;
      const PanelTime next = std::min(queue.NextTime(), end);
      // An event that has just run may have scheduled another for this same instant; it must run
      // before time moves on.
      if (next <= queue.Now()) continue;
      if (!powered || held) {
        core.PassTime(next - queue.Now());
        continue;
      }
      // The queue learns how far this slice goes and how to break it off; the deadline is cleared
      // once the processor returns, as it holds for this slice alone.
      queue.SetDeadline(next, [&core] { core.RequestBreak(); });
      core.Run(next - queue.Now());
      queue.SetDeadline(0, nullptr);
      if (core.Stopped()) stop = BoardStop{core.Stopped()->fault, core.Stopped()->address};
    }
  } catch (const GuestFault& fault) {
    // A fault thrown out of a step carries no address of its own here, so the program counter
    // supplies it.
    stop = BoardStop{fault, core.Reg(15)};
  }
  return stop;
}

// Stops at the first byte that does not answer; the bytes before it are already filled in. An
// empty span gives true.
bool PeekBus(const AddressSpace& bus, std::uint32_t address, std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!bus.Peek(address + std::uint32_t(i), bytes[i])) return false;
  }
  return true;
}

void PutWord(std::span<std::uint8_t> bytes, std::uint32_t at, std::uint32_t word) {
  std::memcpy(&bytes[at], &word, 4);
}

// `flash` must begin at flash address 0, because the area's addresses index it directly. The fonts
// are written first, since the check byte is taken over them.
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
  // The whole file must equal the identifier, so "760" does not pass for "760t", and a missing
  // file fails as well.
  if (!model ||
      std::string_view(reinterpret_cast<const char*>(model->data()), model->size()) != id) {
    throw std::runtime_error(state.Path().string() + " holds a board of another model");
  }
}

void RestoreFile(const StateFolder& state, std::string_view name, std::span<std::uint8_t> into) {
  const auto bytes = state.Load(name);
  if (!bytes) return;
  // Tested before the copy, so a file of the wrong size leaves `into` untouched.
  if (bytes->size() != into.size()) {
    throw std::runtime_error(state.Path().string() + "/" + std::string(name) +
                             " has the wrong size");
  }
  std::ranges::copy(*bytes, into.begin());
}

void SetFactoryTime(ClockChip& clock) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  clock.SetTime(local);
}

void SaveBatteryClock(const StateFolder& state, const ClockChip& clock) {
  SavedClock saved;
  const std::int64_t now = WallSeconds();
  std::memcpy(saved.data(), clock.Values().data(), sizeof(ClockChip::Registers));
  std::memcpy(saved.data() + sizeof(ClockChip::Registers), &now, sizeof now);
  state.Save(kClockFile, saved);
}

// The battery has kept the chip running while no emulator ran the board.
void RestoreBatteryClock(const StateFolder& state, ClockChip& clock) {
  const auto bytes = state.Load(kClockFile);
  if (!bytes) return;
  ClockChip::Registers registers;
  std::int64_t savedAt = 0;
  // The size alone tells the two layouts apart; the registers come first in both, so one copy
  // below serves either.
  if (bytes->size() == sizeof registers) {
    savedAt = WrittenAt(state.Path() / kClockFile);
  } else if (bytes->size() == sizeof(SavedClock)) {
    std::memcpy(&savedAt, bytes->data() + sizeof registers, sizeof savedAt);
  } else {
    throw std::runtime_error(state.Path().string() + "/" + std::string(kClockFile) +
                             " has the wrong size");
  }
  std::memcpy(registers.data(), bytes->data(), sizeof registers);
  clock.SetValues(registers);
  // Registers saved at second 1000 and restored at 1600 move on by 600 seconds. The saved values
  // must be in the chip before it advances.
  clock.Advance(std::chrono::seconds(WallSeconds() - savedAt));
}

}  // namespace orvek::emulator
