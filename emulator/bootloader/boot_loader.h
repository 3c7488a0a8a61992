// The boot loader of the 760 board, as host code. It takes the board when the processor reaches
// address 0, reads and clears the two hand-over registers, and either starts the firmware or
// receives downloads on the serial port that the firmware names. It writes an area so that a
// power cut at any moment leaves it wholly old, wholly new or absent: it erases the area's length
// and check words first, programs them last, and erases only the blocks that the image needs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "emulator/boards/board_760.h"
#include "formats/flash_map.h"
#include "formats/pc_link.h"

namespace orvek::emulator {

class BootLoader : public BoardHost {
 public:
  /// Between parts: silence after which the firmware starts.
  static constexpr PanelTime kSilenceBeforeStart = Seconds(2);
  /// Inside a part: silence after which the part is given up.
  static constexpr PanelTime kSilenceInPart = Seconds(10);
  /// The product codes of the 760 family that a download may carry.
  static constexpr std::array<std::uint16_t, 4> kProductCodes = {522, 523, 524, 525};

  explicit BootLoader(Board760& board);
  ~BootLoader() override;

  void Enter() override;

  /// Whether the firmware area holds a complete download.
  bool FirmwareValid() const;
  /// Parts received completely since the board was made, for tests.
  int PartsReceived() const { return parts_; }

 private:
  enum class Step { Idle, Listening, Setup, FirmwareCheck, Frame, EndCheck, Writing };

  void SetUpPorts();
  void Received(unsigned port);
  void Take(unsigned port, std::uint8_t byte);
  void Send(std::uint8_t byte);
  void Listen(bool afterPart);
  void StartFirmware();
  void Silence();

  void BeginPart(std::uint8_t command);
  void SetupFrame();
  void DataFrame();
  void EndFrame(std::uint8_t check);
  /// Erases the blocks of [from, to) that this part has not erased yet, then calls `then`.
  void Erase(std::uint32_t from, std::uint32_t to, std::function<void()> then);
  const formats::FlashArea& Area() const;

  Board760& board_;
  const formats::FlashMap& map_;
  std::array<Uart*, 2> uarts_;
  Step step_ = Step::Idle;
  std::optional<unsigned> port_;  ///< The port of the part in progress.
  formats::PcLinkCommand command_{};
  std::vector<std::uint8_t> buffer_;
  std::uint32_t length_ = 0;  ///< From the setup frame; 0 when it carried none.
  std::uint32_t received_ = 0;
  std::uint8_t check_ = 0;
  std::optional<std::uint8_t> firmwareCheck_;
  std::set<std::uint32_t> erased_;
  int parts_ = 0;
  Event silence_;
};

}  // namespace orvek::emulator
