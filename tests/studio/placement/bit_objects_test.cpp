// The bit button, the bit lamp and bitmaps placed in Orvek32's screen editor by the mouse and the
// keys, as a user places them: their dialogs, a double-click, saving and reopening.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "studio/objects/button_object.h"
#include "studio/objects/shape_kinds.h"
#include "tests/studio/appfile/projects.h"
#include "tests/studio/placement/orvek32_screen.h"
#include "tests/studio/placement/test_bitmaps.h"

namespace orvek::test {
namespace {

/// Picks colour cell `cell` of the popup that a colour button opens.
void PickColour(QWidget& dialog, const char* button, int cell) {
  // The handler is set up before the click, since a modal popup keeps the click from returning
  // until it closes. Cell n is the widget named 5000 + n, so cell 5 is "cell5005", and the tests
  // expect the colour raster::PanelPalette[n] from it.
  WhenModal popup([cell](QDialog& shown) {
    QTest::mouseClick(&Child(shown, QString("cell%1").arg(5000 + cell)), Qt::LeftButton, {},
                      QPoint(3, 3));
  });
  QTest::mouseClick(&Child(dialog, button), Qt::LeftButton);
}

/// Clicks a check box on its box, as a user does.
void Tick(QWidget& dialog, const char* name) {
  // This toggles, so the result depends on the state before: a second Tick clears the box again.
  // The click goes near the left end because the middle of a stretched check box can lie beyond
  // its text, where Qt ignores a click.
  auto& box = Child<QCheckBox>(dialog, name);
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
}

/// Orvek32 with a new project of a 320 x 240 colour touch model with bit tags, its screen editor
/// open.
class BitObjects : public Orvek32Screen {
 protected:
  BitObjects() {
    // The tests count pictures from an empty library: the first import has index 0 and a title
    // such as "Total : 1" counts only what the test added.
    placement::test::ClearStockPictures(home);
    appfile::test::InstallModbusDriver(home, 686);
    model::Application app =
        model::NewApplication(686, formats::Orientation::Horizontal, {}, "English");
    model::NetworkNode& plc = appfile::test::AddModbusNode(app, "PLC");
    const model::PlcBlock& coils = appfile::test::AddBlock(plc, "000001", 8, "0");
    // The project's texts are Windows-1252: 0x80 is the euro sign.
    for (const auto& [address, name] :
         {std::pair{"000001", "Start"}, {"000002", "Running"}, {"000003", "Cost \x80"}}) {
      app.tags.InsertTagSorted(
          model::InitTagRecord(formats::DataKind::Coil, formats::TagAccess::ReadWrite, address, 0,
                               name, 0, 0, plc, coils.registerPrefix, coils.id),
          app.nodes);
    }
    // The application is moved into the session here, so plc and coils are not to be used from now
    // on. Later changes go through Session().App(), as the second screen does, which the button
    // test needs as the target of Goto Screen.
    window.Session().StartNew(std::move(app));
    window.HandleMainCommand(457);
    appfile::test::AddScreen(*window.Session().App(), 2, "Second");
    Open(window);
    canvas = &Child<editor::ScreenCanvas>(window, "SCREEN");
  }

  template <typename Object>
  Object& Only() {
    // An ASSERT cannot stand here, as it returns without a value and this function returns a
    // reference. An object of another type makes the cast throw std::bad_cast, which fails the
    // test. The reference is to the object in the project itself, so a test that keeps it sees
    // what later dialogs change.
    EXPECT_EQ(Screen().objects.size(), 1u);
    return dynamic_cast<Object&>(*Screen().objects.front());
  }
  void EditAt(QPoint at, std::function<void(QDialog&)> change) {
    // A placing tool can still be in hand after an object is placed, and the next click on the
    // canvas would place another one. Clicking button212 first lets the two clicks below select
    // and open the object that is there.
    Click(window, "button212");
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    // Has to exist before the double-click, which returns only after the dialog has closed. The
    // position is in canvas pixels, two to a panel pixel: {80, 80} is the panel's (40, 40).
    WhenModal dialog(std::move(change));
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, at);
  }
  static std::string TagNameIn(studio::MainWindow& orvek32, model::TagId id) {
    // Tags are looked up in the project of the given window, so a reopened project is checked
    // against its own tags. An id without a tag gives an empty name, and the comparison fails
    // instead of reading through null.
    const model::Tag* tag = orvek32.Session().App()->tags.Find(id);
    return tag != nullptr ? tag->name : "";
  }
  std::string TagName(model::TagId id) { return TagNameIn(window, id); }

