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

/// Takes bytes out of the panel part, which the trailer follows.
void Remove(Bytes& image, std::size_t at, std::size_t count) {
  image.erase(image.begin() + static_cast<std::ptrdiff_t>(at),
              image.begin() + static_cast<std::ptrdiff_t>(at + count));
  SetLong(image, 0, Long(image, 0) - static_cast<unsigned>(count));
  SetLong(image, kUnit + 54, Long(image, kUnit + 54) - static_cast<unsigned>(count));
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
    image[at + 25] = 0;                                                // The byte not used.
    image.erase(image.begin() + static_cast<std::ptrdiff_t>(at + 7));  // The address's high byte.
    image.erase(image.begin() + static_cast<std::ptrdiff_t>(at + 5));  // The port.
    SetLong(image, at, length - 2);
    SetLong(image, 0, Long(image, 0) - 2);
    SetLong(image, kUnit + 54, Long(image, kUnit + 54) - 2);
    SetLong(image, 20, Long(image, 20) - 2);
    at += 4 + length - 2;
  }
}

/// Object heads of 22 bytes, without animations or tags here: a one-byte kind, no number, and a
/// value tag of four bytes.
void OlderObjectHeads(Bytes& image) {
  std::size_t screen = kHeader + SumOf(image, kBeforeScreens);
  for (unsigned s = 0; s < Word(image, 10); ++s) {
    const unsigned objects = Word(image, screen + 8) & 0x3FFF;
    std::size_t at = screen + 68 + 2 * image[screen + 36] + Word(image, screen + 34);
    for (unsigned o = 0; o < objects; ++o) {
      const unsigned length = Long(image, at);
      EXPECT_EQ(image[at + 22], 0) << "no animations in these fixtures";
      for (std::size_t tag = 0; tag < 6; ++tag) EXPECT_EQ(image[at + 24 + tag], 0);
      image.erase(image.begin() + static_cast<std::ptrdiff_t>(at + 28),
                  image.begin() + static_cast<std::ptrdiff_t>(at + 30));
      image.erase(image.begin() + static_cast<std::ptrdiff_t>(at + 14));
      image.erase(image.begin() + static_cast<std::ptrdiff_t>(at + 5));
      SetLong(image, at, length - 4);
      at += length;
    }
    const unsigned cut = 4 * objects;
    SetLong(image, screen, Long(image, screen) - cut);
    SetLong(image, screen + 18, Long(image, screen + 18) - cut);
    SetLong(image, 28, Long(image, 28) - cut);
    SetLong(image, 0, Long(image, 0) - cut);
    SetLong(image, kUnit + 54, Long(image, kUnit + 54) - cut);
    screen += 4 + Long(image, screen);
  }
}

/// Screen heads of 38 bytes, without the popup settings, print values and the flags after them.
void ShortScreenHeads(Bytes& image) {
  constexpr unsigned kCut = 68 - 38;
  std::size_t screen = kHeader + SumOf(image, kBeforeScreens);
  for (unsigned s = 0; s < Word(image, 10); ++s) {
    image.erase(image.begin() + static_cast<std::ptrdiff_t>(screen + 38),
                image.begin() + static_cast<std::ptrdiff_t>(screen + 68));
    SetLong(image, screen, Long(image, screen) - kCut);
    SetLong(image, 28, Long(image, 28) - kCut);
    SetLong(image, 0, Long(image, 0) - kCut);
    SetLong(image, kUnit + 54, Long(image, kUnit + 54) - kCut);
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
  OlderObjectHeads(image);
  if (revision < 5) ShortScreenHeads(image);
  OlderNodes(image);
  return image;
}

/// A Modbus PLC on port 1 whose first tag is the holding register 400020, a Modbus slave node on
/// port 2 whose address stood in its special value, and screen 1 with a text.
model::Application ProjectForOlderFiles(const orvek::test::TemporaryHome& home) {
  test::InstallModbusDriver(home, 509);
  home.Write(
      "..\\Tuk\\Object\\Drivers\\" + std::string(model::DriverObjectFolder(509)) + "\\03902a.o",
      "");
  model::Application app =
      model::NewApplication(509, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::NetworkNode& plc = test::AddModbusNode(app, "Drive");
  model::PlcBlock& block = test::AddBlock(plc, "400020", 2, "4");
  test::AddTag(app, plc, block, "400021", "Speed");
  test::AddTag(app, plc, block, "400020", "Level");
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
  app.nodes.InsertNode(std::move(slave));
  model::Screen& screen = test::AddScreen(app, 1, "Main");
  auto text = std::make_unique<objects::TextObject>();
  text->text = "Hello";
  text->rect = {10, 20, 39, 27};
  screen.InsertObjectIntoScreen(std::move(text));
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
  const model::Application app = ProjectForOlderFiles(home);
  const Bytes today = Must(WriteApplicationImage(app, OutputKind::Project, services));
  prompts.TakeShown();
  const Bytes older = AsRevision(today, GetParam());
  ASSERT_LT(older.size(), today.size());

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
  EXPECT_EQ(opened.unit.languageCount, 1);
  EXPECT_EQ(opened.unit.languageNames[0], services.keyboardLanguage);
  const model::Screen* main = opened.screens.FindScreenByNumber(1);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->objects.size(), 1u);
  const auto* text = dynamic_cast<const objects::TextObject*>(main->objects.front().get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Hello");
  EXPECT_EQ(text->rect, (raster::Rect{10, 20, 39, 27}));
  // A keypad model without screen 0 gets its password screen.
  EXPECT_TRUE(opened.screens.HasPasswordScreenZero());

  // The next save writes today's file, which opens without a word.
  const Bytes saved = Must(WriteApplicationImage(opened, OutputKind::Project, services));
  EXPECT_EQ(saved[kUnit + 49], 10);
  EXPECT_EQ(Word(saved, 58), 50u);
  EXPECT_EQ(Long(saved, kHeader), Long(today, kHeader));  // The own node's record, 26 bytes.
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

TEST_F(OlderFile, OfRevision7WithANodeOnBothPortsIsRefused) {
  Bytes older = AsRevision(
      Must(WriteApplicationImage(ProjectForOlderFiles(home), OutputKind::Project, services)), 7);
  const std::size_t plc = kHeader + 4 + Long(older, kHeader);  // After the own node.
  ASSERT_EQ(older[plc + 5] & 0xC0, 0x40);
  older[plc + 5] |= 0xC0;
  EXPECT_EQ(RefusalText(ReadApplicationImage(older, false, services)), kDamagedFile);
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
    UpgradeAfterRead(app, 9, 2, services);
    EXPECT_EQ(prompts.TakeShown(),
              (std::vector<std::string>{"Ladder blocks with this application needs to be "
                                        "save/compile before downloading to unit."}))
        << where;
    UpgradeAfterRead(app, 10, 2, services);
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

TEST(Upgrades, ABaseModelBecomesTheVariantChosen) {
  EXPECT_EQ(VariantProductId(501, 2), 822);
  EXPECT_EQ(VariantProductId(505, 8), 888);
  EXPECT_EQ(VariantProductId(512, 1), 601);
  EXPECT_EQ(VariantProductId(521, 4), 684);
  EXPECT_EQ(VariantProductId(508, 5), 508);  // A variant that the family lacks.
  EXPECT_EQ(VariantProductId(523, 1), 523);  // Not a base model.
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
  UpgradeToRevision10(app, 2);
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
