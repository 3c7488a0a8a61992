/*
 * Exercises the tag dialog through its fields and buttons and compares the result with the
 * application's tags. The first fixture gives the dialog register types written by hand, so ranges
 * and expected addresses are known; the second takes them from installed definition files and
 * walks through the types the dialog offers. In both, the dialog works directly on the fixture's
 * application, and the edit state carries over from one opened dialog to the next. System tags run
 * through the tests as the special case that must survive change and delete.
 */
#include "studio/tags/tag_dialog.h"

#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

#include "studio/model/tag_references.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"

namespace orvek::tags {
namespace {

using test::Child;
using test::Click;
using test::Type;

// The address is the prefix followed by the digits, so 00020 typed in the first part gives 400020,
// and the type covers 400001 to 409999.
model::RegisterType HoldingRegisters() {
  model::RegisterType type;
  type.name = "Holding Register";
  type.prefix = "4";
  type.parts.push_back({.radix = 'D', .digits = 5, .first = "00001", .last = "09999"});
  type.maxBlockSizeText = "16";
  return type;
}

model::RegisterType Coils() {
  model::RegisterType type = HoldingRegisters();
  type.name = "Coil";
  type.prefix = "0";
  // Besides the name and the prefix this flag is all that differs from the holding registers.
  type.flag = '1';
  return type;
}

/// The panel's own registers, of which the first are its system tags.
model::RegisterType PanelRegisters() {
  model::RegisterType type = HoldingRegisters();
  type.name = "System Register";
  type.prefix = "S";
  // A single part of four digits replaces the five digits taken over above, so the addresses run
  // from S0000 to S0255.
  type.parts = {{.radix = 'D', .digits = 4, .first = "0000", .last = "0255"}};
  return type;
}

class TagEditor : public testing::Test {
 protected:
  TagEditor() {
    addresses.Set(plc.id, {HoldingRegisters(), Coils()});
    // The first node in the application is the panel itself, and the PLC is added after it.
    addresses.Set(app.nodes.begin()->id, {PanelRegisters()});
    // The dialog opens on the node in the shared state, so the tests start at the PLC without
    // choosing it.
    state.node = plc.id;
  }

  std::unique_ptr<TagDialog> OpenDialog() {
    auto dialog = std::make_unique<TagDialog>(nullptr, app, prompts, addresses, state);
    test::Open(*dialog);
    return dialog;
  }

  void ClickRow(TagDialog& dialog, int row) {
    auto& list = Child<QListWidget>(dialog, "tags");
    // A row outside the visible part has a rectangle outside the viewport, and a click at its
    // centre would miss it. The list is therefore scrolled first.
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(row)).center());
  }

  // Gives null when no tag has the name, which the tests use to show that an add was refused.
  // Tests that go on to change or delete the tag keep its id and not this pointer.
  const model::Tag* Named(std::string_view name) {
    for (const model::Tag& tag : app.tags) {
      if (tag.name == name) return &tag;
    }
    return nullptr;
  }

  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  // Refers to a node inside the application, so the application has to be declared before it.
  model::NetworkNode& plc = model::sample::AddPlcNode(app, model::Port::Com1, 1, 9);
  model::AddressBook addresses;
  TagEditState state;
  test::ScriptedPrompts prompts;
};

TEST_F(TagEditor, AddsRegistersBitsAndCoilsAndRefusesAnAddressTwice) {
  auto dialog = OpenDialog();
  test::SavePicture(*dialog, "tag_dialog");
  Type(*dialog, "part1", "00020");
  Type(*dialog, "name", "Speed");
  Click(*dialog, "add");
  const model::Tag* speed = Named("Speed");
  ASSERT_NE(speed, nullptr) << prompts.Last();
  EXPECT_EQ(speed->address, "400020");
  EXPECT_EQ(speed->kind, model::DataKind::Register);

  Type(*dialog, "part1", "00020");
  // The name is new and only the address repeats, so the refusal can come from nothing but the
  // address.
  Type(*dialog, "name", "Again");
  Click(*dialog, "add");
  EXPECT_EQ(prompts.Last(), "This tag is already defined.");
  EXPECT_EQ(Named("Again"), nullptr);

  // A bit of a register.
  Click(*dialog, "coil");
  Type(*dialog, "part1", "00021");
  Type(*dialog, "bit", "05");
  Type(*dialog, "name", "Ready");
  Click(*dialog, "add");
  const model::Tag* ready = Named("Ready");
  ASSERT_NE(ready, nullptr) << prompts.Last();
  // The register type is still the holding register. Choosing the coil button and giving a bit
  // number is what makes this a bit of 400021, not a coil.
  EXPECT_EQ(ready->kind, model::DataKind::RegisterBit);
  EXPECT_EQ(ready->address, "400021");
  EXPECT_EQ(ready->bitNumber, 5);

  // An address outside the range is not taken while the error mark shows.
  Click(*dialog, "register");
  Type(*dialog, "part1", "99999");
  EXPECT_TRUE(Child(*dialog, "errorMark").isVisible());
  Type(*dialog, "name", "Outside");
  Click(*dialog, "add");
  EXPECT_EQ(Named("Outside"), nullptr);
  prompts.TakeShown();
}

