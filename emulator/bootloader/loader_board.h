// What the boot loader needs of a board, whatever its family: the flash and its map, panel time,
// the two serial ports at the PC link's settings, what the firmware left for it and the start of
// the firmware. Each family's board gives it through an adapter of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "emulator/boards/board_host.h"
#include "emulator/devices/event_queue.h"
#include "emulator/devices/nor_flash.h"
#include "formats/flash_map.h"
#include "formats/hand_over.h"

namespace orvek::emulator {

class Board760;
class LanController;
namespace oki {
class BoardOki;
}
namespace line285 {
class Board285;
}

class LoaderBoard {
 public:
  /// What the firmware left: the command to serve, the port (0, 1 or USB) where the PC waits, and
  /// whether the application is to be erased.
  struct HandOver {
    std::uint32_t command = 0;
    std::optional<unsigned> port;
    bool eraseApplication = false;
  };

  /// The port number of the USB device, on a board that has one: its OUT packets' bytes come in
  /// as a port's, and each byte sent goes out as a packet of its own.
  static constexpr unsigned kUsbPort = 2;

  virtual ~LoaderBoard() = default;
  virtual const formats::FlashMap& Map() const = 0;
  virtual NorFlash& Flash() = 0;
  virtual EventQueue& Queue() = 0;
  virtual bool Powered() const = 0;
  virtual void SetHost(BoardHost* host) = 0;
  /// Both ports at the PC link's settings, served without interrupts: `received` gets each byte
  /// with its port. An empty function stops the listening.
  virtual void Listen(std::function<void(unsigned port, std::uint8_t byte)> received) = 0;
  virtual void Send(unsigned port, std::uint8_t byte) = 0;
  /// Reads and clears the hand-over.
  virtual HandOver TakeHandOver() = 0;
  virtual void StartProcessor(std::uint32_t address) = 0;
  /// The product codes of the family that a download may carry.
  virtual std::span<const std::uint16_t> ProductCodes() const = 0;
  /// The Ethernet controller, on a board that has one.
  virtual LanController* Lan() { return nullptr; }
  /// What the firmware left in RAM for a download over Ethernet.
  virtual std::optional<formats::EthernetHandOver> EthernetHandOver() const { return std::nullopt; }
};

std::unique_ptr<LoaderBoard> LoaderOf(Board760& board);
std::unique_ptr<LoaderBoard> LoaderOf(oki::BoardOki& board);
std::unique_ptr<LoaderBoard> LoaderOf(line285::Board285& board);

}  // namespace orvek::emulator
