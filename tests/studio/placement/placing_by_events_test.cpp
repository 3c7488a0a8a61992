// Orvek32 placing, editing and animating objects through their property dialogs, by the mouse
// and the keys as a user does, and the project that it saves opening with every field as it was.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/shown_text.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/placement/data_entry_dialog.h"
#include "studio/placement/display_data_dialog.h"
#include "tests/studio/editing/popup_screens.h"
#include "tests/studio/placement/orvek32_screen.h"
#include "tests/support/ui/pick_lists.h"

namespace orvek::test {
namespace {

using K = model::ObjectTypeCode;

/// Names every tag by its place in the tag list, which a file keeps.
class ListedTags final : public objects::RecordContext {
 public:
  explicit ListedTags(const model::Application& app) : app_(app) {}
  raster::ColourModel Colours() const override { return raster::ColourModel::Palette; }
  formats::TagReference Operand(model::TagId tag) override {
    formats::TagReference reference;
    reference.number = Place(tag);
    return reference;
  }
  formats::StoredTagReference Stored(model::TagId tag) override {
    formats::StoredTagReference stored;
    stored.block = Place(tag);
    return stored;
  }
  // An older reference is empty for every tag, so it cannot make two fingerprints differ.
  formats::OlderTagReference Older(model::TagId) override { return {}; }
  std::optional<model::TagId> TagAt(const formats::StoredTagReference&) override { return {}; }
  void WriteTasks(ByteWriter& out, const model::TaskList& tasks) override {
    // Only the number of tasks is written. Two lists of the same length leave the same bytes,
    // whatever their tasks are.
    out.U32(static_cast<std::uint32_t>(tasks.size()));
  }
  Result<model::TaskList> ReadTasks(ByteView, std::size_t) override { return model::TaskList{}; }
  std::uint16_t Word(std::size_t value, std::string_view) override {
    // Keeps the low 16 bits and refuses nothing: 65541 would become 5.
    return static_cast<std::uint16_t>(value);
  }
  void Refuse(Refusal) override {}

  // Counts from 1, so the third tag of the list gives 3, and 0 is left to mean a tag that is not
  // in the list. Two projects with the same order of tags get the same places even where their ids
  // differ.
  std::uint16_t Place(model::TagId tag) const {
    std::uint16_t place = 1;
    for (const model::Tag& listed : app_.tags) {
      if (listed.id == tag) return place;
      ++place;
    }
    return 0;
  }