TEST_F(TagEditor, TheFieldsKeepTheirPlacesWhenTheNodeTheTypeOrTheKindChanges) {
  // Data words: a block number and a word in it.
  model::RegisterType words = HoldingRegisters();
  words.name = "Data Word";
  words.prefix = "DB";
  // Two varying parts, a block from 001 to 255 and a word from 0000 to 0999, make the dialog show
  // its second address field.
  words.parts = {{.radix = 'D', .digits = 3, .first = "001", .last = "255"},
                 {.radix = 'D', .digits = 4, .first = "0000", .last = "0999"}};
  addresses.Set(plc.id, {HoldingRegisters(), Coils(), words});
  auto dialog = OpenDialog();
  const auto place = [&](const char* name) {
    QWidget& widget = Child(*dialog, name);
    // The position is mapped to the dialog, so fields that sit in different containers can be
    // compared. The lambda takes the dialog by reference and measures whichever dialog the
    // variable holds at the time of the call.
    return QRect(widget.mapTo(dialog.get(), QPoint()), widget.size());
  };
  const auto places = [&] {
    // Pending layout work is done first, otherwise the old places would be measured and a shift
    // could go unnoticed.
    QApplication::processEvents();
    // The dialog's own size comes first in the list, so a window that grows or shrinks fails the
    // comparison as well.
    std::vector<QRect> found{QRect(QPoint(), dialog->size())};
    for (const char* name : {"node", "registerType", "part1", "name", "byteLength", "add"}) {
      found.push_back(place(name));
    }
    return found;
  };
  const auto label = [&] { return Child<QLabel>(*dialog, "coilOrRegister").text(); };
  const std::vector<QRect> before = places();
  EXPECT_EQ(label(), "Register");

  // A bit of a register: a register's address with the bit number in a narrow field after it.
  Click(*dialog, "coil");
  EXPECT_EQ(places(), before);
  EXPECT_EQ(label(), "Register");
  ASSERT_TRUE(Child(*dialog, "bit").isVisible());
  const QRect bit = place("bit");
  EXPECT_LT(bit.width(), place("part1").width());
  // The bit field begins to the right of the down button that belongs to the first part.
  EXPECT_GT(bit.left(), place("part1Down").right());
  EXPECT_EQ(Child<QLabel>(*dialog, "size").text(), "Size : 1 bit");
  EXPECT_FALSE(Child(*dialog, "byteLength").isEnabled());
  // Its buttons step it round the register's bits.
  Click(*dialog, "bitUp");
  EXPECT_EQ(Child<QLineEdit>(*dialog, "bit").text(), "01");
  Click(*dialog, "bitDown");
  // From 01 the first step down gives 00 and the second wraps to 15, the highest bit of a 16-bit
  // register.
  Click(*dialog, "bitDown");
  EXPECT_EQ(Child<QLineEdit>(*dialog, "bit").text(), "15");
  // With two parts the second stands where the bit stood, and the bit moves on after it.
  test::Choose(*dialog, "registerType", "Data Word");
  EXPECT_EQ(places(), before);
  EXPECT_EQ(place("part2").left(), bit.left());
  EXPECT_GT(place("bit").left(), place("part2Down").right());
  test::SavePicture(*dialog, "tag_dialog_register_bit");

  Click(*dialog, "register");
  EXPECT_EQ(places(), before);
  EXPECT_FALSE(Child(*dialog, "bit").isVisible());
  EXPECT_TRUE(Child(*dialog, "byteLength").isEnabled());
  EXPECT_EQ(Child<QComboBox>(*dialog, "byteLength").currentText(), "2-Bytes (1-Word)");

  // A coil: its own address, and no byte length to choose.
  test::Choose(*dialog, "registerType", "Coil");
  EXPECT_EQ(places(), before);
  EXPECT_EQ(label(), "Coil");
  EXPECT_FALSE(Child(*dialog, "byteLength").isEnabled());
  // An index of -1 means that no entry is chosen, so the disabled box does not show a length left
  // over from the register.
  EXPECT_EQ(Child<QComboBox>(*dialog, "byteLength").currentIndex(), -1);

  test::Choose(*dialog, "node", QString::fromStdString(app.nodes.begin()->name));
  EXPECT_EQ(places(), before);
  test::Choose(*dialog, "node", QString::fromStdString(plc.name));
  EXPECT_EQ(places(), before);
  // A node whose tags go by name offers their import beside it.
  model::sample::AddPlcNode(app, model::Port::Com2, 2, 138, "CLX");
  // A new dialog is opened so that it knows the node just added. It is built before the old one is
  // destroyed, and the places are then measured afresh for the comparison below.
  dialog = OpenDialog();
  const std::vector<QRect> withNamedTags = places();
  test::Choose(*dialog, "node", "CLX");
  EXPECT_TRUE(Child(*dialog, "import").isVisible());
  EXPECT_EQ(places(), withNamedTags);
  test::SavePicture(*dialog, "tag_dialog_named_tags");
  prompts.TakeShown();
}

