// The "Universal Serial Driver" sheet as an engineer fills it in: a frame of a start and an end
// byte sent from two data registers when a bit is set, the receive rules that exclude each other,
// and the frame dialog's count and bytes. OK hands every byte of the record back, Cancel none.
#include <gtest/gtest.h>

#include <cstring>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "plugins/serialtalk/pages/port_pages.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::serialtalk {
namespace {

using test::Child;
using test::Click;
using test::Type;

/// Types an operand as a user does and leaves it.
void TypeOperand(QWidget& page, const char* name, const char* letter, const char* number) {
  Type(page, QString(name) + "Letter", letter);
  auto& digits = Child<QLineEdit>(page, QString(name) + "Number");
  Type(page, QString(name) + "Number", number);
  emit digits.editingFinished();  // As when the focus moves on.
}

/// Answers the frame dialog with one byte.
std::function<void(QDialog&)> OneByte(const char* hex) {
  return [hex](QDialog& dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, "count").text(), "1");
    Type(dialog, "byte0", hex);
    Click(dialog, "ok");
  };
}

class PortSheet : public ::testing::Test {
 protected:
  PortSheet() {
    record.unused1 = {0xA1, 0xA2, 0xA3};
    record.unused2 = {0xB1, 0xB2, 0xB3};
    record.rxEnableBitNumber = 1234;
  }

  /// Runs the sheet through its entry point, as the node dialog does.
  int Run(std::function<void(QDialog&)> user) {
    test::WhenModal sheet(std::move(user));
    const int result =
        Display_ASCIICommunication(&record, SerialtalkPropertySheet(home, prompts, nullptr));
    EXPECT_TRUE(sheet.Came());
    return result;
  }

  test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  AsciiPortRecord record;
};

/// The frame of the product's example: STX 02, ETX 03, two bytes from D0000, sent on B0010.
void FillTransmitPage(QDialog& sheet) {
  QWidget& page = Child<QWidget>(sheet, "Transmit");
  TypeOperand(page, "txAddress", "D", "0");
  TypeOperand(page, "txCount", "K", "2");
  Click(page, "signature");
  {
    test::WhenModal frame(OneByte("02"));
    Click(page, "txStx");
  }
  {
    test::WhenModal frame(OneByte("03"));
    Click(page, "txEtx");
  }
  Click(page, "txStartBitOn");
  TypeOperand(page, "txStartBit", "B", "10");
  Click(page, "txDoneBitOn");
  TypeOperand(page, "txDoneBit", "B", "11");
  EXPECT_EQ(Child<QLineEdit>(page, "txStartBitNumber").text(), "0010");
}

TEST_F(PortSheet, OkKeepsTheTransmitFrameAndEveryByteThatNoPageShows) {
  EXPECT_EQ(Run([](QDialog& sheet) {
              EXPECT_EQ(sheet.windowTitle(), "Universal Serial Driver");
              FillTransmitPage(sheet);
              test::SavePicture(sheet, "serialtalk_transmit");
              Click(sheet, "ok");
            }),
            1);
  EXPECT_EQ(record.txAddressDevice, 0);
  EXPECT_EQ(record.txAddressNumber, 0);
  EXPECT_EQ(record.txCountDevice, 1) << "K";
  EXPECT_EQ(record.txCountNumber, 2);
  EXPECT_EQ(record.txSignatureOn, 1);
  EXPECT_EQ(record.txStxOn, 1);
  EXPECT_EQ(record.txStxLength, 1);
  EXPECT_EQ(std::string(record.txStxText.data(), 2), "02");
  EXPECT_EQ(std::string(record.txEtxText.data(), 2), "03");
  EXPECT_EQ(record.txStartBitOn, 1);
  EXPECT_EQ(record.txStartBitNumber, 10);
  EXPECT_EQ(record.txDoneBitNumber, 11);
  EXPECT_EQ(record.unused1, (std::array<std::uint8_t, 3>{0xA1, 0xA2, 0xA3}));
  EXPECT_EQ(record.unused2, (std::array<std::uint8_t, 3>{0xB1, 0xB2, 0xB3}));
  EXPECT_EQ(record.rxEnableBitNumber, 1234) << "the Receive page was never shown";

  // A second call shows what the first stored.
  Run([](QDialog& sheet) {
    EXPECT_EQ(Child<QLineEdit>(sheet, "txCountLetter").text(), "K");
    EXPECT_EQ(Child<QLineEdit>(sheet, "txCountNumber").text(), "0002");
    Click(sheet, "cancel");
  });
}

