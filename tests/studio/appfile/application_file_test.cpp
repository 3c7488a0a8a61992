/*
 * Saves model applications as project images, reads them back, and compares either the bytes or
 * the model that results. Most tests start from FullProject, change one thing in the model or
 * patch bytes at known offsets in the image, and then expect a faithful reopening or a refusal.
 * The Services object of a test carries one home through all its saves and openings, so fonts,
 * listings and the ladder library left by one step are met by the next. Multi-byte numbers in the
 * image have their low byte first, which the patches rely on.
 */
#include "studio/appfile/application_file.h"

#include <gtest/gtest.h>

#include "formats/application_header.h"
#include "formats/screen_record.h"
#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "ladder/block/working_files.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/appfile/project_ladder.h"
#include "studio/appfile/trailer.h"
#include "studio/model/product.h"
#include "studio/objects/trend_objects.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/failing_write.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::appfile {
namespace {

using orvek::test::Must;
using orvek::test::RefusalText;
using test::FullProject;
using test::Services;

// Goes through a real file, so the saving to disk is tested too. Each call in a home overwrites
// the same saved.ovk; to compare two saves, keep the returned bytes. The application is passed by
// reference, and callers compare against it as it stands after the save.
Bytes Saved(model::Application& app, Services& services) {
  const Path file = services.home.Resolve("..\\Projects\\saved.ovk");
  Must(SaveApplication(app, file, services.Get()));
  return Must(os::ReadFile(file));
}

// Reads from memory, not from saved.ovk, so a test can hand in patched bytes. The home still takes
// part: an opening can write fonts and ladder blocks there.
model::Application Reopened(ByteView image, Services& services) {
  return Must(ReadApplicationImage(image, false, services.Get())).app;
}

/// Where two images part, or the length of the first when they do not.
std::size_t FirstDifference(const Bytes& a, const Bytes& b) {
  // Giving an offset rather than yes or no lets a failed expectation print where to look in the
  // image. For {1, 2, 3} and {1, 9, 3} it is 1.
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return i;
  }
  return a.size() == b.size() ? a.size() : common;
}

// The parameter is the product number, from which each run builds its own FullProject.
class ReopenedProject : public testing::TestWithParam<model::ProductId> {};

// Three generations are made: app gives first, the model read from first gives second, and the
// model read from second is saved once more. The comparison is with second, because first was
// written before the reader had filled anything in.
TEST_P(ReopenedProject, HoldsWhatWasSavedAndSavesTheSameBytes) {
  Services services;
  test::InstallModbusDriver(services.home, GetParam());
  model::Application app = FullProject(GetParam());
  const Bytes first = Saved(app, services);
  model::Application again = Reopened(first, services);
  // The reader fills in what the file leaves open, such as a screen's print values; from then
  // on the project stays as it is.
  const Bytes second = Saved(again, services);
  model::Application third = Reopened(second, services);
  EXPECT_EQ(FirstDifference(Saved(third, services), second), second.size());

  EXPECT_EQ(again.title, "Mixer");
  EXPECT_EQ(again.description, "Line 2");
  EXPECT_EQ(again.lastEdited, app.lastEdited);
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(again.tags.size(), app.tags.size());
  for (std::size_t i = 0; i < app.tags.size(); ++i) {
    EXPECT_EQ(again.tags[i].name, app.tags[i].name);
    EXPECT_EQ(again.tags[i].address, app.tags[i].address);
  }
  // Only these models are checked for a logger. A channel refers to its tag, so the tag is looked
  // up in the reopened application and known by its name.
  if (app.IsEv3()) {
    ASSERT_EQ(again.logger.groupCount, 1);
    ASSERT_NE(again.FindTag(again.logger.groups[0].channels[0]), nullptr);
    EXPECT_EQ(again.FindTag(again.logger.groups[0].channels[0])->name, "Flow");
  }
  EXPECT_EQ(again.functionBlocks.highSpeedTimer, app.functionBlocks.highSpeedTimer);
  EXPECT_EQ(again.functionBlocks.highSpeedCounters, app.functionBlocks.highSpeedCounters);
  EXPECT_EQ(again.alarms->texts, app.alarms->texts);
  EXPECT_EQ(again.alarms->options, app.alarms->options);
  const model::Screen& main = *again.screens.FindScreenByNumber(1);
  EXPECT_EQ(main.name, "Main");
  EXPECT_EQ(main.description, "The first");
  ASSERT_EQ(main.objects.size(), 3u);
  // The drawing order and the group survive the file, in which the data entry comes first.
  EXPECT_EQ(main.objects[0]->Kind(), formats::ObjectTypeCode::Rectangle);
  EXPECT_EQ(main.objects[1]->Kind(), formats::ObjectTypeCode::Text);
  EXPECT_EQ(main.objects[2]->Kind(), formats::ObjectTypeCode::RegisterEntry);
  // Group numbers are compared with each other and not with a fixed number: what must survive is
  // that the rectangle and the data entry belong together and the text to no group.
  EXPECT_NE(main.objects[0]->group, model::kNoGroup);
  EXPECT_EQ(main.objects[0]->group, main.objects[2]->group);
  EXPECT_EQ(main.objects[1]->group, model::kNoGroup);
  ASSERT_NE(again.FindTag(main.objects[2]->valueTag), nullptr);
  EXPECT_EQ(again.FindTag(main.objects[2]->valueTag)->name, "Flow");
  EXPECT_EQ(again.screens.FindScreenByNumber(2)->associatedScreen, 1);
  // The second global task has two operands. Checking both names shows that neither was lost and
  // that they did not change places.
  const model::Task& copy = again.List(model::ApplicationList::Global)[1];
  ASSERT_NE(again.FindTag(copy.tagA), nullptr);
  ASSERT_NE(again.FindTag(copy.tagB), nullptr);
  EXPECT_EQ(again.FindTag(copy.tagA)->name, "Flow");
  EXPECT_EQ(again.FindTag(copy.tagB)->name, "Pressure");
}