 private:
  // Held by reference: the application has to outlive this object, and each call looks through the
  // tag list as it stands at that moment.
  const model::Application& app_;
};

/// Everything that the file keeps of an object, with its tags by their places.
std::string Fingerprint(const model::Application& app, const model::ScreenObject& object) {
  ListedTags tags(app);
  ByteWriter out;
  // The object must be a panel object, since the result is dereferenced at once.
  const auto& panel = *objects::AsPanelObject(object);
  out.U8(static_cast<std::uint8_t>(object.Kind()));
  for (const int edge :
       {object.rect.left, object.rect.top, object.rect.right, object.rect.bottom}) {
    out.U32(static_cast<std::uint32_t>(edge));
  }
  out.U8(object.layer);
  out.U16(tags.Place(object.valueTag));
  for (const model::Animation* animation : {&object.showHide, &object.flash}) {
    // The mode is written even when the animation is off, so switching one on or off always
    // changes the fingerprint.
    out.U8(static_cast<std::uint8_t>(animation->mode));
    if (!animation->IsOn()) continue;  // Its range is kept only while it is on.
    out.U16(tags.Place(animation->tag));
    out.U16(animation->low);
    out.U16(animation->high);
  }
  out.U8(static_cast<std::uint8_t>(object.flashRate));
  out.U8(panel.colourAnimation.on);
  out.U16(panel.colourAnimation.backgroundRegister);
  out.U16(panel.colourAnimation.foregroundRegister);
  out.U8(panel.font);
  out.U32(panel.background);
  out.U32(panel.foreground);
  out.U8(static_cast<std::uint8_t>(panel.border));
  // The fields that belong to a single kind come from the object's own writing code. It asks the
  // context passed here for its tags, so these too end up as places in the list.
  panel.WritePart(out, tags);
  panel.WriteTail(out, tags);
  const Bytes bytes = out.Finish();
  // Built from the two ends of the buffer, so zero bytes inside it are kept and a comparison
  // covers the full length.
  return std::string(bytes.begin(), bytes.end());
}

/// Orvek32 with a project of a 320 x 240 touch model and three tags of its own, screen 1 open.
class Orvek32Placing : public Orvek32Screen {
 protected:
  // GoogleTest makes a new fixture for each test, so each one starts with its own project and an
  // empty undo history of its own making.
  Orvek32Placing() { Start(ProjectWithTags()); }
};

using Range = std::tuple<const char*, const char*, const char*>;

/// Defines the ranges, low, high and text, in the open register-text form.
void DefineRanges(QDialog& dialog, std::initializer_list<Range> ranges) {
  for (const auto& [low, high, text] : ranges) {
    DefineRange(dialog, low, high, text);
  }
}

/// A register text's ranges as "low-high text", one after another.
std::string RangesOf(const model::ScreenObject& object) {
  std::string ranges;
  // The cast to a reference throws for any other kind of object, which fails the test instead of
  // giving an empty text.
  for (const auto& entry : dynamic_cast<const objects::RegisterTextObject&>(object).entries) {
    // Each range ends with a semicolon, the last one too: 0 to 9 with the text Low gives "0-9
    // Low;". An object without ranges gives an empty string.
    ranges += std::to_string(entry.low) + "-" + std::to_string(entry.high) + " " + entry.text + ";";
  }
  return ranges;
}

/// Clicks, or double-clicks, the line of the range list.
void ClickRange(QDialog& dialog, int line, bool twice = false) {
  auto& ranges = Child<QTreeWidget>(dialog, "ranges");
  // The line counts from 0 and has to exist. The point is in the viewport's coordinates, so the
  // clicks below go to the viewport and not to the tree itself.
  const QPoint at = ranges.visualItemRect(ranges.topLevelItem(line)).center();
  QTest::mouseClick(ranges.viewport(), Qt::LeftButton, {}, at);
  // A user's double-click also reaches the list as a single click first, so the plain click is
  // sent in both cases.
  if (twice) QTest::mouseDClick(ranges.viewport(), Qt::LeftButton, {}, at);
}

/// Where a dialog's widget stands, in the dialog's own coordinates.
QRect InDialog(const QWidget& dialog, const QWidget& widget) {
  // The dialog has to be an ancestor of the widget, as mapTo requires. Widgets inside different
  // containers become comparable this way.
  return QRect(widget.mapTo(&dialog, QPoint(0, 0)), widget.size());
}

/// The tag list, the fields below it and the operation buttons start at one column, and the two
/// rows of operation buttons stand as far apart as the rows of fields.
void ExpectOneColumn(const QDialog& dialog, bool withOperations) {
  const int tags = InDialog(dialog, Child(dialog, "tag")).left();
  const QRect type = InDialog(dialog, Child(dialog, "type"));
  const QRect format = InDialog(dialog, Child(dialog, "format"));
  EXPECT_EQ(tags, type.left());
  EXPECT_EQ(tags, format.left());
  // Some types, such as hexadecimal, are checked without the operation buttons. For these the
  // comparison ends with the fields.
  if (!withOperations) return;
  const QRect first = InDialog(dialog, Child(dialog, "operand1_0"));
  const QRect second = InDialog(dialog, Child(dialog, "operand2_0"));
  EXPECT_EQ(first.left(), tags);
  EXPECT_EQ(second.left(), tags);
  // Both gaps run from the lower edge of one row to the upper edge of the next. QRect::bottom() is
  // top + height - 1, so a row at 10 with height 20 ends at 29. That one pixel is in both
  // differences and cancels out.
  EXPECT_EQ(second.top() - first.bottom(), format.top() - type.bottom());
}

TEST_F(Orvek32Placing, ADataEntryIsRefusedOnAPopupAndForLimitsTheWrongWayRound) {
  model::Screen popup = test::PopupScreen(65001, {20, 20, 200, 150});
  const model::ScreenId id = App().screens.InsertScreenSorted(std::move(popup)).id;
  window.Editor()->Editing().OpenScreen(id);
  {
    // Set up before the click, because the click does not return while the message is open. The
    // watcher presses OK and keeps the text for the check after it.
    WhenModal refusal(ClickOn("OK"));
    ClickWith(207, {100, 100});
    EXPECT_EQ(refusal.Text(), "Data entry objects not allowed on Popup screen.");
  }
  // Looks for data entries only, since the popup screen may hold other objects from the start.
  for (const auto& object : App().screens.Find(id)->objects) {
    EXPECT_FALSE(object->IsDataEntry());
  }

  window.Editor()->Editing().OpenScreen(App().screens.FindScreenByNumber(1)->id);
  QString refused;
  // The steps run while the dialog is open. What they learn goes into the captured variable and is
  // compared once the dialog has closed.
  Place(207, {40, 40}, [&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "data_entry");
    Click(dialog, "register");
    ChooseTag(dialog, "Level");
    Choose(dialog, "type", "Unsigned integer");
    Click(dialog, "keypad");  // No popup screen with a keypad here.
    Type(dialog, "low", "10");
    Type(dialog, "high", "5");
    refused = RefusalOf(dialog);
    EXPECT_TRUE(dialog.isVisible()) << "refused";
    SavePicture(dialog, "orvek32_data_entry");
    ExpectOneColumn(dialog, true);
    // The refusal left the dialog and its fields as they were, so correcting the one wrong limit
    // is enough for OK to pass.
    Type(dialog, "high", "500");
    Click(dialog, "ok");
  });
  EXPECT_EQ(refused, "High-limit must be greatar than Low-limit");
  ASSERT_EQ(Screen().objects.size(), 1u);
  const auto* entry = dynamic_cast<const objects::RegisterObject*>(&Last());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Kind(), K::RegisterEntry);
  EXPECT_EQ(entry->minimum, 10);
  EXPECT_EQ(entry->maximum, 500);
  EXPECT_EQ(entry->type, formats::DataType::Unsigned);
}

