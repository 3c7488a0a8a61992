// What ./run does once the programs are built: Orvek32 with the sample among its recent files,
// beside an emulated panel that runs it; or, without a display, the sample downloaded to a blank
// emulated panel and a picture of it.
#pragma once

#include <ostream>
#include <string>

#include "platform/os/installation.h"
#include "platform/os/status.h"

namespace orvek::samples {

/// Where the build put the programs and the sample's images.
struct LaunchFolders {
  Path programs;  ///< Orvek32 and panel-emulator.
  Path images;    ///< The sample's images; the picture of the panel goes here too.
};

/// The file of the sample in the user's installation.
Path SampleProject(const os::Installation& installation);
/// The board that runs the sample beside Orvek32. It is flashed only when it is new, so that
/// what the user downloads to it stays.
Path SamplePanelState(const os::Installation& installation);
/// The time file in which that panel keeps its time while it runs, beside its port links, for a
/// program that talks to it to wait by (`PanelClock`).
Path SamplePanelClock(const os::Installation& installation);
/// The poll program's line that reads the tank's level from port 2, once a second.
std::string LevelPollLine(const os::Installation& installation);

/// Puts the sample at the top of the recent files, unless it is among them already.
Status AddSampleToRecentFiles(const os::Installation& installation);

/// Orvek32 and the panel, until Orvek32 ends; the panel ends with it. Starts nothing when Orvek32
/// or another such run is there already for this installation. The exit status.
int RunBesideOrvek32(const os::Installation& installation, const LaunchFolders& folders,
                     std::ostream& out);

/// Downloads the sample to a blank emulated panel, powers it up again, lets it run and writes
/// its picture, "panel.png", beside the images. The exit status.
int RunWithoutDisplay(const LaunchFolders& folders, std::ostream& out);

}  // namespace orvek::samples
