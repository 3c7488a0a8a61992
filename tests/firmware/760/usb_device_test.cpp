// The USB device of a panel that has one, as a host enumerates it (the descriptors, each no longer
// than the host asked, the address and the configuration) and as the PC's commands use it: the
// uploads, the logger's erase and the restarts. The firmware is the one that Orvek32's build links
// for product 525, on its emulated board.
#include "formats/usb_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "emulator/devices/usb_host.h"
#include "formats/application_header.h"
#include "formats/board_760.h"
#include "formats/flash_map.h"
#include "formats/pc_link.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/panel_object_records.h"
#include "tests/firmware/760/support/logging_application.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/same_answer_prompts.h"

namespace orvek::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;
using emulator::Milliseconds;
using emulator::UsbHost;
using orvek::test::Must;
namespace usb = formats::usb;

class UsbDevice : public testing::Test {
 protected:
  void SetUp() override {
    home_ = std::make_unique<orvek::test::TemporaryHome>();
    images_ = test::BuildPanelImages(*home_, false, 525);
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<emulator::Board760>(*emulator::FindBoardModel("760t"),
                                                  emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), formats::kLargeFlashMap.firmware, images_.firmware);
    const formats::NetworkSettingsBlock block =
        test::TestNetworkSettings(formats::AddressMode::Fixed);
    std::memcpy(&board_->Flash().Contents()[formats::kLargeFlashMap.networkSettings.start], &block,
                sizeof block);
    board_->PowerUp();
  }

  void Run(int ms) {
    const auto& stop = board_->Run(Milliseconds(ms));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  /// Port B's line 7 driven high by the firmware.
  bool PulledUp() {
    namespace gpio = formats::board760::gpio;
    const std::uint32_t pin = 1u << formats::board760::line::kUsbPullUp;
    return (board_->Bus().Read32(gpio::kDirection[gpio::B]) & pin) &&
           (board_->Bus().Read32(gpio::kData[gpio::B]) & pin);
  }

  /// A control transfer that reads: the set-up, then IN tokens until a short packet or all that
  /// was asked for, then the status stage; nothing when the device gives nothing within a second.
  std::optional<Bytes> ControlIn(usb::Request request, std::uint16_t value, std::uint16_t length) {
    usb::SetupPacket setup{.requestType = 0x80, .request = request};
    setup.value = formats::Le16(value);
    setup.length = formats::Le16(length);
    if (!board_->Usb().Setup(setup)) return std::nullopt;
    Bytes data;
    for (int waited = 0; waited < 1000;) {
      const std::optional<Bytes> packet = board_->Usb().In(0);
      if (!packet) {
        Run(1);
        ++waited;
        continue;
      }
      data.insert(data.end(), packet->begin(), packet->end());
      if (packet->size() < usb::kControlPacket || data.size() >= length) {
        // The status stage, which takes the host a frame.
        Run(1);
        return data;
      }
    }
    return std::nullopt;
  }

  /// A control transfer without data: the set-up, then the empty status packet.
  bool ControlOut(usb::Request request, std::uint16_t value) {
    usb::SetupPacket setup{.requestType = 0, .request = request};
    setup.value = formats::Le16(value);
    if (!board_->Usb().Setup(setup)) return false;
    for (int waited = 0; waited < 1000; ++waited) {
      if (const std::optional<Bytes> packet = board_->Usb().In(0)) {
        Run(1);
        return packet->empty();
      }
      Run(1);
    }
    return false;
  }

  std::unique_ptr<orvek::test::TemporaryHome> home_;
  test::PanelImages images_;
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<emulator::Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

TEST_F(UsbDevice, EnumeratesWithDescriptorsNoLongerThanAskedForAndTakesItsAddress) {
  Run(200);
  ASSERT_FALSE(PulledUp()) << "the PC sees no device before the controller runs";
  // After the Ethernet start-up, which finds no cable.
  for (int ms = 0; ms < 20000 && !PulledUp(); ms += 100) Run(100);
  ASSERT_TRUE(PulledUp());
  Run(100);
  board_->Usb().BusReset();
  Run(10);

  using enum usb::Request;
  const Bytes device = {0x12, 0x01, 0x10, 0x01, 0xFF, 0xFF, 0xFF, 0x10, 0x56,
                        0x4F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01};
  EXPECT_EQ(ControlIn(GetDescriptor, 0x0100, 64), device);
  EXPECT_EQ(ControlIn(GetDescriptor, 0x0100, 8), Bytes(device.begin(), device.begin() + 8));
  EXPECT_EQ(ControlIn(GetDescriptor, 0x0200, 9),
            (Bytes{0x09, 0x02, 0x27, 0x00, 0x01, 0x01, 0x00, 0xC0, 0x01}));
  const std::optional<Bytes> configuration = ControlIn(GetDescriptor, 0x0200, 255);
  ASSERT_TRUE(configuration);
  EXPECT_EQ(configuration->size(), 39u);
  EXPECT_EQ(ControlIn(GetDescriptor, 0x0300, 255), (Bytes{4, 3, 0x09, 0x04}));
  const std::optional<Bytes> product = ControlIn(GetDescriptor, 0x0302, 255);
  ASSERT_TRUE(product);
  ASSERT_GE(product->size(), 4u);
  EXPECT_EQ((*product)[0], product->size());
  EXPECT_EQ((*product)[1], 3);
  EXPECT_NE((*product)[2], ' ') << "the power-on text without its leading blanks";
  EXPECT_FALSE(ControlIn(GetDescriptor, 0x0304, 255)) << "string 4 gets no answer";

  ASSERT_TRUE(ControlOut(SetAddress, 7));
  EXPECT_EQ(board_->Usb().Address(), 7);
  EXPECT_TRUE(ControlOut(SetConfiguration, 1));
  EXPECT_EQ(ControlIn(GetDescriptor, 0x0100, 18), device) << "and it goes on answering";
}

// A product text that fills whole packets, shorter than the host asked, ends with an empty packet:
// the host does not wait for more.
constexpr const char* kProductTextProbe = R"(
#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/common/usb_descriptors.h"
using namespace orvek::firmware;
using namespace orvek::firmware::board760;
int main() {
  usb::DetectPowerOnMessageForUSB("  Fifteen letters");
  MakeOutput(gpio::B, 1u << line::kUsbPullUp);
  SetPin(gpio::B, line::kUsbPullUp, true);
  USB_ControllerInit();
  for (;;) {
  }
}
)";