TEST_F(Orvek32Placing, ADataDialogKeepsItsWidthFromFormToFormAndTypeToType) {
  const auto widthStays = [](QDialog& dialog, std::initializer_list<std::function<void()>> steps) {
    // Each step is compared with the width from before the first one, not with the step before it,
    // so a slow drift fails as well.
    const int width = dialog.width();
    for (const auto& step : steps) {
      step();
      EXPECT_EQ(dialog.width(), width) << dialog.objectName().toStdString();
    }
    // Cancelling a new object leaves none on the screen, so the next dialog starts from the same
    // state.
    Click(dialog, "cancel");
  };
  Place(207, {40, 40}, [&](QDialog& dialog) {
    widthStays(dialog,
               {[&] { Click(dialog, "register"); }, [&] { Choose(dialog, "type", "ASCII"); },
                [&] { Choose(dialog, "type", "Float"); }, [&] { Click(dialog, "coil"); }});
  });
  Place(197, {40, 40}, [&](QDialog& dialog) {
    widthStays(dialog, {[&] { Click(dialog, "registerValue"); },
                        [&] { Choose(dialog, "type", "Hexadecimal"); },
                        [&] { Click(dialog, "registerText"); }, [&] { Click(dialog, "bitText"); }});
  });
  auto entry = std::make_unique<objects::RegisterObject>(K::PopupRegisterEntry);
  entry->rect = {10, 10, 50, 17};
  entry->valueTag = App().tags.begin()->id;
  // The screen takes over the object and entry is empty afterwards. From here on the object can be
  // reached only through the returned reference.
  const model::ScreenObject& popup = Screen().InsertObjectIntoScreen(std::move(entry));
  Edit(popup, [&](QDialog& dialog) {
    widthStays(dialog, {[&] { Choose(dialog, "type", "BCD"); }, [&] { Click(dialog, "coil"); },
                        [&] { Click(dialog, "register"); }});
  });
}

TEST_F(Orvek32Placing, APopupEntryTakesNoAsciiAndComparesSignedLimits) {
  auto entry = std::make_unique<objects::RegisterObject>(K::PopupRegisterEntry);
  entry->rect = {10, 10, 50, 17};
  entry->valueTag = App().tags.begin()->id;
  // The reference is read again after the dialog has closed. That works because an edit that keeps
  // the form changes the object in place, while a change of form puts another object at the end of
  // the screen.
  const auto& placed = static_cast<const objects::RegisterObject&>(
      Screen().InsertObjectIntoScreen(std::move(entry)));
  Edit(placed, [&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "data_entry_Pop");
    EXPECT_EQ(dialog.windowTitle(), "Pop Up Data Entry");
    EXPECT_EQ(Child<QComboBox>(dialog, "type").count(), 6);
    ChooseTag(dialog, "Level");
    Choose(dialog, "type", "Signed integer");
    Type(dialog, "low", "-5");
    // The signs matter here. By size alone 5 to 10 would be accepted and 5 to 1, typed next,
    // refused. With their signs, -10 lies below -5 and -1 lies above it.
    Type(dialog, "high", "-10");
    EXPECT_EQ(RefusalOf(dialog), "High-limit must be greatar than Low-limit");
    Type(dialog, "high", "-1");
    SavePicture(dialog, "orvek32_data_entry_popup");
    ExpectOneColumn(dialog, true);
    Click(dialog, "ok");
  });
  EXPECT_EQ(placed.minimum, -5);
  EXPECT_EQ(placed.maximum, -1);
}

TEST_F(Orvek32Placing, APopupEntrysFormatsAndLimitsFollowTheTypeThatItsTagChooses) {
  auto entry = std::make_unique<objects::RegisterObject>(K::PopupRegisterEntry);
  // No tag is set, so the one chosen in the dialog is the entry's first.
  entry->rect = {10, 10, 50, 17};
  const auto& placed = static_cast<const objects::RegisterObject&>(
      Screen().InsertObjectIntoScreen(std::move(entry)));
  Edit(placed, [&](QDialog& dialog) {
    // Starts from a type other than the expected one, so that "Unsigned integer" below can only
    // come from choosing the tag.
    Choose(dialog, "type", "Hexadecimal");
    ChooseTag(dialog, "Level");  // Of a node whose driver is not the BCD one.
    EXPECT_EQ(Child<QComboBox>(dialog, "type").currentText(), "Unsigned integer");
    EXPECT_EQ(Child<QComboBox>(dialog, "format").count(), 65) << "the unsigned formats";
    EXPECT_EQ(Child<QLabel>(dialog, "highHint").text(), "Low <= High <= 65535");
    // The number tells the bases apart: read as hexadecimal, 1000 would be stored as 4096.
    Type(dialog, "high", "1000");
    Click(dialog, "ok");
  });
  EXPECT_EQ(placed.type, formats::DataType::Unsigned);
  EXPECT_EQ(placed.maximum, 1000) << "read in base 10";
}

TEST_F(Orvek32Placing, AnEntryOpenedAgainShowsItsSettingsAndTheHintsOfItsTypeAndTag) {
  auto entry = std::make_unique<objects::RegisterObject>(K::RegisterEntry);
  entry->rect = {10, 10, 50, 17};
  entry->valueTag = TagNamed("Total");
  entry->type = formats::DataType::Signed;
  entry->minimum = -5;
  entry->maximum = 5;
  // Three digits, one of them after the point, which the format list shows as a sign followed by
  // ##.#.
  entry->format = {'3', '1'};
  // The first step fills the first row of operation buttons. Add presses operand1_1, and the
  // operand 5 appears in the field beside it.
  entry->arithmetic.steps[0] = {formats::Operation::Add, 5};
  Edit(Screen().InsertObjectIntoScreen(std::move(entry)), [&](QDialog& dialog) {
    EXPECT_EQ(Child<QComboBox>(dialog, "format").currentText(), QString::fromUtf8("\u00B1##.#"));
    EXPECT_TRUE(Child<QAbstractButton>(dialog, "operand1_1").isChecked());
    EXPECT_EQ(Child<QLineEdit>(dialog, "operand1").text(), "5");
    EXPECT_EQ(Child<QLineEdit>(dialog, "low").text(), "-5");
    EXPECT_EQ(Child<QLineEdit>(dialog, "high").text(), "5");
    // The tag decides the range as well as the type: Total takes 4 bytes, so the hints give the
    // limits of a signed 32-bit number instead of a 16-bit one.
    EXPECT_EQ(Child<QLabel>(dialog, "lowHint").text(), "-2147483648 <= Low <= High");
    EXPECT_EQ(Child<QLabel>(dialog, "highHint").text(), "Low <= High <= 2147483647");
    Click(dialog, "cancel");
  });
}