INSTANTIATE_TEST_SUITE_P(Models, ReopenedProject, testing::Values(509, 523, 688, 500, 530));

// Covers each number in the product table's ranges, both ends included, with a project that holds
// little besides its defaults. FullProject covers only a few models, but with far more content.
TEST(NewProject, OfEveryModelReopensToTheSameBytes) {
  Services services;
  for (const model::Product& product : model::ProductTable()) {
    for (model::ProductId id = product.first; id <= product.last; ++id) {
      if (id == 510 || id == 520) continue;  // These can no longer be opened.
      // The time is given as a constant, so the new project does not take it from the clock.
      model::Application app =
          model::NewApplication(id, formats::Orientation::Horizontal, {2026, 1, 2, 3, 4, 5}, "");
      test::AddPasswordScreen(app);
      const Bytes first = Saved(app, services);
      const auto opened = ReadApplicationImage(first, false, services.Get());
      // Being fatal, this ends the test at the first model that cannot be reopened; the message
      // names the model and the reason for the refusal.
      ASSERT_TRUE(opened) << id << ": " << opened.Why().text;
      model::Application again = opened->app;
      const Bytes second = Saved(again, services);
      model::Application third = Reopened(second, services);
      EXPECT_EQ(FirstDifference(Saved(third, services), second), second.size()) << id;
    }
  }
}

// The length at the very start of the image and the trailer offset further on are two fields with
// one value, and the trailer's marker must stand exactly where they point.
TEST(Header, CountsThePanelPartAsTheTrailerStarts) {
  Services services;
  test::InstallModbusDriver(services.home, 523);
  model::Application app = FullProject(523);
  const Bytes image = Saved(app, services);
  ByteReader in(image);
  const std::uint32_t panelPart = in.U32();
  // The first number took 4 bytes, and 4 + 130 = 134.
  in.Skip(130);
  EXPECT_EQ(in.U32(), panelPart);  // The trailer offset, at 134.
  const std::uint8_t marker[] = {0x0D, 0x0A, 0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0x0D, 0x0A};
  // The size is checked first because std::equal with three iterators takes the length from the
  // marker alone and would read on past the end of a short image.
  ASSERT_GT(image.size(), panelPart + sizeof marker);
  EXPECT_TRUE(std::equal(std::begin(marker), std::end(marker), image.begin() + panelPart));
}

TEST(Reading, ATouchModelsFileWithoutScreen0GetsThePasswordScreen) {
  Services services;
  test::InstallModbusDriver(services.home, 523);
  model::Application app = FullProject(523);
  // Screens are found by number but erased by id. The condition lets the test work whether or not
  // FullProject brings a screen 0, and the ASSERT below makes sure that none is left to be saved.
  if (const model::Screen* zero = app.screens.FindScreenByNumber(0)) app.screens.Erase(zero->id);
  ASSERT_EQ(app.screens.FindScreenByNumber(0), nullptr);
  const model::Application again = Reopened(Saved(app, services), services);
  const model::Screen* password = again.screens.FindScreenByNumber(0);
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->name, "Password Screen");
  EXPECT_EQ(password->CountObjects(formats::ObjectTypeCode::PasswordKeypad), 1);
}

