// Downloads to the 760's boot loader and uploads from its firmware over Ethernet, as Orvek32 runs
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "formats/application_header.h"
#include "formats/down_up.h"
#include "studio/objects/text_kinds.h"
#include "studio/transfer/ethernet_channel.h"
#include "studio/transfer/ethernet_steps.h"
#include "studio/transfer/logged_data.h"
#include "tests/firmware/760/ethernet_panel.h"
#include "tests/firmware/760/support/logging_application.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::firmware::test {
namespace {

/// A PC's steps on a thread of their own, beside the panel that the test's thread runs.
class PcSteps {
 public:
  // The lambda moves `steps` into itself and runs it on the new thread at once. `done_` is set
  // after `steps()` returns, so whatever the steps wrote is complete once `Done()` is true.
  explicit PcSteps(std::function<void()> steps)
      : thread_([this, steps = std::move(steps)] {
          steps();
          done_ = true;
        }) {}
  // Joining blocks the test's thread, so no panel time passes here. Steps that still wait for the
  // panel must end by their own time limits.
  ~PcSteps() { thread_.join(); }
  bool Done() const { return done_; }

 private:
  // Declared before `thread_` because members are initialised in this order: the thread may set
  // the flag as soon as it starts, and a later initialisation would put it back to false.
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

// Filled on the PC's thread without a lock, so the tests read `statuses` and `frames` only after
// the `PcSteps` scope has ended and joined.
struct NoView : transfer::EthernetView {
  void ShowStatus(std::string_view text) override { statuses.emplace_back(text); }
  void StartProgress(std::uint32_t) override {}
  void StepProgress() override { ++frames; }
  std::vector<std::string> statuses;
  int frames = 0;
};

constexpr std::uint32_t kPanelAddress = 0xC000020A;  // 192.0.2.10
constexpr std::uint16_t kDownloadPort = formats::kDefaultDownloadPort;
constexpr std::uint16_t kUploadPort = formats::kDefaultDownloadPort + 1;

/// The text on the screen of the application that the downloads send.
constexpr const char* kShownText = "Downloaded over Ethernet";
// Both the place of the text object in the application and the place where `ShowsText` looks for
// it on the screen.
constexpr raster::Rect kShownTextRect = {200, 280, 599, 299};

// Adds the PC's side to the panel: the steps run in a `PcSteps` while the test's thread advances
// the board, because the board moves only inside `Run`. Its `RunBeside` hides the base's overload
// for programs, which therefore has to be called as `EthernetPanel::RunBeside`.
class EthernetTransfer : public EthernetPanel {
 protected:
  /// The panel runs until `pc` is done, at most `seconds` of panel time.
  void RunBeside(PcSteps& pc, int seconds) {
    // Twenty steps of 50 ms make a second, so 240 seconds are at most 4800 steps. Running out of
    // time is not reported here; the caller checks `pc.Done()`.
    for (int step = 0; step < seconds * 20 && !pc.Done(); ++step) Run(50);
  }

