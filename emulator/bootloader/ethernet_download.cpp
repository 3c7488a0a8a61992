/*
 * Speaks just enough Ethernet, IPv4 and TCP to take a download from one PC and pass it to a
 * DownloadParts. The hand-over's SYN opens the first connection, and from then on Poll, run from
 * the event queue, drives everything: received frames go through Handle and HandleSegment to
 * TakeData, and answers leave through Answer and SendSegment. Whatever the PC has not acknowledged
 * stays in pending_ and is sent again on a timer. Flash work finishes later through callbacks,
 * which compare the connection number so that they cannot act on a newer connection. Finish ends
 * it once, with parts_.End().
 */
#include "emulator/bootloader/ethernet_download.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "formats/lan_controller.h"
#include "formats/little_endian.h"

namespace orvek::emulator {
namespace {

namespace lan = formats::lan;
using formats::DownUpType;

constexpr PanelTime kPollPeriod = Microseconds(100);
// The wait doubles with each resend: 200, 400, 800 and 1,600 ms, then 2 s. With 15 resends, an
// answer that is never acknowledged ends the download after about 27 s, unless the silence ends it
// sooner.
constexpr PanelTime kFirstResend = Milliseconds(200);
constexpr PanelTime kLongestResend = Seconds(2);
constexpr unsigned kResends = 15;

constexpr std::uint16_t kTypeIp = 0x0800, kTypeArp = 0x0806;
constexpr std::size_t kIpAt = 14, kArpAt = 14;
constexpr std::uint8_t kProtocolTcp = 6;
constexpr std::uint16_t kWindow = 4096;
// The 1,500 bytes of an Ethernet payload less 20 of IP header and 20 of TCP header.
constexpr std::uint16_t kSegmentSize = 1460;

enum Flag : std::uint8_t { Fin = 0x01, Syn = 0x02, Rst = 0x04, Psh = 0x08, Ack = 0x10 };

std::uint16_t Get16(const std::uint8_t* at) { return std::uint16_t(at[0] << 8 | at[1]); }
std::uint32_t Get32(const std::uint8_t* at) {
  return std::uint32_t(Get16(at)) << 16 | Get16(at + 2);
}
void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = std::uint8_t(value >> 8);
  at[1] = std::uint8_t(value);
}
void Put32(std::uint8_t* at, std::uint32_t value) {
  Put16(at, std::uint16_t(value >> 16));
  Put16(at + 2, std::uint16_t(value));
}

// Adds big-endian 16-bit words and leaves the carries in the upper half for Fold. An odd last byte
// counts as the high byte of a word, so where sums are chained through `sum`, only the last range
// may have an odd length.
std::uint32_t Sum(const std::uint8_t* bytes, std::size_t count, std::uint32_t sum = 0) {
  for (std::size_t i = 0; i < count; i += 2) {
    sum += std::uint32_t(bytes[i] << 8) | (i + 1 < count ? bytes[i + 1] : 0);
  }
  return sum;
}
// One pass can carry again, hence the loop: 0x1FFFF gives 0x10000, then 1. Over bytes that include
// a correct checksum the result is 0xFFFF, which is what Handle tests.
std::uint16_t Fold(std::uint32_t sum) {
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return std::uint16_t(sum);
}

/// The sum of the TCP pseudo header and the segment of `length` bytes at `tcp`.
std::uint16_t SegmentSum(const std::uint8_t* ip, const std::uint8_t* tcp, std::size_t length) {
  std::uint32_t sum = Sum(ip + 12, 8) + kProtocolTcp + std::uint32_t(length);
  return Fold(Sum(tcp, length, sum));
}

// Compares sequence numbers across the wrap at 2^32: for a = 0xFFFFFFF0 and b = 0x10 the
// difference is -32, so a comes first. Valid while the two are less than 2^31 apart.
bool Before(std::uint32_t a, std::uint32_t b) { return std::int32_t(a - b) < 0; }

bool IsDownloadType(std::uint8_t type) {
  return type >= std::uint8_t(DownUpType::Firmware) &&
         type <= std::uint8_t(DownUpType::ApplicationWithMore);
}

}  // namespace