  /// File > Save, under a name of the Projects folder.
  void Save() {
    // This replaces any file name that a test has put into prompts.next, so a test sets the
    // picture for its next dialog after saving, not before.
    prompts.next = file;
    window.ActionOf(454)->trigger();
    // A failure here leaves only Save, not the test that called it. The tests rely on Unchanged as
    // the starting point for checking that a later action marks the project as changed.
    ASSERT_EQ(window.Session().State(), studio::ProjectState::Unchanged);
  }
  /// Closes the window and opens the file in another: the only object of its first screen.
  const objects::ButtonObject& Reopened() {
    // Whatever a test wants to compare is copied from the first window's object before this call.
    // The second window is kept in a member, so the returned reference stays good after the
    // function ends.
    window.close();
    again = std::make_unique<studio::MainWindow>(home, prompts);
    Open(*again);
    EXPECT_TRUE(again->Session().Open(file));
    const model::Screen& screen = *again->Session().App()->screens.FindScreenByNumber(1);
    EXPECT_EQ(screen.objects.size(), 1u);
    return dynamic_cast<const objects::ButtonObject&>(*screen.objects.front());
  }

  const Path file = home.Resolve("..\\Projects") / "Bits.ovk";
  // Built from home and prompts of the base class. As a member of the derived class it is
  // destroyed before them.
  std::unique_ptr<studio::MainWindow> again;
};

TEST_F(BitObjects, AButtonIsPlacedEditedSavedAndReopenedAsItWasSet) {
  Place(189, {40, 40}, [](QDialog& dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, "labelText").text(), "Button");
    Tick(dialog, "tagFlag");
    Choose(dialog, "tag", "000002 ( Running )");
    Choose(dialog, "style", "Rounded");
    Choose(dialog, "captionSize", "7 x 14");
    Tick(dialog, "captionOutside");
    Type(dialog, "labelText", "Pump");
    Type(dialog, "onText", "RUN");
    Type(dialog, "offText", "STOP");
    PickColour(dialog, "onColour", 5);
    PickColour(dialog, "offTextColour", 1);
    // Three dialogs are nested here: the button's, its task lists and the screen chooser. Each
    // handler is set up inside the dialog before it and ahead of the click or choice that opens
    // the next one.
    WhenModal tasks([](QDialog& lists) {
      // Going to a screen asks for it in a dialog of the screen editor.
      WhenModal screens([](QDialog& chooser) {
        auto& list = Child<QListWidget>(chooser, "806");
        const QList<QListWidgetItem*> second = list.findItems("00002", Qt::MatchStartsWith);
        ASSERT_EQ(second.size(), 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(second.front()).center());
        Click(chooser, "ok");
      });
      Choose(lists, "taskMenu", "Goto Screen");
      EXPECT_TRUE(screens.Came());
      // The first task went into the list shown on opening, lists[0]. From here the third list is
      // shown, so Goto Next Screen must land in lists[2].
      Click(lists, "list2");
      Choose(lists, "taskMenu", "Goto Next Screen");
      Click(lists, "close");
    });
    Click(dialog, "tasks");
    SavePicture(dialog, "orvek32_bit_button");
    Click(dialog, "ok");
  });
  auto& button = Only<objects::ButtonObject>();
  EXPECT_EQ(button.Kind(), model::ObjectTypeCode::BitButton);
  // The click at canvas (40, 40) is panel (20, 20). Both corners of a rect belong to it, so 60 by
  // 48 ends at 20 + 60 - 1 = 79 and 20 + 48 - 1 = 67.
  EXPECT_EQ(button.rect, (raster::Rect{20, 20, 79, 67})) << "60 by 48 on a large screen";
  EXPECT_EQ(button.style, static_cast<std::uint8_t>(objects::ButtonStyle::Rounded));
  EXPECT_TRUE(button.showsState);
  EXPECT_TRUE(button.captionOutside);
  // The index of "7 x 14" among the caption sizes; CaptionBandHeight takes the same index below.
  EXPECT_EQ(button.captionSize, 1);
  EXPECT_EQ(TagName(button.valueTag), "Running");
  EXPECT_EQ(button.label.text[0], u"Pump");
  EXPECT_EQ(button.on.text[0], u"RUN");
  EXPECT_EQ(button.off.text[0], u"STOP");
  EXPECT_EQ(button.on.background, raster::PanelPalette[5]);
  EXPECT_EQ(button.off.textColour, raster::PanelPalette[1]);
  ASSERT_EQ(button.lists[0].size(), 1u);
  EXPECT_EQ(button.lists[0][0], model::Task::GoToScreen(2));
  EXPECT_EQ(button.lists[2].size(), 1u);
  EXPECT_GE(button.finished[0].offIndex, 0) << "its pictures are rendered into the library";
  // Lets the pending repaint happen, so that the saved picture shows the new button.
  QApplication::processEvents();
  SavePicture(window, "orvek32_bit_button_placed");

  EditAt({80, 80}, [](QDialog& dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, "labelText").text(), "Pump");
    EXPECT_EQ(Child<QComboBox>(dialog, "tag").currentText(), "000002 ( Running )");
    EXPECT_TRUE(Child<QCheckBox>(dialog, "captionOutside").isChecked());
    Type(dialog, "offText", "HALT");
    Tick(dialog, "captionOutside");
    Click(dialog, "ok");
  });
  EXPECT_EQ(button.off.text[0], u"HALT");
  EXPECT_FALSE(button.captionOutside);
  // While the label was outside, its band took the upper part of the rect and the body the rest.
  // Without the band the top edge moves down by the band's height, and the right and bottom edges
  // stay at 79 and 67.
  EXPECT_EQ(button.rect, (raster::Rect{20, 20 + objects::CaptionBandHeight(1), 79, 67}))
      << "the body keeps its size when the label's band goes";
  Save();
  // As saved, with the places in the file that saving gave its pictures.
  const objects::ButtonSettings saved = button;
  const model::KeyTaskListSet savedLists = button.lists;
  const raster::Rect savedRect = button.rect;

  const auto& back = Reopened();
  // The cast limits this comparison to the settings; the task lists and the rect are compared
  // separately.
  EXPECT_EQ(static_cast<const objects::ButtonSettings&>(back), saved);
  EXPECT_EQ(back.lists, savedLists);
  ASSERT_EQ(back.lists[0].size(), 1u);
  EXPECT_EQ(back.lists[0][0], model::Task::GoToScreen(2)) << "the press list goes to screen 2";
  EXPECT_EQ(back.rect, savedRect);
  EXPECT_EQ(TagNameIn(*again, back.valueTag), "Running");
}

