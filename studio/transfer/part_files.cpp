/*
 * Gathers from disk what a download sends and puts what an upload brought back on disk.
 * ReadDownloadParts loads the chosen images whole into a DownloadRequest, while OlderDownloadOf
 * mostly collects paths for the older panels' download. Neither fails as a whole: a missing file
 * becomes an empty optional and a missing driver object becomes a text in the request, so the
 * parts that come earlier can still be sent. SaveUpload does report a failure, because a file that
 * was not written leaves nothing to open.
 */
#include "studio/transfer/part_files.h"

#include <string>

#include "formats/pc_link.h"
#include "platform/os/files.h"
#include "platform/os/text.h"
#include "studio/model/plc_catalogue.h"

namespace orvek::transfer {

namespace {

// An unreadable file gives no text here; the empty optional makes DownloadParts show the text that
// belongs to the part.
std::optional<PartImage> ReadPart(ImageKind kind, const Path& path) {
  auto bytes = os::ReadFile(path);
  if (!bytes) return std::nullopt;
  return PartImage{.kind = kind, .bytes = std::move(*bytes)};
}

}  // namespace

DownloadTarget TargetOf(const model::Application& app) {
  return {.product = app.productId,
          .memoryCode = formats::MemoryCode(static_cast<std::size_t>(app.unit.memorySize))};
}

DownloadRequest ReadDownloadParts(const os::Installation& installation,
                                  const model::Application& app, std::uint8_t options,
                                  std::size_t imageSize) {
  DownloadRequest request{.options = options};
  const Path working = installation.WorkingFolder();
  if (options & kApplicationPart) {
    request.application = ReadPart(ImageKind::Application, working / "dnld_ovk.ovz");
    if (request.application) request.application->panelLength = imageSize;
  }
  if (options & kFirmwarePart) {
    // The firmware file is still read after a refusal. DownloadParts looks at firmwareRefusal
    // before it looks at the image, so the driver text wins even when the file is missing too.
    if (Status drivers = CheckPortDriverObjects(installation, app); !drivers) {
      request.firmwareRefusal = drivers.Why().text;
    }
    request.firmware =
        ReadPart(ImageKind::Firmware, installation.Resolve(model::GetFirmwareImagePath(app)));
  }
  if (options & kFontsPart) request.fonts = ReadPart(ImageKind::Fonts, working / "OrvekFont.bin");
  // Firmware alone also brings the ladder in, because DownloadParts may send it straight after the
  // firmware.
  if (options & (kLadderPart | kFirmwarePart)) {
    const std::string folder =
        "..\\Tuk\\Object\\" + std::string(model::GetModelCodeString(app.productId)) + "\\";
    request.ladder = ReadPart(ImageKind::Ladder, installation.Resolve(folder + "Ladder.bin"));
    if (request.ladder) {
      // Absence of the second file is no error yet: SendPart asks for it only when the hardware
      // turns out to be revision 1.
      if (auto other = os::ReadFile(installation.Resolve(folder + "LadderA.bin"))) {
        request.ladder->revision1 = std::move(*other);
      }
    }
  }
  return request;
}

Status CheckPortDriverObjects(const os::Installation& installation, const model::Application& app) {
  // A port without a PLC node passes. When both ports lack their object, the text names the PLC on
  // Com1, as the first failure returns.
  for (const formats::Port port : {formats::Port::Com1, formats::Port::Com2}) {
    const model::NetworkNode* node = app.nodes.FindPlcNodeOnPort(port);
    if (node && !model::DriverObjectExists(installation, app.productId, node->protocol, port)) {
      return Failure(
          os::Format("\nObject file not found for %s PLC for selected model.\nCan not proceed.",
                     node->plcName.c_str()));
    }
  }
  return {};
}

bool OffersLoggerErase(const model::Application& app, std::uint8_t options) {
  return (options & kApplicationPart) && app.logger.AnyGroupHasChannels() &&
         app.unit.eraseLoggerMemory;
}

os::Question LoggerEraseQuestion() {
  return {.text =
              "Application has logger information defined. Do you want to erase/clear logger "
              "memory in Orvek unit?",
          .caption = "Confirmation",
          .choices = os::Choices::YesNo};
}

// The application is written first, so a failure on the logged data leaves the new application
// file in place. Without logged data an existing Logger.bin is left as it was.
Status SaveUpload(const os::Installation& installation, const UploadedImage& uploaded) {
  const Path working = installation.WorkingFolder();
  if (Status saved = os::ReplaceFile(working / "upld_ovk.ovz", uploaded.application); !saved) {
    return Failure("Error in creating application from uploaded data.");
  }
  if (uploaded.loggedData) {
    if (!os::ReplaceFile(working / "Logger.bin", *uploaded.loggedData)) {
      return Failure("Can not open Logger.bin");
    }
  }
  return {};
}

OlderDownload OlderDownloadOf(const os::Installation& installation, const model::Application& app,
                              OlderImage image, std::size_t imageSize) {
  const DownloadTarget target = TargetOf(app);
  OlderDownload download{.image = image,
                         .product = app.productId,
                         .memoryCode = target.memoryCode,
                         .applicationFile = installation.WorkingFolder() / "dnld_ovk.ovz",
                         .imageSize = imageSize};
  if (const model::NetworkNode* plc = app.nodes.FindFirstPlcNode()) {
    download.firstPlc = OlderDownload::PlcNode{.driver = plc->protocol, .plcName = plc->plcName};
    // Keeps "no such file" apart from a path: only a name that was found is resolved against the
    // installation.
    const auto resolved = [&](std::optional<std::string> name) -> std::optional<Path> {
      if (!name) return std::nullopt;
      return installation.Resolve(*name);
    };
    download.driverFile =
        resolved(model::FindDriverBinaryPath(installation, app.productId, plc->protocol));
    if (app.productId == 500) {
      download.olderBootDriverFile =
          resolved(model::FindDriverBinaryPathRev141(installation, app.productId, plc->protocol));
    } else if (app.productId == 480) {
      download.olderBootDriverFile =
          resolved(model::FindDriverBinaryPathRev121(installation, app.productId, plc->protocol));
    }
  }
  // An unreadable catalogue gives an empty list, which does not stop the download from being
  // prepared.
  download.drivers = model::ReadCatalogue(installation, model::kAllDriversFile).ValueOr({});
  return download;
}

}  // namespace orvek::transfer