// The hand-over must hold a whole Ethernet frame with IPv4 and TCP headers, the PC's SYN. Its
// destination MAC is therefore ours and its source the PC's. Addresses, port and controller must
// be set up before Accept, which sends the answer to the SYN at once.
EthernetDownload::EthernetDownload(LanController& lan, EventQueue& queue,
                                   const formats::EthernetHandOver& handOver, DownloadParts& parts)
    : lan_(lan), queue_(queue), parts_(parts), poll_([this] { Poll(); }) {
  const std::uint8_t* syn = handOver.frame;
  std::memcpy(ourMac_, syn, 6);
  std::memcpy(peerMac_, syn + 6, 6);
  std::memcpy(peerIp_, syn + kIpAt + 12, 4);
  std::memcpy(ourIp_, handOver.address, 4);
  // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20, so TCP starts at byte 34.
  const std::size_t tcp = kIpAt + std::size_t(syn[kIpAt] & 0x0F) * 4;
  ourPort_ = Get16(syn + tcp + 2);
  StartController();
  lastHeard_ = queue_.Now();
  Accept(Get16(syn + tcp), Get32(syn + tcp + 4));
  queue_.ScheduleIn(poll_, kPollPeriod);
}

// The event's function holds `this`, so it must not stay queued.
EthernetDownload::~EthernetDownload() { queue_.Cancel(poll_); }

// Offsets mean something only within a bank, so the bank is selected on every access. It stays
// selected afterwards, which the direct accesses to the data register in ReceiveFrame and
// TransmitFrame depend on.
std::uint16_t EthernetDownload::Register(unsigned bank, std::uint32_t offset) {
  lan_.Write(lan::kBankSelect, 2, bank);
  std::uint32_t value = 0;
  lan_.Read(offset, 2, value);
  return std::uint16_t(value);
}

void EthernetDownload::SetRegister(unsigned bank, std::uint32_t offset, std::uint16_t value) {
  lan_.Write(lan::kBankSelect, 2, bank);
  lan_.Write(offset, 2, value);
}

// Polled: every interrupt of the controller masked.
void EthernetDownload::StartController() {
  SetRegister(2, lan::bank2::kMmuCommand, lan::mmu::kReset);
  SetRegister(0, lan::bank0::kTransmitControl,
              lan::bank0::kTransmitEnable | lan::bank0::kSwitchedFullDuplex);
  // Keeps the other receive control bits by reading them first; the inner call is done before the
  // write selects its bank.
  SetRegister(0, lan::bank0::kReceiveControl,
              Register(0, lan::bank0::kReceiveControl) | lan::bank0::kReceiveEnable);
  for (int i = 0; i < 3; ++i) {
    SetRegister(1, lan::bank1::kAddress[i],
                std::uint16_t(ourMac_[2 * i] | ourMac_[2 * i + 1] << 8));
  }
  SetRegister(2, lan::bank2::kInterrupt, 0);
}

// Returns nothing when no frame waits. A frame too short to hold its own overhead comes back empty
// instead, so that Poll goes on to the next one; Handle drops it for its size.
std::optional<EthernetDownload::Bytes> EthernetDownload::ReceiveFrame() {
  if (Register(2, lan::bank2::kFifoPorts) & lan::bank2::kReceiveFifoEmpty) return std::nullopt;
  // With auto-increment each read of the data register moves on, so status, count and data must be
  // read in this order.
  SetRegister(
      2, lan::bank2::kPointer,
      lan::bank2::kPointerReceive | lan::bank2::kPointerAutoIncrement | lan::bank2::kPointerRead);
  std::uint32_t status = 0, count = 0;
  lan_.Read(lan::bank2::kData, 2, status);
  lan_.Read(lan::bank2::kData, 2, count);
  count &= lan::packet::kByteCountMask;
  constexpr unsigned kOverhead =
      lan::packet::kHeadBytes + lan::packet::kCrcBytes + lan::packet::kControlBytes;
  Bytes frame;
  if (count >= kOverhead) {
    std::size_t length = count - kOverhead;
    if (status & lan::packet::kOddFrame) --length;
    frame.resize(length);
    for (std::uint8_t& byte : frame) {
      std::uint32_t value = 0;
      lan_.Read(lan::bank2::kData, 1, value);
      byte = std::uint8_t(value);
    }
  }
  // Must follow the last read of the data. Without it the FIFO would never empty and Poll would
  // get the same frame again.
  SetRegister(2, lan::bank2::kMmuCommand, lan::mmu::kRemoveAndRelease);
  return frame;
}