TEST(Reading, AHistoricalTrendTakesTheKindOfValuesThatTheLoggerKeeps) {
  Services services;
  test::InstallModbusDriver(services.home, 523);
  model::Application app = FullProject(523);
  ASSERT_EQ(app.logger.groupCount, 1);
  app.logger.valueKind = model::LoggedValueKind::Real32;
  // The program's own object records, which hold the program's own objects.
  for (model::Screen& each : app.screens) each.objects.clear();
  model::Screen& screen = *app.screens.FindScreenByNumber(1);
  auto history = std::make_unique<objects::HistoryTrendObject>();
  objects::SetHistoricalTrendDefaults(history->settings, app, screen, {10, 10});
  history->rect = raster::Rect::At({10, 10}, {220, 200});
  history->Refresh();
  // The screen takes ownership and history is null from here on, so the settings, the rectangle
  // and the refresh all have to come before.
  screen.InsertObjectIntoScreen(std::move(history));
  PanelObjectRecords records;
  // Same home and prompts as the other tests, but other object records. Save and reopening must
  // both use them, or the trend would be written by one kind of records and read by another.
  const ImageServices panel{services.home, records, services.prompts};
  const Path file = services.home.Resolve("..\\Projects\\saved.ovk");
  Must(SaveApplication(app, file, panel));
  const model::Application again =
      Must(ReadApplicationImage(Must(os::ReadFile(file)), false, panel)).app;
  const objects::HistoryTrendObject* opened = nullptr;
  for (const auto& object : again.screens.FindScreenByNumber(1)->objects) {
    // A dynamic_cast of a null pointer gives null, so an object that does not come out as a
    // historical trend is simply passed over.
    if (const auto* found =
            dynamic_cast<const objects::HistoryTrendObject*>(objects::AsPanelObject(*object))) {
      opened = found;
    }
  }
  // The pointer goes into a screen of again, which therefore has to outlive the check.
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->loggedValues, model::LoggedValueKind::Real32);
}

TEST(Listings, TheWriterListsTheOperandsItEncoded) {
  Services services;
  test::InstallModbusDriver(services.home, 523);
  model::Application app = FullProject(523);
  // The image is not needed here; the save is made for the listing it leaves in the working
  // folder.
  Saved(app, services);
  const std::string listing(AsText(Must(os::ReadFile(services.home.WorkingFolder() / "DtoI.txt"))));
  EXPECT_NE(listing.find("400002"), std::string::npos) << listing;
}

TEST(Reading, RefusesAnUnknownModelAndALaterRevision) {
  Services services;
  model::Application app = FullProject(509);
  Bytes image = Saved(app, services);
  // The copy is taken before any patch, so that each refusal below has a single cause: the product
  // number in one image, the revision in the other.
  Bytes unknown = image;
  // The product number takes bytes 4 and 5, low byte first, so these two lines make it 9.
  unknown[4] = 9;
  unknown[5] = 0;
  EXPECT_EQ(RefusalText(ReadApplicationImage(unknown, false, services.Get())),
            "Invalid product identifier.");
  // The revision byte lies at 80 + 49 = 129.
  image[80 + 49] = 11;
  EXPECT_EQ(RefusalText(ReadApplicationImage(image, false, services.Get())),
            "This application is developed in later version of software.\nHence can not load "
            "application.");
}

TEST(Reading, AFileWithoutItsTrailerGetsTheNamesOfAnUpload) {
  Services services;
  test::InstallModbusDriver(services.home, 523);
  model::Application app = FullProject(523);
  Bytes image = Saved(app, services);
  const std::uint32_t panelPart = ByteReader(image).U32();
  Bytes unmarked = image;
  // Spoils just the first byte of the marker, 0x0D becoming 0xF2. The rest of the trailer is still
  // there, but without its marker it is not read, and the tags and nodes must get names made up by
  // the reader.
  unmarked[panelPart] ^= 0xFF;
  const model::Application opened = Reopened(unmarked, services);
  ASSERT_FALSE(opened.tags.empty());
  for (const model::Tag& tag : opened.tags) EXPECT_FALSE(tag.name.empty()) << tag.address;
  for (const model::NetworkNode& node : opened.nodes) EXPECT_FALSE(node.name.empty());

  // The trailer offset at 134 pointing into the panel part.
  Bytes inside = image;
  // Low byte first, the four bytes now give 200. An offset that points to the wrong place is
  // refused, unlike the right offset with a spoilt marker above, which still opens.
  inside[134] = 200;
  inside[135] = inside[136] = inside[137] = 0;
  EXPECT_FALSE(ReadApplicationImage(inside, false, services.Get()));
}

