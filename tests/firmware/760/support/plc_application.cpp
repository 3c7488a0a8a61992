/*
 * Turns a short test plan into a full application, builds the images of that application, and runs
 * them on an emulated board whose display can then be checked. A plan becomes a model with nodes,
 * tags and screens; building it yields firmware, ladder and application images, which are written
 * into the board's flash before it powers up. The running panel talks through a pseudo-terminal,
 * which a PLC peer or a hand-written frame uses from the other end, and panel time advances only
 * while the runner is run. The display checks draw the expected text themselves or load a baseline
 * picture, then compare pixels with what the emulator shows.
 */
#include "tests/firmware/760/support/plc_application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include <QImage>

#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/application_header.h"
#include "formats/flash_map.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "raster/text.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/build/simulation.h"
#include "studio/build/unit_build.h"
#include "studio/model/default_node_tags.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/text_kinds.h"
#include "studio/pictures/picture_library.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/outcomes.h"
#include "tests/support/same_answer_prompts.h"

namespace orvek::firmware::test {
namespace {

using formats::ObjectTypeCode;
using orvek::test::Must;

/// The Modbus TCP master of the Ethernet port.
constexpr std::uint8_t kModbusTcpMaster = 132;

// Adds one PLC node and sets up the port it hangs on. The returned reference is to the node inside
// the application's own collection, so callers can go on to add blocks to it.
model::NetworkNode& AddNode(model::Application& app, std::uint8_t address, std::uint8_t protocol,
                            const PlcApplication& plan) {
  model::NetworkNode node;
  node.type = formats::NodeType::Plc;
  node.port = plan.port;
  node.address = address;
  node.protocol = protocol;
  node.registerLength = '6';
  // The slave's second model serves the panel's map; the first, the older units' own area.
  if (protocol == formats::kPlcModbusRtuSlave) node.modelIndex = 2;
  node.name = "Node " + std::to_string(address);
  node.definitionFile =
      protocol == formats::kPlcModbusRtuMaster ? "..\\plc\\0009_001.plc" : "..\\plc\\0039_001.plc";
  node.timing = {.interFrameDelayMs = 0,
                 .responseTimeoutMs = plan.responseTimeoutMs,
                 .retryCount = plan.retries};
  // The Ethernet port replaces the protocol and definition file chosen above, whatever the caller
  // asked for, and returns before the serial settings. The port tables are indexed 0 for Com1, 1
  // for Com2 and 2 for Ethernet.
  if (plan.port == formats::Port::Ethernet) {
    node.protocol = kModbusTcpMaster;
    node.definitionFile = "..\\plc\\0132_001.plc";
    node.ipAddress = plan.plcAddress;
    node.tcpPort = plan.plcPort;
    app.unit.portFunctions[2] = formats::PortFunction::Plc;
    return app.nodes.InsertNode(std::move(node));
  }
  // Several nodes on one port write the same settings again, so the order in which they are added
  // does not matter here.
  const std::size_t port = plan.port == formats::Port::Com1 ? 0 : 1;
  app.unit.portFunctions[port] = formats::PortFunction::Plc;
  app.portSettings[port] = {.baudRate = 2, .parity = 0, .dataBits = 1, .stopBits = 0};
  return app.nodes.InsertNode(std::move(node));
}

// Gives the node a block that covers the value and the application a tag on that block. "400001"
// with 4 bytes becomes a register block of size 2 with prefix "4"; "000003" becomes a coil block
// of size 1 with prefix "0", and its byte count is ignored.
model::TagId AddValueTag(model::Application& app, model::NetworkNode& node,
                         const ShownValue& value) {
  // The first digit of the address alone decides: 0 and 1 are coils, any other is a register.
  // ValueObject applies the same test, so that the object on the screen suits the tag made here.
  const bool coil = value.address[0] == '0' || value.address[0] == '1';
  model::PlcBlock& block =
      model::InsertBlockSorted(node, {.start = value.address,
                                      .size = static_cast<std::uint8_t>(coil ? 1 : value.bytes / 2),
                                      .registerType = coil ? '1' : '2',
                                      .name = "block",
                                      .registerPrefix = value.address.substr(0, 1)});
  // The block has to exist first, because the tag takes over its prefix and id.
  const model::Tag& tag = app.tags.InsertTagSorted(
      model::InitTagRecord(coil ? formats::DataKind::Coil : formats::DataKind::Register,
                           formats::TagAccess::ReadWrite, value.address, 0, "Tag " + value.address,
                           coil ? 1 : value.bytes, 0, node, block.registerPrefix, block.id),
      app.nodes);
  return tag.id;
}

std::unique_ptr<objects::PanelObject> ValueObject(const ShownValue& value, model::TagId tag) {
  const bool coil = value.address[0] == '0' || value.address[0] == '1';
  std::unique_ptr<objects::PanelObject> object =
      objects::MakeObject(coil ? ObjectTypeCode::CoilDisplay : ObjectTypeCode::RegisterDisplay);
  // Number format and limits apply only to register objects; for an object of another class the
  // cast gives null and the step is skipped.
  if (auto* shown = dynamic_cast<objects::RegisterObject*>(object.get())) {
    // Five digits hold the whole range of a 16-bit register, up to 65535. A double word gets
    // eight, so its maximum is 99999999 and not the full 32-bit range.
    const char digits = value.bytes == 4 ? '8' : '5';
    shown->format = {.digits = digits, .decimals = '0'};
    shown->maximum = value.bytes == 4 ? 99999999 : 65535;
    // Leading zeros stay visible, so the text on the display has a fixed width: a test looks for
    // "00042", not "42".
    shown->leadingZerosBlank = false;
  }
  object->font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
  object->rect = value.rect;
  object->valueTag = tag;
  return object;
}

// Reads a whole file; one that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const Path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

// Works in a fixed order: nodes first, then the values and writes that look nodes up by address,
// then the popup, and last the default tags and the step to screen 1.
model::Application MakeApplication(const PlcApplication& plan) {
  model::Application app =
      model::NewApplication(plan.product, plan.orientation, {2026, 12, 28, 9, 30, 5}, "");
  model::Screen screen;
  screen.number = 1;
  screen.name = "Values";
  model::Screen& shown = app.screens.InsertScreenSorted(std::move(screen));
  if (plan.slaveAddress != 0) {
    AddNode(app, plan.slaveAddress, formats::kPlcModbusRtuSlave, plan);
    // The own node keeps the panel's address on port 1, and on port 2 among its special values.
    model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
    // The own node now has the same address as the PLC node just added, so searches by address
    // must also ask for the node type.
    own.address = plan.slaveAddress;
    if (plan.port == formats::Port::Com2) own.special[0] = plan.slaveAddress;
  }
  // A slave plan gets no master nodes. Without this choice the default list {1} would add a master
  // at address 1 to the same port.
  for (const std::uint8_t address :
       plan.slaveAddress == 0 ? plan.nodes : std::vector<std::uint8_t>{}) {
    AddNode(app, address, formats::kPlcModbusRtuMaster, plan);
  }
  for (const ShownValue& value : plan.shown) {
    model::NetworkNode* node = nullptr;
    for (model::NetworkNode& candidate : app.nodes) {
      // IsPlc keeps the panel's own node out, which in a slave plan has the same address as the
      // PLC node.
      if (candidate.IsPlc() && candidate.address == value.node) node = &candidate;
    }
    EXPECT_NE(node, nullptr) << "no node " << int{value.node};
    // EXPECT_NE records the failure but does not return, so the value without a node has to be
    // skipped before the pointer is used.
    if (node == nullptr) continue;
    // The tag is made before the object, as an argument of its maker, because the object refers to
    // the tag by id.
    shown.InsertObjectIntoScreen(ValueObject(value, AddValueTag(app, *node, value)));
  }
  for (const WrittenValue& written : plan.writes) {
    model::NetworkNode* node = nullptr;
    for (model::NetworkNode& candidate : app.nodes) {
      // Writes go to the node at address 1, whatever other nodes the plan has. A plan without such
      // a node leaves its writes out of the power-on list.
      if (candidate.IsPlc() && candidate.address == 1) node = &candidate;
    }
    if (node == nullptr) continue;
    model::Task write = model::Task::Of(formats::TaskCode::Write);
    write.tagA = AddValueTag(app, *node, {.address = written.address, .bytes = written.bytes});
    // The task stores its constant as a double, which holds every 32-bit value exactly.
    write.constant = static_cast<double>(written.value);
    app.List(model::ApplicationList::PowerOn).push_back(write);
  }
  if (plan.popup != 0) {
    model::Screen popup;
    popup.number = plan.popup;
    popup.name = "Popup";
    popup.type = model::ScreenType::Popup;
    popup.popupArea = kPopupArea;
    popup.background = 0xFFFFFF;
    auto text = std::make_unique<objects::TextObject>();
    text->text = kPopupText;
    text->font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
    text->rect = kPopupTextRect;
    // The object goes into the screen that the collection returns, since the local one has been
    // moved from.
    app.screens.InsertScreenSorted(std::move(popup)).InsertObjectIntoScreen(std::move(text));
  }
  // Runs after all nodes are in, since it adds tags for the nodes that it finds.
  model::AddDefaultPlcTagsForNodes(app);
  // Appended last, so that the plan's writes stand before the step to screen 1 in the power-on
  // list.
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  return app;
}

// Takes the application by value, so compiling works on a copy and the caller's model stays as it
// was. Both steps share the same services, and with them the same object records.
std::vector<std::uint8_t> ApplicationImage(const orvek::test::TemporaryHome& home,
                                           model::Application app) {
  appfile::PanelObjectRecords records;
  // Nothing in these writes should ask.
  orvek::test::SameAnswerPrompts prompts(os::Answer::No);
  const appfile::ImageServices services{home, records, prompts};
  // As the download does: the application is compiled, then written.
  Must(appfile::CompileApplication(app, appfile::OutputKind::Download, services));
  return Must(appfile::WriteApplicationImage(app, appfile::OutputKind::Download, services));
}

// Needs an application that already has screen 1 and a PLC node at the value's address, as
// MakeApplication makes them. The built-in screens are created first, because the entry names one
// of them as its popup.
void AddKeypadEntry(model::Application& app, const orvek::test::TemporaryHome& home,
                    const ShownValue& value) {
  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
  Must(objects::CreateNewApplicationScreens(app, library, {}));
  model::NetworkNode* node = nullptr;
  for (model::NetworkNode& candidate : app.nodes) {
    if (candidate.IsPlc() && candidate.address == value.node) node = &candidate;
  }
  // Returns from this function only: the calling test records the failure but goes on without the
  // entry.
  ASSERT_NE(node, nullptr);
  std::unique_ptr<objects::PanelObject> made = objects::MakeObject(ObjectTypeCode::RegisterEntry);
  // The reference is to the object itself, not to the pointer that owns it, so the settings below
  // reach the object that is moved into the screen at the end.
  auto& entry = dynamic_cast<objects::RegisterObject&>(*made);
  entry.rect = value.rect;
  entry.font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
  entry.format = {.digits = '5', .decimals = '0'};
  entry.leadingZerosBlank = false;
  entry.usesPopup = true;
  // KeypadKey looks up this same screen number, so the keys it finds belong to the popup that this
  // entry opens.
  entry.popupScreen = objects::kNumericKeypadScreen;
  entry.valueTag = AddValueTag(app, *node, value);
  app.screens.FindScreenByNumber(1)->InsertObjectIntoScreen(std::move(made));
}

// Needs the keypad screen that AddKeypadEntry creates, with the keypad as its first object; an
// object of another class there makes the cast throw. A function without a key fails the test and
// gives the point (0, 0).
raster::Point KeypadKey(const model::Application& app, formats::KeyFunction function) {
  const model::Screen& popup = *app.screens.FindScreenByNumber(objects::kNumericKeypadScreen);
  const auto& keypad = dynamic_cast<const objects::KeypadObject&>(*popup.objects.front());
  for (const objects::KeypadObject::TouchKey& key : keypad.TouchKeys()) {
    if (key.code == static_cast<std::uint8_t>(function)) {
      // Whole-number halves: a key from 100 to 139 gives 119, which lies inside the key.
      return {(key.area.left + key.area.right) / 2, (key.area.top + key.area.bottom) / 2};
    }
  }
  ADD_FAILURE() << "no key " << int(function);
  return {};
}

// The build leaves its results as files in the home's folder for the product's model code, and
// they are read back from there. A build failure is recorded but does not stop the function.
ApplicationImages BuildApplicationImages(const orvek::test::TemporaryHome& home,
                                         model::Application app) {
  std::vector<os::Notice> notices;
  EXPECT_OK(build::BuildUnitImages(app, home, build::test::PanelToolchain(), nullptr, notices));
  ApplicationImages images;
  const std::string folder =
      "..\\Tuk\\Object\\" + std::string(model::GetModelCodeString(app.productId)) + "\\";
  images.panel = {.firmware = ReadBytes(home.Resolve(folder + "Firmware.abs")),
                  .ladder = ReadBytes(home.Resolve(folder + "Ladder.bin")),
                  .firmwareElf = home.Resolve(folder + "obj545.o")};
  // Must come before the application is moved into ApplicationImage below.
  images.board = build::SimulationBoard(app).value_or("760tx");
  images.application = ApplicationImage(home, std::move(app));
  return images;
}

void InstallApplicationImages(emulator::Board760& board, const ApplicationImages& images) {
  InstallApplicationImages(board.Flash(), *board.Model().flash, images);
}

// Needs an application image at least as long as the common header, from which the length of the
// panel's part is read.
void InstallApplicationImages(emulator::NorFlash& nor, const formats::FlashMap& flash,
                              const ApplicationImages& images) {
  emulator::InstallImage(nor, flash.firmware, images.panel.firmware);
  emulator::InstallImage(nor, flash.ladder, images.panel.ladder);
  // As a download sends it: the panel's part, without the PC's trailer, whose length the area's
  // own trailer would otherwise count and the upload send.
  const std::uint32_t panelPart =
      formats::RecordAt<formats::CommonHeader>(images.application.data()).panelPartLength;
  // With an image of 1000 bytes and a panel part of 900, the first 900 are installed. The minimum
  // keeps the range inside the image if the header names a greater length.
  emulator::InstallImage(
      nor, flash.application,
      {images.application.begin(),
       images.application.begin() + std::min<std::size_t>(panelPart, images.application.size())});
}

// Picks the board class by the name of the images' board, then wires everything up from the inside
// out: state folder, board, loader, flash contents, terminal, runner. Power comes last, so the
// firmware starts with its images and its line in place.
RunningPanel::RunningPanel(const ApplicationImages& images, bool followWallClock, int port) {
  state_ = std::make_unique<orvek::test::TemporaryFolder>();
  // The 285/545 line's builds run on their own boards.
  if (const emulator::line285::Model285* model = emulator::line285::FindModel285(images.board)) {
    auto board =
        std::make_unique<emulator::line285::Board285>(*model, emulator::StateFolder(state_->Get()));
    // The loader is made while the pointer still has the concrete board type. The move after it
    // hands over ownership only; the board stays at the same address, so the loader's reference
    // holds.
    loader_ = std::make_unique<emulator::BootLoader>(*board);
    board_ = std::move(board);
    flash_ = model->flash;
  } else if (const emulator::oki::OkiModel* model = emulator::oki::FindOkiModel(images.board)) {
    // The 230 line and the I/O units run on the Oki board of their build.
    auto board =
        std::make_unique<emulator::oki::BoardOki>(*model, emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board);
    board_ = std::move(board);
    flash_ = model->flash;
  } else {
    // The last choice: a name that neither of the other lines knows must be a 760 board, as the
    // result is used without a test.
    const emulator::BoardModel& board760 = *emulator::FindBoardModel(images.board);
    auto board =
        std::make_unique<emulator::Board760>(board760, emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board);
    board_ = std::move(board);
    flash_ = board760.flash;
  }
  InstallApplicationImages(board_->Flash(), *flash_, images);
  // Any port number other than 2 means port 1, here and in the link's name.
  uart_ = &board_->Serial(port == 2 ? 2 : 1);
  link_ = state_->Get() / (port == 2 ? "com2" : "com1");
  pty_ = std::make_unique<emulator::PtyLink>(*uart_, link_);
  runner_ = std::make_unique<emulator::PanelRunner>(
      *board_, std::vector<emulator::PtyLink*>{pty_.get()}, followWallClock);
  // A peer on a busy machine may take long to answer in wall time; the panel's time waits for it,
  // so that its answer time-outs count panel time only. A node that never answers costs this much
  // wall time for each request it is sent.
  runner_->HoldUntilAnswered(!followWallClock, std::chrono::milliseconds(2000));
  board_->PowerUp();
}

// The runner holds a plain pointer to the terminal link, and the link uses the board's UART, so
// they go in this order while the board still exists. The loader, the board and the state folder
// follow as members, in reverse order of declaration.
RunningPanel::~RunningPanel() {
  runner_.reset();
  pty_.reset();
}

// The board classes have no common access to the bus here, so each is tried in turn. Bytes go to
// rising addresses one at a time; a value of several bytes must already be in the panel's byte
// order.
void RunningPanel::Write(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  emulator::AddressSpace* bus = nullptr;
  if (auto* board = dynamic_cast<emulator::Board760*>(board_.get())) bus = &board->Bus();
  if (auto* board = dynamic_cast<emulator::line285::Board285*>(board_.get())) bus = &board->Bus();
  if (auto* board = dynamic_cast<emulator::oki::BoardOki*>(board_.get())) bus = &board->Bus();
  ASSERT_NE(bus, nullptr);
  for (std::size_t i = 0; i < bytes.size(); ++i) bus->Write8(address + i, bytes[i]);
}

void RunningPanel::WaitForPeer(std::function<std::uint64_t()> requestsDealtWith) {
  dealtWith_ = std::move(requestsDealtWith);
  // The count so far is the starting point, so requests dealt with earlier do not end a later
  // wait. The function is called at once and must therefore not be empty.
  lastDealtWith_ = dealtWith_();
  // The counter replaces the runner's own wait for bytes, which would also hold up requests that
  // the peer drops without an answer.
  runner_->HoldUntilAnswered(false);
}

// Without a counter the time runs in one piece. With one it runs in steps of a millisecond, so
// that a request is noticed soon after it leaves and the peer can be waited for between steps.
void RunningPanel::Run(int milliseconds) {
  if (!dealtWith_) {
    const auto& stop =
        runner_->Run(emulator::Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
    return;
  }
  for (int step = 0; step < milliseconds; ++step) {
    const std::uint64_t sentBefore = uart_->Sent();
    const auto& stop = runner_->Run(emulator::Milliseconds(1));
    ASSERT_FALSE(stop) << stop->Describe();
    // Waits only after a step that sent something and left the transmitter idle. A request of 8
    // bytes at 19200 baud and ten bits a byte takes about 4.2 ms, so it spans several steps, and a
    // wait in the middle would be for a request the peer does not have yet.
    if (uart_->Sent() == sentBefore || !uart_->TransmitterIdle()) continue;
    // A request has left: the peer deals with it before panel time goes on.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Any change of the count ends the wait. After ten seconds of wall time the panel runs on
    // without a failure, so a silent peer shows up in what the test checks later.
    while (dealtWith_() == lastDealtWith_ && std::chrono::steady_clock::now() < patience) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Read again, so that requests dealt with since the loop's last look count as seen.
    lastDealtWith_ = dealtWith_();
  }
}

void RunningPanel::AwaitFromPort1(std::size_t bytes) {
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int ready = 0;
  // FIONREAD tells how many bytes are waiting without taking any, so the panel still receives them
  // all. Unread bytes from an earlier write count too.
  while (ioctl(pty_->Descriptor(), FIONREAD, &ready) == 0 && std::size_t(ready) < bytes &&
         std::chrono::steady_clock::now() < patience) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_GE(std::size_t(ready), bytes) << "the terminal did not pass the bytes on";
}

// No panel time passes between the two calls. The terminal and the runner stay as they are, so a
// peer keeps its port open across the restart.
void RunningPanel::PowerCycle() {
  board_->PowerDown();
  board_->PowerUp();
}

bool RunningPanel::ShowsText(const raster::Rect& rect, const std::string& text,
                             formats::FontSize fontSize) {
  const std::uint8_t* fonts = &board_->Flash().Contents()[flash_->fonts.start];
  return test::ShowsText(board_->Picture(), rect, text, raster::Font::FromImage(fonts, fontSize));
}

std::array<raster::Font, 4> BoardFonts(const std::uint8_t* fonts) {
  using formats::FontSize;
  return {raster::Font::FromImage(fonts, FontSize::Font5x7),
          raster::Font::FromImage(fonts, FontSize::Font10x14),
          raster::Font::FromImage(fonts, FontSize::Font20x28),
          raster::Font::FromImage(fonts, FontSize::Font7x14)};
}

bool ShowsText(emulator::Board760& board, const raster::Rect& rect, const std::string& text,
               formats::FontSize fontSize) {
  const std::uint8_t* fonts = &board.Flash().Contents()[board.Model().flash->fonts.start];
  return ShowsText(board, rect, text, raster::Font::FromImage(fonts, fontSize));
}

bool ShowsText(emulator::Board760& board, const raster::Rect& rect, const std::string& text,
               const raster::Font& font) {
  return ShowsText(board.Lcd().Picture(), rect, text, font);
}

// Draws the text in ink 1 on paper 0 and compares only the pattern: any colour that differs from
// the paper counts as ink. Colours are compared as 15-bit values, so differences below that
// precision do not count.
bool ShowsText(const emulator::LcdPicture& picture, const raster::Rect& rect,
               const std::string& text, const raster::Font& font) {
  const raster::Size size = {font.Width() * static_cast<int>(text.size()), font.Height()};
  raster::PixelImage expected(size, 0);
  raster::DrawText(expected.MakeCanvas(), {0, 0}, text, font, 1, 0);
  // The edges of a rectangle belong to it. Height may fill it fully, but at least one column must
  // stay free on the right: a text 50 pixels wide from left 320 needs a right edge of 370 or more.
  // That keeps the corner sampled as paper clear of the text.
  if (rect.right >= picture.width || rect.bottom >= picture.height ||
      rect.left + size.width > rect.right || rect.top + size.height > rect.bottom + 1) {
    return false;
  }
  const auto at = [&picture](int x, int y) {
    return raster::ToRgb555(picture.pixels[static_cast<std::size_t>(y * picture.width + x)]);
  };
  // The object's own colours: its bottom right corner lies beyond the text.
  const std::uint16_t paper = at(rect.right, rect.bottom);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const bool ink = at(rect.left + x, rect.top + y) != paper;
      if (ink != (expected.At(x, y) != 0)) return false;
    }
  }
  return true;
}

// Builds the whole expected screen in palette indices, 26 for the background and 240 for the ink,
// and compares every pixel, so anything extra on the display is found as well.
testing::AssertionResult ShowsOnly(emulator::Board760& board, const std::vector<CellText>& texts,
                                   bool vertical) {
  const raster::Size frame = {800, 600};
  const raster::Size screen = vertical ? raster::Size{600, 800} : frame;
  raster::PixelImage expected(screen, 26);
  const std::uint8_t* fonts = &board.Flash().Contents()[formats::kLargeFlashMap.fonts.start];
  for (const CellText& text : texts) {
    const raster::Font font = raster::Font::FromImage(fonts, text.font);
    raster::DrawText(expected.MakeCanvas(), {text.column * font.Width(), text.row * font.Height()},
                     text.text, font, 240, 26);
  }
  const emulator::LcdPicture picture = board.Lcd().Picture();
  // Checked before the loop, which computes its pixel positions from the fixed frame size.
  if (picture.width != frame.width || picture.height != frame.height) {
    return testing::AssertionFailure()
           << "the display is " << picture.width << " x " << picture.height;
  }
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      // The upright screen lies turned in the frame: screen pixel (0, 0) is frame pixel (799, 0),
      // and screen pixel (599, 799) is frame pixel (0, 599).
      const int frameX = vertical ? frame.width - 1 - y : x;
      const int frameY = vertical ? x : y;
      const raster::Rgb shown =
          picture.pixels[static_cast<std::size_t>(frameY * frame.width + frameX)];
      if (raster::ToRgb555(shown) != raster::Color16Bit[expected.At(x, y)]) {
        return testing::AssertionFailure() << "screen pixel (" << x << ", " << y << ") differs";
      }
    }
  }
  return testing::AssertionSuccess();
}

