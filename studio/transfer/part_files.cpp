#include "studio/transfer/part_files.h"

#include <string>

#include "formats/pc_link.h"
#include "platform/os/files.h"
#include "studio/model/plc_catalogue.h"

namespace orvek::transfer {

namespace {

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
    request.firmware =
        ReadPart(ImageKind::Firmware, installation.Resolve(model::GetFirmwareImagePath(app)));
  }
  if (options & kFontsPart) request.fonts = ReadPart(ImageKind::Fonts, working / "OrvekFont.bin");
  if (options & (kLadderPart | kFirmwarePart)) {
    const std::string folder =
        "..\\Tuk\\Object\\" + std::string(model::ModelCodeOf(app.productId)) + "\\";
    request.ladder = ReadPart(ImageKind::Ladder, installation.Resolve(folder + "Ladder.bin"));
    if (request.ladder) {
      if (auto other = os::ReadFile(installation.Resolve(folder + "LadderA.bin"))) {
        request.ladder->revision1 = std::move(*other);
      }
    }
  }
  return request;
}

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

}  // namespace orvek::transfer