  /// Runs until the firmware has finished its start-up.
  testing::AssertionResult RunUntilStarted(int seconds) {
    // The mangled name of `orvek::firmware::net::StartUpComplete`, looked up in the firmware's ELF
    // file and then read from the board's memory.
    const std::uint32_t started = Symbol("_ZN5orvek8firmware3net15StartUpCompleteE");
    for (int step = 0; step < seconds * 10; ++step) {
      Run(100);
      std::uint8_t value = 0;
      // `value` is cleared before each look, so a failed `Peek` counts as not started yet and the
      // wait goes on.
      if (board_->Peek(started, {&value, 1}) && value == 1) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the firmware did not start within " << seconds << " s";
  }

  // Copies the first `length` bytes of the area. `length` is not checked against the area's size,
  // so a longer one would read into what follows.
  std::vector<std::uint8_t> Area(const formats::FlashArea& area, std::size_t length) {
    const auto flash = board_->Flash().Contents();
    return {flash.begin() + area.start, flash.begin() + area.start + long(length)};
  }

  /// Drops one frame in ten each way on the tap.
  void LoseFrames() {
    const std::string tap = NetworkNamespace::kTap;
    ASSERT_EQ(network_->Run({"nft", "add table inet loss"}), 0);
    // The input hook sees what the panel sent and the output hook what the PC sends. An inet table
    // holds IPv4 and IPv6 only, so ARP passes without loss.
    for (const std::string& hook : {std::string("input"), std::string("output")}) {
      ASSERT_EQ(network_->Run({"nft", "add chain inet loss " + hook + " { type filter hook " +
                                          hook + " priority 0 ; }"}),
                0);
      // Each hook must match its own side's interface name, which also keeps the loss away from
      // traffic on other interfaces.
      const std::string device = hook == "input" ? "iifname" : "oifname";
      // `numgen random mod 10` draws 0 to 9 for each packet, and only a 0 is dropped.
      ASSERT_EQ(network_->Run({"nft", "add rule inet loss " + hook + " " + device + " \"" + tap +
                                          "\" numgen random mod 10 0 drop"}),
                0);
    }
  }

  /// Counts the PC's segments to the download port whose data begins `01 00 00 00` and holds the
  /// type `06 00` at 12: the start frame of an application with its ladder, for the 522.
  void CountStartFrames() {
    // Order matters: the table comes first, and the named counter before the rule that uses it.
    // Priority -10 runs ahead of the loss chain's 0, so a segment is counted even if it is then
    // dropped. `@ih` offsets are in bits from the start of the TCP data: 96 is byte 12.
    for (const std::string& command :
         {std::string("add table inet probe"), std::string("add counter inet probe start"),
          std::string("add chain inet probe output { type filter hook output priority -10 ; }"),
          "add rule inet probe output tcp dport " + std::to_string(kDownloadPort) +
              " @ih,0,32 0x01000000 @ih,96,16 0x0600 counter name start"}) {
      ASSERT_EQ(network_->Run({"nft", command}), 0) << command;
    }
  }

  // Picks the number after the word `packets` in the listing: `packets 3 bytes 180` gives 3.
  // Without that word the result is -1, which fails the caller's check for at least 1.
  int StartFramesCounted() {
    orvek::test::TemporaryFolder folder;
    const std::filesystem::path listing = folder.Get() / "counter.txt";
    EXPECT_EQ(EthernetPanel::RunBeside({"nft", "list counter inet probe start"}, 2, listing), 0);
    std::ifstream file(listing);
    std::string word;
    while (file >> word) {
      if (word == "packets" && file >> word) return std::stoi(word);
    }
    return -1;
  }

  /// Runs until the screen shows more than one colour and has stopped changing, at most
  /// `seconds` of panel time.
  testing::AssertionResult RunUntilDrawn(int seconds) {
    // Success takes two equal pictures 100 ms apart that are not of one colour. A blank screen is
    // just as still, so without the colour test it would pass before anything was drawn.
    emulator::LcdPicture before = board_->Lcd().Picture();
    for (int step = 0; step < seconds * 10; ++step) {
      Run(100);
      emulator::LcdPicture now = board_->Lcd().Picture();
      const bool blank = std::ranges::all_of(
          now.pixels, [&](raster::Rgb pixel) { return pixel == now.pixels.front(); });
      if (!blank && now == before) return testing::AssertionSuccess();
      before = std::move(now);
    }
    return testing::AssertionFailure() << "the screen is still changing or blank";
  }

  // The whole download as a PC does it, with or without loss: build the application, wait for the
  // panel to ask for one, send it with the ladder, agree to the logger's erase, then compare the
  // flash and the screen.
  void DownloadApplicationAndLadder(bool lossy) {
    model::Application app = test::MakeApplication({.nodes = {}, .product = 522});
    // What the running application shows.
    auto text = std::make_unique<objects::TextObject>();
    text->text = kShownText;
    text->font = std::uint8_t(FontSize::Font10x14);
    text->rect = kShownTextRect;
    app.screens.FindScreenByNumber(1)->InsertObjectIntoScreen(std::move(text));
    // Built after the text object is inserted, since these bytes are both what is sent and what
    // the flash must hold afterwards.
    const auto application = test::ApplicationImage(*home, app);
    // The product field that Orvek32 sends for this application.
    const std::uint16_t product = transfer::EthernetDownloadOf(app, *home).product;
    Open(formats::AddressMode::Fixed);
    // Without an application the panel waits for a download.
    ASSERT_TRUE(RunUntilShown({{2, 3, FontSize::Font5x7, "                            "},
                               {5, 4, FontSize::Font10x14, "No setup loaded."},
                               {5, 6, FontSize::Font10x14, "Download application."}},
                              15));
    CountStartFrames();
    // Loss begins only when the panel already waits for a download, so its start-up and address
    // check run on a whole network.
    if (lossy) LoseFrames();
    // Orvek32's own steps for "Application + Ladder", and the erase that the user agrees to.
    orvek::test::TemporaryFolder folder;
    const transfer::EthernetFiles files{.downloadImage = folder.Get() / "dnld_ovk.ovz",
                                        .ladder = folder.Get() / "Ladder.bin"};
    ASSERT_TRUE(os::ReplaceFile(files.downloadImage, application));
    ASSERT_TRUE(os::ReplaceFile(files.ladder, images.ladder));
    orvek::test::ScriptedPrompts prompts;
    // One answer for the one question expected; the list of shown boxes is compared below.
    prompts.WillAnswer(os::Answer::Yes);
    NoView view;
    // Written by the PC's thread and read after the inner block, whose end joins that thread.
    bool done = false;
    {
      PcSteps pc([&] {
        os::SystemClock clock;
        transfer::EthernetSteps steps(prompts, view, clock);
        done = steps.Download(transfer::DownloadChoice::ApplicationAndLadder, files,
                              {kPanelAddress, kDownloadPort}, product, true);
      });
      RunBeside(pc, 240);
      ASSERT_TRUE(pc.Done()) << "the PC is still waiting";
    }
    EXPECT_TRUE(done);
    // At least one rather than exactly one, because a retransmitted start frame is counted again.
    EXPECT_GE(StartFramesCounted(), 1) << "the start frame went with the product field 1";
    EXPECT_EQ(prompts.TakeShown(),
              (std::vector<std::string>{"Application has logger information defined. Do you "
                                        "want to erase/clear logger memory in unit?"}))
        << "and no box of a failure";
    EXPECT_EQ(view.statuses.back(), "Download completed successfully.")
        << "the erase connected to the restarted panel";
    const formats::FlashMap& flash = kLargeFlashMap;
    EXPECT_EQ(Area(flash.application, application.size()), application);
    EXPECT_TRUE(formats::HoldsDownload(flash.application,
                                       &board_->Flash().Contents()[flash.application.start]));
    EXPECT_EQ(Area(flash.ladder, images.ladder.size()), images.ladder);
    EXPECT_TRUE(RunUntilStarted(30)) << "the application runs after the erase's restart";
    // The start-up flag says nothing about the drawing, so the text is looked for only once the
    // picture stands still.
    EXPECT_TRUE(RunUntilDrawn(10));
    EXPECT_TRUE(ShowsText(*board_, kShownTextRect, kShownText)) << "the downloaded screen shows";
  }
};

TEST_F(EthernetTransfer, DownloadsTheApplicationAndTheLadderThenErasesTheLogger) {
  DownloadApplicationAndLadder(false);
  KeepPicture("ethernet_after_download");
}

TEST_F(EthernetTransfer, DownloadsWhenOneFrameInTenIsLost) { DownloadApplicationAndLadder(true); }

TEST_F(EthernetTransfer, UploadsTheApplicationFromTheRunningPanelWhichThenRestarts) {
  const auto application =
      test::ApplicationImage(*home, test::MakeApplication({.nodes = {}, .product = 522}));
  Open(formats::AddressMode::Fixed);
  // `Open` has powered the board up, but `Run` has not been called yet, so the application is in
  // flash before any panel time is run.
  emulator::InstallImage(board_->Flash(), kLargeFlashMap.application, application);
  ASSERT_TRUE(RunUntilStarted(30));
  orvek::test::TemporaryFolder folder;
  const Path uploaded = folder.Get() / "upld_ovk.ovz";
  // Starts as a failure so that a refused connection, which leaves it untouched, fails the test.
  transfer::TransferResult result = transfer::TransferResult::ConnectionFailed;
  NoView view;
  {
    PcSteps pc([&] {
      transfer::EthernetChannel channel(kPanelAddress, kUploadPort);
      transfer::UploadFile file;
      if (channel.Connect() == transfer::TransferResult::Success) {
        result = channel.Upload(view, uploaded, formats::DownUpType::Application, file);
      }
    });
    RunBeside(pc, 60);
    ASSERT_TRUE(pc.Done());
  }
  EXPECT_EQ(result, transfer::TransferResult::Success);
  EXPECT_EQ(os::ReadFile(uploaded).ValueOr({}), application);
  // The view counts one step of progress for each frame, so the count must match the number of
  // frames for this size.
  EXPECT_EQ(view.frames, int(formats::DownUpFrames(std::uint32_t(application.size()))));
  EXPECT_TRUE(RunUntilStarted(30)) << "the panel restarts after an application's upload";
}

/// A 522 whose project logs D0000 each second, on the network.
class EthernetLogger : public EthernetTransfer {
 protected:
  // Replaces the base's set-up for this suite: the images are built from the logging project
  // instead of the plain one.
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    app = std::make_unique<model::Application>(test::LoggingApplication(522));
    images = test::BuildPanelImages(*home, *app);
    const auto image = test::ApplicationImage(*home, *app);
    const std::uint32_t panelPart =
        formats::RecordAt<formats::CommonHeader>(image.data()).panelPartLength;
    // Only the first `panelPartLength` bytes are kept. They are what the test installs and what
    // the uploaded file must equal.
    application.assign(image.begin(), image.begin() + panelPart);
  }
  static void TearDownTestSuite() {
    app.reset();
    EthernetTransfer::TearDownTestSuite();
  }

