/*
 * Runs single transfer steps against a panel over one TCP connection each: a start frame, the
 * panel's answer, then data frames that are acknowledged one at a time. `Connect` must succeed
 * before a step, and `Download` and `Upload` close the connection whatever their outcome, so a
 * further step needs another `Connect`. The first result that is not a success ends a step and is
 * handed back, while the view gets status and progress on the way. Received bytes gather in an
 * `UploadFile` that can outlast one channel, which lets two steps fill one file. `EraseUnitLogger`
 * is a complete run of its own, from connecting to the closing status.
 */
#include "studio/transfer/ethernet_channel.h"

#include <algorithm>
#include <array>
#include <utility>

#include "formats/little_endian.h"

namespace orvek::transfer {
namespace {

using formats::kDownUpFrameData;
using formats::kDownUpOk;

// Spent before the connection is tried, so even an erase that fails to connect takes at least
// these ten seconds.
constexpr std::chrono::seconds kEraseWaitBeforeConnecting{10};
// The connection stays open for this long after the erase frame was sent; no answer is read
// meanwhile.
constexpr std::chrono::seconds kEraseWaitAfterSending{5};

struct StepTexts {
  DownUpType type;
  const char* erasing;
  const char* downloading;
};

constexpr StepTexts kStepTexts[] = {
    {DownUpType::Firmware, "Erasing firmware memory...", "Downloading Firmware..."},
    {DownUpType::Application, "Erasing application memory...", "Downloading Application..."},
    {DownUpType::Fonts, "Erasing font memory...", "Downloading Fonts..."},
    {DownUpType::Ladder, "Erasing ladder memory...", "Downloading Ladder..."},
    {DownUpType::LadderAfterFirmware, "Erasing ladder memory...", "Downloading Ladder..."},
    {DownUpType::ApplicationWithMore, "Erasing application memory...",
     "Downloading Application..."},
};

// A type missing from the table, such as the upload types, gets the firmware texts, so a new
// download type needs its own row.
const StepTexts& TextsOf(DownUpType type) {
  for (const StepTexts& texts : kStepTexts) {
    if (texts.type == type) return texts;
  }
  return kStepTexts[0];
}

formats::DownUpStartFrame StartFrame(std::uint16_t product, formats::DownUpDirection direction,
                                     std::uint32_t byteCount, DownUpType type) {
  // A zero byte count gives a zero frame count without asking `DownUpFrames`; uploads and the
  // erase send such a frame, as only a download knows its length beforehand.
  return {.product = product,
          .direction = std::uint16_t(direction),
          .byteCount = byteCount,
          .frameCount = byteCount == 0 ? 0 : formats::DownUpFrames(byteCount),
          .type = std::uint8_t(type)};
}

// The result points into `frame` and owns nothing. Passing a temporary is fine inside one
// `Send(...)` call, because the temporary lives until that whole expression ends; a stored view
// would dangle.
ByteView BytesOf(const formats::DownUpStartFrame& frame) {
  return {formats::StartOf(frame), sizeof frame};
}

}  // namespace

std::optional<Bytes> ReadDownloadImage(const Path& file, DownUpType type) {
  Result<Bytes> bytes = os::ReadFile(file);
  if (!bytes) return std::nullopt;
  if (type != DownUpType::Application) return std::move(*bytes);
  // An application image holds the panel's part first and Orvek32's behind it.
  if (bytes->size() < 4) return std::nullopt;
  const std::uint32_t panelPart = formats::RecordAt<formats::Le32>(bytes->data());
  if (panelPart > bytes->size()) return std::nullopt;
  // The length counts from the file's start, its own four bytes included: a 40-byte file beginning
  // 10 00 00 00 (16, low byte first) is cut to its first 16 bytes.
  bytes->resize(panelPart);
  return std::move(*bytes);
}

// Bytes left from an earlier, unfinished file are discarded here, so a new start never mixes two
// uploads.
void UploadFile::Begin(Path path) {
  path_ = std::move(path);
  data_.clear();
  open_ = true;
}

void UploadFile::Append(ByteView bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }

// The file counts as closed and its bytes are gone even when the write fails, so another try has
// to receive everything again.
bool UploadFile::Finish() {
  open_ = false;
  const bool written = bool(os::ReplaceFile(path_, data_));
  data_.clear();
  return written;
}

void UploadFile::Drop() {
  open_ = false;
  data_.clear();
}

EthernetChannel::EthernetChannel(std::uint32_t address, std::uint32_t port, EthernetTimes times)
    : address_(address), port_(port), times_(times) {}

TransferResult EthernetChannel::Connect() {
  // Checked before the narrowing below, which would otherwise turn 65537 into port 1 and reach the
  // wrong service.
  if (port_ == 0 || port_ > 0xFFFF) return TransferResult::ConnectionFailed;
  Result<os::TcpConnection> connection =
      os::TcpConnection::Connect(address_, std::uint16_t(port_), times_.connect);
  if (!connection) return TransferResult::ConnectionFailed;
  connection_.emplace(std::move(*connection));
  return TransferResult::Success;
}

// Clearing the optional makes a second call do nothing, and makes any later `Send` report
// `SendFailed`.
void EthernetChannel::Close() {
  if (connection_) connection_->Close();
  connection_.reset();
}

// The only place that tests for a missing connection. The reading methods use `connection_`
// directly, so they may run only after a `Send` that succeeded.
TransferResult EthernetChannel::Send(ByteView bytes) {
  if (!connection_ || !connection_->Write(bytes, times_.answer)) return TransferResult::SendFailed;
  return TransferResult::Success;
}

// Nothing at all is a failed receive; anything else than the whole answer, a short one too, is
// the refusal.
TransferResult EthernetChannel::Expect(ByteView expected, os::Duration timeout,
                                       TransferResult refused) {
  const Bytes answer = connection_->Read(expected.size(), timeout);
  if (answer.empty()) return TransferResult::ReceiveFailed;
  return std::ranges::equal(answer, expected) ? TransferResult::Success : refused;
}

// The boot loader's acceptance is "OK" and one byte more, whatever that byte is; anything else
// that came is a refusal, and nothing at all a failed receive.
TransferResult EthernetChannel::ExpectStartAnswer() {
  const Bytes answer = connection_->Read(kDownUpOk.size(), times_.startAnswer);
  if (answer.empty()) return TransferResult::ReceiveFailed;
  const bool ok = answer.size() == kDownUpOk.size() && answer[0] == 'O' && answer[1] == 'K';
  return ok ? TransferResult::Success : TransferResult::StartRefused;
}

TransferResult EthernetChannel::Download(EthernetView& view, ByteView image, DownUpType type,
                                         std::uint16_t product) {
  const StepTexts& texts = TextsOf(type);
  view.ShowStatus(texts.erasing);
  const auto length = std::uint32_t(image.size());
  const std::uint32_t frames = formats::DownUpFrames(length);
  auto result =
      Send(BytesOf(StartFrame(product, formats::DownUpDirection::Download, length, type)));
  if (result == TransferResult::Success) result = ExpectStartAnswer();
  // A refused start returns before the progress bar is touched; only the erasing status has been
  // shown by then.
  if (result != TransferResult::Success) {
    Close();
    return result;
  }
  view.StartProgress(frames);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const std::uint32_t at = i * kDownUpFrameData;
    // The last frame carries just the rest: with a length of `kDownUpFrameData + 1`, the frame at
    // i = 1 takes min(`kDownUpFrameData`, 1) = 1 byte.
    result = Send(image.subspan(at, std::min(kDownUpFrameData, length - at)));
    if (result != TransferResult::Success) break;
    // The answer's third byte is read too, but only "OK" counts; a late answer gets one more wait.
    Bytes answer = connection_->Read(kDownUpOk.size(), times_.answer);
    // Only complete silence on an open connection earns the second wait, so with the default times
    // a frame may take 60 seconds to be answered. A partial answer fails at the size check, which
    // also guards the indexing after it.
    if (answer.empty() && !connection_->Closed()) {
      answer = connection_->Read(kDownUpOk.size(), times_.answer);
    }
    if (answer.size() < kDownUpOk.size()) {
      result = TransferResult::ReceiveFailed;
      break;
    }
    // The first full answer ends the erasing status, even if that answer turns out to be a
    // refusal.
    if (i == 0) view.ShowStatus(texts.downloading);
    if (answer[0] != 'O' || answer[1] != 'K') {
      result = TransferResult::FrameRefused;
      break;
    }
    view.StepProgress();
  }
  Close();
  return result;
}