// The model gets two different numbers, 1 and 7, and the clash is made only in the saved bytes, so
// it is the reader that has to notice it.
TEST(Reading, RefusesTwoScreensOfOneNumber) {
  Services services;
  test::InstallModbusDriver(services.home, 523);
  model::Application app = FullProject(523);
  test::AddScreen(app, 7, "Seven");
  Bytes image = Saved(app, services);
  // The header is a view into image, not a copy, so image must neither be resized nor go away
  // while it is used.
  const auto& header = formats::RecordAt<formats::ApplicationHeader>(image.data());
  const std::uint32_t section = header.SectionOffset(formats::Section::Screens);
  for (const formats::ScreenRecord& screen : formats::RecordRun<formats::ScreenRecord>(
           image.data() + section, header.SectionLength(formats::Section::Screens))) {
    if (screen.number != 7) continue;
    // The record is a read-only view, so the change goes through the image: the record's own
    // offset plus 4 is where its number starts. Writing 1 and 0 there turns screen 7 into a second
    // screen 1.
    const std::size_t at = static_cast<std::size_t>(formats::StartOf(screen) - image.data()) + 4;
    image[at] = 1;
    image[at + 1] = 0;
  }
  EXPECT_FALSE(ReadApplicationImage(image, false, services.Get()));
}

TEST(Trailer, KeepsTheLegendsOfTheGlobalKeys) {
  Services services;
  test::InstallModbusDriver(services.home, 509);
  model::Application app = FullProject(509);
  // With the list emptied first, indexes 0 to 2 are known to be the keys 5, 6 and 7.
  app.globalKeys.clear();
  for (const std::uint16_t code : {5, 6, 7}) app.globalKeys.push_back({.keyCode = code});
  // The middle key is left without a legend on purpose. If legends were matched to keys wrongly,
  // the picture of key 7 could turn up at key 6, which must come back with an empty legend.
  app.globalKeys[0].legend = {
      .kind = model::KeyLegend::Kind::Text, .firstLine = "Start", .secondLine = "Pump 2"};
  app.globalKeys[2].legend = {.kind = model::KeyLegend::Kind::Picture, .pictureFile = "pump.bmp"};
  const model::Application again = Reopened(Saved(app, services), services);
  ASSERT_EQ(again.globalKeys.size(), 3u);
  EXPECT_EQ(again.globalKeys[0].legend, app.globalKeys[0].legend);
  EXPECT_EQ(again.globalKeys[1].legend, model::KeyLegend{});
  EXPECT_EQ(again.globalKeys[2].legend, app.globalKeys[2].legend);
  EXPECT_EQ(again.title, app.title) << "what follows the legends is read in its place";
}

TEST(Trailer, AnOlderLargeScreenFileOfTenLanguagesGetsOneAndTheDefaultFonts) {
  Services services;
  test::InstallModbusDriver(services.home, 523);
  model::Application app = FullProject(523);
  Bytes image = Saved(app, services);
  // This byte holds the language count; 10 makes the image look like the older kind of file, which
  // must come back with a count of 1.
  image[103] = 10;
  const Path font = services.home.WorkingFolder() / "Orvek5x7.fnt";
  const Bytes before = Must(os::ReadFile(font));
  Bytes spoilt = before;
  // One changed byte makes the font on disk differ from what it was, so the final comparison holds
  // only if the opening wrote the file anew. It is spoilt after the save, which keeps the change
  // out of the image.
  spoilt.back() ^= 0xFF;
  Must(os::ReplaceFile(font, spoilt));
  const model::Application again = Reopened(image, services);
  EXPECT_EQ(again.unit.languageCount, 1);
  EXPECT_EQ(Must(os::ReadFile(font)),
            Must(os::ReadFile(services.home.WorkingFolder() / "DefOrvek5x7.fnt")));
}

