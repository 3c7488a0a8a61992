/*
 * Turns a user's download or upload choice into a sequence of transfer steps and tells the outcome
 * of each. Every step opens its own channel through `Connect`, runs one transfer and reports
 * failures itself, so the callers only chain the booleans and stop at the first false. Failures
 * appear in message boxes, progress and download success in the view. The steps of an upload share
 * `uploadFile_`, which carries logged data from the RAM step to the flash step, so these must run
 * in that order on the same object.
 */
#include "studio/transfer/ethernet_steps.h"

#include "studio/build/firmware_build.h"
#include "studio/model/plc_catalogue.h"
#include "studio/model/product.h"
#include "studio/pictures/panel_fonts.h"

namespace orvek::transfer {
namespace {

constexpr const char* kDownloadDone = "Download completed successfully.";
constexpr const char* kApplicationReceived = "Application received  successfully.";
constexpr const char* kLoggedDataReceived = "Logged data received successfully.";

os::Notice ErrorBox(const char* text) { return {text, "Error"}; }

/// The box for a step's failure; none for the outcomes that the status line tells.
std::optional<os::Notice> DownloadFailure(TransferResult result) {
  switch (result) {
    case TransferResult::FileNotOpened:
      return ErrorBox("File Not Found");
    case TransferResult::LibraryNotStarted:
      return ErrorBox("WSAStartup failed.");
    case TransferResult::NoSocket:
      return ErrorBox("Allocating socket failed.");
    case TransferResult::ConnectionFailed:
      return ErrorBox("Unit with selected IP Address is not found in the Netwok.");
    case TransferResult::StartRefused:
      return os::Notice{"Product mismatch error.", ""};
    case TransferResult::FrameRefused:
      return ErrorBox("Incorrect response for data frame. Download failed.");
    case TransferResult::SendFailed:
      return ErrorBox("Sending data to the server failed.");
    case TransferResult::ReceiveFailed:
      return ErrorBox("No data is received, receive failed.");
    case TransferResult::Success:
      break;
  }
  return std::nullopt;
}

// Rewords the results that mean something else when receiving: `FileNotOpened` is a missing or
// unfit file for a download, but an unwritten one here. Everything else falls through to the
// download texts, and `Success` stays without a box.
std::optional<os::Notice> UploadFailure(TransferResult result) {
  switch (result) {
    case TransferResult::StartRefused:
      return ErrorBox("Product mismatch!");
    case TransferResult::SendFailed:
      return ErrorBox("Sending data to the server failed.");
    case TransferResult::ReceiveFailed:
      return ErrorBox("No data is received, receive failed.");
    case TransferResult::FileNotOpened:
      return ErrorBox("The received file could not be written.");
    default:
      return DownloadFailure(result);
  }
}

}  // namespace

EthernetDownload EthernetDownloadOf(const model::Application& app,
                                    const os::Installation& installation) {
  const Path working = installation.WorkingFolder();
  const std::string folder =
      "..\\Tuk\\Object\\" + std::string(model::GetModelCodeString(app.productId)) + "\\";
  // One product field stands for the 522 and the 524.
  const bool shared = app.productId == 522 || app.productId == 524;
  // Products 522 and 524 both send `kUploadProduct`, while 523, for example, would send 523
  // itself. The erase is offered only if some logger group has channels and the unit's erase
  // setting is on; either alone is not enough.
  return {.files = {.downloadImage = working / "dnld_ovk.ovz",
                    .uploadImage = working / "upld_ovk.ovz",
                    .firmwareOrLoggedData = installation.Resolve(model::GetFirmwareImagePath(app)),
                    .ladder = installation.Resolve(folder + build::kLadderImage),
                    .fonts = working / pictures::kPanelFontImageName},
          .product = shared ? formats::kUploadProduct : std::uint16_t(app.productId),
          .loggerDefined = app.logger.AnyGroupHasChannels() && app.unit.eraseLoggerMemory};
}

EthernetSteps::EthernetSteps(os::Prompts& prompts, EthernetView& view, os::Clock& clock,
                             EthernetTimes times)
    : prompts_(prompts), view_(view), clock_(clock), times_(times) {}

// On success the open connection moves out to the caller with the channel. Uploads come through
// here too, so both directions show the same connection messages.
std::optional<EthernetChannel> EthernetSteps::Connect(EthernetTarget target) {
  EthernetChannel channel(target.address, target.port, times_);
  view_.ShowStatus("Establishing connection with unit. Please wait...");
  const TransferResult connected = channel.Connect();
  if (connected == TransferResult::Success) return channel;
  prompts_.Notify(*DownloadFailure(connected));
  view_.ShowStatus("");
  return std::nullopt;
}

bool EthernetSteps::DownloadStep(const Path& file, DownUpType type, EthernetTarget target,
                                 std::uint16_t product) {
  view_.ShowStatus("");
  const std::optional<Bytes> image = ReadDownloadImage(file, type);
  // Leaving here means that no connection was opened, so an unreadable file does not disturb the
  // panel.
  if (!image) {
    prompts_.Notify(*DownloadFailure(TransferResult::FileNotOpened));
    return false;
  }
  std::optional<EthernetChannel> channel = Connect(target);
  if (!channel) return false;
  // The channel closes itself inside this call on success and failure alike, which frees the way
  // for the next step's own connection.
  const TransferResult result = channel->Download(view_, *image, type, product);
  if (result == TransferResult::Success) {
    view_.ShowStatus(kDownloadDone);
    return true;
  }
  prompts_.Notify(*DownloadFailure(result));
  view_.ShowStatus("");
  return false;
}

bool EthernetSteps::Download(DownloadChoice choice, const EthernetFiles& files,
                             EthernetTarget target, std::uint16_t product, bool loggerDefined) {
  const bool withApplication =
      choice == DownloadChoice::Application || choice == DownloadChoice::ApplicationAndLadder;
  // The user is asked before the first step, so the transfers then run without waiting for an
  // answer. The order of the operands matters: the question appears only for an application with a
  // logger defined.
  const bool erase =
      withApplication && loggerDefined &&
      prompts_.Confirm({"Application has logger information defined. Do you want to erase/clear "
                        "logger memory in unit?",
                        "Confirmation"});
  bool done = false;
  // The `&&` chains stop at the first failure: if the firmware step fails, the ladder is not sent
  // and its file is not even read.
  switch (choice) {
    case DownloadChoice::Firmware:
      done = DownloadStep(files.firmwareOrLoggedData, DownUpType::Firmware, target, product) &&
             DownloadStep(files.ladder, DownUpType::LadderAfterFirmware, target, product);
      break;
    case DownloadChoice::Application:
      done = DownloadStep(files.downloadImage, DownUpType::Application, target, product);
      break;
    case DownloadChoice::Font:
      done = DownloadStep(files.fonts, DownUpType::Fonts, target, product);
      break;
    case DownloadChoice::Ladder:
      done = DownloadStep(files.ladder, DownUpType::Ladder, target, product);
      break;
    case DownloadChoice::ApplicationAndLadder:
      // The application goes out under a type of its own when a ladder follows, so this pair is
      // not the same as the two single choices run in turn.
      done = DownloadStep(files.downloadImage, DownUpType::ApplicationWithMore, target, product) &&
             DownloadStep(files.ladder, DownUpType::Ladder, target, product);
      break;
  }
  // The running firmware erases its logger on the port after the download port.
  if (done && erase) {
    // The outcome of the erase shows only in the status line and does not change the return value.
    // A download on port 5000 erases on 5001; from 65535 the sum is 65536, which `Connect` turns
    // down rather than wrapping to 0.
    EraseUnitLogger(view_, clock_, target.address, target.port + 1, product, times_);
  }
  return done;
}

bool EthernetSteps::UploadStep(const Path& file, DownUpType type, const char* success,
                               EthernetTarget target) {
  view_.ShowStatus("");
  std::optional<EthernetChannel> channel = Connect(target);
  if (!channel) return false;
  view_.ShowStatus("");
  // `uploadFile_` belongs to this object, not to the call, so pages gathered by one step are still
  // there for the next.
  const TransferResult result = channel->Upload(view_, file, type, uploadFile_);
  view_.ShowStatus("");
  if (result == TransferResult::Success) {
    // The RAM step succeeds silently, because its pages are not on disk yet; the flash step's box
    // speaks for both.
    if (type != DownUpType::LoggedDataInRam) prompts_.Notify({success, "Upload"});
    return true;
  }
  if (const std::optional<os::Notice> box = UploadFailure(result)) prompts_.Notify(*box);
  return false;
}

bool EthernetSteps::Upload(UploadChoice choice, const EthernetFiles& files, EthernetTarget target) {
  if (choice == UploadChoice::Application) {
    return UploadStep(files.uploadImage, DownUpType::Application, kApplicationReceived, target);
  }
  // Both logged data steps name the same path, and RAM must come first, since its step begins the
  // file anew and would discard flash pages. The application is written by its own step before
  // that, so it stays on disk even if the logged data fail afterwards.
  return UploadStep(files.uploadImage, DownUpType::ApplicationWithMore, kApplicationReceived,
                    target) &&
         UploadStep(files.firmwareOrLoggedData, DownUpType::LoggedDataInRam, kLoggedDataReceived,
                    target) &&
         UploadStep(files.firmwareOrLoggedData, DownUpType::LoggedDataInFlash, kLoggedDataReceived,
                    target);
}

}  // namespace orvek::transfer