TEST_F(Orvek32Placing, TextsTakeOnlyTheCharactersThatTheProjectsCodePageHas) {
  Place(207, {20, 60}, [&](QDialog& dialog) {
    ChooseTag(dialog, "Pump");
    Click(dialog, "keypad");
    // Four characters are typed. The Omega is left out and the other three stay, the U with its
    // dots as the single byte DC.
    Type(dialog, "onText", QString::fromUtf8("\u03A9R\u00DCN"));
    Type(dialog, "offText", "STOP");
    Click(dialog, "ok");
  });
  ASSERT_EQ(Last().Kind(), K::CoilEntry);
  // A hexadecimal escape runs on as long as hexadecimal digits follow. N is none, so the escape
  // ends at DC. A letter from A to F in its place would be taken into it.
  EXPECT_EQ(dynamic_cast<const objects::CoilObject&>(Last()).onText, "R\xDCN");
  Place(197, {20, 100}, [&](QDialog& dialog) {
    Click(dialog, "registerText");
    ChooseTag(dialog, "Level");
    DefineRanges(dialog, {{"0", "9", "\u2713Low"}});
    Click(dialog, "close");
  });
  ASSERT_EQ(Last().Kind(), K::RegisterText);
  EXPECT_EQ(RangesOf(Last()), "0-9 Low;");
}

TEST_F(Orvek32Placing, AFormatThatItsTypeLacksOpensAsTheTypesDefault) {
  auto value = std::make_unique<objects::RegisterObject>(K::RegisterDisplay);
  value->rect = {10, 10, 70, 17};
  value->valueTag = TagNamed("Level");
  value->type = formats::DataType::Hexadecimal;
  value->format = {'A', '0'};  // Ten digits: more than a hexadecimal value has.
  Edit(Screen().InsertObjectIntoScreen(std::move(value)), [&](QDialog& dialog) {
    EXPECT_EQ(Child<QComboBox>(dialog, "format").currentText(), "####");
    Click(dialog, "ok");
  });
  const auto& kept = dynamic_cast<const objects::RegisterObject&>(Last());
  // OK stores the format that the dialog showed, four digits and no decimals, and not the one that
  // the object came with.
  EXPECT_EQ(std::string({kept.format.digits, kept.format.decimals}), "40");
}

