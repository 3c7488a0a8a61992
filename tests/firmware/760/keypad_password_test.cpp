// The password screen of the 524, the large keypad panel, on its emulated board: the keys of the
// screen that Orvek32 builds, and the panel's answer to a wrong password.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include <QImage>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/flash_map.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "raster/text.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/model/application.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/pictures/picture_library.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/same_answer_prompts.h"

namespace orvek::firmware {
namespace {

using emulator::Board760;
using emulator::Milliseconds;
using formats::kLargeFlashMap;
using orvek::test::Must;

constexpr model::ProductId kProduct = 524;
/// The keys of its password screen: 1, 2 and accept.
constexpr int kDigit1 = 2, kDigit2 = 14, kAccept = 24;

class KeypadPassword : public testing::Test {
 protected:
  void SetUp() override {
    app_ = model::NewApplication(kProduct, formats::Orientation::Horizontal,
                                 {2026, 12, 30, 9, 0, 0}, "English (United States)");
    pictures::PictureLibrary library(home_.WorkingFolder(), objects::LibraryKindOf(kProduct));
    Must(objects::CreateNewApplicationScreens(app_, library, {}));
    model::Screen secret;
    secret.number = 3;
    secret.name = "Secret";
    secret.password = 12;
    app_.screens.InsertScreenSorted(std::move(secret));
    app_.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(3));
    images_ = test::BuildPanelImages(home_, app_);
    const test::PanelImages& images = images_;
    appfile::PanelObjectRecords records;
    orvek::test::SameAnswerPrompts answers(os::Answer::No);
    const appfile::ImageServices services{home_, records, answers};
    Must(appfile::CompileApplication(app_, appfile::OutputKind::Download, services));
    const Bytes image =
        Must(appfile::WriteApplicationImage(app_, appfile::OutputKind::Download, services));
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel("760"),
                                        emulator::StateFolder(state_.Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.firmware, images.firmware);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.ladder, images.ladder);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.application, image);
    board_->PowerUp();
    // The Ethernet start-up without a cable, the power-up message, then the first screen.
    Run(20000);
  }

  void Run(int milliseconds) {
    const auto& stop = board_->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }
  std::uint16_t ScreenRegister() {
    const auto address = test::SymbolAddress(images_.firmwareElf, "Sys_Reg_Arry");
    EXPECT_TRUE(address);
    std::uint8_t bytes[2] = {};
    EXPECT_TRUE(board_->Peek(address.value_or(0) + 10, bytes));
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }
  void Press(int key) {
    board_->Keys()->Press(key);
    Run(200);
    board_->Keys()->Release(key);
    Run(300);
  }

  /// The pixels of the display's area `(left, top)` to `(right, bottom)` that differ from what
  /// `code` gives each.
  template <typename Code>
  int Differences(raster::Rect area, Code code) const {
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        const raster::Rgb shown = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
        if (raster::ToRgb555(shown) != raster::Color16Bit[code(x, y)]) ++count;
      }
    }
    return count;
  }

  void SavePicture(const std::string& name) const {
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const raster::Rgb rgb = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
        image.setPixel(x, y, qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb)));
      }
    }
    image.save(QString::fromStdString(orvek::test::PicturePath(name).string()));
  }

  orvek::test::TemporaryHome home_;
  orvek::test::TemporaryFolder state_;
  model::Application app_;
  test::PanelImages images_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

TEST_F(KeypadPassword, AWrongPasswordShowsItsMessageAtItsPlaceACharacterEach24Pixels) {
  const raster::Colour paper = raster::ColourCodeOf(objects::ColoursOf(kProduct),
                                                    app_.screens.FindScreenByNumber(0)->background);
  const raster::Font font = raster::Font::FromImage(
      &board_->Flash().Contents()[kLargeFlashMap.fonts.start], formats::FontSize::Font10x14);
  constexpr std::string_view kMessage = "Wrong Password";
  const raster::Rect line{250, 350, 250 + 24 * int(kMessage.size()) - 1, 350 + font.Height() - 1};
  // Each character's cell from (250 + 24 i, 350), in ink 0 on the screen's paper; the paper
  // between the cells.
  const auto message = [&](int x, int y) -> raster::Colour {
    const int cell = (x - line.left) / 24, column = (x - line.left) % 24;
    if (column >= font.Width()) return paper;
    const auto code = static_cast<std::uint8_t>(kMessage[static_cast<std::size_t>(cell)]);
    return (font.Column(code, column) >> (y - line.top) & 1) != 0 ? raster::Colour{0} : paper;
  };
  const auto blank = [&](int, int) { return paper; };

  ASSERT_EQ(ScreenRegister(), 0) << "the password screen";
  Press(kDigit1);
  Press(kDigit2);
  Press(kDigit2);
  EXPECT_EQ(Differences(line, blank), 0) << "nothing is told before the password is accepted";
  Press(kAccept);
  SavePicture("keypad_wrong_password_524");
  EXPECT_EQ(Differences(line, message), 0);

  // The next digit takes it off again, and the right password opens the screen.
  Press(kDigit1);
  EXPECT_EQ(Differences(line, blank), 0);
  Press(kDigit2);
  Press(kAccept);
  EXPECT_EQ(ScreenRegister(), 3);
}

}  // namespace
}  // namespace orvek::firmware