// A frame that finds no free page is lost like one on the wire: it is sent again.
void EthernetDownload::TransmitFrame(Bytes frame) {
  if (frame.size() < lan::packet::kShortestFrame) frame.resize(lan::packet::kShortestFrame, 0);
  // The data is copied in whole words. The extra byte does no harm, as the receiver goes by the
  // length in the IP header.
  if (frame.size() % 2 != 0) frame.push_back(0);
  SetRegister(2, lan::bank2::kMmuCommand, lan::mmu::kAllocate | 1);
  const std::uint16_t allocated = Register(2, lan::bank2::kPacketNumber);
  if (allocated & lan::bank2::kAllocationFailed) return;
  // The high byte carries the number of the packet just allocated; it has to be selected before
  // the pointer and data writes, which go to the selected packet.
  SetRegister(2, lan::bank2::kPacketNumber, std::uint16_t(allocated >> 8));
  SetRegister(2, lan::bank2::kPointer, lan::bank2::kPointerAutoIncrement);
  lan_.Write(lan::bank2::kData, 2, 0);
  lan_.Write(lan::bank2::kData, 2,
             std::uint32_t(frame.size() + lan::packet::kHeadBytes + lan::packet::kControlBytes));
  for (std::size_t i = 0; i < frame.size(); i += 2) {
    lan_.Write(lan::bank2::kData, 2, std::uint32_t(frame[i] | frame[i + 1] << 8));
  }
  lan_.Write(lan::bank2::kData, 2, lan::packet::kAppendCrc);
  SetRegister(2, lan::bank2::kMmuCommand, lan::mmu::kQueueForTransmit);
  SetRegister(2, lan::bank2::kMmuCommand, lan::mmu::kReleasePacket);
}

// Frames come first, so that acknowledgements just received stop a resend and count against the
// silence. The event is queued again only at the end; every way out through Finish leaves it
// unqueued.
void EthernetDownload::Poll() {
  if (ended_) return;
  while (const std::optional<Bytes> frame = ReceiveFrame()) {
    Handle(*frame);
    if (ended_) return;
  }
  AnswerTaken();
  const PanelTime now = queue_.Now();
  // resendAt_ is kNever while nothing is unacknowledged, which keeps this branch out.
  if (now >= resendAt_) {
    if (++resends_ > kResends) return Finish();
    SendUnacknowledged();
    resendAt_ = now + std::min(kLongestResend, kFirstResend << std::min(resends_, 4u));
  }
  // The PC is silent while it waits for the erase, which may take longer than the silence.
  const bool erasing = accepted_ && !ready_;
  if (!erasing && now - lastHeard_ >= kSilence) return Finish();
  queue_.ScheduleIn(poll_, kPollPeriod);
}

// ended_ is set before End is called, so a second call, from any path, does nothing and the parts
// hear of the end once.
void EthernetDownload::Finish() {
  if (ended_) return;
  ended_ = true;
  queue_.Cancel(poll_);
  parts_.End();
}

void EthernetDownload::Handle(const Bytes& frame) {
  if (frame.size() < kIpAt + 20) return;
  const std::uint16_t type = Get16(frame.data() + 12);
  if (type == kTypeArp) return AnswerArp(frame);
  if (type != kTypeIp) return;
  const std::uint8_t* ip = frame.data() + kIpAt;
  const std::size_t header = std::size_t(ip[0] & 0x0F) * 4;
  const std::size_t total = Get16(ip + 2);
  // The mask covers the more-fragments bit and the fragment offset but leaves out don't-fragment,
  // 0x4000, which is allowed.
  const bool fragment = (Get16(ip + 6) & 0x3FFF) != 0;
  // The order matters: the lengths are checked before Sum reads `header` bytes. The frame may be
  // longer than `total`, since short frames are padded; only `total` bytes are passed on, so
  // padding is never taken as data.
  if ((ip[0] >> 4) != 4 || header < 20 || total < header + 20 || kIpAt + total > frame.size() ||
      fragment || ip[9] != kProtocolTcp || Fold(Sum(ip, header)) != 0xFFFF ||
      std::memcmp(ip + 16, ourIp_, 4) != 0 || std::memcmp(ip + 12, peerIp_, 4) != 0) {
    return;
  }
  const std::uint8_t* tcp = ip + header;
  if (SegmentSum(ip, tcp, total - header) != 0xFFFF) return;
  HandleSegment(frame, kIpAt + header, kIpAt + total);
}

