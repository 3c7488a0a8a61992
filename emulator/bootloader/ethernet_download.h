// The boot loader's download over Ethernet. The firmware hands over the PC's SYN to the download
// port and the panel's addresses; the boot loader drives the Ethernet controller through its
// registers, polled, answers that SYN and takes the download on the connection, in the lock-step
// exchange of `formats/down_up.h`. Nothing is answered before it is safe in the flash: "OK" to
// the start frame once the area's blocks are erased, to every 1,400 bytes once they are
// programmed and, once the area is complete, to the rest. It counts bytes, since the PC's frames
// may arrive split or joined, and it answers a segment that the PC sent again with its last
// answer again.
// A PC that sends firmware or an application with more to follow connects again at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "emulator/devices/event_queue.h"
#include "emulator/devices/lan_controller.h"
#include "formats/down_up.h"
#include "formats/hand_over.h"

namespace orvek::emulator {

/// What the boot loader does with a download's bytes.
class DownloadParts {
 public:
  virtual ~DownloadParts() = default;
  /// Starts a part of `type` and `length` bytes: false when the product or the length is refused.
  /// Otherwise the area's old length word and every block that the part takes are erased, then
  /// `ready` runs.
  virtual bool Begin(formats::DownUpType type, std::uint16_t product, std::uint32_t length,
                     std::function<void()> ready) = 0;
  virtual void Take(std::span<const std::uint8_t> data) = 0;
  /// How many of the part's bytes are programmed.
  virtual std::uint32_t Written() const = 0;
  /// All bytes came: completes the area in the flash, then calls `done`. A part of 0 bytes leaves
  /// the area absent.
  virtual void Complete(std::function<void()> done) = 0;
  /// Nothing more comes.
  virtual void End() = 0;
};

class EthernetDownload {
 public:
  /// Without a frame from the PC for this long, the download is over.
  static constexpr PanelTime kSilence = Seconds(10);

  EthernetDownload(LanController& lan, EventQueue& queue, const formats::EthernetHandOver& handOver,
                   DownloadParts& parts);
  ~EthernetDownload();
  EthernetDownload(const EthernetDownload&) = delete;
  EthernetDownload& operator=(const EthernetDownload&) = delete;

 private:
  using Bytes = std::vector<std::uint8_t>;

  enum class State { Listening, SynReceived, Established, Closing, Closed };

  // The controller.
  std::uint16_t Register(unsigned bank, std::uint32_t offset);
  void SetRegister(unsigned bank, std::uint32_t offset, std::uint16_t value);
  void StartController();
  std::optional<Bytes> ReceiveFrame();
  void TransmitFrame(Bytes frame);

  void Poll();
  void Handle(const Bytes& frame);
  void AnswerArp(const Bytes& frame);
  void HandleSegment(const Bytes& frame, std::size_t tcpAt, std::size_t end);
  void Accept(std::uint16_t peerPort, std::uint32_t sequence);
  void TakeData(std::span<const std::uint8_t> data);
  void AnswerTaken();
  void OnStartFrame();
  /// Queues `answer` and sends it with what is still unacknowledged.
  void Answer(std::span<const std::uint8_t> answer);
  void SendSegment(std::uint8_t flags, std::uint32_t sequence, std::span<const std::uint8_t> data);
  void SendUnacknowledged();
  std::uint32_t SendNext() const;
  void Finish();

  LanController& lan_;
  EventQueue& queue_;
  DownloadParts& parts_;
  Event poll_;

  std::uint8_t ourMac_[6] = {}, peerMac_[6] = {};
  std::uint8_t ourIp_[4] = {}, peerIp_[4] = {};
  std::uint16_t ourPort_ = 0, peerPort_ = 0;
  std::uint32_t peerFirst_ = 0;  ///< The sequence number of the connection's SYN.

  State state_ = State::Listening;
  std::uint32_t receiveNext_ = 0;
  std::uint32_t unacknowledged_ = 0;  ///< Sequence number of `pending_`'s first byte.
  Bytes pending_;                     ///< Sent and not acknowledged.
  bool finPending_ = false;           ///< Our FIN follows `pending_`.
  PanelTime resendAt_ = kNever;
  unsigned resends_ = 0;
  PanelTime lastHeard_ = 0;
  std::uint16_t identification_ = 0;

  // The exchange on the connection, the `connection_`th.
  std::uint32_t connection_ = 0;
  Bytes start_;
  bool accepted_ = false;
  bool ready_ = false;  ///< The area is erased and the start frame answered.
  formats::DownUpType type_{};
  std::uint32_t length_ = 0;
  std::uint32_t counted_ = 0;
  std::uint32_t nextOk_ = 0;
  bool complete_ = false;  ///< The area is written and its last "OK" queued.
  bool more_ = false;      ///< Another connection follows this part.
  /// The firmware or an application is written whose ladder follows: only a ladder may come next.
  bool ladderDue_ = false;
  bool ended_ = false;
};

}  // namespace orvek::emulator