TEST_F(TagEditor, HeadingsStandOverTheirColumns) {
  auto dialog = OpenDialog();
  EXPECT_FALSE(Child(*dialog, "blocks").isVisible()) << "hidden on opening";
  Type(*dialog, "part1", "00020");
  Type(*dialog, "name", "Speed");
  Click(*dialog, "add");
  const model::Tag* speed = Named("Speed");
  ASSERT_NE(speed, nullptr) << prompts.Last();
  auto& list = Child<QListWidget>(*dialog, "tags");
  QString row;
  for (int at = 0; at < list.count(); ++at) {
    // Should no row contain the name, the row stays empty and the comparisons below fail.
    if (list.item(at)->text().contains("Speed")) row = list.item(at)->text();
  }
  const QString headings = Child<QLabel>(*dialog, "headings").text();
  // Pairs a heading with the text that has to begin at the same character position in the row.
  struct Column {
    const char* heading;
    QString field;
  };
  // The headings in their order; each starts where its field starts in the row.
  const Column columns[] = {{"No", "0"},       {"Node", "001"},  {"Block", "400020 : "},
                            {"Tag", "400020"}, {"Byte(s)", "2"}, {"Tag-Name", "Speed"},
                            {"Port", "01"}};
  qsizetype previous = -1;
  for (const Column& column : columns) {
    // A heading counts only between spaces or at the ends of the line, so Tag is not found inside
    // Tag-Name. The escape is needed for the parentheses in Byte(s).
    const qsizetype at = headings.indexOf(QRegularExpression(
        QString("(^| )%1( |$)").arg(QRegularExpression::escape(column.heading))));
    // A heading that is missing gives -1, which is not greater than the starting value of -1, so
    // this check also catches absence and not just a wrong order.
    ASSERT_GT(at, previous) << column.heading;
    // The match includes the space before the heading, so the heading starts one character later,
    // except at the very beginning of the line.
    const qsizetype start = at == 0 ? 0 : at + 1;
    EXPECT_EQ(row.mid(start, column.field.size()), column.field)
        << column.heading << " | " << headings.toStdString() << " | " << row.toStdString();
    previous = at;
  }
}

