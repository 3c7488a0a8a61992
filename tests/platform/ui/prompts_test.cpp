/*
 * Answers modal dialogs from within and checks what the blocking prompt calls return. Each
 * WhenModal is set up before the prompt that it serves, because the prompt comes back only after
 * its dialog has been closed by the handler. The cases cover button questions, notices, text entry
 * and file choice, and then the conversion between project bytes and Unicode on which the shown
 * texts depend.
 */
#include <gmock/gmock.h>

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include "platform/ui/message_box_prompts.h"
#include "platform/ui/shown_text.h"
#include "tests/support/folders.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::test {
namespace {

using os::Answer;
using os::Choices;

class MessageBoxPrompts : public testing::Test {
 protected:
  MessageBoxPrompts() { Open(main); }

  QMainWindow main;
  // Declared after the window whose address it takes, so that it is destroyed before that window.
  ui::MessageBoxPrompts prompts{&main};
};

TEST_F(MessageBoxPrompts, AnswersWithTheButtonClicked) {
  const struct {
    Choices choices;
    const char* button;
    Answer answer;
  } cases[] = {
      {Choices::YesNo, "Yes", Answer::Yes},
      {Choices::YesNo, "No", Answer::No},
      {Choices::YesNoCancel, "Cancel", Answer::Cancel},
      {Choices::OkCancel, "OK", Answer::Ok},
  };
  for (const auto& c : cases) {
    const WhenModal reply(ClickOn(c.button));
    EXPECT_EQ(prompts.Ask({"Save changes to Pump?", "Orvek32", c.choices}), c.answer) << c.button;
    EXPECT_EQ(reply.Title(), "Orvek32");
    EXPECT_EQ(reply.Text(), "Save changes to Pump?");
  }
}

TEST_F(MessageBoxPrompts, NeitherEscapeNorTheCloseBoxAnswersAYesNoQuestion) {
  const WhenModal reply([](QDialog& box) {
    QTest::keyClick(&box, Qt::Key_Escape);
    box.close();
    // Both attempts must leave the box open; the click on Yes below is what ends the question.
    EXPECT_TRUE(box.isVisible());
    ClickOn("Yes")(box);
  });
  EXPECT_EQ(prompts.Ask({"This block is not saved. Do you want to save it now?", "Tuk"}),
            Answer::Yes);
  // Where Cancel is offered, Escape is Cancel.
  const WhenModal cancelled([](QDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_EQ(prompts.Ask({"Save changes to Pump?", "Orvek32", Choices::YesNoCancel}),
            Answer::Cancel);
}

TEST_F(MessageBoxPrompts, ShowsANoticeWithTheTextsOfAProject) {
  const WhenModal reply(ClickOn("OK"));
  // A lone E9 byte before "p" is not valid UTF-8, so it is read as Windows-1252, where it is é.
  prompts.Notify({"Tag \"D\xE9part\" is not defined.", "Error"});
  EXPECT_EQ(reply.Text(), u"Tag \"Départ\" is not defined.");
  EXPECT_EQ(reply.Title(), "Error");
}

TEST_F(MessageBoxPrompts, AsksForAProjectTextWithinItsLengthAndCharacters) {
  const os::TextRequest request{"Screen name:", "New Screen", "Main", 8};
  const WhenModal typed([](QDialog& dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, "text").text(), "Main");
    Type(dialog, "text", u"Käse Ω 12345"_qs);
    ClickOn("OK")(dialog);
  });
  // The Ω has no Windows-1252 code and drops out, leaving both spaces around it; the limit of 8
  // then keeps K, ä, s, e, two spaces, 1 and 2.
  EXPECT_EQ(prompts.AskText(request), "K\xE4se  12");

  const WhenModal cancelled(ClickOn("Cancel"));
  // Cancel gives no value at all, which a caller can tell from an empty text.
  EXPECT_EQ(prompts.AskText(request), std::nullopt);

  // A password is typed into a field that does not show it.
  const WhenModal password([](QDialog& dialog) {
    auto& field = Child<QLineEdit>(dialog, "text");
    EXPECT_EQ(field.echoMode(), QLineEdit::Password);
    Type(dialog, "text", "Pump7");
    EXPECT_NE(field.displayText(), "Pump7");
    ClickOn("OK")(dialog);
  });
  EXPECT_EQ(prompts.AskText(
                {.label = "Password :", .caption = "Password", .maxLength = 8, .secret = true}),
            "Pump7");
}

TEST_F(MessageBoxPrompts, ChoosesAFileToSaveWithItsSuffix) {
  const TemporaryFolder folder;
  const WhenModal typed([](QDialog& dialog) {
    // Qt's own file dialog names its line edit "fileNameEdit"; a native system dialog would have
    // no such child to type into.
    Type(dialog, "fileNameEdit", "Boiler room");
    QTest::keyClick(&Child(dialog, "fileNameEdit"), Qt::Key_Return);
  });
  const os::FileRequest request{os::FileRequest::Purpose::Save, "Save Application",
                                "Projects (*.ovk)", folder.Get(), "ovk"};
  EXPECT_EQ(prompts.ChooseFile(request), folder / "Boiler room.ovk");
}

TEST(ShownText, ReadsUtf8OrElseWindows1252) {
  EXPECT_EQ(ui::ShownText("Pump \xCE\xA9"), u"Pump Ω");
  // One invalid sequence turns the whole text over to Windows-1252, so 80 is read as € there.
  EXPECT_EQ(ui::ShownText("D\xE9part \x80"), u"Départ €");
  EXPECT_EQ(ui::ToAnsi(u"Départ €"_qs), "D\xE9part \x80");
  // A character without a Windows-1252 code fails the whole conversion instead of being replaced.
  EXPECT_EQ(ui::ToAnsi(u"Ω"_qs), std::nullopt);
}

}  // namespace
}  // namespace orvek::test