TEST(Reading, OpensOrRefusesACutOrChangedFileAndLeavesTheHomeWhole) {
  Services services;
  test::InstallModbusDriver(services.home, 509);
  model::Application app = FullProject(509);
  const Bytes image = Saved(app, services);
  // Every cut in the panel part; in the trailer, whose fonts take most of it, every 61st.
  const std::size_t panelPart = image[0] | image[1] << 8 | image[2] << 16;
  // A cut file is refused, or, cut before its trailer's marker stands whole, opened with
  // default names and the flag that says so; never taken as whole.
  for (std::size_t length = 0; length < image.size(); length += length < panelPart + 64 ? 1 : 61) {
    const auto opened = ReadApplicationImage(ByteView(image).first(length), false, services.Get());
    if (opened) {
      EXPECT_TRUE(opened->trailerMissing) << "cut at " << length;
      EXPECT_LT(length, panelPart + sizeof kTrailerMarker) << "opened";
    }
  }
  // Steps of 61 can jump over the last cut, so it is tried on its own.
  EXPECT_FALSE(ReadApplicationImage(ByteView(image).first(image.size() - 1), false, services.Get()))
      << "cut at its last byte";
  // A fixed seed gives the same changes in each run, so a failure can be repeated. The
  // multiplication below wraps round at 32 bits, which is well defined for an unsigned type.
  std::uint32_t seed = 12345;
  for (int trial = 0; trial < 2000; ++trial) {
    Bytes changed = image;
    // One to four bytes are changed: trial 4 changes one, trial 7 four.
    for (int i = 0; i < 1 + trial % 4; ++i) {
      seed = seed * 1103515245 + 12345;
      // Mostly in the panel part, where a change means the most.
      const std::size_t span = trial % 8 == 0 ? changed.size() : panelPart;
      // Position and value come from the upper bits, since the low bits of such a generator repeat
      // after a short period. The new value can happen to equal the old one, leaving that byte as
      // it was.
      const std::size_t at = (seed >> 8) % span;
      changed[at] = static_cast<std::uint8_t>(seed >> 24);
    }
    const auto opened = ReadApplicationImage(changed, false, services.Get());
    // Either outcome is accepted, as a changed byte may still make a valid file. What counts is
    // that the reader returns, and that the home passes the checks after the loop.
    static_cast<void>(opened);
  }
  const ladder::LadderBlockLibrary library(services.home.WorkingFolder() /
                                           ladder::kLibraryFileName);
  EXPECT_TRUE(library.Read());
  EXPECT_TRUE(ReadApplicationImage(image, false, services.Get()));
  // A newly built project goes in, so any difference from the first image would come from what the
  // openings left in the home.
  model::Application fonts = FullProject(509);
  EXPECT_EQ(Saved(fonts, services), image);  // The font files are still those of the image.
}

TEST(Saving, KeepsTheOldFileWhicheverWriteFails) {
  Services services;
  const Path file = services.home.Resolve("..\\Projects\\kept.ovk");
  model::Application app = FullProject(509);
  Must(SaveApplication(app, file, services.Get()));
  const Bytes before = Must(os::ReadFile(file));
  // The new title makes the new file differ from the old one, so the comparisons can tell which of
  // the two is on disk.
  app.title = "Changed";
  // Each pass sets a later write to fail. The loop ends with the first pass in which no failure
  // was met, because by then the save has made all its writes; only that pass must succeed.
  for (int step = 0;; ++step) {
    Status saved;
    {
      // The inner block ends the life of this object before the file is read back, so the check
      // itself runs without a planned failure. That is why saved is declared outside the block.
      orvek::test::FailingWrite failing(step);
      saved = SaveApplication(app, file, services.Get());
      if (!failing.HasFailed()) {
        ASSERT_TRUE(saved);
        break;
      }
    }
    EXPECT_FALSE(saved) << "step " << step;
    EXPECT_EQ(Must(os::ReadFile(file)), before) << "step " << step;
  }
  // The save that got through must really have replaced the file; otherwise a save that wrote
  // nothing would pass too.
  EXPECT_NE(Must(os::ReadFile(file)), before);
}

TEST(Saving, RefusesACountTooBigForItsField) {
  Services services;
  model::Application app = FullProject(509);
  model::TaskList& before =
      app.screens.FindScreenByNumber(1)->List(model::ScreenPhase::BeforeShowing);
  // 256 is the first count that does not fit: the field holds 255 at most. The save must refuse
  // and name the list, the count and the limit, not store a shortened count.
  before.assign(256, model::Task::Of(formats::TaskCode::Print));
  const Path file = services.home.Resolve("..\\Projects\\big.ovk");
  EXPECT_EQ(RefusalText(SaveApplication(app, file, services.Get())),
            "The before-showing tasks of a screen are 256, more than the file can hold (255).");
  // There was no such file before, so a refused save must not leave a partly written one behind.
  EXPECT_FALSE(os::FileExists(file));
}

