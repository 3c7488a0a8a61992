/*
 * Drives the palette popup of a colour button and the digit limits of edit boxes with simulated
 * mouse and key events. A small page holds the button and counts its colour changes. The script
 * for a popup is registered before the press that opens it, and the button's colour is read once
 * the popup has gone. The edit box test needs no such page and types straight into two boxes of
 * its own.
 */
#include "plugins/common/pages/colour_button.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "plugins/common/pages/edit_box.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::plugins {
namespace {

/// A page with one colour button, as a plug-in's page sets it up.
struct Page {
  QDialog window;
  ColourButton* button = new ColourButton(&window);
  int changes = 0;

  Page(ProductId id, raster::Rgb colour, std::optional<raster::Rgb> transparent = {}) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    button->setObjectName("colour");
    SetUpColourButton(*button, id, colour, transparent);
    // Registered after SetUpColourButton, so giving the button its first colour cannot add to the
    // count.
    button->OnColourChanged([this](raster::Rgb) { ++changes; });
    test::Open(window);
  }
  void Press() { QTest::mouseClick(button, Qt::LeftButton); }
};

// Finds a cell by its object name, "cell" followed by kFirstCellId plus the index. With a
// transparent colour set, index 256 is the bar that follows palette cells 0 to 255.
QWidget& Cell(QDialog& popup, int index) {
  return test::Child(popup, QString("cell%1").arg(kFirstCellId + index));
}

TEST(ColourButton, PicksTheClickedCellAndKeepsItsColourWhenLeft) {
  Page page(700, raster::kWhiteRgb, raster::MakeRgb(1, 2, 3));
  {
    test::WhenModal popup([](QDialog& shown) {
      EXPECT_EQ(shown.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 257)
          << "the 256 colours and the transparent bar";
      test::SavePicture(shown, "plugins_colour_palette_256");
      QTest::mouseClick(&Cell(shown, 5), Qt::LeftButton, {}, QPoint(3, 3));
    });
    page.Press();
  }
  EXPECT_EQ(page.button->Colour(), raster::PanelPalette[5]);
  EXPECT_EQ(page.changes, 1);

  {
    test::WhenModal popup([](QDialog& shown) {
      // Twenty pixels left of and above the popup's corner, so the click can land on no cell.
      QTest::mouseClick(&shown, Qt::LeftButton, {}, QPoint(-20, -20));
      if (shown.isVisible()) shown.reject();  // The platform may not report a click beyond it.
    });
    page.Press();
  }
  {
    test::WhenModal popup([](QDialog& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
    page.Press();
  }
  // Neither the click outside nor Escape may touch the colour or call the callback, so the count
  // is still the 1 of the first pick.
  EXPECT_EQ(page.button->Colour(), raster::PanelPalette[5]);
  EXPECT_EQ(page.changes, 1);

  {
    test::WhenModal popup([](QDialog& shown) {
      // A release without a press before it is enough to pick. The event goes to the popup itself,
      // so the position must be in the popup's coordinates, which geometry() gives for a direct
      // child.
      QTest::mouseRelease(&shown, Qt::LeftButton, {}, Cell(shown, 256).geometry().center());
    });
    page.Press();
  }
  EXPECT_EQ(page.button->Colour(), raster::MakeRgb(1, 2, 3)) << "the transparent bar's colour";
  test::SavePicture(page.window, "plugins_colour_button");
}

TEST(ColourButton, ArrowKeysAndEnterPickAndEveryCellShowsItsIndex) {
  Page page(508, raster::kBlackRgb);
  {
    test::WhenModal popup([](QDialog& shown) {
      auto& palette = static_cast<ColourPalettePopup&>(shown);
      ASSERT_EQ(palette.Cells().size(), 2u) << "black and white, no transparent cell";
      EXPECT_EQ(palette.CellTip(0), "Color Index : 000");
      EXPECT_EQ(palette.CellTip(1), "Color Index : 001");
      QTest::keyClick(&shown, Qt::Key_Right);
      // The page starts black and must end white, so this second step may not lead back to cell 0.
      QTest::keyClick(&shown, Qt::Key_Right);
      QTest::keyClick(&shown, Qt::Key_Return);
    });
    page.Press();
  }
  EXPECT_EQ(page.button->Colour(), raster::kWhiteRgb);
}

TEST(EditBox, TypingPastTheLimitTakesTheLastDigitAway) {
  QDialog window;
  auto* box = new QLineEdit(&window);
  box->setObjectName("value");
  auto* hex = new QLineEdit(&window);
  hex->setObjectName("hex");
  new QVBoxLayout(&window);
  window.layout()->addWidget(box);
  window.layout()->addWidget(hex);
  WatchEditBox(*box, EntryType::Decimal, EntryForDataType(0, 2)->limits);
  WatchEditBox(*hex, EntryType::Hexadecimal, EntryForDataType(2, 2)->limits);
  test::Open(window);

  // 65537 is above the two-byte maximum 65535, so the final 7 is dropped and 6553 stays.
  test::Type(window, "value", "65537");
  EXPECT_EQ(box->text(), "6553");
  test::Type(window, "hex", "1Fa");
  EXPECT_EQ(hex->text(), "1F") << "only capitals are hexadecimal digits";
  EXPECT_EQ(hex->selectedText(), "1F") << "the rewritten text is selected whole";
  // Too large for two bytes, yet far below the four-byte maximum 4294967295.
  box->setText("70000");
  EXPECT_EQ(ValidateEditByDataType(*box, 0, 4), 1) << "a 32-bit unsigned takes it";
  EXPECT_EQ(ValidateEditByDataType(*box, 4, 4), 4) << "a float is not checked";
}

}  // namespace
}  // namespace orvek::plugins