TEST_F(UsbDevice, AProductTextOfWholePacketsEndsWithAnEmptyOne) {
  const orvek::test::TemporaryFolder folder;
  emulator::InstallImage(board_->Flash(), formats::kLargeFlashMap.firmware,
                         test::LinkProbe(folder.Get(), kProductTextProbe, 525));
  board_->PowerUp();
  for (int ms = 0; ms < 2000 && !PulledUp(); ms += 10) Run(10);
  ASSERT_TRUE(PulledUp());
  board_->Usb().BusReset();
  Run(10);
  const std::optional<Bytes> product = ControlIn(usb::Request::GetDescriptor, 0x0302, 255);
  ASSERT_TRUE(product) << "the host waits for a packet after the second";
  ASSERT_EQ(product->size(), 32u);
  EXPECT_EQ((*product)[2], 'F');
  EXPECT_EQ((*product)[30], 's');
  EXPECT_EQ(ControlIn(usb::Request::GetDescriptor, 0x0302, 32)->size(), 32u)
      << "all that was asked, without the empty packet";
}

/// A panel with its application, as a download leaves it, and the PC's end of the cable.
class UsbCommands : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    app = std::make_unique<model::Application>(test::LoggingApplication(525));
    images = std::make_unique<test::PanelImages>(test::BuildPanelImages(*home, *app));
    appfile::PanelObjectRecords records;
    orvek::test::SameAnswerPrompts answers(os::Answer::No);
    const appfile::ImageServices services{*home, records, answers};
    Must(appfile::CompileApplication(*app, appfile::OutputKind::Download, services));
    const Bytes written =
        Must(appfile::WriteApplicationImage(*app, appfile::OutputKind::Download, services));
    image = written;
    image.resize(formats::RecordAt<formats::CommonHeader>(written.data()).panelPartLength);
  }
  static void TearDownTestSuite() {
    images.reset();
    app.reset();
    home.reset();
  }

  void SetUp() override {
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<emulator::Board760>(*emulator::FindBoardModel("760t"),
                                                  emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    const formats::FlashMap& map = formats::kLargeFlashMap;
    emulator::InstallImage(board_->Flash(), map.firmware, images->firmware);
    emulator::InstallImage(board_->Flash(), map.ladder, images->ladder);
    const formats::NetworkSettingsBlock block =
        test::TestNetworkSettings(formats::AddressMode::Fixed);
    std::memcpy(&board_->Flash().Contents()[map.networkSettings.start], &block, sizeof block);
    host_ = std::make_unique<UsbHost>(board_->Usb(), board_->Queue(),
                                      [this] { return board_->UsbPulledUp(); });
    host_->onIn = [this](const UsbHost::Packet& packet) { in_.push_back(packet); };
    host_->onGone = [this] { ++gone_; };
  }

  /// The application; `wholePackets` fills it up to a multiple of 64 bytes.
  void WithApplication(bool wholePackets = false) {
    if (wholePackets) image.resize((image.size() + 63) / 64 * 64, 0);
    emulator::InstallImage(board_->Flash(), formats::kLargeFlashMap.application, image);
  }

  void Run(int ms) {
    const auto& stop = board_->Run(Milliseconds(ms));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  /// Powers the panel up with the PC attached, until the PC has configured it.
  void StartAttached() {
    board_->PowerUp();
    host_->Attach();
    for (int ms = 0; ms < 30000 && !host_->Configured(); ms += 10) Run(10);
    ASSERT_TRUE(host_->Configured());
  }

  /// The next IN packet, within `ms` of panel time.
  std::optional<Bytes> Read(int ms = 100) {
    host_->RequestIn();
    for (int waited = 0; in_.empty() && waited < ms * 10; ++waited) {
      const auto& stop = board_->Run(emulator::Microseconds(100));
      if (stop) return std::nullopt;
    }
    host_->CancelReads();
    if (in_.empty()) return std::nullopt;
    Bytes packet = in_.front();
    in_.pop_front();
    return packet;
  }

  /// Sends one packet and reads the answer.
  std::optional<Bytes> Ask(Bytes packet) {
    host_->Send(std::move(packet));
    return Read();
  }

  std::uint32_t LengthPacket() {
    const std::optional<Bytes> length = Read(3000);
    EXPECT_TRUE(length && length->size() == 4);
    if (!length || length->size() != 4) return 0;
    return formats::RecordAt<formats::Le32>(length->data());
  }

  /// Starts the application's upload: the panel's length.
  std::uint32_t StartUpload() {
    EXPECT_EQ(Ask({0xBB}), Bytes{0xBD});
    EXPECT_EQ(Ask(Bytes(formats::kTevoWord.begin(), formats::kTevoWord.end())), Bytes{0xBB});
    host_->Send({formats::kFrameAccepted});
    return LengthPacket();
  }

  /// Runs until the firmware pulls its line down for the start-up that follows a restart.
  bool RestartsWithin(int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      Run(10);
      if (!board_->UsbPulledUp()) return true;
    }
    return false;
  }

  static inline std::unique_ptr<orvek::test::TemporaryHome> home;
  static inline std::unique_ptr<model::Application> app;
  static inline std::unique_ptr<test::PanelImages> images;
  static inline Bytes image;

  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<emulator::Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
  std::unique_ptr<UsbHost> host_;
  std::deque<Bytes> in_;
  int gone_ = 0;
};

