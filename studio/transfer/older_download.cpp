/*
 * Downloads an application or a PLC driver to a panel in one of two ways, DownloadThread and
 * DownloadOlderModelThread. Both lend the session a freshly opened link, send the command byte,
 * exchange a setup frame, have a driver's check byte echoed, and let DownloadSender send the
 * frames. They differ in when the image is read and checked, in the answers they accept and in how
 * frames are laid out. The order of the steps is the protocol, so a step must not move past
 * another.
 */
#include "studio/transfer/older_download.h"

#include <algorithm>
#include <variant>

#include "formats/check_byte.h"
#include "formats/pc_link.h"
#include "platform/os/text.h"
#include "studio/transfer/sender.h"

namespace orvek::transfer {

namespace {

using formats::PcLinkCommand;

constexpr const char* kNotResponding = "\nOrvek is not responding.";
constexpr const char* kPortUnavailable =
    "Can not open selected communication port.This port is either busy or not available.";
constexpr const char* kNoPlc = "PLC is not added in the network.\nCan not download the firmware";
constexpr const char* kNoApplicationFile = "\nCan not open application downloadable file.";
constexpr const char* kUnreadable = "\nCan not open the file to be downloaded.";
constexpr const char* kCompleted = "\nDownload is completed successfully.";

/// The session's link while the download holds the port; the one before it afterwards.
class HeldPort {
 public:
  HeldPort(TransferSession& session, std::unique_ptr<Link> link)
      : session_(session), before_(session.GetLink()), link_(std::move(link)) {
    // The earlier link was noted in the initializer list, before this switch. It is held by
    // reference and must outlive this object.
    session_.UseLink(*link_);
  }
  // Runs before `link_` is destroyed, so the session is not left pointing at a dead link. As it is
  // a destructor, every early return of a download gives the link back too.
  ~HeldPort() { session_.UseLink(before_); }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;