TEST_F(Orvek32Placing, CancelInANewObjectsDialogLeavesNothingBehind) {
  for (const int tool : {207, 197, 157}) {
    Place(tool, {60, 60}, [](QDialog& dialog) { Click(dialog, "cancel"); });
    // Nothing may be left after any of the three tools, so each round also starts from an empty
    // screen.
    EXPECT_TRUE(Screen().objects.empty()) << tool;
  }
  EXPECT_EQ(window.Editor()->Editing().State().tool, 0) << "the next click selects";

  // Ranges typed for a new register text go with the dialog's Escape.
  Place(197, {60, 60}, [&](QDialog& dialog) {
    Click(dialog, "registerText");
    ChooseTag(dialog, "Level");
    DefineRange(dialog, "0", "5", "Empty");
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_TRUE(Screen().objects.empty());
}

TEST_F(Orvek32Placing, ARegisterTextWithoutRangesGoesWhenItsDialogCloses) {
  Place(197, {60, 60}, [&](QDialog& dialog) {
    Click(dialog, "registerText");
    ChooseTag(dialog, "Level");
    DefineRange(dialog, "0", "5", "Empty");
    // With one range defined, Close keeps the object. The second dialog below takes that range
    // away and closes the same way, which removes it.
    Click(dialog, "close");
  });
  ASSERT_EQ(Screen().objects.size(), 1u);
  Edit(Last(), [&](QDialog& dialog) {
    auto& ranges = Child<QTreeWidget>(dialog, "ranges");
    ASSERT_EQ(ranges.topLevelItemCount(), 1);
    // The Delete key acts on the current line, so one has to be made current first.
    ranges.setCurrentItem(ranges.topLevelItem(0));
    {
      WhenModal ask(ClickOn("Yes"));
      QTest::keyClick(&ranges, Qt::Key_Delete);
      EXPECT_EQ(ask.Text(), "Are you sure you want to delete this range?");
    }
    Click(dialog, "close");
  });
  EXPECT_TRUE(Screen().objects.empty());
  EXPECT_TRUE(window.Editor()->Editing().Undo()) << "the removal undoes";
  // One undo step is enough to bring the object back.
  EXPECT_EQ(Screen().objects.size(), 1u);
}

TEST_F(Orvek32Placing, ARangeOpenInTheFieldsKeepsTheOthersFromBeingDeleted) {
  Place(197, {60, 60}, [&](QDialog& dialog) {
    Click(dialog, "registerText");
    ChooseTag(dialog, "Level");
    DefineRanges(dialog, {{"0", "9", "A"}, {"10", "19", "B"}, {"20", "29", "C"}});
    ClickRange(dialog, 1, true);
    EXPECT_EQ(Child<QLineEdit>(dialog, "rangeText").text(), "B");
    ClickRange(dialog, 0);
    EXPECT_FALSE(Child<QWidget>(dialog, "deleteRange").isEnabled());
    // Asks nothing: a question here would fail the test.
    QTest::keyClick(&Child<QTreeWidget>(dialog, "ranges"), Qt::Key_Delete);
    Type(dialog, "rangeLow", "60");
    Type(dialog, "rangeHigh", "69");
    Click(dialog, "acceptRange");
    Click(dialog, "close");
  });
  ASSERT_EQ(Last().Kind(), K::RegisterText);
  // The edited range replaces 10-19 instead of being added to it, and with its new limits it comes
  // after 20-29. A is still there, so the Delete key did nothing.
  EXPECT_EQ(RangesOf(Last()), "0-9 A;20-29 C;60-69 B;");
}

TEST_F(Orvek32Placing, ADisplayTurnedIntoARegisterTextStartsWithoutAnotherObjectsRanges) {
  Place(197, {20, 100}, [&](QDialog& dialog) {
    Click(dialog, "registerValue");
    ChooseTag(dialog, "Level");
    Click(dialog, "ok");
  });
  Place(197, {20, 20}, [&](QDialog& dialog) {
    Click(dialog, "registerText");
    ChooseTag(dialog, "Level");
    DefineRanges(dialog, {{"0", "9", "Low"}});
    Click(dialog, "close");
  });
  // Makes the register text the object of the last dialog before the display is edited. Its range
  // must not turn up in the display's list.
  Animate(Last(), [](QDialog& dialog) { Click(dialog, "cancel"); });
  ASSERT_EQ(Screen().objects.size(), 2u);
  const model::ScreenObject& display = *Screen().objects[0];
  // Taken before the edit, because Close removes the display and only the undo brings it back for
  // comparison.
  const std::string value = Fingerprint(App(), display);
  Edit(display, [&](QDialog& dialog) {
    Click(dialog, "registerText");
    EXPECT_EQ(Child<QTreeWidget>(dialog, "ranges").topLevelItemCount(), 0);
    // With no range, Close takes the display away.
    Click(dialog, "close");
  });
  ASSERT_EQ(Screen().objects.size(), 1u);
  EXPECT_EQ(RangesOf(Last()), "0-9 Low;") << "the first object keeps its own";
  EXPECT_TRUE(window.Editor()->Editing().Undo());
  ASSERT_EQ(Screen().objects.size(), 2u);
  // Looked up on the screen again, not through the reference from above, whose object was taken
  // away in between.
  EXPECT_EQ(Fingerprint(App(), *Screen().objects[0]), value) << "the removal undoes whole";
}

TEST_F(Orvek32Placing, UndoGivesBackTheWholeObjectThatADialogChanged) {
  Place(197, {20, 20}, [&](QDialog& dialog) {
    Click(dialog, "registerValue");
    ChooseTag(dialog, "Level");
    Click(dialog, "ok");
  });
  // Reads the last object afresh on each call. The test keeps a single object on the screen, so
  // this is the one being edited.
  const auto now = [&] { return Fingerprint(App(), Last()); };
  // Collects the fingerprint after each step that counts: placed, changed to Total with ten
  // digits, changed back to Level, and animated. These four states are what undo and redo have to
  // pass through.
  std::vector<std::string> states{now()};
  Edit(Last(), [&](QDialog& dialog) {
    ChooseTag(dialog, "Total");
    Choose(dialog, "format", "##########");  // Ten digits: the display grows.
    Click(dialog, "ok");
  });
  states.push_back(now());
  Edit(Last(), [&](QDialog& dialog) {
    ChooseTag(dialog, "Level");  // Nothing but the tag.
    Click(dialog, "ok");
  });
  states.push_back(now());
  Animate(Last(), [&](QDialog& dialog) {
    Click(dialog, "showHide");
    ChooseTag(dialog, "Level", "showHideTag");
    Type(dialog, "showHideLow", "1");
    Type(dialog, "showHideHigh", "9");
    Click(dialog, "ok");
  });
  states.push_back(now());
  // Cancel after changing everything changes nothing, and is no step.
  Animate(Last(), [&](QDialog& dialog) {
    Click(dialog, "showHide");
    Click(dialog, "flash");
    ChooseTag(dialog, "Pump", "flashTag");
    Click(dialog, "cancel");
  });
  // If the cancelled dialog had left a step, the first undo below would give this same state again
  // instead of the one before it.
  EXPECT_EQ(now(), states.back());
  // Neighbouring states have to differ, or an undo that does nothing would pass the comparison
  // below.
  for (std::size_t i = 1; i < states.size(); ++i) ASSERT_NE(states[i], states[i - 1]) << i;

  editing::ScreenEditing& editing = window.Editor()->Editing();
  // The index is tested and then lowered, which keeps the unsigned counter from running below 0.
  // With four states the body runs for 2, 1 and 0, one undo for each.
  for (std::size_t i = states.size() - 1; i-- > 0;) {
    ASSERT_TRUE(editing.Undo());
    ASSERT_EQ(Screen().objects.size(), 1u);
    EXPECT_EQ(now(), states[i]) << "undo back to " << i;
  }
  ASSERT_TRUE(editing.Undo());
  EXPECT_TRUE(Screen().objects.empty()) << "the placing is the step before";
  // Starts from the empty screen, so the first redo places the object again and the other three
  // repeat the edits.
  for (std::size_t i = 0; i < states.size(); ++i) {
    ASSERT_TRUE(editing.Redo());
    EXPECT_EQ(now(), states[i]) << "redo to " << i;
  }
}

TEST_F(Orvek32Placing, EveryBuiltInObjectIsPlacedEditedAnimatedAndReopenedAsItWas) {
  // A register entry of a 4-byte tag, with both operations.
  Place(207, {20, 20}, [&](QDialog& dialog) {
    Click(dialog, "register");
    ChooseTag(dialog, "Total");
    Choose(dialog, "type", "Signed integer");
    Click(dialog, "keypad");
    Type(dialog, "low", "-100");
    Type(dialog, "high", "100000");
    // The number after the underscore picks the operation: 3 is Multiply, as the check of the
    // first step below confirms, and operand2_1 sets the second step in the same way.
    Click(dialog, "operand1_3");
    Type(dialog, "operand1", "10");
    Click(dialog, "operand2_1");
    Type(dialog, "operand2", "7");
    Click(dialog, "ok");
  });
  ASSERT_EQ(Screen().objects.size(), 1u);
  const auto& entry = dynamic_cast<const objects::RegisterObject&>(Last());
  EXPECT_EQ(entry.minimum, -100);
  EXPECT_EQ(entry.arithmetic.steps[0].operation, formats::Operation::Multiply);
  EXPECT_EQ(entry.arithmetic.steps[1].operand.Get(), 7);

  // An ASCII entry, as wide as its length.
  Place(207, {300, 440}, [&](QDialog& dialog) {
    Click(dialog, "register");
    ChooseTag(dialog, "Total");
    Choose(dialog, "type", "ASCII");
    EXPECT_FALSE(Child<QWidget>(dialog, "format").isVisible());
    Click(dialog, "keypad");
    Type(dialog, "length", "8");
    Click(dialog, "highFirst");
    Click(dialog, "editWithExistingData");
    SavePicture(dialog, "orvek32_data_entry_ascii");
    Click(dialog, "ok");
  });
  const auto& text = dynamic_cast<const objects::RegisterObject&>(Last());
  EXPECT_EQ(text.ascii.length, 8);
  EXPECT_EQ(text.ascii.byteOrder, formats::ByteOrder::HighFirst);
  // Both edges belong to the rectangle, hence the + 1. Eight characters at 6 pixels each make it
  // 48 wide.
  EXPECT_EQ(text.rect.right - text.rect.left + 1, 8 * 6) << "eight cells of the 5x7 font";

  // A coil entry, then changed into a register entry and back by its dialog.
  Place(207, {20, 60}, [&](QDialog& dialog) {
    ChooseTag(dialog, "Pump");
    Click(dialog, "keypad");
    Type(dialog, "onText", "RUN");
    // One text alone is not enough for a coil entry. The refusal keeps the dialog open, so the
    // missing text can be added.
    EXPECT_EQ(RefusalOf(dialog), "Off Text not defined.");
    Type(dialog, "offText", "STOP");
    SavePicture(dialog, "orvek32_data_entry_coil");
    Click(dialog, "ok");
  });
  ASSERT_EQ(Last().Kind(), K::CoilEntry);
  EXPECT_EQ(dynamic_cast<const objects::CoilObject&>(Last()).offText, "STOP");
  Edit(Last(), [&](QDialog& dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, "onText").text(), "RUN");
    Type(dialog, "onText", "ON AIR");
    Click(dialog, "ok");
  });
  EXPECT_EQ(dynamic_cast<const objects::CoilObject&>(Last()).onText, "ON AIR");

  // The three displays.
  Place(197, {20, 100}, [&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "display_plc_data");
    ChooseTag(dialog, "Pump");
    Type(dialog, "onText", "Open");
    Type(dialog, "offText", "Shut");
    Click(dialog, "ok");
  });
  EXPECT_EQ(Last().Kind(), K::CoilDisplay);
  Place(197, {20, 140}, [&](QDialog& dialog) {
    Click(dialog, "registerValue");
    ChooseTag(dialog, "Level");
    Choose(dialog, "type", "Hexadecimal");
    Choose(dialog, "format", "####");
    SavePicture(dialog, "orvek32_display_data_value");
    ExpectOneColumn(dialog, false);
    Choose(dialog, "type", "Unsigned integer");
    SavePicture(dialog, "orvek32_display_data_operations");
    ExpectOneColumn(dialog, true);
    Click(dialog, "ok");
  });
  EXPECT_EQ(Last().Kind(), K::RegisterDisplay);
  Place(197, {20, 180}, [&](QDialog& dialog) {
    Click(dialog, "registerText");
    ChooseTag(dialog, "Level");
    DefineRanges(dialog, {{"0", "9", "Low"}, {"10", "99", "High"}});
    {
      WhenModal refusal(ClickOn("OK"));
      // 5 to 7 lies inside 0 to 9, so the low limit is refused. The range stays in the fields
      // until it is discarded, and the list keeps its two lines.
      DefineRange(dialog, "5", "7", "Mid");
      EXPECT_EQ(refusal.Text(), "Low-limit is inbetween\none of the already defined range.");
      Click(dialog, "discardRange");
    }
    EXPECT_EQ(Child<QTreeWidget>(dialog, "ranges").topLevelItemCount(), 2);
    SavePicture(dialog, "orvek32_display_data_ranges");
    Click(dialog, "close");
  });
  ASSERT_EQ(Last().Kind(), K::RegisterText);
  EXPECT_EQ(dynamic_cast<const objects::RegisterTextObject&>(Last()).entries.size(), 2u);

  // Time and date, edited to their other formats.
  ClickWith(176, {200, 20});
  ASSERT_EQ(Last().Kind(), K::Time);
  Edit(Last(), [](QDialog& dialog) {
    Click(dialog, "hoursMinutes");
    Click(dialog, "ok");
  });
  EXPECT_EQ(dynamic_cast<const objects::TimeObject&>(Last()).format,
            formats::TimeFormat::HoursMinutes);
  ClickWith(177, {200, 60});
  ASSERT_EQ(Last().Kind(), K::Date);
  Edit(Last(), [](QDialog& dialog) {
    EXPECT_FALSE(Child<QWidget>(dialog, "time").isEnabled());
    Click(dialog, "monthFirst");
    Click(dialog, "day");
    SavePicture(dialog, "orvek32_time_date");
    Click(dialog, "ok");
  });
  EXPECT_TRUE(dynamic_cast<const objects::DateObject&>(Last()).showDayOfWeek);

  // An alarm window with two more columns.
  ClickWith(179, {300, 300});
  ASSERT_EQ(Last().Kind(), K::AlarmWindow);
  Edit(Last(), [](QDialog& dialog) {
    // A new alarm window has one column, its text. The two added below make the three that are
    // checked at the end.
    EXPECT_EQ(Child<QListWidget>(dialog, "selected").count(), 1);
    auto& from = Child<QListWidget>(dialog, "from");
    from.setCurrentRow(0);  // "Number"
    Click(dialog, "add");
    // The added column goes in behind the existing one and is moved up a place, which puts Number
    // first and Text second.
    Click(dialog, "up");
    // The count is taken after the first column was added, so this is the last line of the list as
    // it stands now.
    from.setCurrentRow(from.count() - 1);
    Click(dialog, "add");
    SavePicture(dialog, "orvek32_alarm_window");
    Click(dialog, "ok");
  });
  const auto& alarms = dynamic_cast<const objects::AlarmWindowObject&>(Last());
  ASSERT_EQ(alarms.columnCount, 3);
  EXPECT_EQ(alarms.columns[0].field, formats::AlarmField::Number);
  EXPECT_EQ(alarms.columns[1].field, formats::AlarmField::Text);

  // A bar graph.
  Place(157, {560, 20}, [&](QDialog& dialog) {
    ChooseTag(dialog, "Level");
    Type(dialog, "minimum", "10");
    Type(dialog, "maximum", "900");
    Click(dialog, "bottomToTop");
    SavePicture(dialog, "orvek32_bar_graph");
    Click(dialog, "ok");
  });
  ASSERT_EQ(Last().Kind(), K::SingleBar);
  EXPECT_EQ(dynamic_cast<const objects::SingleBarObject&>(Last()).maximum, 900.0);

  // The drawn shapes, sized by numbers.
  const int shapes[] = {108, 109, 112, 110};
  for (std::size_t i = 0; i < std::size(shapes); ++i) {
    // The four shapes are drawn one below the other at 260, 300, 340 and 380. Each drag is 20
    // high, so none touches the next.
    const int top = 260 + 40 * static_cast<int>(i);
    Click(window, QString("button%1").arg(shapes[i]));
    QTest::mousePress(canvas, Qt::LeftButton, {}, {20, top});
    // The move goes through a point halfway before it reaches the corner, so the canvas sees a
    // drag and not a jump.
    QTest::mouseMove(canvas, {60, top + 10});
    QTest::mouseMove(canvas, {100, top + 20});
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {100, top + 20});
    Edit(Last(), [i](QDialog& dialog) {
      EXPECT_EQ(dialog.objectName(), "obj_dimensions");
      if (i == 3) SavePicture(dialog, "orvek32_dimensions");
      Type(dialog, "width", "60");
      Click(dialog, "heightUp");
      Click(dialog, "ok");
    });
    // Here the width is the distance between the edges, without the + 1 of the ASCII entry above:
    // 60 in the dialog covers 61 columns.
    EXPECT_EQ(Last().rect.right - Last().rect.left, 60) << shapes[i];
  }

  // Animations: a shape shows by a register, and a display flashes by a bit.
  const model::ScreenObject& rectangle = *Screen().objects[Screen().objects.size() - 4];
  ASSERT_EQ(rectangle.Kind(), K::Rectangle);
  Animate(rectangle, [&](QDialog& dialog) {
    Click(dialog, "showHide");
    ChooseTag(dialog, "Level", "showHideTag");
    // The ampersand is part of Qt's button text and marks the letter that serves as the shortcut.
    EXPECT_EQ(Child<QAbstractButton>(dialog, "showHideOutside").text(), "&Out of Range");
    Click(dialog, "showHideOutside");
    Type(dialog, "showHideLow", "5");
    Type(dialog, "showHideHigh", "50");
    Click(dialog, "colour");
    Type(dialog, "backgroundRegister", "12");
    Type(dialog, "foregroundRegister", "13");
    SavePicture(dialog, "orvek32_animation");
    Click(dialog, "ok");
  });
  EXPECT_EQ(rectangle.showHide.mode, formats::RangeMode::Outside);
  EXPECT_EQ(rectangle.showHide.high, 50);
  // Counts in the order of placing: register entry, ASCII entry, coil entry, coil display. Editing
  // the coil entry's texts did not move it, so the display is still at 3.
  const model::ScreenObject& coil = *Screen().objects[3];
  ASSERT_EQ(coil.Kind(), K::CoilDisplay);
  Animate(coil, [&](QDialog& dialog) {
    Click(dialog, "flash");
    ChooseTag(dialog, "Pump", "flashTag");
    // For a bit the choices are named by its state instead of by a range, and On is stored as the
    // mode Within.
    EXPECT_EQ(Child<QAbstractButton>(dialog, "flashWithin").text(), "On");
    Choose(dialog, "flashSpeed", "Fast");
    Click(dialog, "ok");
  });
  EXPECT_EQ(coil.flash.mode, formats::RangeMode::Within);
  EXPECT_EQ(coil.flashRate, formats::BlinkRate::Fast);

  // Lets the waiting repaints happen, so that the saved picture shows the last changes.
  QApplication::processEvents();
  SavePicture(window, "orvek32_placed_objects");
  std::vector<std::string> before;
  // The fingerprints are copies made before the project is saved and opened again. The objects
  // themselves need not survive that.
  for (const auto& object : Screen().objects) before.push_back(Fingerprint(App(), *object));
  const model::Screen& reopened = SaveAndReopen("placed.ovk");
  std::vector<std::string> after;
  for (const auto& object : reopened.objects) after.push_back(Fingerprint(App(), *object));
  // The sizes have to agree before the loop, which uses one index for both lists.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i], before[i])
        << "object " << i << " kind " << static_cast<int>(reopened.objects[i]->Kind());
  }
}