// Answers a request for our address from any sender, not only the PC. The first six bytes, the
// types and address lengths, are copied back, and the asker's MAC and IP, ten bytes together,
// become the target.
void EthernetDownload::AnswerArp(const Bytes& frame) {
  const std::uint8_t* arp = frame.data() + kArpAt;
  if (frame.size() < kArpAt + 28 || Get16(arp + 6) != 1 || std::memcmp(arp + 24, ourIp_, 4) != 0) {
    return;
  }
  Bytes reply(kArpAt + 28);
  std::memcpy(reply.data(), arp + 8, 6);
  std::memcpy(reply.data() + 6, ourMac_, 6);
  Put16(reply.data() + 12, kTypeArp);
  std::uint8_t* answer = reply.data() + kArpAt;
  std::memcpy(answer, arp, 6);
  Put16(answer + 6, 2);
  std::memcpy(answer + 8, ourMac_, 6);
  std::memcpy(answer + 14, ourIp_, 4);
  std::memcpy(answer + 18, arp + 8, 10);
  TransmitFrame(std::move(reply));
}

void EthernetDownload::HandleSegment(const Bytes& frame, std::size_t tcpAt, std::size_t end) {
  const std::uint8_t* tcp = frame.data() + tcpAt;
  if (Get16(tcp + 2) != ourPort_) return;
  const std::uint16_t from = Get16(tcp);
  const std::uint32_t sequence = Get32(tcp + 4);
  const std::uint32_t acknowledgement = Get32(tcp + 8);
  const std::size_t offset = std::size_t(tcp[12] >> 4) * 4;
  const std::uint8_t flags = tcp[13];
  if (offset < 20 || tcpAt + offset > end) return;
  // Set before the PC's port is compared, so any well-formed segment from its address to our port
  // breaks the silence.
  lastHeard_ = queue_.Now();
  if ((flags & Syn) && !(flags & Ack)) {
    // The SYN of this connection again: our answer to it was lost, or a copy came late. Any other
    // opens the connection of the PC's next step.
    if (from == peerPort_ && sequence == peerFirst_ && state_ != State::Listening) {
      if (state_ == State::SynReceived) return SendUnacknowledged();
      return SendSegment(Ack, SendNext(), {});
    }
    // A new SYN replaces the current connection, even one that was not closed.
    return Accept(from, sequence);
  }
  if (from != peerPort_ || state_ == State::Listening) return;
  if (flags & Rst) {
    state_ = State::Closed;
    // Otherwise polling goes on, so the PC can connect again until the silence runs out.
    if (complete_ && !more_) Finish();
    return;
  }
  if (flags & Ack) {
    // An old acknowledgement wraps to a huge number and fails the test below: 996 against 1,000
    // gives 0xFFFFFFFC. SYN and FIN each take one sequence number, so each adds one to what is
    // outstanding.
    std::uint32_t taken = acknowledgement - unacknowledged_;
    const std::uint32_t outstanding = std::uint32_t(pending_.size()) + (finPending_ ? 1 : 0) +
                                      (state_ == State::SynReceived ? 1 : 0);
    if (taken > 0 && taken <= outstanding) {
      if (state_ == State::SynReceived) {
        state_ = State::Established;
        --taken;
        ++unacknowledged_;
      }
      const std::uint32_t data = std::min<std::uint32_t>(taken, std::uint32_t(pending_.size()));
      pending_.erase(pending_.begin(), pending_.begin() + data);
      unacknowledged_ += data;
      // What is left over after the data can only be our FIN.
      if (taken > data) {
        finPending_ = false;
        ++unacknowledged_;
        state_ = State::Closed;
      }
      resends_ = 0;
      const bool nothingLeft = pending_.empty() && !finPending_;
      resendAt_ = nothingLeft ? kNever : queue_.Now() + kFirstResend;
    }
  }
  const std::span<const std::uint8_t> data(frame.data() + tcpAt + offset, end - tcpAt - offset);
  const bool fin = flags & Fin;
  // A bare acknowledgement gets no answer, or both sides would acknowledge each other without end.
  if (data.empty() && !fin) return;
  // A gap: nothing is kept out of order. The acknowledgement repeats the number expected, and the
  // PC sends from there again.
  if (Before(receiveNext_, sequence)) return SendSegment(Ack, SendNext(), {});
  // How much of the segment was taken before. With 5,000 expected and 1,400 bytes from 4,900,
  // `seen` is 100 and the last 1,300 are fresh.
  const std::uint32_t seen = receiveNext_ - sequence;
  if (seen >= data.size() && !(fin && seen == data.size())) {
    // All of it came before: our answer to it was lost.
    if (!pending_.empty()) return SendUnacknowledged();
    return SendSegment(Ack, SendNext(), {});
  }
  const std::size_t before = pending_.size();
  if (seen < data.size()) {
    const auto fresh = data.subspan(seen);
    // Advanced before TakeData, because an answer sent from there already acknowledges these
    // bytes.
    receiveNext_ += std::uint32_t(fresh.size());
    TakeData(fresh);
  }
  if (fin && state_ == State::Established) {
    receiveNext_ += 1;
    finPending_ = true;
    state_ = State::Closing;
    SendUnacknowledged();
    if (resendAt_ == kNever) resendAt_ = queue_.Now() + kFirstResend;
    if (complete_ && !more_) Finish();
    return;
  }
  // If pending_ grew, the answer carried the acknowledgement; otherwise a bare one is sent.
  if (pending_.size() == before && !ended_) SendSegment(Ack, SendNext(), {});
}

