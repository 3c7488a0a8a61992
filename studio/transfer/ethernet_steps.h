// What the Ethernet transfer pages do with the user's choice: its steps, one connection each, and
// the message for each outcome. A step reads its file before it connects, since a connection to
// the download port already restarts the panel into its boot loader.
#pragma once

#include <cstdint>

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/model/application.h"
#include "studio/transfer/ethernet_channel.h"

namespace orvek::transfer {

/// The files of one call: the images that a download sends and the files that an upload writes.
struct EthernetFiles {
  Path downloadImage;
  Path uploadImage;
  Path firmwareOrLoggedData;  ///< A download's firmware image, an upload's logged data.
  Path ladder;
  Path fonts;
};

/// What a download of an application gives the pages: the working folder's images, the firmware
/// and ladder of the application's model folder, the product field of its start frames, and
/// whether the logger's erase is offered after it.
struct EthernetDownload {
  EthernetFiles files;
  std::uint16_t product = 0;
  bool loggerDefined = false;
};
EthernetDownload EthernetDownloadOf(const model::Application& app,
                                    const os::Installation& installation);

enum class DownloadChoice { Firmware, Application, Font, Ladder, ApplicationAndLadder };
enum class UploadChoice { Application, ApplicationAndLoggedData };

inline constexpr const char* kDownloadChoices[] = {"Firmware", "Application", "Font", "Ladder",
                                                   "Application + Ladder"};
inline constexpr const char* kUploadChoices[] = {"Application", "Application + Logged data"};

/// The panel: its address (first octet in the most significant byte) and the page's port, as
/// typed: one past 65535 reaches no panel.
struct EthernetTarget {
  std::uint32_t address = 0;
  std::uint32_t port = 0;
};

/// What survives between calls while Orvek32 runs: the last address and download choice.
struct EthernetMemory {
  /// Before the first transfer; a setting of ours, not an address of any network.
  static constexpr std::uint32_t kDefaultAddress = 0xC0A80064;  // 192.168.0.100

  std::uint32_t address = kDefaultAddress;
  DownloadChoice downloadChoice = DownloadChoice::Application;
};

class EthernetSteps {
 public:
  EthernetSteps(os::Prompts& prompts, EthernetView& view, os::Clock& clock,
                EthernetTimes times = {});

  /// Runs the steps of `choice`, each only after the one before succeeded, and the logger's
  /// erase after an application when `loggerDefined` and the user agrees: true when all
  /// succeeded.
  bool Download(DownloadChoice choice, const EthernetFiles& files, EthernetTarget target,
                std::uint16_t product, bool loggerDefined);
  /// True when the choice's last step succeeded; a failed step ends the choice.
  bool Upload(UploadChoice choice, const EthernetFiles& files, EthernetTarget target);

 private:
  bool DownloadStep(const Path& file, DownUpType type, EthernetTarget target,
                    std::uint16_t product);
  bool UploadStep(const Path& file, DownUpType type, const char* success, EthernetTarget target);
  /// The channel of a step, connected: none after the failure has been shown.
  std::optional<EthernetChannel> Connect(EthernetTarget target);

  os::Prompts& prompts_;
  EthernetView& view_;
  os::Clock& clock_;
  EthernetTimes times_;
  UploadFile uploadFile_;
};

}  // namespace orvek::transfer