TEST_F(BitObjects, ALampTakesItsStyleAndTagAndCancelLeavesNoObject) {
  Place(198, {40, 40}, [](QDialog& dialog) { Click(dialog, "cancel"); });
  // The dialog opens before anything is added to the screen, so Cancel must leave neither an
  // object nor a held tool.
  EXPECT_TRUE(Screen().objects.empty());
  EXPECT_EQ(window.Editor()->Editing().State().tool, 0) << "the tool is put down";

  Place(198, {600, 440}, [](QDialog& dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, "labelText").text(), "Lamp");
    EXPECT_GE(Child<QComboBox>(dialog, "tag").findText(u8"000003 ( Cost \u20ac )"), 0)
        << "a tag's name as it was typed";
    EXPECT_FALSE(dialog.findChild<QWidget*>("tasks")) << "a lamp has no task lists";
    Tick(dialog, "tagFlag");
    Choose(dialog, "tag", "000001 ( Start )");
    Choose(dialog, "style", "Pilot light");
    PickColour(dialog, "onColour", 3);
    SavePicture(dialog, "orvek32_bit_lamp");
    Click(dialog, "ok");
  });
  auto& lamp = Only<objects::ButtonObject>();
  EXPECT_EQ(lamp.Kind(), model::ObjectTypeCode::BitLamp);
  EXPECT_FALSE(lamp.actsAsButton);
  // The click is panel (300, 220), where 60 by 48 would pass both edges of the 320 x 240 screen.
  // The left edge becomes 320 - 60 = 260 and the top 240 - 48 = 192, with the size unchanged.
  EXPECT_EQ(lamp.rect, (raster::Rect{260, 192, 319, 239})) << "moved in from the corner";
  EXPECT_EQ(lamp.style, static_cast<std::uint8_t>(objects::ButtonStyle::PilotLight));
  EXPECT_EQ(TagName(lamp.valueTag), "Start");
  EXPECT_EQ(lamp.on.background, raster::PanelPalette[3]);

  EditAt({560, 420}, [](QDialog& dialog) {
    // The flag was set when the lamp was placed, so this clears it, but only in the dialog. The
    // lamp's showsState must still be true after Cancel.
    Tick(dialog, "tagFlag");
    Click(dialog, "cancel");
  });
  EXPECT_TRUE(lamp.showsState) << "Cancel changes nothing";

  EditAt({560, 420}, [](QDialog& dialog) {
    Type(dialog, "offText", "Idle");
    PickColour(dialog, "offColour", 7);
    Click(dialog, "ok");
  });
  Save();
  const objects::ButtonSettings saved = lamp;
  const raster::Rect savedRect = lamp.rect;
  const auto& back = Reopened();
  EXPECT_EQ(back.Kind(), model::ObjectTypeCode::BitLamp);
  EXPECT_EQ(static_cast<const objects::ButtonSettings&>(back), saved);
  EXPECT_EQ(back.off.text[0], u"Idle");
  EXPECT_EQ(back.rect, savedRect);
  EXPECT_EQ(TagNameIn(*again, back.valueTag), "Start");
}

