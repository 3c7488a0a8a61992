// What ./run starts once the programs are built: the sample beside Orvek32, or, without a
// display, the sample on an emulated panel and a picture of it.

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <QCoreApplication>

#include "samples/tank/launch/sample_launcher.h"

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: launch_sample PROGRAMS IMAGES\n");
    return 2;
  }
  const QCoreApplication application(argc, argv);
  const orvek::samples::LaunchFolders folders{.programs = argv[1], .images = argv[2]};
  if (!HasDisplay()) return orvek::samples::RunWithoutDisplay(folders, std::cout);
  const auto installation = orvek::os::Installation::Open();
  if (!installation) {
    std::cerr << installation.Why().text << std::endl;
    return 1;
  }
  return orvek::samples::RunBesideOrvek32(*installation, folders, std::cout);
}
