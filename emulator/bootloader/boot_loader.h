// The boot loader of every board, as host code. It takes the board when the processor reaches
// address 0, reads and clears the hand-over that the firmware left, and either starts the firmware
// or receives downloads on the serial port that the firmware names. It writes an area so that a
// power cut at any moment leaves it wholly old, wholly new or absent: it erases the area's length
// and check words first, programs them last, and erases only the blocks that the image needs and
// that are not blank already.
//
// On a serial port a frame is acknowledged once it is checked and held by the boot loader, as
// long as what the flash has still to take fits the loader's buffer; the flash is erased and
// programmed behind the line, in order, so that the PC waits for the flash only where the flash
// is slower than the line, a frame at a time. The end frame is answered only when the whole
// image is in the flash. Over Ethernet every answer waits for the flash: the start frame's for the
// erase of the blocks the part takes, each 1,400 bytes' for their programming.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "emulator/bootloader/ethernet_download.h"
#include "emulator/bootloader/loader_board.h"
#include "formats/flash_map.h"
#include "formats/pc_link.h"

namespace orvek::emulator {

class BootLoader : public BoardHost, private DownloadParts {
 public:
  /// Between parts: silence after which the firmware starts.
  static constexpr PanelTime kSilenceBeforeStart = Seconds(2);
  /// Inside a part: silence after which the part is given up.
  static constexpr PanelTime kSilenceInPart = Seconds(10);
  explicit BootLoader(Board760& board);
  explicit BootLoader(oki::BoardOki& board);
  explicit BootLoader(line285::Board285& board);
  ~BootLoader() override;

  void Enter() override;

  /// Whether the firmware area holds a complete download.
  bool FirmwareValid() const;
  /// Parts received completely since the board was made, for tests.
  int PartsReceived() const { return parts_; }

 private:
  /// Reading a block to see whether it is blank: a word a few instructions.
  static constexpr PanelTime kBlankCheckPerWord = 4;
  /// What the loader holds of a serial part that the flash has not taken yet, in its RAM.
  static constexpr std::size_t kUnwrittenBytes = 8192;

  enum class Step {
    Idle,
    Listening,
    Setup,
    FirmwareCheck,
    Frame,
    EndCheck,
    Committing,
    Erasing,
    Settings,
  };

  /// Drops the part in progress and all that the flash was to do for it.
  explicit BootLoader(std::unique_ptr<LoaderBoard> board);

  void Forget();
  void Received(unsigned port, std::uint8_t byte);
  void Take(unsigned port, std::uint8_t byte);
  void Send(std::uint8_t byte);
  void Listen(bool afterPart);
  void StartFirmware();
  void Silence();
  /// Erases the application's trailer, then its blocks but those that the logger's pages may
  /// take, then goes on as after a start without a command.
  void EraseApplication();
  void AfterStart();

  void BeginPart(std::uint8_t command);
  /// The network settings: the frame after the answer to the command, written into the flash
  /// with the rest of their block kept.
  void BeginSettings();
  void SettingsFrame();
  void SetupFrame();
  void DataFrame();
  /// Answers the last data frame once the bytes still to be written fit the buffer.
  void AnswerFrame();
  void EndFrame(std::uint8_t check);
  /// Gives the flash its next piece of work for the part, if it is idle and there is some.
  void WriteBehind();
  /// Programs the check and length words, which complete the area, then answers the end frame.
  void Commit();
  /// Erases the blocks of [from, to) that this part has not erased yet and that are not blank,
  /// then calls `then`.
  void Erase(std::uint32_t from, std::uint32_t to, std::function<void()> then);
  bool Blank(std::uint32_t block) const;
  /// Runs `then` when the flash's work for the part in progress is done, unless the part was given
  /// up meanwhile.
  std::function<void()> ForThisPart(std::function<void()> then);
  const formats::FlashArea& Area() const;

  // A download over Ethernet.
  bool Begin(formats::DownUpType type, std::uint16_t product, std::uint32_t length,
             std::function<void()> ready) override;
  void Take(std::span<const std::uint8_t> data) override;
  std::uint32_t Written() const override;
  void Complete(std::function<void()> done) override;
  void End() override;

  std::unique_ptr<LoaderBoard> own_;
  LoaderBoard& board_;
  const formats::FlashMap& map_;
  Step step_ = Step::Idle;
  std::optional<unsigned> port_;  ///< The port of the part in progress.
  formats::PcLinkCommand command_{};
  std::vector<std::uint8_t> buffer_;
  std::uint32_t length_ = 0;  ///< From the setup frame; 0 when it carried none.
  /// Of the image's bytes, `received_` came and were checked; the first `written_` are in the
  /// flash.
  std::vector<std::uint8_t> staged_;  ///< Received, not yet written.
  std::uint32_t received_ = 0;
  std::uint32_t written_ = 0;
  std::uint8_t check_ = 0;
  std::optional<std::uint8_t> firmwareCheck_;
  std::set<std::uint32_t> erased_;
  /// Between an accepted setup frame and the answer to the end frame.
  bool active_ = false;
  bool trailerCleared_ = false;
  bool flashBusy_ = false;
  /// The end frame came and was right: the area is completed once the flash has caught up.
  bool ending_ = false;
  /// A data frame was taken and its answer waits for the flash.
  bool frameUnanswered_ = false;
  /// Counts the parts begun, so that flash work of one given up does not act on the next.
  std::uint64_t part_ = 0;
  int parts_ = 0;
  std::unique_ptr<EthernetDownload> ethernet_;
  /// Called instead of the serial answer once an Ethernet part is complete.
  std::function<void()> ethernetDone_;
  /// The Ethernet download is over: the firmware starts once the flash is idle.
  bool ethernetEnded_ = false;
  Event silence_;
  Event blankChecked_;
  std::function<void()> afterBlankCheck_;
};

}  // namespace orvek::emulator