TEST_F(BitObjects, APictureButtonTakesTheSizeOfItsTwoPictures) {
  home.Write("off.bmp", placement::test::MakeBmp(30, 20));
  home.Write("on.bmp", placement::test::MakeBmp(26, 24, 1));
  Place(189, {40, 40}, [this](QDialog& dialog) {
    Tick(dialog, "tagFlag");
    Choose(dialog, "style", "Library picture");
    {
      // OK without pictures is refused and leaves the dialog open, so the steps below go on in the
      // same dialog.
      WhenModal refused(ClickOn("OK"));
      Click(dialog, "ok");
      EXPECT_EQ(refused.Text(), "Select the pictures of both states.");
    }
    // Each picture button asks for a file, so the answer is changed between the two clicks. The
    // off picture comes first and gets library index 0, the on picture index 1.
    prompts.next = home.Resolve("off.bmp");
    Click(dialog, "offPicture");
    prompts.next = home.Resolve("on.bmp");
    Click(dialog, "onPicture");
    EXPECT_EQ(Child<QLabel>(dialog, "onPictureSize").text(), "26 x 24");
    SavePicture(dialog, "orvek32_bit_button_pictures");
    Click(dialog, "ok");
  });
  auto& button = Only<objects::ButtonObject>();
  EXPECT_TRUE(button.IsPictureStyle());
  // Width and height are taken separately: max(30, 26) = 30 and max(20, 24) = 24, which gives 20 +
  // 30 - 1 = 49 and 20 + 24 - 1 = 43. Neither picture alone has this size.
  EXPECT_EQ(button.rect, (raster::Rect{20, 20, 49, 43})) << "the wider and the higher picture";
  EXPECT_EQ(button.library.offIndex, 0);
  EXPECT_EQ(button.library.onIndex, 1);
  EXPECT_FALSE(button.onCopy.empty());
}

