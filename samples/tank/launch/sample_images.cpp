/*
 * Loads the four image files into memory and derives from them what a flashed board and a download
 * need. Read is the gate: it checks that the application image can hold its header, and Target
 * relies on that check.
 */
#include "samples/tank/launch/sample_images.h"

#include <algorithm>
#include <cstring>

#include "formats/application_header.h"
#include "formats/pc_link.h"
#include "samples/tank/sample_files.h"

namespace orvek::samples {

Result<SampleImages> SampleImages::Read(const Path& folder) {
  SampleImages images;
  const std::pair<const char*, Bytes*> files[] = {{kApplicationImage, &images.application},
                                                  {kFirmwareImage, &images.firmware},
                                                  {kLadderImage, &images.ladder},
                                                  {kFontImage, &images.fonts}};
  for (const auto& [name, bytes] : files) {
    auto read = os::ReadFile(folder / name);
    if (!read) return Failure("The sample's " + (folder / name).string() + " can not be read.");
    *bytes = std::move(*read);
  }
  if (images.application.size() < sizeof(formats::ApplicationHeader)) {
    return Failure("The sample's application image is damaged.");
  }
  return images;
}

// The image's first four bytes give the length of the panel's part. With 1000 there in an image of
// 1200 bytes the view covers 1000; with 5000 it is cut to 1200. The view points into
// `application`, so it must not outlive these images.
ByteView SampleImages::ApplicationPanelPart() const {
  ByteReader in(application);
  const std::uint32_t length = in.U32();
  return ByteView(application).first(std::min<std::size_t>(length, application.size()));
}

transfer::DownloadTarget SampleImages::Target() const {
  formats::ApplicationHeader header;
  // Copied out, since the bytes need not be aligned for the struct.
  std::memcpy(&header, application.data(), sizeof header);
  return {.product = header.common.productId,
          .memoryCode = formats::MemoryCode(header.unit.memorySizeIndex)};
}

transfer::DownloadRequest SampleImages::AllParts() const {
  using transfer::ImageKind;
  const ByteView panel = ApplicationPanelPart();
  transfer::DownloadRequest request{.options = transfer::kApplicationPart |
                                               transfer::kFirmwarePart | transfer::kFontsPart |
                                               transfer::kLadderPart};
  // The whole file goes along, trailer included; `panelLength` tells where the panel's part ends.
  request.application = transfer::PartImage{
      .kind = ImageKind::Application, .bytes = application, .panelLength = panel.size()};
  request.firmware = transfer::PartImage{.kind = ImageKind::Firmware, .bytes = firmware};
  request.fonts = transfer::PartImage{.kind = ImageKind::Fonts, .bytes = fonts};
  request.ladder = transfer::PartImage{.kind = ImageKind::Ladder, .bytes = ladder};
  return request;
}

}  // namespace orvek::samples