  /// Runs Orvek32's "Application + Logged data" upload: the logged data, or none.
  std::optional<Bytes> UploadLoggedData(const orvek::test::TemporaryFolder& folder) {
    const transfer::EthernetFiles files{.uploadImage = folder.Get() / "upld_ovk.ovz",
                                        .firmwareOrLoggedData = folder.Get() / "Logger.bin"};
    orvek::test::ScriptedPrompts prompts;
    bool done = false;
    NoView view;
    {
      PcSteps pc([&] {
        os::SystemClock clock;
        transfer::EthernetSteps steps(prompts, view, clock);
        done = steps.Upload(transfer::UploadChoice::ApplicationAndLoggedData, files,
                            {kPanelAddress, kUploadPort});
      });
      RunBeside(pc, 120);
      // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns
      // a value.
      EXPECT_TRUE(pc.Done());
    }
    EXPECT_EQ(prompts.TakeShown(),
              (std::vector<std::string>{"Application received  successfully.",
                                        "Logged data received successfully."}));
    EXPECT_EQ(os::ReadFile(files.uploadImage).ValueOr({}), application);
    // Nothing means that the steps failed; a file that cannot be read gives empty data instead.
    if (!done) return std::nullopt;
    return os::ReadFile(files.firmwareOrLoggedData).ValueOr({});
  }