TEST_F(BitObjects, ABitmapImportedIsShownInTheLibraryAndRefusedTheSecondTime) {
  home.Write("logo.bmp", placement::test::MakeBmp(24, 16));
  prompts.next = home.Resolve("logo.bmp");
  Click(window, "button113");
  QTest::mouseMove(canvas, {40, 40});
  // Shows that moving over the canvas with the tool filled the position; otherwise the check for
  // an empty one inside the dialog would prove nothing.
  ASSERT_FALSE(Child<QLabel>(window, "cursor").text().isEmpty());
  Place(113, {40, 40}, [this](QDialog& library) {
    EXPECT_TRUE(Child<QLabel>(window, "cursor").text().isEmpty()) << "the position is cleared";
    EXPECT_EQ(library.windowTitle(), "Total : 0");
    Click(library, "browse");
    EXPECT_EQ(library.windowTitle(), "Total : 1");
    EXPECT_EQ(Child<QLabel>(library, "dimension").text(), "24 x 16");
    EXPECT_TRUE(Child(library, "marker").isVisible());
    {
      // prompts.next is left as it was, so the second browse gets the same file. The refusal must
      // not add an entry, which the unchanged total confirms.
      WhenModal refused(ClickOn("OK"));
      Click(library, "browse");
      EXPECT_EQ(refused.Text(),
                "This picture is already present in the library.\nHence can not be added.");
    }
    EXPECT_EQ(library.windowTitle(), "Total : 1");
    SavePicture(library, "orvek32_picture_library");
    Click(library, "add");
  });
  auto& bitmap = Only<objects::BitmapObject>();
  EXPECT_EQ(bitmap.pictureIndex, 0);
  EXPECT_EQ(bitmap.rect, (raster::Rect{20, 20, 43, 35}));
  EXPECT_FALSE(bitmap.ownCopy.empty());

  // The picture in use cannot be deleted.
  EditAt({50, 50}, [](QDialog& library) {
    EXPECT_EQ(Child<QPushButton>(library, "add").text(), "Change");
    // One click on delete brings two dialogs in turn, the question and then the refusal, so both
    // handlers are set up before it.
    WhenModal sure(ClickOn("Yes"));
    WhenModal refused(ClickOn("OK"));
    Click(library, "delete");
    EXPECT_EQ(refused.Text(), "This picture is used hence can not be deleted.");
    Click(library, "close");
  });
  EXPECT_EQ(bitmap.pictureIndex, 0);
}