std::uint32_t EthernetDownload::SendNext() const {
  return unacknowledged_ + std::uint32_t(pending_.size()) + (finPending_ ? 1 : 0);
}

// Starts a connection afresh; the new number makes callbacks of the previous one return without
// effect. more_ and ladderDue_ are left alone, since they tell OnStartFrame what the next
// connection may bring.
void EthernetDownload::Accept(std::uint16_t peerPort, std::uint32_t sequence) {
  ++connection_;
  peerPort_ = peerPort;
  peerFirst_ = sequence;
  receiveNext_ = sequence + 1;
  unacknowledged_ = std::uint32_t(queue_.Now() / 7 + 0x10000);
  pending_.clear();
  finPending_ = false;
  state_ = State::SynReceived;
  resends_ = 0;
  resendAt_ = queue_.Now() + kFirstResend;
  start_.clear();
  accepted_ = false;
  ready_ = false;
  complete_ = false;
  counted_ = 0;
  length_ = 0;
  SendUnacknowledged();
}

// The start frame may come split over segments and is gathered in start_; bytes after it in the
// same segment are already data. After a refused start frame start_ stays full and accepted_
// false, so the rest of the connection is ignored, as are bytes beyond length_.
void EthernetDownload::TakeData(std::span<const std::uint8_t> data) {
  std::size_t at = 0;
  while (!accepted_ && start_.size() < sizeof(formats::DownUpStartFrame) && at < data.size()) {
    start_.push_back(data[at++]);
    if (start_.size() == sizeof(formats::DownUpStartFrame)) OnStartFrame();
  }
  if (!accepted_ || complete_ || counted_ == length_) return;
  const std::size_t taken = std::min<std::size_t>(data.size() - at, length_ - counted_);
  parts_.Take(data.subspan(at, taken));
  counted_ += std::uint32_t(taken);
  if (counted_ == length_) {
    parts_.Complete([this, connection = connection_] {
      if (connection != connection_) return;
      complete_ = true;
      ladderDue_ = more_;
      Answer(formats::kDownUpOk);
    });
  }
}

// Each 1,400 bytes are answered once they are programmed, the start frame first.
void EthernetDownload::AnswerTaken() {
  // Strictly less than length_, because the last piece is answered by Complete's callback. For
  // 3,000 bytes the answers are: start frame, 1,400, 2,800, completion.
  while (ready_ && nextOk_ < length_ && nextOk_ <= parts_.Written()) {
    Answer(formats::kDownUpOk);
    nextOk_ += formats::kDownUpFrameData;
  }
}