TransferResult EthernetChannel::Upload(EthernetView& view, const Path& path, DownUpType type,
                                       UploadFile& file) {
  auto result =
      Send(BytesOf(StartFrame(formats::kUploadProduct, formats::DownUpDirection::Upload, 0, type)));
  if (result == TransferResult::Success) {
    // Here the whole of `kDownUpOk` must match, its last byte too, unlike the answers to a
    // download.
    result = Expect(kDownUpOk, times_.answer, TransferResult::StartRefused);
  }
  if (result == TransferResult::Success) result = Send(kDownUpOk);
  if (result == TransferResult::Success) {
    // Flash pages continue the file that the RAM step left open; any other type, or flash pages
    // with no open file, starts afresh.
    if (type != DownUpType::LoggedDataInFlash || !file.IsOpen()) file.Begin(path);
    result = ReceiveUpload(view, file);
  }
  // After RAM pages the file is deliberately left unfinished, in memory only, for the flash step
  // to complete.
  if (result == TransferResult::Success && type != DownUpType::LoggedDataInRam && !file.Finish()) {
    result = TransferResult::FileNotOpened;
  }
  // A failing flash step therefore also discards the RAM pages received before it, and nothing
  // partial reaches the disk.
  if (result != TransferResult::Success) file.Drop();
  Close();
  return result;
}