TEST_F(TagEditor, EveryLabelWithAnAccessKeyHasAField) {
  // A label without a buddy shows its ampersand instead of underlining the key.
  const auto dialog = OpenDialog();
  for (const QLabel* label : dialog->findChildren<QLabel*>()) {
    // A doubled ampersand stands for a literal one and is taken out first. Any that is left marks
    // an access key. The text is a copy, so the label itself does not change.
    if (label->text().remove("&&").contains('&')) {
      EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
  }
}

TEST_F(TagEditor, ChangesAListedTagAndKeepsSystemTags) {
  auto dialog = OpenDialog();
  Type(*dialog, "part1", "00030");
  Type(*dialog, "name", "Level");
  Click(*dialog, "add");
  const model::Tag* level = Named("Level");
  ASSERT_NE(level, nullptr) << prompts.Last();
  // The id is kept because the tag is renamed and finally deleted, and each later check looks it
  // up again.
  const model::TagId id = level->id;
  // Relies on the list showing the tags in the application's order. The row is worked out anew for
  // each click, as it may shift when tags change.
  const auto row = [&](model::TagId tag) {
    for (std::size_t at = 0; at < app.tags.size(); ++at) {
      if (app.tags[at].id == tag) return static_cast<int>(at);
    }
    return -1;
  };

  ClickRow(*dialog, row(id));
  EXPECT_EQ(Child<QLineEdit>(*dialog, "name").text(), "Level");
  // A name made only of a blank is treated as no name.
  Type(*dialog, "name", " ");
  Click(*dialog, "change");
  EXPECT_EQ(prompts.Last(), "Tag name is not defined.");
  // An address outside the range is not taken while the error mark shows.
  Type(*dialog, "part1", "99999");
  EXPECT_TRUE(Child(*dialog, "errorMark").isVisible());
  Type(*dialog, "name", "Outside");
  Click(*dialog, "change");
  // A refused change must be refused whole: with the address out of range, the valid new name is
  // not taken either.
  EXPECT_EQ(app.FindTag(id)->name, "Level");
  EXPECT_EQ(app.FindTag(id)->address, "400030");
  Type(*dialog, "part1", "00030");
  Type(*dialog, "name", "Tank level");
  Click(*dialog, "change");
  EXPECT_EQ(app.FindTag(id)->name, "Tank level");

  // The panel's system tags can be neither changed nor deleted.
  const model::Tag& system = *app.tags.begin();
  ASSERT_TRUE(model::CheckSystemTagAddress(app, system));
  ClickRow(*dialog, 0);
  Click(*dialog, "change");
  EXPECT_EQ(prompts.Last(), "This tag is system tag, hence can not be changed.");
  const std::size_t tags = app.tags.size();
  Click(*dialog, "delete");
  // The tag count is the proof here: it stays the same although delete was clicked on the selected
  // system tag.
  EXPECT_EQ(app.tags.size(), tags);

  // A tag of the PLC goes after a confirmation.
  ClickRow(*dialog, row(id));
  // The answer has to be queued before the click, because the question is asked while the click is
  // being handled.
  prompts.WillAnswer(os::Answer::Yes);
  Click(*dialog, "delete");
  EXPECT_EQ(app.FindTag(id), nullptr);
  prompts.TakeShown();
}

TEST_F(TagEditor, ImportsTheTagsOfANamedTagPlcFromItsButton) {
  model::NetworkNode& named = model::sample::AddPlcNode(app, model::Port::Com2, 2, 138, "CLX");
  const test::TemporaryFolder folder;
  const Path file = folder / "tags.csv";
  // Four rows, of which the second has no name and is skipped, so three tags are expected. The
  // last one has a name of 400 characters and must still be imported.
  ASSERT_TRUE(os::ReplaceFile(file,
                              "TAG,,Start,,BOOL,,\n"
                              "TAG,,,,INT\n"
                              "TAG,,Level,,DINT\n"
                              "TAG,," +
                                  std::string(400, 'N') + ",,INT\n"));
  const Path unusable = folder / "other.CSV";
  // None of these rows can be used: the first is not a TAG row, the second has no name, and the
  // third writes its type in small letters.
  ASSERT_TRUE(os::ReplaceFile(unusable, "ALIAS,,x,,BOOL\nTAG,,,,INT\nTAG,,y,,dint\n"));

  auto dialog = OpenDialog();
  EXPECT_FALSE(Child(*dialog, "import").isVisible()) << "the driver names no tags";
  test::Choose(*dialog, "node", "CLX");
  prompts.TakeShown();
  ASSERT_TRUE(Child(*dialog, "import").isVisible());

  prompts.WillChoose(file);
  Click(*dialog, "import");
  EXPECT_EQ(prompts.Last(), "3 : tags are imported successfully.");
  std::vector<std::string> names;
  for (const model::Tag& tag : app.tags) {
    // Only the first five characters of the name are compared, which keeps the long name out of
    // the expected list.
    if (tag.node == named.id) names.push_back(tag.address + "=" + tag.name.substr(0, 5));
  }
  // Each data type has its own prefix and its own count from zero, so all three tags end in zeros.
  EXPECT_EQ(names, (std::vector<std::string>{"B00000=Start", "DI0000=Level", "I00000=NNNNN"}));

  const std::size_t tags = app.tags.size();
  // The same file again offers nothing new, and a repeated import must not add its tags twice.
  prompts.WillChoose(file);
  Click(*dialog, "import");
  EXPECT_EQ(prompts.Last(), "No tags are imported because tags already exists with tag database.");
  prompts.WillChoose(unusable);
  Click(*dialog, "import");
  EXPECT_EQ(prompts.Last(),
            "No matching data type found in CSV file, hence tags are not imported.");
  EXPECT_EQ(app.tags.size(), tags);
  prompts.TakeShown();
}

/// The tag dialog over the register types that the installed definition files give the panel's
/// own node and a Modbus master node.
class InstalledTypes : public testing::Test {
 protected:
  // The definition file has to be set before a dialog is opened, as the register types are then
  // read for the nodes as they stand. If no file is found the path stays empty, which the test
  // over all types catches when it asserts that the node has types.
  InstalledTypes() { master.definitionFile = model::FindNewestDefinitionFile(home, 9).ValueOr({}); }

  std::unique_ptr<TagDialog> OpenDialog() {
    auto dialog =
        std::make_unique<TagDialog>(nullptr, app, prompts, model::AddressBook(app, home), state);
    test::Open(*dialog);
    return dialog;
  }

  // Gives -1 for a tag that no longer exists, so it may be called only for one that is still in
  // the application.
  int RowOf(model::TagId id) const {
    for (std::size_t at = 0; at < app.tags.size(); ++at) {
      if (app.tags[at].id == id) return static_cast<int>(at);
    }
    return -1;
  }

  void ClickRow(TagDialog& dialog, int row) {
    auto& list = Child<QListWidget>(dialog, "tags");
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(row)).center());
  }

  const model::Tag* Named(std::string_view name) const {
    for (const model::Tag& tag : app.tags) {
      if (tag.name == name) return &tag;
    }
    return nullptr;
  }

  // The home comes first because the constructor and each opened dialog read definition files from
  // it.
  test::TemporaryHome home;
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  model::NetworkNode& master = model::sample::AddPlcNode(app, model::Port::Com1, 1, 9, "Master");
  TagEditState state;
  test::ScriptedPrompts prompts;
};

