// The files of a download and of an upload, in the working folder and the model's folder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/transfer/older_download.h"
#include "studio/transfer/receiver.h"
#include "studio/transfer/sender.h"

namespace orvek::transfer {

/// What the setup frames tell the panel about the application.
DownloadTarget TargetOf(const model::Application& app);

/// Reads the images that `options` chooses: "dnld_ovk.ovz" (of which `imageSize` bytes are the
/// panel's), the model's firmware, "OrvekFont.bin", and the ladder, which the firmware also takes.
/// A file that cannot be read leaves its part absent, and missing drivers refuse the firmware: both
/// are reported when the part's turn comes. The logger is not erased unless the caller asks.
DownloadRequest ReadDownloadParts(const os::Installation& installation,
                                  const model::Application& app, std::uint8_t options,
                                  std::size_t imageSize);

/// An older model's download of `image`: "dnld_ovk.ovz" (of which `imageSize` bytes are the
/// panel's), or the driver binaries of the first PLC node's protocol.
OlderDownload OlderDownloadOf(const os::Installation& installation, const model::Application& app,
                              OlderImage image, std::size_t imageSize);

/// Whether the PLC of each node on ports 1 and 2 has its driver object for the firmware build;
/// refused with the text that the firmware part shows.
Status CheckPortDriverObjects(const os::Installation& installation, const model::Application& app);

/// Whether a download of these parts should offer to erase the panel's logged data.
bool OffersLoggerErase(const model::Application& app, std::uint8_t options);
/// The offer; Yes erases the logged data after the parts.
os::Question LoggerEraseQuestion();

/// Writes "upld_ovk.ovz", and "Logger.bin" when logged data came, into the working folder.
Status SaveUpload(const os::Installation& installation, const UploadedImage& uploaded);

}  // namespace orvek::transfer
