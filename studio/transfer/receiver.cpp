/*
 * Receives an application, and on request its logged data, from a panel over a port that it opens
 * itself. Run tries the hello at several rates, then takes frames until the length given in the
 * first one is reached, then checks an end frame and releases the panel. The application must come
 * first: its first frame names the product, which sets the later pauses and the flash map that
 * sizes the logged data. Each frame is answered with accepted or refused, and a refusal ends the
 * upload, as nothing is asked for twice.
 */
#include "studio/transfer/receiver.h"

#include <vector>

#include "formats/check_byte.h"
#include "formats/flash_map.h"
#include "formats/pc_link.h"
#include "platform/os/text.h"

namespace orvek::transfer {

namespace {

constexpr std::uint8_t kUpload = static_cast<std::uint8_t>(formats::PcLinkCommand::Upload);
constexpr std::uint8_t kUploadByFirmware =
    formats::AnswerTo(formats::PcLinkCommand::Upload, formats::Speaker::Firmware);
constexpr const char* kNotCompleted = "\nUpload is not completed succesfully.";
constexpr const char* kLoggerFailed = "Uploading of logger data is failed.";
constexpr const char* kStartFailed = "Error in sending  upload start signal ";

// Little-endian: 10 27 00 00 gives 0x2710, or 10000. The top byte is widened to unsigned before
// its shift, since 24 places would reach the sign bit of an int. The caller must have at least
// four bytes from `at` on.
std::uint32_t Le32At(ByteView bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// One object serves one upload. The destructor's body runs before link_ is destroyed, so the
// session is back on the caller's link before the port opened here closes.
class Receiver {
 public:
  Receiver(TransferSession& session, UploadKind kind, const PortOpener& open,
           model::ProductId pacingProduct)
      : session_(session),
        kind_(kind),
        open_(open),
        pacingProduct_(pacingProduct),
        callersLink_(session.GetLink()) {}
  // The ports opened here close with the upload, and the session must not keep one.
  ~Receiver() { session_.UseLink(callersLink_); }

  Result<UploadedImage> Run();

 private:
  // A requested abort replaces whatever text was given and is cleared, so it does not stop the
  // next transfer. That is why Run can pass an empty text when an abort is the only reason.
  Refusal Fail(std::string text) {
    if (session_.AbortRequested()) {
      session_.ClearAbort();
      text = "\nUploading Aborted.";
    }
    if (!text.empty()) session_.View().ShowStatus(text);
    return Failure(std::move(text));
  }
  // The old port is let go before the new one is opened, as a serial port is normally held by one
  // opener at a time. When `open_` refuses, the session has no usable link until the destructor
  // restores the caller's, so callers must return at once.
  Status Reopen(int baudRate) {
    link_.reset();
    auto opened = open_(baudRate);
    if (!opened) return opened.Why();
    link_ = std::move(*opened);
    session_.UseLink(*link_);
    return {};
  }
  /// The pause before a read, so that a slow panel has answered.
  void Pace(bool handshake) {
    const bool fast = pacingProduct_ != 0 && model::UsesShortSerialTurnaround(pacingProduct_);
    // Only a known product with the short turnaround gets 150 ms, and not in a handshake. Product
    // 0, meaning not yet known, waits the full 1200 ms.
    session_.WaitMilliseconds(handshake || !fast ? 1200 : 150);
  }
  Result<bool> Hello();
  Status ReceiveApplication(Bytes& image);
  Status ReceiveLoggedData(Bytes& logged);

  TransferSession& session_;
  UploadKind kind_;
  const PortOpener& open_;
  model::ProductId pacingProduct_;
  Link& callersLink_;
  std::unique_ptr<Link> link_;
};

// One whole hello: the command, the word when the running firmware asks for it, and its echo.
Result<bool> Receiver::Hello() {
  session_.GetLink().DiscardInput();
  if (!session_.WriteTransferBytes(kUpload)) return Failure(kStartFailed);
  Pace(true);
  auto answer = session_.ReadHandshakeAnswer(kUpload, 5000);
  if (answer == kUploadByFirmware) {
    if (!session_.WriteTransferBytes(formats::kTevoWord)) return Failure(kStartFailed);
    Pace(true);
    answer = session_.ReadHandshakeAnswer(kUpload, 5000);
  }
  return answer == kUpload;
}

Status Receiver::ReceiveApplication(Bytes& image) {
  TransferView& view = session_.View();
  constexpr std::size_t kFrame = sizeof(formats::UploadFrame);
  constexpr std::uint32_t kLargest = formats::kLargeFlashMap.application.Capacity();
  std::uint32_t length = 0;
  std::uint8_t running = 0;
  unsigned frame = 0;
  unsigned total = 0;
  do {
    Pace(false);
    const Bytes got = session_.Collect(kFrame, 10000);
    // The panel never sends a frame twice, so one that does not come ends the upload.
    if (got.empty()) {
      (void)session_.WriteTransferBytes(formats::kFrameRefused);
      return Fail(kNotCompleted);
    }
    // A frame of the wrong size gives an empty view, and the test of its size comes first below,
    // so no byte beyond a short frame is read. A whole frame is a two-byte length, 1000 bytes of
    // data and their check byte.
    const ByteView data = got.size() == kFrame ? ByteView(got).subspan(2, 1000) : ByteView();
    const bool good = got.size() == kFrame && (got[0] | got[1] << 8) == 1000 &&
                      formats::CheckByte(data) == got.back();
    if (!good) {
      (void)session_.WriteTransferBytes(formats::kFrameRefused);
      return Fail(frame < 2 ? std::string("\nOrvek is not responding.")
                            : os::Format("\nComputer has not received the right frame of number %u",
                                         frame + 1));
    }
    view.ShowStatus("\nUploading application...");
    image.insert(image.end(), data.begin(), data.end());
    // Carried over all frames, filler included, for comparison with the end frame; each frame's
    // own check byte covers that frame alone.
    running = formats::CheckByte(data, running);
    if (frame == 0) {
      length = Le32At(data, 0);
      const model::ProductId product = data[4] | data[5] << 8;
      // An empty panel gives 0xFFFFFFFF: no application is that long.
      if (length > kLargest) {
        (void)session_.WriteTransferBytes(formats::kFrameRefused);
        return Fail(kNotCompleted);
      }
      pacingProduct_ = product;
      view.ShowModel(product);
      // Rounded up: a length of 2500 gives 3 frames, and the image ends with 3000 bytes. The limit
      // above also keeps the addition from wrapping.
      total = (length + 999) / 1000;
      // Decided on the first frame, before it is accepted, so that an unsupported model is turned
      // away without sending its whole application.
      if (kind_ == UploadKind::ApplicationWithLoggedData && !model::IsLargeScreenModel(product)) {
        (void)session_.WriteTransferBytes(formats::kFrameRefused);
        return Fail("Data logging is not supported for this model.");
      }
    }
    if (!session_.WriteTransferBytes(formats::kFrameAccepted)) return Fail(kNotCompleted);
    ++frame;
    view.ShowProgress(frame, total, true);
  } while (image.size() < length);

  Pace(false);
  // The end frame is a marker and the check byte over all data. The panel gets the marker back
  // only when both match.
  const Bytes end = session_.Collect(2, 10000);
  if (end.size() != 2 || end[0] != formats::UploadEndFrame::kMarker || end[1] != running) {
    (void)session_.WriteTransferBytes(formats::kFrameRefused);
    view.ShowStatus("Upld_Fail due to not recieved DD");
    return Fail(kNotCompleted);
  }
  (void)session_.WriteTransferBytes(formats::UploadEndFrame::kMarker);
  return {};
}

// Must follow ReceiveApplication, which set pacingProduct_ to the product that the panel named.
Status Receiver::ReceiveLoggedData(Bytes& logged) {
  TransferView& view = session_.View();
  view.ClearProgress();
  view.ShowStatus("\nUploading Logger data ...");
  if (!session_.WriteTransferBytes(formats::kLoggedDataRequest)) return Fail(kStartFailed);
  Pace(true);
  if (session_.ReadHandshakeAnswer(formats::kLoggedDataRequest, 5000) !=
      formats::kLoggedDataRequest) {
    return Fail("No response for logging startup signal");
  }
  constexpr std::size_t kFrame = sizeof(formats::LogDataFrame);
  const formats::FlashMap& map =
      model::GetDisplayClass(pacingProduct_) == model::DisplayClass::Graphic800x600
          ? formats::kLargeFlashMap
          : formats::kSmallFlashMap;
  std::size_t expected = 0;
  std::uint8_t running = 0;
  unsigned frame = 0;
  unsigned total = 0;
  do {
    // No pause goes before this read, unlike the application's frames. These carry a size code
    // between the length and the 8192 bytes of data, hence the data starts at 3.
    const Bytes got = session_.ReadLogUploadAnswer(kFrame, 10000);
    if (got.empty()) {
      (void)session_.WriteTransferBytes(formats::kFrameRefused);
      return Fail(kLoggerFailed);
    }
    const ByteView data = got.size() == kFrame ? ByteView(got).subspan(3, 8192) : ByteView();
    const bool good = got.size() == kFrame && (got[0] | got[1] << 8) == 8192 &&
                      formats::CheckByte(data) == got.back();
    // The size code is an index into loggerSizes, so it is checked before use. Only the first
    // frame's code counts.
    if (!good || (frame == 0 && got[2] >= formats::kLoggerSizeCodes)) {
      (void)session_.WriteTransferBytes(formats::kFrameRefused);
      view.ShowStatus(
          os::Format("\nComputer has not received the right frame of number %u", frame + 1));
      return Fail(kLoggerFailed);
    }
    view.ShowStatus("\nUploading Logger data ...");
    logged.insert(logged.end(), data.begin(), data.end());
    running = formats::CheckByte(data, running);
    if (frame == 0) {
      // The panel's own table: its RAM pages, then the flash that the size code gives.
      expected = formats::kLoggerRamSize + map.loggerSizes[got[2]];
      total = static_cast<unsigned>(expected / 8192);
    }
    if (!session_.WriteTransferBytes(formats::kFrameAccepted)) return Fail(kLoggerFailed);
    ++frame;
    view.ShowProgress(frame, total, true);
  } while (logged.size() < expected);

  Pace(false);
  const Bytes end = session_.Collect(2, 10000);
  if (end.size() != 2 || end[0] != formats::UploadEndFrame::kMarker || end[1] != running) {
    (void)session_.WriteTransferBytes(formats::kFrameRefused);
    view.ShowStatus("Upld_Fail due to not recieved DD");
    return Fail(kLoggerFailed);
  }
  (void)session_.WriteTransferBytes(formats::UploadEndFrame::kMarker);
  return {};
}

Result<UploadedImage> Receiver::Run() {
  session_.ClearAbort();
  TransferView& view = session_.View();
  view.ClearProgress();
  view.ShowStatus("\nDetecting unit on IBM port, please wait ...");

  if (Status opened = Reopen(115200); !opened) return Fail(opened.Why().text);
  // The rates to try, each after the port was opened at it again.
  const std::vector<int> rates = kind_ == UploadKind::Application
                                     ? std::vector<int>{115200, 115200, 115200, 9600, 9600}
                                     : std::vector<int>{115200, 115200, 115200, 9600, 57600};
  bool greeted = false;
  int rate = 115200;
  for (std::size_t i = 0; i < rates.size() && !greeted && !session_.AbortRequested(); ++i) {
    // The port is already open at 115200 for the first three tries. The plain upload then reopens
    // once, at 9600, and makes two tries on that port; the one with logged data reopens for each
    // of its last two, at 9600 and at 57600.
    const bool reopen = kind_ == UploadKind::Application ? rates[i] != rate : i >= 3;
    if (reopen) {
      rate = rates[i];
      if (Status opened = Reopen(rate); !opened) {
        return Fail(kind_ == UploadKind::Application ? opened.Why().text : "port failed");
      }
    }
    auto hello = Hello();
    if (!hello) return Fail(hello.Why().text);
    greeted = *hello;
  }
  if (!greeted) return Fail("\nOrvek is not responding.");

  UploadedImage uploaded;
  // The reason is passed on as it is, since Fail has already shown it and dealt with an abort.
  if (Status got = ReceiveApplication(uploaded.application); !got) return got.Why();
  if (kind_ == UploadKind::ApplicationWithLoggedData) {
    view.ShowStatus("Uploading of application is completed.");
    if (session_.AbortRequested()) return Fail("");
    uploaded.loggedData.emplace();
    if (Status got = ReceiveLoggedData(*uploaded.loggedData); !got) return got.Why();
  }
  // The panel is released only after everything was received and checked, so the result of this
  // last write does not change the outcome.
  session_.WaitMilliseconds(1000);
  (void)session_.WriteTransferBytes(formats::kEndOfSession);
  return uploaded;
}

}  // namespace

Result<UploadedImage> UploadFromPanel(TransferSession& session, UploadKind kind,
                                      const PortOpener& open, model::ProductId pacingProduct) {
  return Receiver(session, kind, open, pacingProduct).Run();
}

}  // namespace orvek::transfer