TEST_F(Orvek32Placing, ADisplayEditedIntoAnotherFormTakesItsPlaceAtTheEnd) {
  Place(197, {20, 20}, [&](QDialog& dialog) {
    Click(dialog, "registerValue");
    ChooseTag(dialog, "Level");
    Click(dialog, "ok");
  });
  ClickWith(176, {200, 200});
  ASSERT_EQ(Screen().objects.size(), 2u);
  Edit(*Screen().objects[0], [&](QDialog& dialog) {
    Click(dialog, "registerText");
    ChooseTag(dialog, "Level");
    DefineRange(dialog, "1", "2", "Run");
    Click(dialog, "close");
  });
  // The count stays at two because the new register text is added at the end while the old display
  // goes. That moves the time object to the front.
  ASSERT_EQ(Screen().objects.size(), 2u);
  EXPECT_EQ(Screen().objects[0]->Kind(), K::Time);
  EXPECT_EQ(Last().Kind(), K::RegisterText);
  EXPECT_TRUE(window.Editor()->Editing().Undo());
  ASSERT_EQ(Screen().objects.size(), 2u) << "one step takes the new display and brings the old";
  EXPECT_EQ(Screen().objects[0]->Kind(), K::RegisterDisplay);
  EXPECT_EQ(Screen().objects[1]->Kind(), K::Time);
}

