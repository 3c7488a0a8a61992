// Files of earlier revisions of the EV3 generation: read with their own record forms, brought up
// to today's on reading, and written as today's by the next save. The earlier files are made from
// today's by undoing, byte by byte, what each revision added.

#include <gtest/gtest.h>

#include "studio/appfile/application_file.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/appfile/upgrades.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/text_kinds.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::appfile {
namespace {

using orvek::test::Must;
using orvek::test::RefusalText;

constexpr std::size_t kHeader = 144;
constexpr std::size_t kUnit = 80;

unsigned Word(const Bytes& image, std::size_t at) { return image[at] | image[at + 1] << 8; }
unsigned Long(const Bytes& image, std::size_t at) {
  return Word(image, at) | Word(image, at + 2) << 16;
}
void SetWord(Bytes& image, std::size_t at, unsigned value) {
  image[at] = static_cast<std::uint8_t>(value);
  image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void SetLong(Bytes& image, std::size_t at, unsigned value) {
  SetWord(image, at, value & 0xFFFF);
  SetWord(image, at + 2, value >> 16);
}

/// The section lengths of the header, in the order of the file, up to the language section.
struct Length {
  std::size_t at;
  bool wide;
};
constexpr Length kBeforeScreens[] = {{20, true}, {44, false}, {38, false}, {40, false}, {32, true}};
constexpr Length kScreensToLanguages[] = {{28, true},  {36, false}, {42, false}, {50, false},
                                          {52, false}, {54, false}, {56, false}};

std::size_t SumOf(const Bytes& image, std::span<const Length> lengths) {
  std::size_t sum = 0;
  for (const Length& length : lengths) {
    sum += length.wide ? Long(image, length.at) : Word(image, length.at);
  }
  return sum;
}

/// Puts `with` in place of `count` bytes of the panel part, which the trailer follows.
void Replace(Bytes& image, std::size_t at, std::size_t count, const Bytes& with) {
  image.erase(image.begin() + static_cast<std::ptrdiff_t>(at),
              image.begin() + static_cast<std::ptrdiff_t>(at + count));
  image.insert(image.begin() + static_cast<std::ptrdiff_t>(at), with.begin(), with.end());
  const unsigned grown = static_cast<unsigned>(with.size() - count);  // Wraps when it shrinks.
  SetLong(image, 0, Long(image, 0) + grown);
  SetLong(image, kUnit + 54, Long(image, kUnit + 54) + grown);
}

/// Takes bytes out of the panel part.
void Remove(Bytes& image, std::size_t at, std::size_t count) { Replace(image, at, count, {}); }

/// Adds to a length of the header or of a record, which may be negative.
void Grow(Bytes& image, Length length, std::ptrdiff_t by) {
  const unsigned grown = static_cast<unsigned>(by);
  if (length.wide) {
    SetLong(image, length.at, Long(image, length.at) + grown);
  } else {
    SetWord(image, length.at, (Word(image, length.at) + grown) & 0xFFFF);
  }
}

/// The older form of the six-byte position of a tag: the port in the top bits of the node byte.
Bytes OlderReference(const Bytes& image, std::size_t stored) {
  const std::uint8_t port = image[stored];
  return {static_cast<std::uint8_t>(image[stored + 1] | (port == 1   ? 0x40
                                                         : port == 2 ? 0x80
                                                                     : 0)),
          image[stored + 3], image[stored + 4], image[stored + 5]};
}

/// Keeps `keep` bytes of the language section: 40 before the option bytes, 0 before languages.
void CutLanguages(Bytes& image, std::size_t keep) {
  const std::size_t start =
      kHeader + SumOf(image, kBeforeScreens) + SumOf(image, kScreensToLanguages);
  const std::size_t length = Word(image, 58);
  Remove(image, start + keep, length - keep);
  SetWord(image, 58, static_cast<unsigned>(keep));
}

/// Node records of 24 bytes: the port in the address's top bits, no power-on delay.
void OlderNodes(Bytes& image) {
  std::size_t at = kHeader;
  for (unsigned node = 0; node < Word(image, 6); ++node) {
    const unsigned length = Long(image, at);
    const std::uint8_t port = image[at + 5];
    image[at + 6] = static_cast<std::uint8_t>(image[at + 6] | (port == 1   ? 0x40
                                                               : port == 2 ? 0x80
                                                                           : 0));
    image[at + 25] = 0;        // The byte not used.
    Remove(image, at + 7, 1);  // The address's high byte.
    Remove(image, at + 5, 1);  // The port.
    SetLong(image, at, length - 2);
    Grow(image, {20, true}, -2);
    at += 4 + length - 2;
  }
}

/// Block groups of 4 bytes: the node's address with its port in the top bits, and the count.
/// Returns how much the list shrank.
std::ptrdiff_t OlderBlockGroups(Bytes& image, std::size_t at, std::size_t length) {
  std::size_t end = at + length;
  std::ptrdiff_t cut = 0;
  while (at < end) {
    const unsigned count = Word(image, at + 3);
    const Bytes older = OlderReference(image, at);
    Replace(image, at, 6, {older[0], image[at + 2], image[at + 3], image[at + 4]});
    at += 4 + 2 * count;
    end -= 2;
    cut += 2;
  }
  return -cut;
}

/// The entries of a task list with their tags in four bytes. Only the codes of these fixtures.
std::ptrdiff_t OlderTasks(Bytes& image, std::size_t at, unsigned count) {
  std::ptrdiff_t grown = 0;
  for (unsigned task = 0; task < count; ++task) {
    const auto code = static_cast<formats::TaskCode>(image[at + 2]);
    if (code == formats::TaskCode::Copy) {
      // Two `TagParameter`s, each a position and an operand.
      const Bytes a = OlderReference(image, at + 4);
      const Bytes b = OlderReference(image, at + 16);
      Bytes both = a;
      both.insert(both.end(), b.begin(), b.end());
      Replace(image, at + 4, 24, both);
      image[at] = static_cast<std::uint8_t>(image[at] - 16);
      grown -= 16;
    } else {
      EXPECT_EQ(code, formats::TaskCode::GoToScreen) << "a task of a code the fixture lacks";
    }
    at += 2 + image[at];
  }
  return grown;
}

void OlderPowerOnTasks(Bytes& image) {
  const std::size_t at = kHeader + Long(image, 20) + Word(image, 44);
  Grow(image, {38, false}, OlderTasks(image, at, Word(image, 16)));
}

void OlderBlockList(Bytes& image) {
  Grow(image, {44, false}, OlderBlockGroups(image, kHeader + Long(image, 20), Word(image, 44)));
}

/// Alarm groups of 10 bytes: the group, the count, the tag in four bytes and four not used.
void OlderAlarmGroups(Bytes& image) {
  if (Word(image, 14) == 0) return;
  const std::size_t start = kHeader + SumOf(image, kBeforeScreens) + Long(image, 28);
  const unsigned groups = image[start + 1];
  for (unsigned group = 0; group < groups; ++group) {
    const std::size_t at = start + 2 + 10 * group;
    Bytes older = OlderReference(image, at + 2);
    older.resize(8, 0);
    Replace(image, at + 2, 12, older);
    Grow(image, {36, false}, -4);
  }
}

/// An object's head of 22 bytes: a one-byte kind and no number; a show/hide block of 9 bytes and
/// a value tag of four, with the tags that the tail names.
std::ptrdiff_t OlderObject(Bytes& image, std::size_t at) {
  const unsigned length = Long(image, at);
  const std::size_t tail = at + 4 + length - 36;
  const std::uint8_t animations = image[at + 22];
  EXPECT_EQ(animations & ~1u, 0u) << "no flash in these fixtures";
  EXPECT_EQ(image[at + 23], 0) << "no colour animation in these fixtures";
  Bytes body;
  if ((animations & 1) != 0) {
    body = OlderReference(image, tail + 18);
    body.push_back(image[at + 24 + 6]);  // The mode in one byte.
    body.insert(body.end(), image.begin() + static_cast<std::ptrdiff_t>(at + 24 + 8),
                image.begin() + static_cast<std::ptrdiff_t>(at + 24 + 12));
    image[tail + 34] |= 0x04;
  }
  const std::size_t value = at + 24 + ((animations & 1) != 0 ? 12 : 0);
  const bool named = std::any_of(image.begin() + static_cast<std::ptrdiff_t>(tail + 12),
                                 image.begin() + static_cast<std::ptrdiff_t>(tail + 18),
                                 [](std::uint8_t b) { return b != 0; });
  const Bytes tag = named ? OlderReference(image, tail + 12) : Bytes(4, 0);
  body.insert(body.end(), tag.begin(), tag.end());
  if (named) image[tail + 34] |= 0x02;
  const std::ptrdiff_t grown =
      static_cast<std::ptrdiff_t>(body.size()) - static_cast<std::ptrdiff_t>(value + 6 - at - 24);
  Replace(image, at + 24, value + 6 - at - 24, body);
  Remove(image, at + 14, 1);  // The number.
  Remove(image, at + 5, 1);   // The kind's high byte.
  SetLong(image, at, static_cast<unsigned>(length + grown - 2));
  return grown - 2;
}

/// Per screen: the older objects and block list.
void OlderScreens(Bytes& image) {
  std::size_t screen = kHeader + SumOf(image, kBeforeScreens);
  for (unsigned s = 0; s < Word(image, 10); ++s) {
    const unsigned objects = Word(image, screen + 8) & 0x3FFF;
    const std::size_t blocks = screen + 68 + 2 * image[screen + 36];
    std::size_t at = blocks + Word(image, screen + 34);
    std::ptrdiff_t grown = 0;
    for (unsigned o = 0; o < objects; ++o) {
      const std::ptrdiff_t by = OlderObject(image, at);
      grown += by;
      at += 4 + Long(image, at);
    }
    Grow(image, {screen + 18, true}, grown);
    const std::ptrdiff_t cut = OlderBlockGroups(image, blocks, Word(image, screen + 34));
    Grow(image, {screen + 34, false}, cut);
    grown += cut;
    Grow(image, {screen, true}, grown);
    Grow(image, {28, true}, grown);
    screen += 4 + Long(image, screen);
  }
}

/// Screen heads of 38 bytes, without the popup settings, print values and the flags after them.
void ShortScreenHeads(Bytes& image) {
  constexpr unsigned kCut = 68 - 38;
  std::size_t screen = kHeader + SumOf(image, kBeforeScreens);
  for (unsigned s = 0; s < Word(image, 10); ++s) {
    Remove(image, screen + 38, kCut);
    SetLong(image, screen, Long(image, screen) - kCut);
    SetLong(image, 28, Long(image, 28) - kCut);
    screen += 4 + Long(image, screen);
  }
}

/// Without the touch keys of the data entries, which are the only keys of these fixtures.
void WithoutEntryKeys(Bytes& image) {
  std::size_t screen = kHeader + SumOf(image, kBeforeScreens);
  for (unsigned s = 0; s < Word(image, 10); ++s) {
    const unsigned keys = Long(image, screen + 22);
    Remove(image, screen + 4 + Long(image, screen) - keys, keys);
    SetWord(image, screen + 10, 0);
    SetLong(image, screen + 22, 0);
    Grow(image, {screen, true}, -static_cast<std::ptrdiff_t>(keys));
    Grow(image, {28, true}, -static_cast<std::ptrdiff_t>(keys));
    screen += 4 + Long(image, screen);
  }
}

Bytes AsRevision(Bytes image, std::uint8_t revision) {
  image[kUnit + 49] = revision;
  if (revision >= 8) {
    CutLanguages(image, 40);
    return image;
  }
  // From the end backwards, so that what comes first keeps its place.
  CutLanguages(image, 0);
  OlderAlarmGroups(image);
  if (revision < 5 && model::IsTouchScreenModel(Word(image, 4))) WithoutEntryKeys(image);
  OlderScreens(image);
  if (revision < 5) ShortScreenHeads(image);
  OlderPowerOnTasks(image);
  OlderBlockList(image);
  OlderNodes(image);
  return image;
}

/// A Modbus PLC on port 1 whose first tag is the holding register 400020, a Modbus slave node on
/// port 2 whose address stood in its special value, and screen 1 with a text and a text shown by
/// a tag. The PLC's tags are also copied at power-on and raise an alarm group, which puts their
/// block in the block list.
model::Application ProjectForOlderFiles(const orvek::test::TemporaryHome& home) {
  test::InstallModbusDriver(home, 509);
  home.Write(
      "..\\Tuk\\Object\\Drivers\\" + std::string(model::DriverObjectFolder(509)) + "\\03902a.o",
      "");
  model::Application app =
      model::NewApplication(509, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::NetworkNode& plc = test::AddModbusNode(app, "Drive");
  plc.portSettings = {.baudRate = 3, .parity = 1, .dataBits = 0, .stopBits = 1};
  model::PlcBlock& block = test::AddBlock(plc, "400020", 2, "4");
  const model::TagId speed = test::AddTag(app, plc, block, "400021", "Speed").id;
  const model::TagId level = test::AddTag(app, plc, block, "400020", "Level").id;
  model::Task copy = model::Task::Of(formats::TaskCode::Copy);
  copy.tagA = speed;
  copy.tagB = level;
  app.List(model::ApplicationList::PowerOn).push_back(copy);
  app.alarms = model::AlarmTable::For(app.productId);
  app.alarms->texts[16] = "Level low";
  app.alarms->groupTags[1] = level;
  model::NetworkNode slave;
  slave.type = formats::NodeType::Plc;
  slave.port = formats::Port::Com2;
  slave.address = 1;
  slave.protocol = formats::kPlcModbusRtuSlave;
  slave.modelIndex = 0;
  slave.special = {7, 0, 0};
  slave.name = "Master";
  slave.definitionFile = "..\\plc\\0039_001.plc";
  slave.timing = {.interFrameDelayMs = 50, .responseTimeoutMs = 2000, .retryCount = 1};
  app.unit.portFunctions[1] = formats::PortFunction::Plc;
  // Tags at the same places on port 2, which a node byte with both port bits must not reach.
  model::NetworkNode& master = app.nodes.InsertNode(std::move(slave));
  model::PlcBlock& served = test::AddBlock(master, "400001", 2, "4");
  test::AddTag(app, master, served, "400001", "Served");
  test::AddTag(app, master, served, "400002", "Served too");
  model::Screen& screen = test::AddScreen(app, 1, "Main");
  auto text = std::make_unique<objects::TextObject>();
  text->text = "Hello";
  text->rect = {10, 20, 39, 27};
  screen.InsertObjectIntoScreen(std::move(text));
  auto shown = std::make_unique<objects::TextObject>();
  shown->text = "Full";
  shown->rect = {10, 40, 33, 47};
  shown->showHide = {.mode = formats::RangeMode::Within, .tag = level, .low = 5, .high = 90};
  screen.InsertObjectIntoScreen(std::move(shown));
  // In the order of a save, which sorts them by port too before it numbers them.
  app.tags.SortTagList(app.nodes);
  return app;
}

struct OlderFile : testing::Test {
  orvek::test::TemporaryHome home;
  PanelObjectRecords records;
  orvek::test::ScriptedPrompts prompts;
  std::vector<std::string> status;
  ImageServices services{home, records, prompts,
                         [this](std::string_view line) { status.emplace_back(line); }};

  OpenedImage Open(const Bytes& image) {
    status.clear();
    return Must(ReadApplicationImage(image, false, services));
  }
};

class OlderFileBefore8 : public OlderFile, public testing::WithParamInterface<std::uint8_t> {};

TEST_P(OlderFileBefore8, ReadsItsRecordsAndIsUpgraded) {
  model::Application app = ProjectForOlderFiles(home);
  const Bytes whole = Must(WriteApplicationImage(app, OutputKind::Project, services));
  // A system tag of the first set, which the file's set lacks.
  const auto carry = std::find_if(app.tags.begin(), app.tags.end(),
                                  [](const model::Tag& tag) { return tag.name == "Carry bit"; });
  ASSERT_NE(carry, app.tags.end());
  app.tags.Erase(carry->id);
  const Bytes today = Must(WriteApplicationImage(app, OutputKind::Project, services));
  prompts.TakeShown();
  Bytes older = AsRevision(today, GetParam());
  ASSERT_LT(older.size(), today.size());
  older[kUnit + 59] = 0;

  model::Application opened = Open(older).app;
  const std::vector<std::string> shown = prompts.TakeShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("This application was developed in an older version"));
  EXPECT_NE(std::find(status.begin(), status.end(), "Upgrading application, please wait..."),
            status.end());

  // The Modbus master takes its register type and first address from its first tag; the slave
  // its address from its special value, with the timing of today's nodes.
  const model::NetworkNode* master = opened.nodes.FindPlcNodeOnPort(formats::Port::Com1);
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->type, formats::NodeType::PlcWithSpecialData);
  EXPECT_EQ(master->special, (std::array<std::uint8_t, 3>{4, 20, 0}));
  const model::NetworkNode* slave = opened.nodes.FindPlcNodeOnPort(formats::Port::Com2);
  ASSERT_NE(slave, nullptr);
  EXPECT_EQ(slave->address, 7);
  EXPECT_EQ(slave->timing, model::NodeTiming{});
  EXPECT_EQ(opened.unit.portFunctions[1], formats::PortFunction::Plc);
  // The link of the 24-byte node record; its power-on delay came later.
  EXPECT_EQ(master->portSettings,
            (model::PortSettings{.baudRate = 3, .parity = 1, .dataBits = 0, .stopBits = 1}));
  EXPECT_EQ(opened.portSettings[0], master->portSettings);
  EXPECT_EQ(opened.unit.languageCount, 1);
  EXPECT_EQ(opened.unit.languageNames[0], services.keyboardLanguage);
  EXPECT_EQ(std::count_if(opened.tags.begin(), opened.tags.end(),
                          [](const model::Tag& tag) { return tag.name == "Carry bit"; }),
            1);

  // The tags that the older records name by their port bits.
  const auto named = [&opened](model::TagId id) {
    const model::Tag* tag = opened.FindTag(id);
    return tag == nullptr ? std::string("none") : tag->name;
  };
  const model::TaskList& powerOn = opened.List(model::ApplicationList::PowerOn);
  ASSERT_EQ(powerOn.size(), 1u);
  EXPECT_EQ(named(powerOn[0].tagA), "Speed");
  EXPECT_EQ(named(powerOn[0].tagB), "Level");
  ASSERT_TRUE(opened.alarms);
  EXPECT_EQ(opened.alarms->texts[16], "Level low ") << "kept even, as the newer models keep it";
  EXPECT_EQ(named(opened.alarms->groupTags[1]), "Level");

  const model::Screen* main = opened.screens.FindScreenByNumber(1);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->objects.size(), 2u);
  const auto* text = dynamic_cast<const objects::TextObject*>(main->objects.front().get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Hello");
  EXPECT_EQ(text->rect, (raster::Rect{10, 20, 39, 27}));
  const model::Animation& showHide = main->objects.back()->showHide;
  EXPECT_EQ(named(showHide.tag), "Level");
  EXPECT_EQ(showHide.mode, formats::RangeMode::Within);
  EXPECT_EQ(showHide.low, 5);
  EXPECT_EQ(showHide.high, 90);
  // A keypad model without screen 0 gets its password screen.
  EXPECT_TRUE(opened.screens.HasPasswordScreenZero());

  // The next save writes today's file, which opens without a word.
  const Bytes saved = Must(WriteApplicationImage(opened, OutputKind::Project, services));
  EXPECT_EQ(saved[kUnit + 49], 10);
  EXPECT_EQ(Word(saved, 58), 50u);
  // The own node's record, of 26 bytes, with the system tag again.
  EXPECT_EQ(Long(saved, kHeader), Long(whole, kHeader));
  const model::Application again = Open(saved).app;
  EXPECT_TRUE(prompts.TakeShown().empty());
  EXPECT_EQ(std::find(status.begin(), status.end(), "Upgrading application, please wait..."),
            status.end());
  // From then on, the file stays as it is (but for the print values that the reader fills in).
  const Bytes resaved = Must(WriteApplicationImage(again, OutputKind::Project, services));
  const model::Application third = Open(resaved).app;
  EXPECT_EQ(Must(WriteApplicationImage(third, OutputKind::Project, services)), resaved);
}

// Revision 4 also has the screen head of 38 bytes; revision 2 no port functions, which the nodes
// give again.
INSTANTIATE_TEST_SUITE_P(Revisions, OlderFileBefore8, testing::Values(7, 4, 2));

TEST_F(OlderFile, OfRevision7CutOrChangedIsOpenedOrRefused) {
  const Bytes older = AsRevision(
      Must(WriteApplicationImage(ProjectForOlderFiles(home), OutputKind::Project, services)), 7);
  // What a damaged file may ask is refused.
  test::RefusingPrompts refusing;
  const ImageServices quiet{home, records, refusing};
  const auto open = [&](ByteView bytes) {
    static_cast<void>(ReadApplicationImage(bytes, false, quiet));
  };
  for (std::size_t length = 0; length < older.size(); length += 23) {
    open(ByteView(older).first(length));
  }
  std::uint32_t seed = 4049;
  for (int trial = 0; trial < 80; ++trial) {
    Bytes changed = older;
    seed = seed * 1103515245 + 12345;
    changed[(seed >> 8) % Long(older, 0)] = static_cast<std::uint8_t>(seed >> 24);
    open(changed);
  }
  EXPECT_TRUE(ReadApplicationImage(older, false, quiet));
}

TEST_F(OlderFile, OfRevision9KeepsItsNodesAndGetsTheLanguageOptions) {
  const model::Application app = ProjectForOlderFiles(home);
  const Bytes today = Must(WriteApplicationImage(app, OutputKind::Project, services));
  prompts.TakeShown();

  const model::Application opened = Open(AsRevision(today, 9)).app;
  EXPECT_TRUE(prompts.TakeShown().empty());
  // Nodes of revision 8 on had their address and special values, and from 9 their timing.
  const model::NetworkNode* slave = opened.nodes.FindPlcNodeOnPort(formats::Port::Com2);
  EXPECT_EQ(slave->address, 1);
  EXPECT_EQ(slave->special, (std::array<std::uint8_t, 3>{7, 0, 0}));
  EXPECT_EQ(slave->timing.responseTimeoutMs, 2000u);
  EXPECT_EQ(opened.languageFlags[0], 1);
  const Bytes saved = Must(WriteApplicationImage(opened, OutputKind::Project, services));
  EXPECT_EQ(saved[kUnit + 49], 10);
  EXPECT_EQ(Word(saved, 58), 50u);
}

TEST(OlderNodeByte, NamesOnePortOrNone) {
  struct Case {
    std::uint8_t byte;
    std::optional<formats::Port> port;
    std::uint8_t address;
  };
  for (const Case& c : {Case{0x05, formats::Port::Own, 5}, Case{0x47, formats::Port::Com1, 7},
                        Case{0xBF, formats::Port::Com2, 63}, Case{0xC1, std::nullopt, 0}}) {
    const auto split = formats::SplitOlderNodeByte(c.byte);
    ASSERT_EQ(split.has_value(), c.port.has_value()) << int{c.byte};
    if (split) {
      EXPECT_EQ(split->port, *c.port);
      EXPECT_EQ(split->address, c.address);
    }
  }
}

TEST_F(OlderFile, OfRevision7NamingANodeOnBothPortsIsRefused) {
  const Bytes older = AsRevision(
      Must(WriteApplicationImage(ProjectForOlderFiles(home), OutputKind::Project, services)), 7);
  ASSERT_TRUE(ReadApplicationImage(older, false, services));
  const std::size_t nodes = kHeader;
  const std::size_t blockList = nodes + Long(older, 20);
  const std::size_t powerOn = blockList + Word(older, 44);
  const std::size_t alarms = kHeader + SumOf(older, kBeforeScreens) + Long(older, 28);
  const std::pair<const char*, std::size_t> places[] = {
      {"node record", nodes + 4 + Long(older, nodes) + 5},  // The PLC, after the own node.
      {"block list", blockList},
      {"task", powerOn + 4},
      {"alarm group", alarms + 2 + 2},
  };
  for (const auto& [where, at] : places) {
    Bytes changed = older;
    ASSERT_EQ(changed[at] & 0xC0, 0x40) << where;
    changed[at] |= 0xC0;
    EXPECT_EQ(RefusalText(ReadApplicationImage(changed, false, services)), kDamagedFile) << where;
  }
}

TEST_F(OlderFile, OfRevision8Or9WithTheLanguageSectionOfTodayIsRefused) {
  const Bytes today =
      Must(WriteApplicationImage(ProjectForOlderFiles(home), OutputKind::Project, services));
  for (const std::uint8_t revision : {8, 9}) {
    Bytes relabelled = today;
    relabelled[kUnit + 49] = revision;
    EXPECT_EQ(RefusalText(ReadApplicationImage(relabelled, false, services)), kDamagedFile)
        << int{revision};
  }
}

TEST_F(OlderFile, WithALadderBlockTaskInAnyListSaysThatItMustBeCompiledAgain) {
  model::Task ladder = model::Task::Of(formats::TaskCode::RunLadderBlock);
  ladder.text = "Mixer";
  using Place = std::function<void(model::Application&)>;
  const std::pair<const char*, Place> places[] = {
      {"global list",
       [&](model::Application& app) {
         app.List(model::ApplicationList::Global).push_back(ladder);
       }},
      {"global key",
       [&](model::Application& app) {
         app.globalKeys.push_back(model::KeyTaskLists{.keyCode = 3});
         app.globalKeys.back().lists[0].push_back(ladder);
       }},
      {"screen key",
       [&](model::Application& app) {
         model::Screen& screen = test::AddScreen(app, 1, "Main");
         screen.keys.push_back(model::KeyTaskLists{.keyCode = 3});
         screen.keys.back().lists[2].push_back(ladder);
       }},
      {"bit button",
       [&](model::Application& app) {
         model::Screen& screen = test::AddScreen(app, 1, "Main");
         auto button = objects::NewBitButton(app, formats::ObjectTypeCode::BitButton);
         button->VisitTaskLists([&](model::TaskList& list, model::KeyPhase phase, int) {
           if (phase == model::KeyPhase::Release) list.push_back(ladder);
         });
         screen.InsertObjectIntoScreen(std::move(button));
       }},
  };
  for (const auto& [where, place] : places) {
    model::Application app =
        model::NewApplication(509, formats::Orientation::Horizontal, {2026, 12, 28}, "");
    app.screens.clear();
    place(app);
    UpgradeAfterRead(app, 9, services);
    EXPECT_EQ(prompts.TakeShown(),
              (std::vector<std::string>{"Ladder blocks with this application needs to be "
                                        "save/compile before downloading to unit."}))
        << where;
    UpgradeAfterRead(app, 10, services);
    EXPECT_TRUE(prompts.TakeShown().empty()) << where;
  }
}

TEST_F(OlderFile, OfRevision10PassesWithoutAnUpgrade) {
  const model::Application app = ProjectForOlderFiles(home);
  const Bytes today = Must(WriteApplicationImage(app, OutputKind::Project, services));
  prompts.TakeShown();
  const model::Application opened = Open(today).app;
  EXPECT_TRUE(prompts.TakeShown().empty());
  EXPECT_EQ(opened.nodes.FindPlcNodeOnPort(formats::Port::Com2)->timing.responseTimeoutMs, 2000u);
  EXPECT_FALSE(opened.screens.HasPasswordScreenZero());
}

TEST(Upgrades, AnAddressInTheOptionThatAnotherNodeOfThePortHasIsNotTaken) {
  model::Application app =
      model::NewApplication(509, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  for (const std::uint8_t address : {1, 7}) {
    model::NetworkNode node;
    node.type = formats::NodeType::Plc;
    node.port = formats::Port::Com2;
    node.address = address;
    node.protocol = formats::kPlcModbusRtuSlave;
    node.special = {7, 0, 0};
    app.nodes.InsertNode(std::move(node));
  }
  MoveNodeAddressFromOption(app);
  std::vector<int> addresses;
  for (const model::NetworkNode& node : app.nodes) {
    if (node.port == formats::Port::Com2) addresses.push_back(node.address);
  }
  EXPECT_EQ(addresses, (std::vector<int>{1, 7}));
}

TEST_F(OlderFile, OfRevision8OfABaseModelBecomesTheVariantChosen) {
  std::vector<int> asked;
  services.askAnalogVariant = [&asked](int family) -> std::optional<AnalogVariant> {
    asked.push_back(family);
    return AnalogVariant{.inputs = 4, .outputs = 2, .variant = 2};
  };
  test::InstallModbusDriver(home, 902);
  home.Write(
      "..\\Tuk\\Object\\Drivers\\" + std::string(model::DriverObjectFolder(902)) + "\\03902a.o",
      "");
  const Bytes today =
      Must(WriteApplicationImage(ProjectForOlderFiles(home), OutputKind::Project, services));
  const model::Application opened = Open(AsRevision(today, 8)).app;
  EXPECT_EQ(asked, std::vector<int>{140});
  EXPECT_EQ(opened.productId, 902u);
  EXPECT_EQ(opened.functionBlocks.analog.inputs.enabled, 1);
  EXPECT_EQ(opened.functionBlocks.analog.inputs.count, 4);

  // Saved, it is a file of the variant, which opens without a question and stays as it is.
  const Bytes saved = Must(WriteApplicationImage(opened, OutputKind::Project, services));
  EXPECT_EQ(Word(saved, 4), 902u);
  const model::Application again = Open(saved).app;
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(again.functionBlocks.analog, opened.functionBlocks.analog);
  const Bytes resaved = Must(WriteApplicationImage(again, OutputKind::Project, services));
  EXPECT_EQ(Must(WriteApplicationImage(Open(resaved).app, OutputKind::Project, services)), resaved);
}

/// Where the screen of that number starts in an image.
std::size_t ScreenAt(const Bytes& image, unsigned number) {
  std::size_t screen = kHeader + SumOf(image, kBeforeScreens);
  for (unsigned s = 0; s < Word(image, 10); ++s) {
    if (Word(image, screen + 4) == number) return screen;
    screen += 4 + Long(image, screen);
  }
  ADD_FAILURE() << "no screen " << number;
  return 0;
}

TEST_F(OlderFile, OfRevision4OnATouchModelGivesItsDataEntriesTheirTouchKeys) {
  constexpr model::ProductId kTouch = 523;
  ASSERT_TRUE(model::IsTouchScreenModel(kTouch));
  ASSERT_FALSE(model::IsTouchScreenModelWithKeys(kTouch));
  test::InstallModbusDriver(home, kTouch);
  model::Application app =
      model::NewApplication(kTouch, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::NetworkNode& plc = test::AddModbusNode(app, "Drive");
  model::PlcBlock& block = test::AddBlock(plc, "400001", 1, "4");
  const model::TagId speed = test::AddTag(app, plc, block, "400001", "Speed").id;
  auto entry = std::make_unique<objects::RegisterObject>(formats::ObjectTypeCode::RegisterEntry);
  entry->valueTag = speed;
  entry->rect = {10, 10, 49, 17};
  test::AddScreen(app, 1, "Main").InsertObjectIntoScreen(std::move(entry));
  const Bytes today = Must(WriteApplicationImage(app, OutputKind::Project, services));
  const unsigned keys = Long(today, ScreenAt(today, 1) + 22);
  ASSERT_GT(keys, 0u) << "today the entry has its touch key";

  const Bytes older = AsRevision(today, 4);
  ASSERT_EQ(Long(older, ScreenAt(older, 1) + 22), 0u);
  const model::Application opened = Open(older).app;
  const model::Screen* main = opened.screens.FindScreenByNumber(1);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->objects.size(), 1u);
  EXPECT_EQ(main->objects.front()->Kind(), formats::ObjectTypeCode::RegisterEntry);
  EXPECT_EQ(opened.FindTag(main->objects.front()->valueTag)->name, "Speed");

  // The next save gives the entry its key, and the file stays as it is from then on (but for the
  // print values that the reader fills in for the password screen that the file lacked).
  const Bytes saved = Must(WriteApplicationImage(opened, OutputKind::Project, services));
  EXPECT_EQ(Long(saved, ScreenAt(saved, 1) + 22), keys);
  const Bytes resaved = Must(WriteApplicationImage(Open(saved).app, OutputKind::Project, services));
  EXPECT_EQ(Must(WriteApplicationImage(Open(resaved).app, OutputKind::Project, services)), resaved);
}

TEST(Upgrades, FloatsShownWithoutDecimalsGetOne) {
  model::Application app =
      model::NewApplication(509, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::Screen& screen = test::AddScreen(app, 1, "Main");
  const auto add = [&screen](
                       formats::DataType type, char decimals,
                       formats::ObjectTypeCode kind = formats::ObjectTypeCode::RegisterDisplay) {
    auto shown = std::make_unique<objects::RegisterObject>(kind);
    shown->type = type;
    shown->format.decimals = decimals;
    shown->rect = {0, 0, 29, 7};
    return static_cast<objects::RegisterObject*>(&screen.InsertObjectIntoScreen(std::move(shown)));
  };
  objects::RegisterObject* plain = add(formats::DataType::Float, '0');
  objects::RegisterObject* decimal = add(formats::DataType::Float, '2');
  objects::RegisterObject* integer = add(formats::DataType::Unsigned, '0');
  objects::RegisterObject* entry =
      add(formats::DataType::Float, '0', formats::ObjectTypeCode::RegisterEntry);
  objects::RegisterObject* popup =
      add(formats::DataType::Float, '0', formats::ObjectTypeCode::PopupRegisterEntry);
  UpgradeToRevision10(app);
  EXPECT_EQ(plain->format.Decimals(), 1u);
  EXPECT_EQ(plain->format.digits, '6');
  EXPECT_GT(plain->rect.right, 29);
  EXPECT_EQ(decimal->format.Decimals(), 2u);
  EXPECT_EQ(integer->format.Decimals(), 0u);
  EXPECT_EQ(entry->format.Decimals(), 1u);
  EXPECT_EQ(popup->format.Decimals(), 0u) << "a popup entry is not one of the kinds upgraded";
}

TEST(StripTouchData, LeavesWhatAModelWithoutTouchScreenHas) {
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  test::AddPasswordScreen(app);
  model::Screen& zero = *app.screens.FindScreenByNumber(0);
  zero.keys.push_back(model::KeyTaskLists{.keyCode = 3});
  test::AddScreen(app, 65001, "Keypad");
  test::AddScreen(app, 65534, "Last popup");
  model::Screen& main = test::AddScreen(app, 1, "Main");
  main.InsertObjectIntoScreen(objects::NewBitButton(app, formats::ObjectTypeCode::BitButton));
  main.InsertObjectIntoScreen(objects::NewBitButton(app, formats::ObjectTypeCode::BitLamp));
  StripTouchData(app);
  EXPECT_EQ(app.screens.FindScreenByNumber(65001), nullptr);
  EXPECT_NE(app.screens.FindScreenByNumber(65534), nullptr);
  EXPECT_TRUE(app.screens.FindScreenByNumber(0)->keys.empty());
  ASSERT_EQ(main.objects.size(), 1u);
  EXPECT_EQ(main.objects.front()->Kind(), formats::ObjectTypeCode::BitLamp);
}

TEST(PortDataFormats, StandInTheBytesOfTheirPorts) {
  struct Case {
    formats::Port port;
    std::size_t at;
    std::uint8_t value;
  };
  for (const Case& c :
       {Case{formats::Port::Com1, kUnit + 22, 1}, Case{formats::Port::Com2, kUnit + 24, 1},
        Case{formats::Port::Ethernet, kUnit + 10, 4}}) {
    test::Services services;
    model::Application app =
        model::NewApplication(509, formats::Orientation::Horizontal, {2026, 12, 28}, "");
    model::SetPortDataFormat(app, 1, c.port);
    EXPECT_EQ(model::PortDataFormat(app, c.port), 1);
    const Bytes image = Must(WriteApplicationImage(app, OutputKind::Project, services.Get()));
    EXPECT_EQ(image[c.at], c.value) << static_cast<int>(c.port);
  }
}

TEST(PortDataFormats, TheTagsOfABroadcastNodeTakeTheAccessGiven) {
  model::Application app =
      model::NewApplication(509, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::NetworkNode& broadcast = test::AddModbusNode(app, "All");
  broadcast.address = 0;
  model::PlcBlock& all = test::AddBlock(broadcast, "400001", 1, "4");
  const model::TagId sent = test::AddTag(app, broadcast, all, "400001", "Sent").id;
  model::NetworkNode& single = test::AddModbusNode(app, "One");
  single.address = 2;
  model::PlcBlock& one = test::AddBlock(single, "400001", 1, "4");
  const model::TagId read = test::AddTag(app, single, one, "400001", "Read").id;
  model::SetModbusTagDataFormat(app, model::TagAccess::WriteOnly);
  EXPECT_EQ(app.FindTag(sent)->access, model::TagAccess::WriteOnly);
  EXPECT_EQ(app.FindTag(read)->access, model::TagAccess::ReadWrite);
}

}  // namespace
}  // namespace orvek::appfile