// The announcement's counts must agree with each other before a frame's length is taken from
// them.
TransferResult EthernetChannel::ReceiveUpload(EthernetView& view, UploadFile& file) {
  const Bytes announced = connection_->Read(sizeof(formats::UploadInfoFrame), times_.answer);
  if (announced.size() != sizeof(formats::UploadInfoFrame)) return TransferResult::ReceiveFailed;
  const auto& info = formats::RecordAt<formats::UploadInfoFrame>(announced.data());
  const std::uint32_t frames = info.frameCount;
  const std::uint32_t length = info.byteCount;
  if (frames != formats::DownUpFrames(length)) return TransferResult::ReceiveFailed;
  (void)Send(kDownUpOk);
  view.StartProgress(frames);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const std::uint32_t data = std::min(kDownUpFrameData, length - i * kDownUpFrameData);
    // Each frame brings one byte beyond its data. It is read to keep the next frame aligned, but
    // is neither checked nor appended.
    const Bytes frame = connection_->Read(data + 1, times_.answer);
    if (frame.size() != data + 1) return TransferResult::ReceiveFailed;
    file.Append(ByteView(frame).first(data));
    if (const auto sent = Send(kDownUpOk); sent != TransferResult::Success) return sent;
    view.StepProgress();
  }
  return TransferResult::Success;
}

// Success means only that the frame was written to the connection, since no answer is awaited.
TransferResult EthernetChannel::SendErase(std::uint16_t product) {
  return Send(
      BytesOf(StartFrame(product, formats::DownUpDirection::Upload, 0, DownUpType::EraseLogger)));
}

bool EraseUnitLogger(EthernetView& view, os::Clock& clock, std::uint32_t address,
                     std::uint32_t uploadPort, std::uint16_t product, EthernetTimes times) {
  view.ShowStatus("");
  EthernetChannel channel(address, uploadPort, times);
  // No steps follow, so the bar merely returns to an empty range for the wait.
  view.StartProgress(0);
  view.ShowStatus("Erasing data logger memory. Please wait...");
  // The panel restarts after the download and must be listening again.
  clock.Sleep(kEraseWaitBeforeConnecting);
  if (channel.Connect() != TransferResult::Success) {
    view.ShowStatus("Connection with device failed.");
    return false;
  }
  if (channel.SendErase(product) != TransferResult::Success) {
    channel.Close();
    view.ShowStatus("Incorrect response for setup frame. Logger memory erasing failed.");
    // True although the erase was not sent: the return value tells only whether a connection was
    // made, and the status line carries the rest.
    return true;
  }
  clock.Sleep(kEraseWaitAfterSending);
  channel.Close();
  view.ShowStatus("Download completed successfully.");
  return true;
}

}  // namespace orvek::transfer