// Runs the same round for each type offered: add at a free address, refuse the same address again,
// then rename and delete, or see both refused for a system address. One dialog serves all rounds,
// so every round has to leave it ready for the next.
TEST_F(InstalledTypes, EveryRegisterTypeTakesAddChangeAndDelete) {
  // A second address book over the same application and home tells the test which types to expect,
  // independently of the dialog.
  const model::AddressBook book(app, home);
  const model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  auto dialog = OpenDialog();
  int cases = 0;
  int systemCases = 0;
  std::vector<std::string> offeredTypes;
  // The cast gives both pointers the same type, without which the braced list could not be
  // deduced.
  for (const model::NetworkNode* node : {&own, static_cast<const model::NetworkNode*>(&master)}) {
    const std::vector<model::RegisterType>& types = book.TypesOf(node->id);
    ASSERT_FALSE(types.empty()) << node->name;
    test::Choose(*dialog, "node", QString::fromStdString(node->name));
    const auto& offered = Child<QComboBox>(*dialog, "registerType");
    ASSERT_GT(offered.count(), 0) << node->name;
    for (int position = 0; position < offered.count(); ++position) {
      // Uses the position in the box as an index into the book's types, so both must have the same
      // order. The prefix check further down would reveal a mismatch.
      const model::RegisterType& type = types[static_cast<std::size_t>(position)];
      const std::string what = node->name + " " + type.name;
      offeredTypes.push_back(what);
      test::Choose(*dialog, "registerType", offered.itemText(position));
      // A type may be reached with the coil button still chosen from before, and would then give a
      // bit instead of a whole register.
      if (!type.IsCoilType() && Child(*dialog, "register").isEnabled()) Click(*dialog, "register");
      // From the last address of the range downwards, past the system tags, to a free one.
      std::size_t varying = 0;
      for (std::size_t part = 0; part < type.parts.size(); ++part) {
        if (type.parts[part].IsFixed()) continue;
        // Field names count from 1, hence the plus one. After the loop this holds the number of
        // the last part that can vary, the one whose down button is used to move on.
        varying = part + 1;
        Type(*dialog, QString("part%1").arg(varying),
             QString::fromStdString(type.parts[part].last));
      }
      // The counter makes the name unique, so a lookup by name can not find a tag from an earlier
      // round.
      const std::string name = "T" + std::to_string(++cases);
      Type(*dialog, "name", QString::fromStdString(name));
      Click(*dialog, "add");
      // Steps down only while the refusal is about an address already taken; any other message
      // ends the search at once. The limit of 64 keeps a dialog that never accepts from looping
      // forever.
      for (int step = 0;
           step < 64 && Named(name) == nullptr && prompts.Last() == "This tag is already defined.";
           ++step) {
        Click(*dialog, QString("part%1Down").arg(varying));
        Click(*dialog, "add");
      }
      const model::Tag* added = Named(name);
      ASSERT_NE(added, nullptr) << what << ": " << prompts.Last() << " at "
                                << Child<QLabel>(*dialog, "address").text().toStdString() << " "
                                << type.parts.size() << " " << type.parts[0].first << "-"
                                << type.parts[0].last;
      EXPECT_EQ(added->node, node->id) << what;
      EXPECT_EQ(added->registerPrefix, type.prefix) << what;
      const model::TagId id = added->id;

      // The address fields still hold the address just added, so only the name differs in this
      // second attempt.
      Type(*dialog, "name", QString::fromStdString(name + "b"));
      Click(*dialog, "add");
      EXPECT_EQ(prompts.Last(), "This tag is already defined.") << what;
      EXPECT_EQ(Named(name + "b"), nullptr) << what;

      // A tag at a system address stays as it is; any other is renamed and then deleted.
      const bool system = model::CheckSystemTagAddress(app, *added);
      ClickRow(*dialog, RowOf(id));
      Type(*dialog, "name", QString::fromStdString(name + "c"));
      Click(*dialog, "change");
      if (system) {
        ++systemCases;
        EXPECT_EQ(prompts.Last(), "This tag is system tag, hence can not be changed.") << what;
        EXPECT_EQ(app.FindTag(id)->name, name) << what;
        Click(*dialog, "delete");
        EXPECT_EQ(prompts.Last(), "This tag is system tag, hence can not be deleted.") << what;
        ASSERT_NE(app.FindTag(id), nullptr) << what;
        // The same dialog goes on to the next register type, so this cancel must leave it usable.
        Click(*dialog, "cancel");
      } else {
        EXPECT_EQ(app.FindTag(id)->name, name + "c") << what << ": " << prompts.Last();
        // The row is selected again, and looked up anew, because the rename came in between.
        ClickRow(*dialog, RowOf(id));
        prompts.WillAnswer(os::Answer::Yes);
        Click(*dialog, "delete");
        EXPECT_EQ(app.FindTag(id), nullptr) << what << ": " << prompts.Last();
      }
      if (node == &master && position == 0) test::SavePicture(*dialog, "tag_dialog_master");
    }
  }
  EXPECT_EQ(static_cast<std::size_t>(cases), offeredTypes.size());
  EXPECT_EQ(systemCases, 1) << "every S register is a system one; the last s coil is not";
  prompts.TakeShown();
}