TEST_F(BitObjects, ABitmapChangedToAWiderPictureAsksBeforeItMovesInside) {
  home.Write("narrow.bmp", placement::test::MakeBmp(24, 16));
  home.Write("wide.bmp", placement::test::MakeBmp(40, 16, 1));
  const auto fitted = [](QString answer) {
    // The answer is captured by value because the returned handler runs after this call has ended.
    // It checks the title first and then passes the box on to the handler that ClickOn makes.
    return [answer](QDialog& box) {
      EXPECT_EQ(box.windowTitle(), "Error");
      ClickOn(answer)(box);
    };
  };
  prompts.next = home.Resolve("narrow.bmp");
  Place(113, {600, 40}, [&](QDialog& library) {
    Click(library, "browse");
    WhenModal ask(fitted("OK"));
    Click(library, "add");
    EXPECT_TRUE(ask.Came()) << "300 + 24 passes the edge of 320";
  });
  auto& bitmap = Only<objects::BitmapObject>();
  // 320 - 24 = 296, so the last column is 319, the last one of the screen.
  ASSERT_EQ(bitmap.rect, (raster::Rect{296, 20, 319, 35}));

  prompts.next = home.Resolve("wide.bmp");
  EditAt({620, 50}, [&](QDialog& library) {
    Click(library, "browse");
    QWidget& picture = Child(library, "picture");
    QTest::keyClick(&picture, Qt::Key_Space);  // The wide one, shown last.
    {
      // At 296 a picture 40 wide would end at column 335, so adding it asks again. Cancel must
      // leave both the rect and the index of the bitmap alone, while the imported picture stays in
      // the library for the next dialog, which does not browse for it.
      WhenModal ask(fitted("Cancel"));
      Click(library, "add");
      EXPECT_TRUE(ask.Came());
    }
    EXPECT_TRUE(library.isVisible()) << "Cancel keeps the library open";
    Click(library, "close");
  });
  EXPECT_EQ(bitmap.rect, (raster::Rect{296, 20, 319, 35}));
  EXPECT_EQ(bitmap.pictureIndex, 0);

  EditAt({620, 50}, [&](QDialog& library) {
    QWidget& picture = Child(library, "picture");
    // The dialog opens at the bitmap's own picture, index 0. Down goes on to the wide one, and
    // Space picks it for the add below.
    QTest::keyClick(&picture, Qt::Key_Down);
    QTest::keyClick(&picture, Qt::Key_Space);
    WhenModal ask(fitted("OK"));
    Click(library, "add");
  });
  EXPECT_EQ(bitmap.pictureIndex, 1);
  // Moved left from 296 to 320 - 40 = 280; the top stays at 20.
  EXPECT_EQ(bitmap.rect, (raster::Rect{280, 20, 319, 35})) << "moved in to end at the edge";
}

TEST_F(BitObjects, APictureOfADeletedBitmapStaysAndFollowsTheLibraryUntilUndoBringsItBack) {
  home.Write("first.bmp", placement::test::MakeBmp(24, 16));
  home.Write("second.bmp", placement::test::MakeBmp(8, 8, 1));
  const auto showSecond = [](QDialog& library) {
    QWidget& picture = Child(library, "picture");
    QTest::keyClick(&picture, Qt::Key_Down);
    QTest::keyClick(&picture, Qt::Key_Space);
  };
  Place(113, {40, 40}, [&](QDialog& library) {
    prompts.next = home.Resolve("first.bmp");
    Click(library, "browse");
    prompts.next = home.Resolve("second.bmp");
    Click(library, "browse");
    showSecond(library);
    Click(library, "add");
  });
  // The bitmap has to use the second picture: only then does deleting the first one shift its
  // index, from 1 to 0.
  ASSERT_EQ(Only<objects::BitmapObject>().pictureIndex, 1);
  Click(window, "button212");
  // Canvas (45, 45) is panel (22, 22), inside the 8 by 8 bitmap that starts at (20, 20).
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {45, 45});
  {
    WhenModal sure(ClickOn("Yes"));
    QTest::keyClick(canvas, Qt::Key_Delete);
  }
  ASSERT_TRUE(Screen().objects.empty()) << "undo holds the bitmap";

  Place(113, {200, 200}, [&](QDialog& library) {
    // No screen shows this picture any more, yet deleting it is refused, because undo could bring
    // back a bitmap that needs it.
    showSecond(library);
    {
      WhenModal sure(ClickOn("Yes"));
      WhenModal refused(ClickOn("OK"));
      Click(library, "delete");
      EXPECT_EQ(refused.Text(), "This picture is used hence can not be deleted.");
    }
    QWidget& picture = Child(library, "picture");
    QTest::keyClick(&picture, Qt::Key_Up);
    QTest::keyClick(&picture, Qt::Key_Space);
    WhenModal sure(ClickOn("Yes"));
    Click(library, "delete");  // The first, which nothing shows.
    EXPECT_EQ(library.windowTitle(), "Total : 1");
    Click(library, "close");
  });
  // The deletion in the library has to reach the bitmap that only undo holds. With its old index
  // of 1 it would come back pointing past the single picture left.
  ASSERT_TRUE(window.Editor()->Editing().Undo());
  EXPECT_EQ(Only<objects::BitmapObject>().pictureIndex, 0) << "the second picture, moved down";
}