void RunningPanel::SavePicture(const std::string& name) { SaveDisplay(*board_, name); }

void SaveDisplay(emulator::PanelBoard& board, const std::string& name) {
  const emulator::LcdPicture picture = board.Picture();
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const raster::Rgb rgb = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
      image.setPixel(x, y, qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb)));
    }
  }
  image.save(QString::fromStdString(orvek::test::PicturePath(name).string()));
}

testing::AssertionResult MatchesBaseline(const emulator::PanelBoard& board, const Path& baseline) {
  const emulator::LcdPicture picture = board.Picture();
  // The corners belong to the area, hence width and height less one.
  return MatchesBaseline(board, baseline, {0, 0, picture.width - 1, picture.height - 1});
}

testing::AssertionResult MatchesBaseline(const emulator::PanelBoard& board, const Path& baseline,
                                         const raster::Rect& area) {
  const QImage image(QString::fromStdString(baseline.string()));
  if (image.isNull()) return testing::AssertionFailure() << "no picture in " << baseline;
  const emulator::LcdPicture picture = board.Picture();
  // The baseline must have the size of the whole display even when only a part is compared, since
  // both pictures are read at the same coordinates.
  if (image.width() != picture.width || image.height() != picture.height) {
    return testing::AssertionFailure()
           << "the baseline is " << image.width() << " x " << image.height() << " pixels";
  }
  // The area is cut to the display. One that lies wholly outside it compares nothing and counts as
  // a match.
  for (int y = std::max(area.top, 0); y <= std::min(area.bottom, picture.height - 1); ++y) {
    for (int x = std::max(area.left, 0); x <= std::min(area.right, picture.width - 1); ++x) {
      const raster::Rgb rgb = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
      // The mask drops the alpha byte, which is no part of the display's colour. The other 24 bits
      // must agree exactly, unlike the 15-bit comparison in ShowsText.
      if ((image.pixel(x, y) & 0xFFFFFF) !=
          (qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb)) & 0xFFFFFF)) {
        return testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") differs from " << baseline.filename();
      }
    }
  }
  return testing::AssertionSuccess();
}

