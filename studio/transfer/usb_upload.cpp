// The upload over USB: the same commands as on a serial port, but the panel streams its image
// and its logged data as a length and then 64-byte packets, without frames or checks.
#include "formats/application_header.h"
#include "formats/pc_link.h"
#include "platform/os/text.h"
#include "studio/transfer/receiver.h"

namespace orvek::transfer {

namespace {

constexpr std::uint8_t kUpload = static_cast<std::uint8_t>(formats::PcLinkCommand::Upload);
constexpr std::uint8_t kUploadByFirmware =
    formats::AnswerTo(formats::PcLinkCommand::Upload, formats::Speaker::Firmware);
constexpr std::size_t kPacket = formats::kUsbUploadPacketSize;
constexpr const char* kStartFailed = "Error in sending  upload start signal ";

class UsbReceiver {
 public:
  UsbReceiver(TransferSession& session, UploadKind kind) : session_(session), kind_(kind) {}

  Result<UploadedImage> Run();

 private:
  Refusal Fail(std::string text) {
    if (session_.AbortRequested()) {
      session_.ClearAbort();
      text = "\nUploading Aborted.";
    }
    session_.View().ShowStatus(text);
    return Failure(std::move(text));
  }
  /// False when no panel answered; a refusal when a command could not be written.
  Result<bool> Hello();
  /// The length and the packets that it needs, appended to `into`; the first packet of the
  /// application names its model.
  Status ReceiveStream(Bytes& into, bool application);

  TransferSession& session_;
  UploadKind kind_;
};

Result<bool> UsbReceiver::Hello() {
  const int tries = kind_ == UploadKind::Application ? 2 : 3;
  for (int tried = 0; tried < tries && !session_.AbortRequested(); ++tried) {
    if (!session_.WriteTransferBytes(kUpload)) return Fail(kStartFailed);
    auto answer = session_.ReadHandshakeAnswer(kUpload, 5000);
    if (answer == kUploadByFirmware) {
      if (!session_.WriteTransferBytes(formats::kTevoWord)) return Fail(kStartFailed);
      answer = session_.ReadHandshakeAnswer(kUpload, 5000);
    }
    if (answer == kUpload) return true;
  }
  return false;
}

Status UsbReceiver::ReceiveStream(Bytes& into, bool application) {
  TransferView& view = session_.View();
  // The size word was asked for in vain.
  if (!session_.WriteTransferBytes(formats::kFrameAccepted)) {
    return Fail("Incorrect data for application size frame.");
  }
  const Bytes size = session_.Collect(4, 10000);
  if (size.size() != 4) return Fail("Incorrect data for application size frame.");
  const std::uint32_t count = size[0] | size[1] << 8 | size[2] << 16 | std::uint32_t{size[3]} << 24;
  const auto total = static_cast<unsigned>((std::uint64_t{count} + kPacket - 1) / kPacket);
  view.ShowStatus(application ? "Uploading application..." : "Uploading logged data...");
  for (unsigned frame = 1; frame <= total; ++frame) {
    const Bytes packet = session_.Collect(kPacket, 10000);
    if (packet.size() != kPacket) {
      return Fail(os::Format("Incorrect bytes recieved for frame number :%d", frame));
    }
    into.insert(into.end(), packet.begin(), packet.end());
    if (application && frame == 1) {
      view.ShowModel(model::ProductId(into[4] | into[5] << 8));
    }
    view.ShowProgress(frame, total, true);
  }
  return {};
}

Result<UploadedImage> UsbReceiver::Run() {
  session_.ClearAbort();
  TransferView& view = session_.View();
  view.ClearProgress();
  view.ShowStatus("\nDetecting unit on IBM port, please wait ...");
  const Result<bool> hello = Hello();
  ORVEK_TRY(hello);
  if (!*hello) return Fail("\nOrvek is not responding.");
  UploadedImage uploaded;
  ORVEK_TRY(ReceiveStream(uploaded.application, true));
  if (kind_ == UploadKind::ApplicationWithLoggedData) {
    if (session_.AbortRequested()) return Fail("");
    view.ClearProgress();
    view.ShowStatus("\nUploading Logger data ...");
    if (!session_.WriteTransferBytes(formats::kLoggedDataRequest) ||
        session_.ReadHandshakeAnswer(formats::kLoggedDataRequest, 5000) !=
            formats::kLoggedDataRequest) {
      return Fail("No response for logging startup signal");
    }
    uploaded.loggedData.emplace();
    ORVEK_TRY(ReceiveStream(*uploaded.loggedData, false));
  }
  (void)session_.WriteTransferBytes(formats::kEndOfSession);
  return uploaded;
}

}  // namespace

Result<UploadedImage> UploadOverUsb(TransferSession& session, UploadKind kind) {
  return UsbReceiver(session, kind).Run();
}

}  // namespace orvek::transfer