TEST_F(InstalledTypes, NoSystemTagCanBeChangedOrDeleted) {
  auto dialog = OpenDialog();
  std::vector<model::TagId> system;
  std::set<std::string> prefixes;
  for (const model::Tag& tag : app.tags) {
    if (!model::CheckSystemTagAddress(app, tag)) continue;
    // Ids are collected before anything is clicked, so the loop over the tags is finished when the
    // dialog starts to act on them.
    system.push_back(tag.id);
    prefixes.insert(tag.registerPrefix);
  }
  EXPECT_EQ(prefixes, (std::set<std::string>{"S", "s"})) << "the S registers and low s coils";
  // Guards against a pass on an empty list, where the loop below would check nothing.
  ASSERT_GT(system.size(), 10u);
  const std::size_t tags = app.tags.size();
  for (const model::TagId id : system) {
    // A copy, not a reference, as the comparison at the end needs the values from before the
    // clicks.
    const model::Tag before = *app.FindTag(id);
    ClickRow(*dialog, RowOf(id));
    // The field holds 40 characters; a few system names are longer.
    ASSERT_EQ(Child<QLineEdit>(*dialog, "name").text().toStdString(), before.name.substr(0, 40));
    Type(*dialog, "name", "Renamed");
    Click(*dialog, "change");
    // The two refusals differ in their last word and take turns, so a message left from the step
    // before can not satisfy either check.
    EXPECT_EQ(prompts.Last(), "This tag is system tag, hence can not be changed.") << before.name;
    Click(*dialog, "delete");
    EXPECT_EQ(prompts.Last(), "This tag is system tag, hence can not be deleted.") << before.name;
    EXPECT_EQ(app.FindTag(id)->name, before.name);
    EXPECT_EQ(app.FindTag(id)->address, before.address);
  }
  EXPECT_EQ(app.tags.size(), tags);
  prompts.TakeShown();
}

}  // namespace
}  // namespace orvek::tags
