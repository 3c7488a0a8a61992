// The download to the panels before the EV3 generation: the application image or the binary of
// the PLC driver that the panel runs, one at a time, over the serial port alone. The large-screen
// models (510, 520) speak the frames of the later panels and first check the driver they hold;
// the others take 50 bytes a frame with the place each belongs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/model/plc_catalogue.h"
#include "studio/model/product.h"
#include "studio/transfer/link.h"
#include "studio/transfer/session.h"

namespace orvek::transfer {

/// What an older panel is sent, by the download's kind.
enum class OlderImage { Driver = 0, Application = 1 };

struct OlderDownload {
  OlderImage image = OlderImage::Application;
  model::ProductId product = 0;
  /// `MemoryCode` of the application's memory size.
  std::uint16_t memoryCode = 0;
  /// The download image, and the length of its panel part.
  Path applicationFile;
  std::size_t imageSize = 0;
  /// The protocol of the application's first PLC node; none when it has no PLC.
  struct PlcNode {
    int driver = 0;
    std::string plcName;
  };
  std::optional<PlcNode> firstPlc;
  /// That protocol's newest driver binary, and (products 500 and 480) the one for the older boot
  /// code; none where the installation has no such file.
  std::optional<Path> driverFile;
  std::optional<Path> olderBootDriverFile;
  /// The drivers that the installation knows, to name the one that a panel holds.
  std::vector<model::CatalogueEntry> drivers;
};

/// A download's end: its status, whose text the status line holds, and the message box that a
/// panel holding another driver than the application's brings.
struct OlderDownloadOutcome {
  Status status;
  std::optional<os::Notice> notice;
};

/// Opens the serial port at the rate of the model; the download opens it when it is ready.
using DownloadPortOpener = std::function<Result<std::unique_ptr<Link>>()>;

/// The older large-screen models. The port is open only while the download runs.
OlderDownloadOutcome DownloadThread(TransferSession& session, const OlderDownload& download,
                                    const DownloadPortOpener& open);
/// The other older models, at 9600 baud.
OlderDownloadOutcome DownloadOlderModelThread(TransferSession& session,
                                              const OlderDownload& download,
                                              const DownloadPortOpener& open);

}  // namespace orvek::transfer
