// A keypad key pressed again and again on the emulated fw760k board, with the scan that takes each
// press fired at every instruction of the main loop's key task in turn: where the interrupt falls
// is a matter of the code's layout and the moment, so each press must count wherever it falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "formats/board_760.h"
#include "studio/model/application.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/pictures/picture_library.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using emulator::Board760;
using emulator::Milliseconds;
using orvek::test::Must;

constexpr model::ProductId kProduct = 722;
constexpr int kKey = 14;
/// Power-up to screen 1.
constexpr int kStartMs = 6000;
/// The tick's count down to its next 10-ms step, whose work scans the keypad.
constexpr const char* kTicksToStep = "_ZN5orvek8firmware12_GLOBAL__N_111ticksToStepE";
constexpr const char* kKeyTask = "_ZN5orvek8firmware7KeyTaskEv";
/// More than a main-loop pass with the tick's work in it, and the passes that a held key may take.
constexpr int kPassSteps = 50'000;
constexpr int kPasses = 100;

class KeypadPresses : public testing::Test {
 protected:
  void SetUp() override {
    app_ = model::NewApplication(kProduct, formats::Orientation::Horizontal,
                                 {2026, 12, 30, 9, 0, 0}, "English (United States)");
    pictures::PictureLibrary library(home_.WorkingFolder(), objects::LibraryKindOf(kProduct));
    Must(objects::CreateNewApplicationScreens(app_, library, {}));
    model::NetworkNode& own = *app_.nodes.FindOwnPanelNode();
    const model::BlockId block =
        own.blocks.Append({.start = "D0000", .size = 1, .registerPrefix = "D"}).id;
    const model::TagId d0 =
        app_.tags
            .InsertTagSorted(
                model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite,
                                     "D0000", 0, "Presses", 2, 0, own, "D", block),
                app_.nodes)
            .id;
    model::Screen screen;
    screen.number = 1;
    screen.name = "Count";
    model::KeyTaskLists key{.keyCode = kKey};
    model::Task add = model::Task::Of(formats::TaskCode::Add);
    add.tagA = d0;
    add.constant = 1;
    key.List(model::KeyPhase::Press).push_back(add);
    screen.keys.push_back(std::move(key));
    app_.screens.InsertScreenSorted(std::move(screen));
    app_.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));

    images_ = test::BuildApplicationImages(home_, app_);
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(images_.board),
                                        emulator::StateFolder(state_.Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    test::InstallApplicationImages(*board_, images_);
    ticksToStep_ = Symbol(kTicksToStep);
    keyTask_ = Symbol(kKeyTask);
    registers_ = Symbol("Data_Reg_Arry");
    board_->PowerUp();
    Run(kStartMs);
  }

  std::uint32_t Symbol(const char* name) const {
    const auto address = test::SymbolAddress(images_.panel.firmwareElf, name);
    EXPECT_TRUE(address) << name;
    return address.value_or(0);
  }
  void Run(int milliseconds) {
    const auto& stop = board_->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }
  /// One instruction; false once the board has stopped.
  bool Step() {
    const auto& stop = board_->Run(1);
    EXPECT_FALSE(stop) << stop->Describe();
    return !stop;
  }
  /// Runs up to the key task's entry, for at most `steps` instructions.
  bool ToKeyTask(int steps) {
    while (Pc() != keyTask_) {
      if (--steps < 0 || !Step()) return false;
    }
    return true;
  }
  std::uint32_t Pc() { return board_->Core().Reg(15); }
  std::uint16_t Presses() {
    std::uint8_t bytes[2] = {};
    EXPECT_TRUE(board_->Peek(registers_, bytes));
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }

  /// The instructions of one pass through the key task with no key held, from its entry to its
  /// return; the same twice in a row, so that no interrupt lies among them.
  std::vector<std::uint32_t> IdleKeyTask() {
    std::vector<std::uint32_t> last;
    for (int tries = 0; tries < 10 && ToKeyTask(kPassSteps); ++tries) {
      const std::uint32_t back = board_->Core().Reg(14);
      std::vector<std::uint32_t> trace;
      while (Pc() != back && trace.size() < 5000) {
        trace.push_back(Pc());
        if (!Step()) return {};
      }
      if (trace == last) return trace;
      last = std::move(trace);
    }
    ADD_FAILURE() << "the key task never ran twice alike";
    return {};
  }

  /// Runs the main loop up to `at`, reached for the `count`th time in one pass through its key
  /// task, and holds the processor there until the tick comes, made the one that scans the
  /// keypad. False where the key task takes another way on every pass: a key stays held.
  bool ScanAt(std::uint32_t at, int count) {
    for (int passes = 0;; ++passes) {
      if (passes == kPasses || !ToKeyTask(kPassSteps)) return false;
      const std::uint32_t back = board_->Core().Reg(14);
      int seen = at == keyTask_ ? 1 : 0;
      while (seen < count && Pc() != back) {
        if (!Step()) return false;
        if (Pc() == at) ++seen;
      }
      if (seen == count) break;
    }
    board_->Bus().Write8(ticksToStep_, 1);
    using namespace formats::board760;
    while ((board_->Bus().Read32(kInterruptStatus) & source::kTimer1) == 0) {
      board_->Core().PassTime(1);
      board_->Queue().RunDue();
    }
    // Taken at once, or where the interrupts are held, once they are let in again.
    while (board_->Bus().Read8(ticksToStep_) == 1) Step();
    return true;
  }

  orvek::test::TemporaryHome home_;
  orvek::test::TemporaryFolder state_;
  model::Application app_;
  test::ApplicationImages images_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
  std::uint32_t ticksToStep_ = 0, keyTask_ = 0, registers_ = 0;
};

TEST_F(KeypadPresses, EachPressCountsOnceWhereverItsScanInterruptsTheKeyTask) {
  const std::vector<std::uint32_t> task = IdleKeyTask();
  ASSERT_FALSE(task.empty());
  std::uint16_t expected = Presses();
  for (std::size_t i = 0; i < task.size(); ++i) {
    const int count = static_cast<int>(std::count(task.begin(), task.begin() + i + 1, task[i]));
    SCOPED_TRACE(testing::Message() << "the scan at instruction " << i << " of the key task ("
                                    << std::hex << task[i] << ")");
    board_->Keys()->Press(kKey);
    // The key counts once four scans in a row have read it: the fourth appends it. Each scan
    // starts the tick's count afresh, so that none other comes before the key is served.
    for (int scan = 0; scan < 4; ++scan) {
      ASSERT_TRUE(ScanAt(task[i], count)) << "the key task never took its idle way: a key is held";
    }
    Run(5);
    ASSERT_EQ(Presses(), ++expected) << "the press was lost";
    board_->Keys()->Release(kKey);
    Run(40);
  }
}

}  // namespace
}  // namespace orvek::firmware