// The product must be the board's or 1, which stands for two of them; the counts must agree
// and the area must hold them.
void EthernetDownload::OnStartFrame() {
  const auto& start = formats::RecordAt<formats::DownUpStartFrame>(start_.data());
  const std::uint32_t length = start.byteCount;
  // After the firmware, or an application sent with its ladder, the ladder comes next; any other
  // part starts the firmware, as the silence would.
  const bool ladder = start.type == std::uint8_t(DownUpType::Ladder) ||
                      start.type == std::uint8_t(DownUpType::LadderAfterFirmware);
  if (std::exchange(ladderDue_, false) && !ladder) return Finish();
  const bool fit = start.direction == std::uint16_t(formats::DownUpDirection::Download) &&
                   IsDownloadType(start.type) && start.frameCount == formats::DownUpFrames(length);
  auto ready = [this, connection = connection_] {
    if (connection != connection_) return;
    ready_ = true;
    // The erase may have lasted longer than kSilence; without this the next check in Poll would
    // end the download.
    lastHeard_ = queue_.Now();
    Answer(formats::kDownUpOk);
    // An empty part has no data to trigger Complete in TakeData, so it is completed here, with the
    // start frame's answer as its only one.
    if (length_ != 0) return;
    parts_.Complete([this, connection] {
      if (connection != connection_) return;
      complete_ = true;
      ladderDue_ = more_;
    });
  };
  // Set before Begin, which is handed `ready`: that callback reads length_ and more_.
  type_ = DownUpType{start.type};
  more_ = type_ == DownUpType::Firmware || type_ == DownUpType::ApplicationWithMore;
  length_ = length;
  counted_ = 0;
  nextOk_ = formats::kDownUpFrameData;
  if (!fit || !parts_.Begin(type_, start.product, length, ready)) {
    length_ = 0;
    return Answer(formats::kDownUpError);
  }
  accepted_ = true;
}

// Sends only the new bytes, numbered after those still pending. A running resend timer is not
// restarted, so a later answer does not put off the resend of an earlier one.
void EthernetDownload::Answer(std::span<const std::uint8_t> answer) {
  const std::uint32_t sequence = unacknowledged_ + std::uint32_t(pending_.size());
  pending_.insert(pending_.end(), answer.begin(), answer.end());
  SendSegment(Psh | Ack, sequence, answer);
  if (resendAt_ == kNever) resendAt_ = queue_.Now() + kFirstResend;
}

// Sends everything outstanding as one segment, the FIN with it, and nothing if all is
// acknowledged.
void EthernetDownload::SendUnacknowledged() {
  if (state_ == State::SynReceived) return SendSegment(Syn | Ack, unacknowledged_, {});
  const std::uint8_t fin = finPending_ ? Fin : 0;
  if (!pending_.empty()) return SendSegment(Psh | Ack | fin, unacknowledged_, pending_);
  if (fin) SendSegment(Fin | Ack, unacknowledged_, {});
}

void EthernetDownload::SendSegment(std::uint8_t flags, std::uint32_t sequence,
                                   std::span<const std::uint8_t> data) {
  // A SYN carries four more bytes, the segment size option written below. The header length goes
  // out in words in the upper four bits: 24 gives 0x60, 20 gives 0x50.
  const std::size_t header = (flags & Syn) ? 24 : 20;
  Bytes frame(kIpAt + 20 + header + data.size());
  std::uint8_t* at = frame.data();
  std::memcpy(at, peerMac_, 6);
  std::memcpy(at + 6, ourMac_, 6);
  Put16(at + 12, kTypeIp);
  std::uint8_t* ip = at + kIpAt;
  ip[0] = 0x45;
  Put16(ip + 2, std::uint16_t(20 + header + data.size()));
  Put16(ip + 4, identification_++);
  Put16(ip + 6, 0x4000);
  ip[8] = 64;
  ip[9] = kProtocolTcp;
  std::memcpy(ip + 12, ourIp_, 4);
  std::memcpy(ip + 16, peerIp_, 4);
  // The new frame is zeroed, so the checksum field counts as 0 here; every other IP header field
  // must be filled in by now.
  Put16(ip + 10, std::uint16_t(~Fold(Sum(ip, 20))));
  std::uint8_t* tcp = ip + 20;
  Put16(tcp, ourPort_);
  Put16(tcp + 2, peerPort_);
  Put32(tcp + 4, sequence);
  Put32(tcp + 8, receiveNext_);
  tcp[12] = std::uint8_t(header / 4 << 4);
  tcp[13] = flags;
  Put16(tcp + 14, kWindow);
  if (flags & Syn) {
    tcp[20] = 2;
    tcp[21] = 4;
    Put16(tcp + 22, kSegmentSize);
  }
  std::copy(data.begin(), data.end(), tcp + header);
  // Comes last, as it covers the data, the TCP header and the IP addresses.
  Put16(tcp + 16, std::uint16_t(~SegmentSum(ip, tcp, header + data.size())));
  TransmitFrame(std::move(frame));
}

}  // namespace orvek::emulator