TEST_F(UsbCommands, UploadsTheApplicationInAsManyPacketsAsItsLengthNeedsThenRestartsOnU) {
  WithApplication(true);
  StartAttached();
  // As Linux enumerates: the device at address 0 and again at its own, the configuration's head,
  // then all of it, as long as the head says, and string 2, the power-on text.
  const std::vector<UsbHost::Packet>& descriptors = host_->Descriptors();
  ASSERT_EQ(descriptors.size(), 5u);
  EXPECT_EQ(descriptors[0].size(), 18u);
  EXPECT_EQ(descriptors[1], descriptors[0]);
  EXPECT_EQ(descriptors[2].size(), 9u);
  EXPECT_EQ(descriptors[3].size(), 39u);
  EXPECT_NE(emulator::ProductText(descriptors.back()), "");

  ASSERT_EQ(StartUpload(), image.size());
  test::SaveDisplay(*board_, "panel_usb_upload");
  Bytes got;
  const std::size_t packets = (image.size() + 63) / 64;
  for (std::size_t n = 0; n < packets; ++n) {
    const std::optional<Bytes> packet = Read();
    ASSERT_TRUE(packet) << n;
    ASSERT_EQ(packet->size(), 64u);
    got.insert(got.end(), packet->begin(), packet->end());
  }
  EXPECT_TRUE(std::equal(image.begin(), image.end(), got.begin()));
  EXPECT_FALSE(Read(50)) << "no packet after the last that the length needs";

  host_->Send({formats::kEndOfSession});
  EXPECT_TRUE(RestartsWithin(500));
  EXPECT_EQ(gone_, 1);
}