RawLine::RawLine(const Path& port) {
  // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and O_NONBLOCK
  // keeps a read without data from blocking.
  descriptor_ = open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  EXPECT_GE(descriptor_, 0);
  termios settings{};
  tcgetattr(descriptor_, &settings);
  // Raw mode matters for binary frames: otherwise the terminal could echo bytes, translate line
  // ends or act on control characters.
  cfmakeraw(&settings);
  cfsetspeed(&settings, B19200);
  tcsetattr(descriptor_, TCSANOW, &settings);
}

RawLine::~RawLine() { close(descriptor_); }

// The Modbus CRC-16: it starts at 0xFFFF, takes each byte from its lowest bit with the reflected
// polynomial 0xA001, and goes out low byte first. The frame 01 03 00 00 00 01 gets 84 0A after it.
std::vector<std::uint8_t> RawLine::WithCrc(std::vector<std::uint8_t> frame) {
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : frame) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  frame.push_back(static_cast<std::uint8_t>(crc));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  return frame;
}

// The panel must be the one whose link this line has open, on either port. The question is fully
// in the terminal before panel time runs, so its arrival does not depend on the host's speed.
std::vector<std::uint8_t> RawLine::Ask(RunningPanel& panel, const std::vector<std::uint8_t>& bytes,
                                       int milliseconds) {
  // What the panel sent before the question is not its answer.
  tcflush(descriptor_, TCIFLUSH);
  EXPECT_EQ(write(descriptor_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  panel.AwaitFromPort1(bytes.size());
  panel.Run(milliseconds);
  // The terminal passes the answer on in wall time: take what comes until it pauses.
  std::vector<std::uint8_t> answer;
  pollfd line{descriptor_, POLLIN, 0};
  // Twenty milliseconds of silence end the answer. A hang-up also wakes poll, and the read then
  // returns nothing or an error, which ends the loop instead of spinning.
  while (poll(&line, 1, 20) > 0) {
    std::uint8_t bytesRead[256];
    const ssize_t got = read(descriptor_, bytesRead, sizeof bytesRead);
    if (got <= 0) break;
    answer.insert(answer.end(), bytesRead, bytesRead + got);
  }
  return answer;
}

}  // namespace orvek::firmware::test