TEST_F(BitObjects, AnImportOrADeletionInThePictureLibraryIsAChangeWhicheverWayTheDialogEnds) {
  home.Write("logo.bmp", placement::test::MakeBmp(24, 16));
  home.Write("spare.bmp", placement::test::MakeBmp(8, 8, 1));
  prompts.next = home.Resolve("logo.bmp");
  Place(113, {40, 40}, [](QDialog& library) {
    Click(library, "browse");
    Click(library, "add");
  });
  ASSERT_EQ(Screen().objects.size(), 1u);
  // The tool stays for the next click, which no command comes between.
  const auto placeAgain = [&](QPoint at, std::function<void(QDialog&)> fill) {
    WhenModal dialog(std::move(fill));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
  };
  Save();
  // Set after Save, which writes the project's own file name into prompts.next.
  prompts.next = home.Resolve("spare.bmp");
  placeAgain({200, 200}, [](QDialog& library) {
    Click(library, "browse");
    EXPECT_EQ(library.windowTitle(), "Total : 2");
    Click(library, "close");
  });
  // The dialog was closed without placing anything, so after the save only the import can have
  // marked the project as changed.
  EXPECT_EQ(Screen().objects.size(), 1u);
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Changed) << "imported";

  Place(113, {200, 200}, [](QDialog& library) { Click(library, "add"); });
  // Saving again clears the changed state, so that the next check sees the deletion alone and not
  // the bitmap just added.
  Save();
  placeAgain({400, 200}, [](QDialog& library) {
    // The spare picture, which no object shows, is the second.
    QWidget& picture = Child(library, "picture");
    QTest::keyClick(&picture, Qt::Key_Down);
    QTest::keyClick(&picture, Qt::Key_Space);
    WhenModal sure(ClickOn("Yes"));
    Click(library, "delete");
    EXPECT_EQ(library.windowTitle(), "Total : 1");
    Click(library, "close");
  });
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Changed) << "deleted";

  // A picture imported for a button that is then cancelled stays in the library too.
  Place(189, {40, 300}, [](QDialog& dialog) { Click(dialog, "ok"); });
  Save();
  home.Write("off.bmp", placement::test::MakeBmp(30, 20, 1));
  placeAgain({200, 300}, [this](QDialog& dialog) {
    Choose(dialog, "style", "Library picture");
    prompts.next = home.Resolve("off.bmp");
    Click(dialog, "offPicture");
    // Cancel drops the button but not the import. Since the project was saved just before, the
    // changed state can come only from the picture.
    Click(dialog, "cancel");
  });
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Changed) << "imported for a button";
}