TEST(Saving, TheKeypadMemberOfTheTouchFamilyCountsItsLocalKeysInTheScreenHead) {
  Services services;
  model::Application app = FullProject(722);
  model::Screen& main = *app.screens.FindScreenByNumber(1);
  // FullProject's own keys would be counted as well, so they go first and exactly two remain.
  main.keys.clear();
  for (const std::uint16_t code : {3, 4}) {
    model::KeyTaskLists key{.keyCode = code};
    key.List(model::KeyPhase::Press).push_back(model::Task::GoToScreen(1));
    main.keys.push_back(key);
  }
  const Bytes image = Must(WriteApplicationImage(app, OutputKind::Project, services.Get()));
  const auto& header = formats::RecordAt<formats::ApplicationHeader>(image.data());
  // Without this flag the test would pass if the loop met no screen 1 at all.
  bool found = false;
  for (const formats::ScreenRecord& screen : formats::RecordRun<formats::ScreenRecord>(
           header.SectionBytes(formats::Section::Screens).data(),
           header.SectionLength(formats::Section::Screens))) {
    if (screen.number != 1) continue;
    found = true;
    EXPECT_EQ(screen.keypadKeyCount.Get(), 2);
    // The keys are found through two pairs of fields, and both lengths must agree. Walking the
    // records then shows that the length really spans the two keys that the count promises.
    EXPECT_EQ(screen.keypadKeysLength.Get(), screen.keysLength.Get());
    int keys = 0;
    for ([[maybe_unused]] const formats::KeyRecord& key : screen.KeypadKeys(false)) ++keys;
    EXPECT_EQ(keys, 2);
  }
  EXPECT_TRUE(found);
}

// A grey panel takes a colour code's high four bits as its grey level: white is 0xF0 there, while
// the colour palette's white, 26, would show almost black.
TEST(Saving, AScreensBackgroundIsWrittenInTheColoursOfItsModel) {
  Services services;
  struct Case {
    model::ProductId product;
    std::uint32_t background;
    std::uint8_t code;
  };
  // One colour model and two grey ones. On the grey ones 0x808080 keeps its high four bits, 8, and
  // becomes 0x80; white becomes 0xF0 and black 0.
  for (const Case c : {Case{523, 0xFFFFFF, 26}, Case{646, 0xFFFFFF, 0xF0}, Case{646, 0x000000, 0},
                       Case{647, 0x808080, 0x80}}) {
    model::Application app = FullProject(c.product);
    app.screens.FindScreenByNumber(1)->background = c.background;
    const Bytes image = Saved(app, services);
    const auto& header = formats::RecordAt<formats::ApplicationHeader>(image.data());
    for (const formats::ScreenRecord& screen : formats::RecordRun<formats::ScreenRecord>(
             header.SectionBytes(formats::Section::Screens).data(),
             header.SectionLength(formats::Section::Screens))) {
      if (screen.number == 1) {
        EXPECT_EQ(screen.background, c.code) << c.product;
      }
    }
    // The way back must give the full colour again: 0xF0 has to come back as 0xFFFFFF, not as
    // 0xF0F0F0, while 0x80 comes back as 0x808080.
    EXPECT_EQ(Reopened(image, services).screens.FindScreenByNumber(1)->background, c.background)
        << c.product;
  }
}

TEST(Saving, AFieldOnlyThePanelNeedsStopsTheDownloadButNotTheSave) {
  Services services;
  model::Application app = FullProject(509);
  model::Screen& main = *app.screens.FindScreenByNumber(1);
  // FullProject's screen 1 already has one data entry, so 256 more make the 257 of the message.
  for (int i = 0; i < 256; ++i) {
    test::Place(main, formats::ObjectTypeCode::RegisterEntry, {0, 0, 5, 5});
  }
  // The same model passes as a project and is refused as a download, so an engineer can still save
  // work that does not yet fit the panel.
  EXPECT_TRUE(WriteApplicationImage(app, OutputKind::Project, services.Get()));
  EXPECT_EQ(RefusalText(WriteApplicationImage(app, OutputKind::Download, services.Get())),
            "The data entries of a screen are 257, more than the file can hold (255).");
}