TEST_F(UsbCommands, AnErasedApplicationIsAnnouncedAsNoBytes) {
  StartAttached();
  EXPECT_EQ(StartUpload(), 0u);
  EXPECT_FALSE(Read(50));
}

TEST_F(UsbCommands, UploadsTheLoggedDataRamPagesFirstAtTheLengthOfSizeCode0) {
  WithApplication();
  StartAttached();
  const std::uint32_t length = StartUpload();
  for (std::uint32_t n = 0; n < (length + 63) / 64; ++n) ASSERT_TRUE(Read()) << n;
  EXPECT_EQ(Ask({formats::kLoggedDataRequest}), Bytes{formats::kLoggedDataRequest});
  host_->Send({formats::kFrameAccepted});
  ASSERT_EQ(LengthPacket(), 2359296u);
  test::SaveDisplay(*board_, "panel_usb_upload_logged_data");

  // The RAM pages, then the first packets of the flash pages, against what the panel holds.
  Bytes got;
  const std::uint32_t packets = formats::kLoggerRamSize / 64 + 4;
  for (std::uint32_t n = 0; n < packets; ++n) {
    const std::optional<Bytes> packet = Read();
    ASSERT_TRUE(packet && packet->size() == 64) << n;
    got.insert(got.end(), packet->begin(), packet->end());
  }
  const formats::FlashMap& map = formats::kLargeFlashMap;
  const auto ram = board_->BatteryRam().subspan(0x10000, formats::kLoggerRamSize);
  EXPECT_TRUE(std::equal(ram.begin(), ram.end(), got.begin()));
  const auto flash = board_->Flash().Contents().subspan(map.loggerEnd - map.loggerSizes[0], 256);
  EXPECT_TRUE(std::equal(flash.begin(), flash.end(), got.begin() + formats::kLoggerRamSize));

  host_->Send({formats::kEndOfSession});
  EXPECT_TRUE(RestartsWithin(500));
}

TEST_F(UsbCommands, APcGoneMidUploadLeavesThePanelToRestartWithinElevenSeconds) {
  WithApplication();
  StartAttached();
  ASSERT_GT(StartUpload(), 0u);
  ASSERT_TRUE(Read());
  host_->Detach();
  Run(9000);
  EXPECT_TRUE(board_->UsbPulledUp()) << "still waiting for the PC";
  EXPECT_TRUE(RestartsWithin(2000));
  EXPECT_EQ(board_->Control().Scratch(0), formats::kHandOverNothing);
}