TEST(OlderModelDialogs, OfferNeitherAsciiNorKeypadsNorHiding) {
  TemporaryHome home;
  // No main window is started here. The context that the dialogs work with is put together by hand
  // from a project of model 510.
  model::Application app = ProjectWithTags(510);
  FileChoosingPrompts prompts;
  const editing::EditorState state = editing::MakeEditorState(app.productId, *app.Geometry());
  objects::ObjectEditBuffer buffer;
  const tags::TaskParameters none;
  placement::DialogContext context{app, prompts, home, nullptr, state, buffer, none};

  placement::DataEntryDialog entry(context, placement::EntryDialog::InPlace, std::nullopt, nullptr);
  Open(entry);
  Click(entry, "register");
  EXPECT_EQ(Child<QComboBox>(entry, "type").count(), 6) << "no ASCII before EV3";
  EXPECT_FALSE(Child<QWidget>(entry, "popup").isVisible()) << "no touch screen";
  EXPECT_FALSE(Child<QWidget>(entry, "hideData").isVisible());
  // Float turns off two groups of fields at once: the limits stay in sight but cannot be used, and
  // the operation buttons disappear.
  Choose(entry, "type", "Float");
  EXPECT_FALSE(Child<QWidget>(entry, "low").isEnabled());
  EXPECT_FALSE(Child<QWidget>(entry, "operand1_1").isVisible()) << "operations are for integers";
  SavePicture(entry, "orvek32_data_entry_older");
  // Closed before the next dialog opens, because both are built on the same context with its one
  // edit buffer.
  Click(entry, "cancel");

  placement::DisplayDataDialog display(context, std::nullopt, nullptr);
  Open(display);
  Click(display, "registerValue");
  EXPECT_EQ(Child<QComboBox>(display, "type").count(), 6);
  EXPECT_FALSE(Child<QWidget>(display, "hideData").isVisible());
  // Goes over to the bit form and back, which shows that returning to the register form sets its
  // type and format to their starting values.
  Click(display, "bitText");
  Click(display, "registerValue");
  EXPECT_EQ(Child<QComboBox>(display, "type").currentText(), "Unsigned integer");
  EXPECT_EQ(Child<QComboBox>(display, "format").currentIndex(), 14) << "starts again";
  Click(display, "cancel");
}

}  // namespace
}  // namespace orvek::test