TEST(LadderBlocks, ComeBackFromTheProjectWhenTheLibraryIsGone) {
  Services services;
  test::InstallModbusDriver(services.home, 509);
  const ladder::LadderBlockLibrary library(services.home.WorkingFolder() /
                                           ladder::kLibraryFileName);
  ladder::LadderLibraryEntry mix{.name = "Mix", .description = "BlockComment"};
  mix.block.blockFile = ladder::WriteBlockFile(ladder::LadderBlockStore{});
  mix.block.capture.code = "void Mix(void) {}\n";
  // The block has to be in the library before the save, which puts it into the project from there.
  Must(library.SaveBlockToLibrary(mix));
  model::Application app = FullProject(509);
  model::Task run = model::Task::Of(formats::TaskCode::RunLadderBlock);
  run.text = "Mix";
  app.List(model::ApplicationList::PowerOn).push_back(run);
  const Bytes image = Saved(app, services);
  // The list of the tasks' blocks that the compile made is gone once the blocks are written.
  EXPECT_FALSE(services.home.Has(ladder::kAddressListName));
  // From here on the image is the only place that still has the block in full, so whatever the
  // reopening puts into the library came out of the project.
  Must(os::RemoveFile(services.home.WorkingFolder() / ladder::kLibraryFileName));

  model::Application again = Reopened(image, services);
  // The block came in through the editor's working files.
  EXPECT_EQ(Must(ladder::ReadBlockFiles(services.home.WorkingFolder())), mix.block);
  const auto blocks = Must(library.Read());
  // Exactly one block may be there, which also makes the index 0 below valid.
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].name, "Mix");
  EXPECT_EQ(blocks[0].block, mix.block);
  // The task's value is the length of the block's code, here the 18 characters of "void Mix(void)
  // {}" with its line end.
  EXPECT_EQ(again.List(model::ApplicationList::PowerOn).back().value,
            static_cast<std::int32_t>(mix.block.capture.code.size()));
}

TEST(LadderBlocks, ARenamedImportRunsUnderItsNewNameAndSparesTheLibrary) {
  Services services;
  test::InstallModbusDriver(services.home, 509);
  const ladder::LadderBlockLibrary library(services.home.WorkingFolder() /
                                           ladder::kLibraryFileName);
  ladder::LadderLibraryEntry mix{.name = "Mix", .description = "BlockComment"};
  mix.block.blockFile = ladder::WriteBlockFile(ladder::LadderBlockStore{});
  Must(library.SaveBlockToLibrary(mix));
  ladder::LadderLibraryEntry other{.name = "Other", .description = "BlockComment"};
  other.block.blockFile = mix.block.blockFile;
  Must(library.SaveBlockToLibrary(other));
  model::Application app = FullProject(509);
  model::Task run = model::Task::Of(formats::TaskCode::RunLadderBlock);
  run.text = "Mix";
  app.List(model::ApplicationList::PowerOn).push_back(run);
  // The image is made while the library still holds the first Mix, so the project carries that one
  // and the library can be changed afterwards.
  const Bytes image = Saved(app, services);

  // Another PC has a different block of that name; the user keeps it and names the import.
  ladder::LadderBlockStore changed;
  changed.lines[0].rungComment = "Changed";
  mix.block.blockFile = ladder::WriteBlockFile(changed);
  // Saving under a name already taken replaces the block and moves it to the end, which is why the
  // expected order below is Other, Mix and not Mix, Other.
  Must(library.SaveBlockToLibrary(mix));
  // Names listed in this file may not be used for a block. The first typed name is turned down for
  // that reason, and the user is asked again, so two typed answers are needed.
  services.home.Write("LadderName.txt", "Reserved\r\n");
  orvek::test::ScriptedPrompts prompts;
  // No keeps the library's own Mix; only after that answer is a new name asked for.
  prompts.WillAnswer(os::Answer::No);
  prompts.WillType("Reserved");
  prompts.WillType("Mix2");
  model::Application again = Must(ReadApplicationImage(image, false, services.Get(&prompts))).app;
  // The task must follow the new name. Had it kept the old one, it would run the library's
  // different Mix.
  EXPECT_EQ(again.List(model::ApplicationList::PowerOn).back().text, "Mix2");
  const auto names = library.BlockNames();
  EXPECT_EQ(names, (std::vector<std::string>{"Other", "Mix", "Mix2"}));
}