TEST_F(UsbCommands, AnEraseIsAnsweredAsOnSerialAndTheWordAfterItClearsTheLoggerAndRestarts) {
  WithApplication();
  StartAttached();
  const formats::FlashMap& map = formats::kLargeFlashMap;
  const std::uint32_t flashStart = map.loggerEnd - map.loggerSizes[0];
  board_->Flash().Contents()[flashStart] = 0x12;
  board_->BatteryRam()[0x10000 + 100] = 0x34;

  EXPECT_EQ(Ask({0x66}), Bytes{0x68});
  EXPECT_EQ(board_->Flash().Contents()[flashStart], 0x12) << "nothing before the next packet";
  host_->Send(Bytes(formats::kTevoWord.begin(), formats::kTevoWord.end()));
  Run(500);
  test::SaveDisplay(*board_, "panel_usb_erase");
  EXPECT_TRUE(RestartsWithin(20000));
  EXPECT_EQ(board_->Flash().Contents()[flashStart], 0xFF);
  EXPECT_EQ(board_->BatteryRam()[0x10000 + 100], 0);
  EXPECT_FALSE(Read(20)) << "the erase has no answer";
}

// A PC that went away before its handshake word leaves the next one to start again: an upload
// asked for after an unfinished erase keeps the logged data, and one asked for after an
// unfinished upload is answered.
TEST_F(UsbCommands, ACommandAfterAnUnfinishedHandshakeStartsAgainAndTheLoggerStays) {
  WithApplication();
  StartAttached();
  const formats::FlashMap& map = formats::kLargeFlashMap;
  const std::uint32_t flashStart = map.loggerEnd - map.loggerSizes[0];
  board_->Flash().Contents()[flashStart] = 0x12;
  board_->BatteryRam()[0x10000 + 100] = 0x34;

  EXPECT_EQ(Ask({0x66}), Bytes{0x68});
  EXPECT_FALSE(Ask({0x01})) << "only the handshake word erases";
  EXPECT_EQ(Ask({0xBB}), Bytes{0xBD}) << "a new PC asks for an upload";
  EXPECT_EQ(Ask({0xBB}), Bytes{0xBD}) << "and again, after leaving before its word";
  EXPECT_EQ(Ask(Bytes(formats::kTevoWord.begin(), formats::kTevoWord.end())), Bytes{0xBB});
  EXPECT_EQ(Ask({0x66}), Bytes{0x68}) << "and once more, after its word";
  Run(500);
  EXPECT_EQ(board_->Flash().Contents()[flashStart], 0x12);
  EXPECT_EQ(board_->BatteryRam()[0x10000 + 100], 0x34);
  host_->Send(Bytes(formats::kTevoWord.begin(), formats::kTevoWord.end()));
  EXPECT_TRUE(RestartsWithin(20000)) << "the erase still runs on its word";
  EXPECT_EQ(board_->Flash().Contents()[flashStart], 0xFF);
}

TEST_F(UsbCommands, ADownloadCommandHandsTheSameLinkToTheBootLoaderWhichAnswersIt) {
  WithApplication();
  StartAttached();
  EXPECT_EQ(Ask({0xEE}), Bytes{0xEE}) << "no echo, no word: the boot loader's own answer";
  EXPECT_EQ(gone_, 0) << "without a reconnect";
  EXPECT_TRUE(host_->Configured());
  // The boot loader takes the setup frame on it, and refuses another product.
  formats::DownloadSetupFrame setup;
  setup.productCode = 700;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&setup);
  EXPECT_EQ(Ask(Bytes(bytes, bytes + sizeof setup)),
            Bytes{std::uint8_t(formats::SetupAnswer::WrongProduct)});
}

TEST_F(UsbCommands, OtherPacketsAreNeitherAnsweredNorMoveTheCommandsOn) {
  WithApplication();
  StartAttached();
  EXPECT_FALSE(Ask({0x44})) << "network settings are not taken over USB";
  EXPECT_FALSE(Ask({0xBB, 0x00}));
  EXPECT_FALSE(Ask({0x01}));
  EXPECT_EQ(Ask({0xBB}), Bytes{0xBD});
  EXPECT_FALSE(Ask({'T', 'E', 'V', 'X'}));
  EXPECT_EQ(Ask(Bytes(formats::kTevoWord.begin(), formats::kTevoWord.end())), Bytes{0xBB});
}

}  // namespace
}  // namespace orvek::firmware