TEST_F(BitObjects, ALabelInsideTheBodyIsDrawnAboveTheStateText) {
  // The pixels of the label's colour in the top and the bottom half of the off state's preview.
  const auto labelPixels = [](QDialog& dialog) {
    const QImage preview = Child<QLabel>(dialog, "preview").pixmap().toImage();
    // The palette entry is turned into an opaque QRgb, so that it can be compared directly with
    // the preview's pixels.
    const QRgb colour = QColor::fromRgb(raster::RedOf(raster::PanelPalette[1]),
                                        raster::GreenOf(raster::PanelPalette[1]),
                                        raster::BlueOf(raster::PanelPalette[1]))
                            .rgb();
    std::pair<int, int> found;
    // The off state is the 60 by 48 body drawn twice as large, 120 by 96 pixels at the left of the
    // preview. Row 48 is the middle of the body, and the on state further right is not scanned.
    for (int y = 0; y < 96; ++y) {
      for (int x = 0; x < 120; ++x) {
        if (preview.pixel(x, y) == colour) ++(y < 48 ? found.first : found.second);
      }
    }
    return found;
  };
  Place(189, {40, 40}, [&](QDialog& dialog) {
    EXPECT_FALSE(Child<QCheckBox>(dialog, "captionOutside").isChecked());
    Type(dialog, "labelText", "Pump");
    // The label gets a colour that the off state's text does not have, so the count takes in the
    // label alone.
    PickColour(dialog, "labelColour", 1);
    const auto [top, bottom] = labelPixels(dialog);
    EXPECT_GT(top, 0) << "the label in the body's top half";
    EXPECT_EQ(bottom, 0) << "the state's text below it, in its own colour";
    // Emptied by keys, with the preview read again straight afterwards, so the preview has to
    // follow each edit while the dialog is still open.
    Child<QLineEdit>(dialog, "labelText").selectAll();
    QTest::keyClick(&Child<QLineEdit>(dialog, "labelText"), Qt::Key_Backspace);
    EXPECT_EQ(labelPixels(dialog).first, 0) << "an empty label leaves the body to the state";
    Type(dialog, "labelText", "Pump");
    Click(dialog, "ok");
  });
  QApplication::processEvents();
  SavePicture(window, "orvek32_bit_button_label_inside");
}

TEST_F(BitObjects, ARaisedBodyPreviewsWithLightAndShadowEdgesThatSwapWhenOn) {
  Place(189, {40, 40}, [](QDialog& dialog) {
    EXPECT_EQ(Child<QComboBox>(dialog, "style").currentText(), "Raised");
    SavePicture(dialog, "orvek32_bit_button_raised");
    const QImage preview = Child<QLabel>(dialog, "preview").pixmap().toImage();
    // The body is 60 by 48 panel pixels, drawn twice as large: off on the left, on beside it.
    const int onLeft = 120 + 16;
    // Takes body coordinates in panel pixels: at(136, 57, 24) reads the preview at x = 136 + 114 =
    // 250, y = 48.
    const auto at = [&preview](int left, int x, int y) {
      return preview.pixel(left + 2 * x, 2 * y);
    };
    // The words for lit and dark only make up the failure message. Within a state the loop
    // requires that the two edges differ from the body and from each other, not which one is
    // lighter.
    for (const auto& [left, lit, dark] : {std::tuple{0, "top left", "bottom right"},
                                          std::tuple{onLeft, "bottom right", "top left"}}) {
      // Halfway down the body, x = 5 lies inside the edges and gives the plain body colour. x = 2
      // is on the left edge and 57 is as far in from the right one, since the last column is 59.
      const QRgb body = at(left, 5, 24);
      const QRgb topLeft = at(left, 2, 24);
      const QRgb bottomRight = at(left, 57, 24);
      EXPECT_NE(topLeft, body) << "the " << (left == 0 ? "off" : "on") << " state's top left";
      EXPECT_NE(bottomRight, body)
          << "the " << (left == 0 ? "off" : "on") << " state's bottom right";
      EXPECT_NE(topLeft, bottomRight) << lit << " light, " << dark << " shadow";
      EXPECT_EQ(at(left, 30, 2), topLeft) << "the top edge as the left one";
      EXPECT_EQ(at(left, 30, 45), bottomRight) << "the bottom edge as the right one";
    }
    // This ties the two states together: the off state's left edge and the on state's right edge
    // must have the same colour. Without it, a preview that drew both states alike would pass.
    EXPECT_EQ(at(0, 2, 24), at(onLeft, 57, 24))
        << "pressed in, the light goes to the shadow's side";
    Click(dialog, "cancel");
  });
}

}  // namespace
}  // namespace orvek::test