// One block name is used in four places: a screen's task, a counter, a timer and a serial port.
// The list keeps repeats, so four equal entries show that all four places were looked at.
TEST(LadderBlocks, ARenameReachesTheCountersTimersAndPorts) {
  model::Application app = FullProject(509);
  model::Task run = model::Task::Of(formats::TaskCode::RunLadderBlock);
  run.text = "Mix";
  app.screens.FindScreenByNumber(1)->List(model::ScreenPhase::AfterHiding).push_back(run);
  model::HscChannel& counter = app.functionBlocks.highSpeedCounters.channels[1];
  counter.function = model::HscChannel::HardwareCounter;
  counter.counterEnabled = 1;
  counter.presetCount = 1;
  // The list sets three characters and the rest of the array becomes zero, which ends the name.
  counter.risingBlocks[0] = {'M', 'i', 'x'};
  model::HstTimer& timer = app.functionBlocks.highSpeedTimer.timers[1];
  timer.enabled = 1;
  timer.block = {'M', 'i', 'x'};
  model::AsciiPortConfig& port = app.functionBlocks.asciiPorts[2];
  port.executeBlockEnabled = 1;
  port.blockNameCount = 1;
  // Four characters are copied: the three letters and the zero that ends them.
  std::copy_n("Mix", 4, port.blockNames[0].data());
  EXPECT_EQ(ProjectLadderBlocks(app), (std::vector<std::string>{"Mix", "Mix", "Mix", "Mix"}));

  // The new name is longer than the old one, so the fixed character fields must take letters
  // beyond the old end and close the name again.
  RenameLadderBlockInTasks(app, "Mix", "Blend");
  EXPECT_EQ(ProjectLadderBlocks(app),
            (std::vector<std::string>{"Blend", "Blend", "Blend", "Blend"}));
}

}  // namespace
}  // namespace orvek::appfile

namespace orvek::appfile {
namespace {

// Fills the function blocks with values that differ from their defaults, many of them in the
// second entry, so that a record read from the wrong place would show.
TEST(FunctionBlocks, EveryRecordSurvivesSaveAndReopen) {
  Services services;
  test::InstallModbusDriver(services.home, 523);
  model::Application app = FullProject(523);
  // A reference into app, so these settings are what gets saved, and the comparisons below see app
  // as it stands after the save.
  model::FunctionBlocks& blocks = app.functionBlocks;
  blocks.pid.count = 2;
  blocks.pid.directions[1] = 1;
  blocks.pid.modes[0] = 3;
  // Six characters are five visible ones and the closing zero.
  std::copy_n("D0998", 6, blocks.pid.addresses[4].texts[1].data());
  blocks.linearization.count = 2;
  blocks.linearization.modes[1] = 1;
  blocks.linearization.extraPoints[1] = 14;
  blocks.linearization.inputs[1] = {1, 999};
  // 65535 is the largest value that 16 bits hold, stored here at index 15 of the second entry's
  // points.
  blocks.linearization.engineeringPoints[1][15] = {.attribute = 1, .kind = 0, .value = 65535};
  blocks.timeProportionalPwm.count = 1;
  blocks.timeProportionalPwm.cycleTimes[0] = {1, 700};
  blocks.timeProportionalPwm.dutyCycles[0] = {0, 12};
  blocks.totalizers.count = 2;
  blocks.totalizers.outputs[1] = {2, 40};
  blocks.pulseOutputs.pwmSelectors = {0, 1};
  // 4000000 here and 70000 below need more than 16 bits; cut to 16, the 70000 would come back as
  // 4464.
  blocks.pulseOutputs.pulseCounts[1] = {1, 4000000};
  blocks.highSpeedTimer.timers[0] = {
      .enabled = 1, .bit = 12, .bitKind = 1, .presetKind = 2, .preset = 70000};

  const model::Application again = Reopened(Saved(app, services), services);
  // Whole records are compared, so the fields not set above must survive unchanged as well.
  EXPECT_EQ(again.functionBlocks.pid, blocks.pid);
  EXPECT_EQ(again.functionBlocks.linearization, blocks.linearization);
  EXPECT_EQ(again.functionBlocks.timeProportionalPwm, blocks.timeProportionalPwm);
  EXPECT_EQ(again.functionBlocks.totalizers, blocks.totalizers);
  EXPECT_EQ(again.functionBlocks.pulseOutputs, blocks.pulseOutputs);
  EXPECT_EQ(again.functionBlocks.highSpeedTimer.timers[0], blocks.highSpeedTimer.timers[0]);
}

}  // namespace
}  // namespace orvek::appfile
