// How long a large project takes to save and to open, how much memory that needs, and how the
// time grows with the project.

#include <sys/resource.h>

#include <cstdio>

#include "benchmarks/figure.h"
#include "studio/appfile/application_file.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/model/plc_catalogue.h"
#include "studio/objects/object_factory.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/failing_write.h"

namespace {

using namespace orvek;

constexpr int kObjectsPerScreen = 100;
constexpr int kTagsPerBlock = 200;

/// A 523 project of `screens` screens of 100 objects each, and `tags` tags in one PLC.
model::Application LargeProject(int screens, int tags) {
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  // `tags` must be above zero, because the objects below pick their tag modulo the number of ids.
  model::NetworkNode& node = appfile::test::AddModbusNode(app, "Line");
  std::vector<model::TagId> ids;
  for (int first = 0; first < tags; first += kTagsPerBlock) {
    const std::string start = std::to_string(400001 + first);
    model::PlcBlock& block = appfile::test::AddBlock(node, start, kTagsPerBlock, "4");
    // The last block may be filled only in part: with 250 tags the second block has room for 200
    // and takes 50.
    for (int i = first; i < std::min(tags, first + kTagsPerBlock); ++i) {
      ids.push_back(appfile::test::AddTag(app, node, block, std::to_string(400001 + i),
                                          "Tag" + std::to_string(i))
                        .id);
    }
  }
  for (int number = 1; number <= screens; ++number) {
    model::Screen& screen = appfile::test::AddScreen(app, static_cast<std::uint16_t>(number),
                                                     "Screen" + std::to_string(number));
    for (int i = 0; i < kObjectsPerScreen; ++i) {
      // Ten of a screen's 100 objects are entries (i = 0, 10, ... 90) and the other 90 are
      // displays.
      const auto kind = i % 10 == 0 ? formats::ObjectTypeCode::RegisterEntry
                                    : formats::ObjectTypeCode::RegisterDisplay;
      std::unique_ptr<objects::PanelObject> object = objects::MakeObject(kind);
      object->rect = {i, i, i + 40, i + 10};
      // Each screen starts seven tags after the one before, so neighbours share most of their
      // tags: screen 1 shows ids 7 to 106, screen 2 ids 14 to 113. Screen 200 ends at id 1499, so
      // the modulo wraps only in a project with few tags.
      object->valueTag = ids[static_cast<std::size_t>(number * 7 + i) % ids.size()];
      screen.InsertObjectIntoScreen(std::move(object));
    }
  }
  return app;
}

struct Timing {
  double save = 0;
  double open = 0;
};

Timing Measure(int screens, int tags) {
  // A save waits for the disk, as it does for a user.
  const orvek::test::DiskWaits waits;
  orvek::test::TemporaryHome home;
  home.Write(
      "..\\Tuk\\Object\\Drivers\\" + std::string(model::DriverObjectFolder(523)) + "\\00901a.o",
      "");
  appfile::PanelObjectRecords records;
  appfile::test::RefusingPrompts prompts;
  const appfile::ImageServices services{home, records, prompts};
  // Built once, outside the timed calls, so that neither figure includes making the project.
  model::Application app = LargeProject(screens, tags);
  const Path file = home.Resolve("..\\Projects\\large.ovk");
  Timing timing;
  // Stays false after the first failure, and the `&&` then skips the remaining saves and opens.
  // The times mean nothing in that case, so it is checked before they are returned.
  bool ok = true;
  timing.save = bench::MedianSeconds(
      3, [&] { ok = ok && static_cast<bool>(appfile::SaveApplication(app, file, services)); });
  // Reads the file that the saves above left, so it must come second. The opened project is
  // dropped within the timed call, so freeing it counts too.
  timing.open = bench::MedianSeconds(
      3, [&] { ok = ok && static_cast<bool>(appfile::OpenApplication(file, services)); });
  if (!ok) {
    std::fprintf(stderr, "The large project could not be saved and opened.\n");
    std::exit(1);
  }
  return timing;
}

}  // namespace

int main() {
  const Timing base = Measure(200, 4000);
  bench::PrintFigure("studio.save_s", base.save, "s");
  bench::PrintFigure("studio.open_s", base.open, "s");
  rusage usage{};
  // Must come before the second `Measure`: `ru_maxrss` is the highest value the process has
  // reached and never falls, so later it would include the doubled project. Linux gives it in
  // kilobytes, hence the division by 1024.
  getrusage(RUSAGE_SELF, &usage);
  bench::PrintFigure("studio.peak_mb", static_cast<double>(usage.ru_maxrss) / 1024, "MB");
  const Timing twice = Measure(400, 8000);
  // Screens and tags both double, so time in proportion to the size gives about 2, and quadratic
  // time about 4.
  bench::PrintFigure("studio.growth", (twice.save + twice.open) / (base.save + base.open), "x");
  return 0;
}
