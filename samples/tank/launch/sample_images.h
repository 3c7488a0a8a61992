// The images of the sample plant's download, as the build leaves them, and what a panel is given
// of them.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/files.h"
#include "platform/os/status.h"
#include "studio/transfer/sender.h"

namespace orvek::samples {

/// The emulated board of the sample's model, a 523 in landscape.
inline constexpr const char* kSampleBoard = "760tx";

struct SampleImages {
  Bytes application;  ///< As Orvek32 writes "dnld_ovk.ovz": the panel's part and the trailer.
  Bytes firmware;
  Bytes ladder;
  Bytes fonts;

  /// The four images of a folder that the sample's build filled; a missing one is refused.
  static Result<SampleImages> Read(const Path& folder);

  /// The part of the application image that the panel holds.
  ByteView ApplicationPanelPart() const;
  /// The model and memory that the setup frames name, from the image's header.
  transfer::DownloadTarget Target() const;
  /// All four parts, as the download dialog sends them with every box checked.
  transfer::DownloadRequest AllParts() const;
};

}  // namespace orvek::samples