 private:
  TransferSession& session_;
  Link& before_;
  std::unique_ptr<Link> link_;
};

/// Ends the download with its text in the status line.
OlderDownloadOutcome Fail(TransferSession& session, std::string text) {
  // Shown first, because the next line moves the text away.
  session.View().ShowStatus(text);
  return {Failure(std::move(text)), std::nullopt};
}

std::uint8_t CommandOf(OlderImage image) {
  // An accepting panel sends this same byte back, so the callers also compare the answer with it.
  return static_cast<std::uint8_t>(image == OlderImage::Application ? PcLinkCommand::Application
                                                                    : PcLinkCommand::Firmware);
}

std::string MissingDriverText(const OlderDownload& download) {
  return os::Format("\nNo driver found for %s PLC for selected model.\nCan not proceed.",
                    download.firstPlc ? download.firstPlc->plcName.c_str() : "");
}

/// The image to send, read whole; the text of the first check it fails otherwise.
Result<Bytes> ReadInput(const OlderDownload& download, const std::optional<Path>& driverFile,
                        bool checkLength) {
  const bool application = download.image == OlderImage::Application;
  const std::optional<Path> file =
      application ? std::optional(download.applicationFile) : driverFile;
  // A driver path that was not set is treated like a file that does not exist. The driver's text
  // names the PLC, the application's does not.
  if (!file || !os::FileExists(*file)) {
    return Failure(application ? kNoApplicationFile : MissingDriverText(download));
  }
  Result<Bytes> bytes = os::ReadFile(*file);
  if (!bytes) return Failure(kUnreadable);
  // A longer file is accepted, since the callers send a counted part from its start.
  // DownloadThread passes false and compares the length itself, after rounding it to even.
  if (application && checkLength && bytes->size() < download.imageSize) {
    return Failure("Downloadable file not correct.");
  }
  return bytes;
}

/// The small models place each frame by a 16-bit offset: an image that would pass its last
/// place is refused before the panel is sent any of it, as it would wrap onto what came first.
Status CheckLoadOffsets(const OlderDownload& download, const Bytes& input) {
  const bool application = download.image == OlderImage::Application;
  const std::size_t count = application ? download.imageSize : input.size();
  const std::size_t start = application ? formats::kOlderApplicationOffset : 0;
  // The end may be exactly 0x10000: a driver of 65536 bytes from offset 0 has its last byte at
  // 0xFFFF and fits, one of 65537 does not.
  if (start + count <= std::size_t{0x10000}) return {};
  return Failure(application ? "\nApplication is too large for the unit.\nCan not proceed."
                             : "\nDriver file is too large for the unit.\nCan not proceed.");
}

std::string DriverNameOf(const OlderDownload& download, int driver) {
  const auto found = model::FindDriver(download.drivers, driver);
  return found ? found->name : "";
}

/// The setup frame, and the panel's answer to it: true to go on.
Result<bool> ExchangeSetup(TransferSession& session, const OlderDownload& download,
                           std::uint32_t byteCount, int timeoutMs, bool olderGoAccepted,
                           const char* memoryMismatch, const char* unknownAnswer) {
  // The result is either true or a failure; false is not returned, so callers need to test only
  // the Result.
  formats::DownloadSetupFrame frame;
  frame.productCode = BuildProductCode(download.product);
  frame.memoryCode = download.memoryCode;
  frame.imageLength = byteCount;
  // Stale bytes must go before the frame is written, or one of them could be taken for the panel's
  // answer.
  session.GetLink().DiscardInput();
  if (!session.WriteTransferBytes(formats::BytesOf(frame))) {
    return Failure("Error in sending data to port");
  }
  const auto answer = session.ReadAnyAnswer(timeoutMs);
  if (answer == static_cast<std::uint8_t>(formats::SetupAnswer::Go)) return true;
  if (olderGoAccepted && answer == formats::kOlderSetupGo) return true;
  if (answer) {
    // A known refusal code gets its own text. Silence and codes without a text fall through to
    // `unknownAnswer`.
    if (const auto refused = SetupRefusalText(*answer, memoryMismatch)) return Failure(*refused);
  }
  return Failure(unknownAnswer);
}

/// The driver's check byte, echoed by the panel before the frames.
Status ExchangeCheckByte(TransferSession& session, ByteView driver, int timeoutMs,
                         const char* wrongEcho) {
  const std::uint8_t check = formats::CheckByte(driver);
  session.GetLink().DiscardInput();
  if (!session.WriteTransferBytes(check)) return Failure("Error in sending Firmware CRC to port");
  // Silence is told apart from an echo, so that a check byte of 0 must really come back.
  const auto echo =
      check == 0 ? session.ReadAnyAnswer(timeoutMs) : session.ReadTransferAnswer(timeoutMs);
  // An empty echo equals no byte, so silence fails here as well.
  if (echo != check) return Failure(wrongEcho);
  return {};
}

OlderDownloadOutcome Finish(TransferSession& session, Status frames) {
  // A failure of the frames is passed on as it came, and no text is shown for it here. The
  // completion text appears only after success.
  if (!frames) return {frames, std::nullopt};
  session.View().ShowStatus(kCompleted);
  return {};
}

/// After 0xAA to the application command: the unit holds a PLC driver, which must be the one of
/// the application's first PLC node. The panel's next answer, or the end of the download.
using HeldDriverCheck = std::variant<std::optional<std::uint8_t>, OlderDownloadOutcome>;
HeldDriverCheck CheckHeldDriver(TransferSession& session, const OlderDownload& download) {
  // What came before is dropped before the go-ahead, so that the panel's quick answer stays.
  const auto accept = [&]() -> HeldDriverCheck {
    session.GetLink().DiscardInput();
    if (!session.WriteTransferBytes(formats::kDriverAccepted)) {
      return Fail(session, "Error in sending data to port");
    }
    return session.ReadTransferAnswer(10000);
  };
  // Without a PLC node there is nothing to compare, so the go-ahead is sent and the unit's driver
  // number is not read.
  if (!download.firstPlc) return accept();
  const Bytes held = session.Collect(formats::kHeldDriverBytes, 10000);
  // Too few bytes give an empty answer, which DownloadThread then reports as a panel that does not
  // respond.
  if (held.size() < formats::kHeldDriverBytes) return std::optional<std::uint8_t>{};
  // Low byte first: 0x2C, 0x01 is driver 300.
  const int driver = held[0] | held[1] << 8;
  if (driver == download.firstPlc->driver) return accept();
  OlderDownloadOutcome refused{
      Failure(""),
      os::Notice{
          os::Format("Orvek unit has driver for %s PLC,where as application has node \n"
                     "for %s PLC, hence application can not be downloaded.",
                     DriverNameOf(download, driver).c_str(), download.firstPlc->plcName.c_str()),
          "Error"}};
  session.View().ShowStatus("");
  // The panel is told of the refusal as well. If that write fails, the status text changes, but
  // the outcome is still the mismatch notice.
  if (!session.WriteTransferBytes(formats::kDriverRefused)) {
    session.View().ShowStatus("Error in sending data to port");
  }
  return refused;
}

}  // namespace

OlderDownloadOutcome DownloadThread(TransferSession& session, const OlderDownload& download,
                                    const DownloadPortOpener& open) {
  session.ClearAbort();
  TransferView& view = session.View();
  const bool application = download.image == OlderImage::Application;
  // A firmware download needs a PLC to choose the driver for, so this is settled before a file or
  // the port is touched.
  if (!application && !download.firstPlc) return Fail(session, kNoPlc);
  view.ClearProgress();
  view.ShowStatus(application ? "Downloading application, Please wait..."
                              : "Downloading firmware, Please wait...");
  // Read before the port is opened, so a missing file is reported without taking the port.
  const Result<Bytes> input = ReadInput(download, download.driverFile, false);
  if (!input) return Fail(session, input.Why().text);
  auto link = open();
  if (!link) return Fail(session, kPortUnavailable);
  const HeldPort held(session, std::move(*link));

  const std::uint8_t command = CommandOf(download.image);
  session.GetLink().DiscardInput();
  if (!session.WriteTransferBytes(command))
    return Fail(session, "Error in Sending data to Com Port");
  std::optional<std::uint8_t> answer = session.ReadTransferAnswer(10000);
  // Only an application for product 510 or above goes through the driver check. In other cases the
  // same answer fails the comparison below.
  if (answer == formats::kHoldsDriver && application && download.product >= 510) {
    HeldDriverCheck checked = CheckHeldDriver(session, download);
    // The variant holds either the end of the download or the panel's next answer. That answer
    // replaces the first and must still be the command byte.
    if (auto* ended = std::get_if<OlderDownloadOutcome>(&checked)) return std::move(*ended);
    answer = std::get<std::optional<std::uint8_t>>(checked);
  }
  if (answer != command) return Fail(session, kNotResponding);

  // The application goes with an even length, taking the next byte of the file.
  const std::size_t count = application ? formats::MadeEven(download.imageSize) : input->size();
  // The byte count is given to products above 500; 500 and below get 0. An application is allowed
  // 30 seconds for the answer, a driver 10.
  const auto go = ExchangeSetup(
      session, download, download.product > 500 ? static_cast<std::uint32_t>(count) : 0,
      application ? 30000 : 10000, false,
      "Application memory mismatch error.Application memory settings defined in 'Orvek "
      "Settings' screen does not matches with the orvek unit.",
      kNotResponding);
  if (!go) return Fail(session, go.Why().text);

  // A driver is confirmed by its check byte before the frames. An application skips this and has a
  // trailer with its frames instead.
  if (!application) {
    session.WaitMilliseconds(100);
    if (Status echoed = ExchangeCheckByte(session, *input, download.product > 509 ? 30000 : 10000,
                                          "Incorrect response from unit for firmware CRC byte.");
        !echoed) {
      return Fail(session, echoed.Why().text);
    }
  }
  // Only an application can fail here, since a driver's count is its file size. With an image size
  // of 1001 the count is 1002, so a file of 1001 bytes is refused; first(count) below relies on
  // this.
  if (count > input->size()) return Fail(session, "Function 'ReadFromOvkFile' Failed");
  DownloadSender sender(session, {.product = download.product, .memoryCode = download.memoryCode});
  // For an application the trailer is sent even when a frame has failed.
  return Finish(
      session, sender.SendFrames(ByteView(*input).first(count),
                                 {.trailer = application, .trailerAfterFailedFrame = application}));
}

OlderDownloadOutcome DownloadOlderModelThread(TransferSession& session,
                                              const OlderDownload& download,
                                              const DownloadPortOpener& open) {
  session.ClearAbort();
  TransferView& view = session.View();
  // Here the port comes first, so a busy port is reported ahead of a missing PLC or file.
  auto link = open();
  if (!link) return Fail(session, kPortUnavailable);
  const HeldPort held(session, std::move(*link));

  const bool application = download.image == OlderImage::Application;
  if (!application && !download.firstPlc) return Fail(session, kNoPlc);
  view.ClearProgress();
  view.ShowStatus(application ? "Downloading application. Please wait ..."
                              : "Downloading firmware. Please wait ...");
  // The panels of the older boot code say which driver binary they take.
  const bool asksForDriver = download.product == 500 || download.product == 480;
  // Stays empty for the models that ask for a driver, because the file depends on their answer.
  // For the others it is read and checked now, before a byte is sent.
  Result<Bytes> input = Bytes{};
  if (!asksForDriver) {
    input = ReadInput(download, download.driverFile, true);
    if (!input) return Fail(session, input.Why().text);
    if (Status fits = CheckLoadOffsets(download, *input); !fits) {
      return Fail(session, fits.Why().text);
    }
  }

  const std::uint8_t command = CommandOf(download.image);
  session.GetLink().DiscardInput();
  if (!session.WriteTransferBytes(command))
    return Fail(session, "Error in Sending data to Com Port");
  const std::optional<std::uint8_t> answer = session.ReadTransferAnswer(10000);
  if (asksForDriver) {
    // The answer tells which boot code the panel has, so it need not match the command sent. Any
    // of the three will do, whichever image is being downloaded.
    const bool known = answer == static_cast<std::uint8_t>(PcLinkCommand::Application) ||
                       answer == formats::kOlderBootCode ||
                       answer == static_cast<std::uint8_t>(PcLinkCommand::Firmware);
    if (!known) return Fail(session, kNotResponding);
    // The older boot code takes its own driver file. For an application the choice has no effect,
    // as ReadInput then uses the application file.
    input = ReadInput(
        download,
        answer == formats::kOlderBootCode ? download.olderBootDriverFile : download.driverFile,
        true);
    if (!input) return Fail(session, input.Why().text);
    // The same check as above, made late because the image was not known before. It still comes
    // ahead of the setup frame.
    if (Status fits = CheckLoadOffsets(download, *input); !fits) {
      return Fail(session, fits.Why().text);
    }
  } else if (answer != command) {
    return Fail(session, kNotResponding);
  }

  // The length field is 0 for every model on this path, and the older go-ahead byte is accepted
  // besides the usual one.
  const auto go = ExchangeSetup(session, download, 0, 10000, true,
                                "Application memory mismatch error.Application memory settings "
                                "defined in 'Orvek Settings' screen does not matches with the "
                                "unit.",
                                "Unknown response from unit for setup frame.");
  if (!go) return Fail(session, go.Why().text);
  // The pause applies to both images and comes before the next byte to the panel, be it the check
  // byte or the first frame.
  session.WaitMilliseconds(1200);
  if (!application) {
    if (Status echoed =
            ExchangeCheckByte(session, *input, 30000, "Incorrect response for Firmware CRC byte.");
        !echoed) {
      return Fail(session, echoed.Why().text);
    }
  }
  // The size is not rounded to even here. ReadInput has already refused a file shorter than
  // `imageSize`, so first(count) stays within the bytes read.
  const std::size_t count = application ? download.imageSize : input->size();
  DownloadSender sender(session, {.product = download.product, .memoryCode = download.memoryCode});
  // Frames carry a load offset that starts at the application's place, or at 0 for a driver.
  // CheckLoadOffsets used the same start, so a change to one must be made in both. The %d in the
  // refusal text takes the frame's number.
  return Finish(
      session, sender.SendFrames(
                   ByteView(*input).first(count),
                   {.block = formats::kOlderBlockSize,
                    .loadOffset = application ? formats::kOlderApplicationOffset : std::uint16_t{0},
                    .discardBeforeEachFrame = true,
                    .refusedFrameText = "Incorrect response  from unit for frame No: %d  "}));
}

}  // namespace orvek::transfer