TEST_F(PortSheet, CancelLeavesEveryByteAfterEditsOnEachPage) {
  record.rxCountOn = 1;
  record.rxCountNumber = 1000;  // Repaired to 100 on the page, but not kept.
  record.retryCountNumber = 3;
  const AsciiPortRecord before = record;
  EXPECT_EQ(Run([](QDialog& sheet) {
              auto& pages = Child<QTabWidget>(sheet, "pages");
              FillTransmitPage(sheet);
              for (const int page : {1, 2, 0}) {
                pages.setCurrentIndex(page);
                QApplication::processEvents();
              }
              TypeOperand(Child<QWidget>(sheet, "Settings"), "retryCount", "D", "5");
              Click(sheet, "cancel");
            }),
            0);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

TEST_F(PortSheet, AClearedFrameIsForgottenWhenThePageIsLeftAndTheSignatureKeepsItsBoxes) {
  record.txSignatureOn = 1;
  record.txStxOn = 1;
  record.txStxLength = 1;
  std::memcpy(record.txStxText.data(), "02", 2);
  record.txEtxOn = 1;
  record.txEtxLength = 1;
  std::memcpy(record.txEtxText.data(), "03", 2);
  Run([](QDialog& sheet) {
    QWidget& page = Child<QWidget>(sheet, "Transmit");
    Click(page, "signature");
    EXPECT_FALSE(Child<QCheckBox>(page, "txStx").isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(page, "txStx").isChecked()) << "the state stays";
    Click(page, "signature");
    Click(page, "txEtx");  // Cleared: nothing until the page is left.
    Child<QTabWidget>(sheet, "pages").setCurrentIndex(2);
    Click(sheet, "ok");
  });
  EXPECT_EQ(record.txStxLength, 1);
  EXPECT_EQ(std::string(record.txStxText.data(), 2), "02");
  EXPECT_EQ(record.txEtxOn, 0);
  EXPECT_EQ(record.txEtxLength, 0);
  EXPECT_EQ(record.txEtxText, FrameText{});
}

TEST_F(PortSheet, TheReceiveStartRulesExcludeEachOther) {
  record.rxStartOnByte = 1;
  record.rxErrorBitOn = 1;
  record.rxErrorBitNumber = 300;
  Run([](QDialog& sheet) {
    Child<QTabWidget>(sheet, "pages").setCurrentIndex(1);
    QWidget& page = Child<QWidget>(sheet, "Receive");
    EXPECT_FALSE(Child<QCheckBox>(page, "rxStx").isEnabled());
    EXPECT_EQ(Child<QLineEdit>(page, "rxErrorBitNumber").text(), "0030")
        << "the checksum error bit is one of B0000 to B0255";
    Click(page, "rxStartOnByte");  // Cleared: the others can be chosen again.
    Click(page, "rxStartBitOn");
    EXPECT_FALSE(Child<QCheckBox>(page, "rxStx").isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(page, "rxStartOnByte").isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(page, "rxStartBitNumber").isEnabled());
    Click(page, "rxStartBitOn");
    EXPECT_TRUE(Child<QCheckBox>(page, "rxStx").isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(page, "rxStx").isChecked());
    // The end rules: "End of frame (ETX)" puts "No. of bytes" out of reach.
    {
      test::WhenModal frame(OneByte("03"));
      Click(page, "rxEtx");
    }
    EXPECT_FALSE(Child<QCheckBox>(page, "rxCountOn").isEnabled());
    Click(page, "rxEtx");
    EXPECT_TRUE(Child<QLineEdit>(page, "rxCountNumber").isEnabled());
    test::SavePicture(sheet, "serialtalk_receive");
    Click(sheet, "ok");
  });
  EXPECT_EQ(record.rxStartOnByte, 0);
  EXPECT_EQ(record.rxStartOnBit, 0);
  EXPECT_EQ(record.rxErrorBitNumber, 30);
  EXPECT_EQ(record.rxEtxOn, 0);
  EXPECT_EQ(record.rxEtxLength, 0) << "cleared when the page was left";
}

TEST_F(PortSheet, TheFrameDialogTakesACountAndHexadecimalPairs) {
  FrameBytesDialog dialog(record, Frame::ReceiveStart, home);
  test::Open(dialog);
  EXPECT_EQ(dialog.windowTitle(), "STX Setting");
  auto& count = Child<QLineEdit>(dialog, "count");
  EXPECT_EQ(count.text(), "1") << "a new frame";
  EXPECT_EQ(Child<QLineEdit>(dialog, "byte0").text(), "00");
  EXPECT_FALSE(Child<QLineEdit>(dialog, "byte1").isVisible());
  Type(dialog, "count", "12");
  EXPECT_EQ(count.text(), "1");
  Type(dialog, "count", "3");
  EXPECT_TRUE(Child<QLineEdit>(dialog, "byte2").isVisible());
  Type(dialog, "byte1", "A");
  emit Child<QLineEdit>(dialog, "byte1").editingFinished();
  EXPECT_EQ(Child<QLineEdit>(dialog, "byte1").text(), "A0");
  test::SavePicture(dialog, "serialtalk_frame_bytes");
  Click(dialog, "ok");
  EXPECT_EQ(record.rxStxLength, 3);
  EXPECT_EQ(std::string(record.rxStxText.data(), 20), "00A0" + std::string(16, '0'));
}

}  // namespace
}  // namespace orvek::serialtalk
