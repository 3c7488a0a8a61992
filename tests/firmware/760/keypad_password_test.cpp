// The password screen of the keypad panels on their emulated boards, through their own keys: the
// panel's answer to a wrong password, at the place and in the steps of its model.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>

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
using orvek::test::Must;

struct KeypadPanel {
  model::ProductId product;
  const char* board;
  const formats::FlashMap* flash;
  /// Power-up to the password screen.
  int startMs;
  /// The keys that type 1 and 2 and accept the password.
  int digit1, digit2, accept;
  /// Where the message starts, its font, and the step from one character to the next.
  raster::Point at;
  formats::FontSize font;
  int advance;
};

class KeypadPassword : public testing::TestWithParam<KeypadPanel> {
 protected:
  void SetUp() override {
    const KeypadPanel& panel = GetParam();
    app_ = model::NewApplication(panel.product, formats::Orientation::Horizontal,
                                 {2026, 12, 30, 9, 0, 0}, "English (United States)");
    pictures::PictureLibrary library(home_.WorkingFolder(), objects::LibraryKindOf(panel.product));
    Must(objects::CreateNewApplicationScreens(app_, library, {}));
    // The 722's password screen comes without keys of its own: its digits are global keys, and
    // the engineer gives it an accept key.
    model::KeyList& keys = app_.screens.FindScreenByNumber(0)->keys;
    if (keys.empty()) {
      model::KeyTaskLists accept{.keyCode = static_cast<std::uint8_t>(panel.accept)};
      accept.List(model::KeyPhase::Press)
          .push_back(
              model::Task::Of(formats::TaskCode::KeyFunction,
                              static_cast<std::uint8_t>(formats::KeyFunction::AcceptPassword)));
      keys.push_back(std::move(accept));
    }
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
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel(panel.board),
                                        emulator::StateFolder(state_.Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), panel.flash->firmware, images.firmware);
    emulator::InstallImage(board_->Flash(), panel.flash->ladder, images.ladder);
    emulator::InstallImage(board_->Flash(), panel.flash->application, image);
    board_->PowerUp();
    Run(panel.startMs);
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
  /// `wanted` gives each: a colour code, or a colour as a picture holds it.
  template <typename Wanted>
  int Differences(raster::Rect area, Wanted wanted) const {
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        const raster::Rgb shown = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
        if constexpr (std::is_same_v<decltype(wanted(x, y)), raster::Rgb>) {
          if (shown != wanted(x, y)) ++count;
        } else {
          if (raster::ToRgb555(shown) != raster::Color16Bit[wanted(x, y)]) ++count;
        }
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

TEST_P(KeypadPassword, AWrongPasswordShowsItsMessageAtItsPlaceInItsStepsUntilTheNextDigit) {
  const KeypadPanel& panel = GetParam();
  const raster::Colour paper = raster::ColourCodeOf(objects::ColoursOf(panel.product),
                                                    app_.screens.FindScreenByNumber(0)->background);
  const raster::Font font =
      raster::Font::FromImage(&board_->Flash().Contents()[panel.flash->fonts.start], panel.font);
  constexpr std::string_view kMessage = "Wrong Password";
  const int size = static_cast<int>(kMessage.size());
  const raster::Rect line{panel.at.x, panel.at.y, panel.at.x + panel.advance * size - 1,
                          panel.at.y + font.Height() - 1};
  // Each character's cell, in ink 0 on the screen's paper, and the paper between the cells.
  const auto message = [&](int x, int y) -> raster::Colour {
    const int cell = (x - line.left) / panel.advance, column = (x - line.left) % panel.advance;
    if (column >= font.Width()) return paper;
    const auto code = static_cast<std::uint8_t>(kMessage[static_cast<std::size_t>(cell)]);
    return (font.Column(code, column) >> (y - line.top) & 1) != 0 ? raster::Colour{0} : paper;
  };

  ASSERT_EQ(ScreenRegister(), 0) << "the password screen";
  Press(panel.digit1);
  Press(panel.digit2);
  Press(panel.digit2);
  // What the screen shows there of its own, the 722's heading among it.
  const emulator::LcdPicture before = board_->Lcd().Picture();
  const auto shown = [&](int x, int y) {
    return before.pixels[static_cast<std::size_t>(y * before.width + x)];
  };
  Press(panel.accept);
  SavePicture("keypad_wrong_password_" + std::to_string(panel.product));
  EXPECT_EQ(Differences(line, message), 0);

  // The next digit takes it off again, what lay under it drawn again, and the right password
  // opens the screen.
  Press(panel.digit1);
  EXPECT_EQ(Differences(line, shown), 0);
  Press(panel.digit2);
  Press(panel.accept);
  EXPECT_EQ(ScreenRegister(), 3);
}

// The 524 as its model gives it; the 722 from pixel row 2, over its screen's heading, in the small
// font's cells, where a step of one pixel a character would lay the letters over each other. The
// 524 starts its Ethernet without a cable first.
INSTANTIATE_TEST_SUITE_P(Panels, KeypadPassword,
                         testing::Values(KeypadPanel{524,
                                                     "760",
                                                     &formats::kLargeFlashMap,
                                                     20000,
                                                     2,
                                                     14,
                                                     24,
                                                     {250, 350},
                                                     formats::FontSize::Font10x14,
                                                     24},
                                         KeypadPanel{722,
                                                     "760k",
                                                     &formats::kSmallFlashMap,
                                                     6000,
                                                     11,
                                                     14,
                                                     23,
                                                     {0, 2},
                                                     formats::FontSize::Font5x7,
                                                     6}),
                         [](const testing::TestParamInfo<KeypadPanel>& info) {
                           return std::to_string(info.param.product);
                         });

}  // namespace
}  // namespace orvek::firmware
