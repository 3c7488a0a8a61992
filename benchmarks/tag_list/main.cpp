// How quickly the tag database answers with 4,000 tags: opening it, adding a tag, and the tag
// lists that every task and object dialog fills; and how long a PLC's tag export of 100,000
// lines takes to import.

#include <QApplication>

#include "benchmarks/figure.h"
#include "studio/editing/tag_csv.h"
#include "studio/editing/tag_rules.h"
#include "studio/model/drivers.h"
#include "studio/model/tag_lists.h"
#include "studio/tags/tag_dialog.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/scripted_prompts.h"

namespace {

using namespace orvek;

// A multiple of `kTagsPerBlock`, since the loop in `main` fills whole blocks: 4000 / 200 makes 20.
constexpr int kTags = 4000;
// Must fit the `std::uint8_t` that `AddBlock` is given, so 255 at most, and matches the
// `maxBlockSizeText` below.
constexpr int kTagsPerBlock = 200;

model::RegisterType HoldingRegisters() {
  model::RegisterType type;
  type.name = "Holding Register";
  type.prefix = "4";
  // The five digits follow the prefix, so 400001 is "4" and "00001". The tags added later, from
  // 420001 on, lie in this range too.
  type.parts.push_back({.radix = 'D', .digits = 5, .first = "00001", .last = "65535"});
  type.maxBlockSizeText = "200";
  return type;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform while the `QApplication` is constructed, so this has to come first.
  // With "offscreen" no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  model::Application app = model::sample::Bare(523);
  model::NetworkNode& plc = model::sample::AddPlcNode(app, model::Port::Com1, 1, 9);
  for (int first = 0; first < kTags; first += kTagsPerBlock) {
    const model::PlcBlock& block = model::sample::AddBlock(
        plc, std::to_string(400001 + first), static_cast<std::uint8_t>(kTagsPerBlock), "4");
    for (int i = first; i < first + kTagsPerBlock; ++i) {
      model::sample::AddTag(app, plc, block, std::to_string(400001 + i), "Tag" + std::to_string(i));
    }
  }
  model::AddressBook addresses;
  addresses.Set(plc.id, {HoldingRegisters()});
  test::ScriptedPrompts prompts;
  tags::TagEditState state;
  state.node = plc.id;

  // Each run builds, shows and destroys its own dialog. `processEvents` handles the events that
  // showing it has queued, so their work is timed as well.
  const double open = bench::MedianSeconds(5, [&] {
    tags::TagDialog dialog(nullptr, app, prompts, addresses, state);
    dialog.show();
    QApplication::processEvents();
  });
  bench::PrintFigure("tags.open_4000_ms", open * 1000, "ms");

  int next = 0;
  // Each run leaves its tag in `app`, so the list grows slightly beyond 4,000 and the pick list
  // below is measured with the new tags in it.
  const double add = bench::MedianSeconds(21, [&] {
    model::Tag tag = model::InitTagRecord(model::DataKind::Register, model::TagAccess::ReadWrite,
                                          std::to_string(420001 + next), 0,
                                          "New" + std::to_string(next), 2, 0, plc, "4", {});
    // Gives each run a fresh address and name: 420001 with "New0", then 420002 with "New1". The
    // first 4,000 tags end at 404000, so none of these meets one of them.
    ++next;
    if (!editing::AddTag(app, plc, HoldingRegisters(), std::move(tag))) std::exit(1);
  });
  bench::PrintFigure("tags.add_4000_ms", add * 1000, "ms");

  const double pickList = bench::MedianSeconds(11, [&] {
    const auto ids = model::ChooseTags(app, model::TagChooser::All, model::KindFilter::Registers,
                                       model::AccessFilter::Readable);
    // Keeps the compiler from dropping the texts, which nothing else reads.
    benchmark::DoNotOptimize(model::ChooserTexts(app, ids));
  });
  bench::PrintFigure("tags.pick_list_4000_ms", pickList * 1000, "ms");

  // A PLC's export: each line a tag of one of the kinds that the import knows, a timer in ten.
  constexpr int kImportLines = 100000;
  std::string exported;
  for (int line = 0; line < kImportLines; ++line) {
    exported += "TAG,,Tag" + std::to_string(line) + (line % 10 == 0 ? ",,TIMER\n" : ",,BOOL\n");
  }
  const double import = bench::MedianSeconds(3, [&] {
    // A new application for each run, so that no import meets the tags of the one before. Making
    // it is part of the measured time.
    model::Application imported = model::sample::Bare(523);
    const model::NodeId node =
        model::sample::AddPlcNode(imported, model::Port::Com1, 1, model::drivers::kNamedTags).id;
    // A single refused line ends the program, so the figure is printed only when no line was
    // refused.
    if (editing::ImportTagsFromCsv(imported, node, exported).refused != 0) std::exit(1);
  });
  bench::PrintFigure("tags.import_100000_s", import, "s");
  return 0;
}