  /// Runs until the firmware has started again: its start-up flag falls, then rises.
  testing::AssertionResult RunUntilRestarted() {
    const std::uint32_t started = Symbol("_ZN5orvek8firmware3net15StartUpCompleteE");
    // Starting at 1 makes the loop wait for the flag to fall, for at most 600 steps of 100 ms, or
    // 60 s. Waiting for a 1 alone would succeed at once on a panel that has not restarted yet.
    std::uint8_t value = 1;
    for (int step = 0; step < 600 && value == 1; ++step) {
      Run(100);
      if (!board_->Peek(started, {&value, 1})) return testing::AssertionFailure();
    }
    if (value != 0) return testing::AssertionFailure() << "the panel did not restart";
    return RunUntilStarted(30);
  }

  // Decoding needs the project that defined the log, hence `app`. A notice left in `stopped` is
  // not passed on.
  std::string Text(const Bytes& logged) {
    std::optional<os::Notice> stopped;
    return transfer::LoggedDataText(*app, logged, stopped);
  }

  inline static std::unique_ptr<model::Application> app;
  inline static Bytes application;
};

TEST_F(EthernetLogger, UploadsBothPartsOfTheLoggedDataAndErasesThem) {
  Open(formats::AddressMode::Fixed);
  emulator::InstallImage(board_->Flash(), kLargeFlashMap.application, application);
  ASSERT_TRUE(RunUntilStarted(30));
  // A value to recognise in D0000; the log's text writes it with five digits, as `04660`.
  board_->Bus().Write16(Symbol("Data_Reg_Arry"), 4660);
  // At one record a second, three seconds leave room for the value to be logged before the upload.
  Run(3000);
  orvek::test::TemporaryFolder folder;
  const std::optional<Bytes> logged = UploadLoggedData(folder);
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->size(), formats::kLoggerRamSize + kLargeFlashMap.loggerSizes[0])
      << "the page in RAM, then the flash area of size code 0";
  EXPECT_NE(Text(*logged).find(",04660,"), std::string::npos) << Text(*logged);

  // The upload of the flash part restarts the panel; its erase clears what was logged.
  ASSERT_TRUE(RunUntilRestarted()) << "after the upload";
  orvek::test::ScriptedPrompts prompts;
  NoView view;
  {
    PcSteps pc([&] {
      os::SystemClock clock;
      EXPECT_TRUE(transfer::EraseUnitLogger(view, clock, kPanelAddress, kUploadPort, 522));
    });
    RunBeside(pc, 60);
  }
  // The erase takes seconds of the panel's own.
  ASSERT_TRUE(RunUntilRestarted()) << "after the erase";
  const std::optional<Bytes> after = UploadLoggedData(folder);
  ASSERT_TRUE(after);
  // This relies on D0000 no longer holding 4660 after the restarts, since a new record of that
  // value would match as well.
  EXPECT_EQ(Text(*after).find(",04660,"), std::string::npos)
      << "only what was logged since the erase: " << Text(*after);
}

}  // namespace
}  // namespace orvek::firmware::test
