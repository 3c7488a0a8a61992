#include "studio/tags/tag_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

#include "studio/model/tag_references.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"

namespace orvek::tags {
namespace {

using test::Child;
using test::Click;
using test::Type;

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
  type.flag = '1';
  return type;
}

/// The panel's own registers, of which the first are its system tags.
model::RegisterType PanelRegisters() {
  model::RegisterType type = HoldingRegisters();
  type.name = "System Register";
  type.prefix = "S";
  type.parts = {{.radix = 'D', .digits = 4, .first = "0000", .last = "0255"}};
  return type;
}

class TagEditor : public testing::Test {
 protected:
  TagEditor() {
    addresses.Set(plc.id, {HoldingRegisters(), Coils()});
    addresses.Set(app.nodes.begin()->id, {PanelRegisters()});
    state.node = plc.id;
  }

  std::unique_ptr<TagDialog> OpenDialog() {
    auto dialog = std::make_unique<TagDialog>(nullptr, app, prompts, addresses, state);
    test::Open(*dialog);
    return dialog;
  }

  void ClickRow(TagDialog& dialog, int row) {
    auto& list = Child<QListWidget>(dialog, "tags");
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(row)).center());
  }

  const model::Tag* Named(std::string_view name) {
    for (const model::Tag& tag : app.tags) {
      if (tag.name == name) return &tag;
    }
    return nullptr;
  }

  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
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
    if (list.item(at)->text().contains("Speed")) row = list.item(at)->text();
  }
  const QString headings = Child<QLabel>(*dialog, "headings").text();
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
    const qsizetype at = headings.indexOf(QRegularExpression(
        QString("(^| )%1( |$)").arg(QRegularExpression::escape(column.heading))));
    ASSERT_GT(at, previous) << column.heading;
    const qsizetype start = at == 0 ? 0 : at + 1;
    EXPECT_EQ(row.mid(start, column.field.size()), column.field)
        << column.heading << " | " << headings.toStdString() << " | " << row.toStdString();
    previous = at;
  }
}

TEST_F(TagEditor, ChangesAListedTagAndKeepsSystemTags) {
  auto dialog = OpenDialog();
  Type(*dialog, "part1", "00030");
  Type(*dialog, "name", "Level");
  Click(*dialog, "add");
  const model::Tag* level = Named("Level");
  ASSERT_NE(level, nullptr) << prompts.Last();
  const model::TagId id = level->id;
  const auto row = [&](model::TagId tag) {
    for (std::size_t at = 0; at < app.tags.size(); ++at) {
      if (app.tags[at].id == tag) return static_cast<int>(at);
    }
    return -1;
  };

  ClickRow(*dialog, row(id));
  EXPECT_EQ(Child<QLineEdit>(*dialog, "name").text(), "Level");
  Type(*dialog, "name", " ");
  Click(*dialog, "change");
  EXPECT_EQ(prompts.Last(), "Tag name is not defined.");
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
  EXPECT_EQ(app.tags.size(), tags);

  // A tag of the PLC goes after a confirmation.
  ClickRow(*dialog, row(id));
  prompts.WillAnswer(os::Answer::Yes);
  Click(*dialog, "delete");
  EXPECT_EQ(app.FindTag(id), nullptr);
  prompts.TakeShown();
}

}  // namespace
}  // namespace orvek::tags
