/*
 * Checks how a project is converted from one panel model to another. A case builds an application
 * of some product id, queues an answer in the scripted prompts where one is needed, and converts
 * either by model name, through ConvertToTukVariant, or by a line number within a panel group,
 * through ConvertWithinPanelGroup. It then reads the returned flags, the last prompt shown and the
 * product id, which tells whether the model really changed. Answers have to be queued before the
 * call that asks for them.
 */
#include "studio/editing/model_conversion.h"

#include <gmock/gmock.h>

#include "studio/model/system_tags.h"
#include "studio/objects/builtin_screens.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::editing {
namespace {

using model::ProductId;
using os::Answer;
using testing::ElementsAre;

/// A product list whose 285 section releases four of its five models.
constexpr std::string_view kFourReleased285 = R"([285]
ModelCount=5
Model1=Orvek 285
Status1=Release
Model2=Tuk 285 A
Status2=Release
Model3=Tuk 285 B
Status3=Beta
Model4=Tuk 285 C
Status4=Release
Model5=Tuk 285 D
Status5=Release
Orvek 285=0
Tuk 285 A=1
Tuk 285 B=2
Tuk 285 C=3
Tuk 285 D=4

[140]
ModelCount=3
Model1=Orvek 140
Status1=Release
Model2=Tuk 140 E
Status2=Release
Model3=Orvek 140 S0
Status3=Release
Orvek 140=0
Tuk 140 E=5
Orvek 140 S0=9

[10]
ModelCount=2
Model1=Orvek 10
Status1=Release
Model2=Tuk 10 X
Status2=Release
Orvek 10=0
)";

// GoogleTest builds a new fixture for every test, so queued answers and shown prompts do not pass
// from one test to the next. Within one test they do, which is why some cases empty the record
// first.
class ModelConversion : public testing::Test {
 protected:
  model::ProductList list{os::Profile(kFourReleased285)};
  test::ScriptedPrompts prompts;
};

TEST_F(ModelConversion, The285ListOffersItsReleasedModelsAndTheBigPanelsByName) {
  model::Application app = model::sample::Bare(641);
  const ConversionChoices choices = FillConversionModelList(app, list);
  // The released models keep the order of their numbers in the profile; Status3=Beta drops Tuk 285
  // B. The two Orvek290 names come after them although the profile text does not hold them.
  EXPECT_THAT(choices.names, ElementsAre("Orvek 285", "Tuk 285 A", "Tuk 285 C", "Tuk 285 D",
                                         "Orvek290N", "Orvek290E"));
  // The index counts from 0, so 1 is the second entry, Tuk 285 A.
  EXPECT_EQ(choices.selected, 1);
  EXPECT_EQ(ConversionFormOf(641), ConversionForm::Tuk);
  EXPECT_EQ(ConversionFormOf(722), ConversionForm::Tuk) << "a big panel of no group";

  // The number under a model's name counts within its series: Tuk 285 C=3 ends as 643 here, as Tuk
  // 140 E=5 ends as 905 further down. The big panels have no such line, so their ids cannot come
  // from the profile.
  for (const auto& [name, id] :
       {std::pair{"Orvek290N", 646u}, std::pair{"Orvek290E", 647u}, std::pair{"Tuk 285 C", 643u}}) {
    // A new project for each pass, since a conversion changes the product id it starts from.
    model::Application project = model::sample::Bare(641);
    prompts.WillAnswer(Answer::Yes);
    const ConversionResult result = ConvertToTukVariant(project, list, name, prompts);
    EXPECT_TRUE(result.converted && result.closeDialog) << name;
    EXPECT_EQ(project.productId, id) << name;
  }
}

TEST_F(ModelConversion, NoChoiceOrANameWithoutNumberChangesNothing) {
  model::Application app = model::sample::Bare(821);
  // A one-entry list has no second entry to open on, and OK with nothing chosen asks nothing.
  const model::ProductList one{
      os::Profile("[10]\nModelCount=1\nModel1=Orvek 10\nStatus1=Release\n")};
  EXPECT_EQ(FillConversionModelList(app, one).selected, -1);
  EXPECT_EQ(FillConversionModelList(app, model::ProductList{}).selected, -1);
  EXPECT_FALSE(ConvertToTukVariant(app, list, std::nullopt, prompts).closeDialog);

  // The Yes is queued so that the refusal cannot be put down to the answer: Tuk 10 X is released,
  // but no line of the profile gives it a number.
  prompts.WillAnswer(Answer::Yes);
  const ConversionResult unknown = ConvertToTukVariant(app, list, "Tuk 10 X", prompts);
  EXPECT_FALSE(unknown.converted);
  EXPECT_EQ(app.productId, 821u);

  // No keeps the dialog open and the model as it was.
  prompts.WillAnswer(Answer::No);
  // Orvek 10 does have a number, 0, so here the answer alone stops the conversion.
  EXPECT_FALSE(ConvertToTukVariant(app, list, "Orvek 10", prompts).closeDialog);
  EXPECT_EQ(app.productId, 821u);
}

// The same ladder task bars one target and not the other: Orvek 140 S0 refuses it, Tuk 140 E takes
// it along.
TEST_F(ModelConversion, ALadderTaskKeepsA140FromThePanelWithoutIo) {
  model::Application app = model::sample::Bare(903);
  app.List(model::ApplicationList::Global)
      .push_back(model::Task::Of(model::TaskCode::RunLadderBlock));

  prompts.WillAnswer(Answer::Yes);
  EXPECT_FALSE(ConvertToTukVariant(app, list, "Orvek 140 S0", prompts).converted);
  EXPECT_EQ(prompts.Last(),
            "Application has ladder logic block task defined. Remove ladder logic task before "
            "application conversion.");
  EXPECT_EQ(app.productId, 903u);

  // Any value but 1 would do: it has to differ from what the conversion leaves, or the reset could
  // not be seen.
  app.functionBlocks.analog.slaveAddress = 7;
  prompts.WillAnswer(Answer::Yes);
  EXPECT_TRUE(ConvertToTukVariant(app, list, "Tuk 140 E", prompts).converted);
  EXPECT_EQ(app.productId, 905u);
  EXPECT_EQ(app.functionBlocks.analog.slaveAddress, 1) << "the old variant's channels are cleared";
}

TEST_F(ModelConversion, EthernetNodesStayWhereTheTargetHasAPortForThem) {
  const std::string refusal =
      "PLC node is defined on Ethernet port, hence can not convert this application.\nAll nodes "
      "on Ethernet port must be removed before application conversion";
  for (const auto& [from, line] : {std::pair{525u, 0}, std::pair{688u, 0}}) {
    model::Application app = model::sample::Bare(from);
    model::sample::AddPlcNode(app, model::Port::Ethernet, 1, 131);
    EXPECT_FALSE(ConvertWithinPanelGroup(app, line, prompts).closeDialog) << from;
    EXPECT_EQ(prompts.Last(), refusal) << from;
    EXPECT_EQ(app.productId, from);
  }
  // To a model with the port they go along.
  model::Application app = model::sample::Bare(525);
  model::sample::AddPlcNode(app, model::Port::Ethernet, 1, 131);
  prompts.WillAnswer(Answer::Yes);
  const ConversionResult result = ConvertWithinPanelGroup(app, 1, prompts);
  EXPECT_TRUE(result.converted);
  EXPECT_FALSE(result.serialModeOnly);
  EXPECT_EQ(app.productId, 522u);
}

TEST_F(ModelConversion, TheKeypad760GoesOnlyWithoutKeys) {
  model::Application app = model::sample::Bare(524);
  app.globalKeys.push_back(model::KeyTaskLists{.keyCode = 1});
  // No answer is queued for the refusals: they come before any question about converting.
  EXPECT_FALSE(ConvertWithinPanelGroup(app, 0, prompts).closeDialog);
  EXPECT_EQ(prompts.Last(),
            "Global keys are defined with this application. Hence can not convert this "
            "application.");

  app.globalKeys.clear();
  // Screen 4 has no keys. It is there so that the message must pick out screen 12, which it writes
  // with five digits.
  model::sample::AddScreen(app, 4);
  model::sample::AddScreen(app, 12).keys.push_back(model::KeyTaskLists{.keyCode = 2});
  EXPECT_FALSE(ConvertWithinPanelGroup(app, 0, prompts).closeDialog);
  EXPECT_EQ(prompts.Last(),
            "Screen number 00012 has local keys defined. Hence can not convert this application.");

  app.screens.FindScreenByNumber(12)->keys.clear();
  prompts.WillAnswer(Answer::Yes);
  const ConversionResult result = ConvertWithinPanelGroup(app, 0, prompts);
  EXPECT_TRUE(result.converted && result.serialModeOnly);
  EXPECT_EQ(app.productId, 523u);
}

TEST_F(ModelConversion, ToTheKeypad760TheTouchObjectsGoAfterTheirOwnQuestion) {
  model::Application app = model::NewApplication(525, formats::Orientation::Horizontal, {}, "");
  model::Screen& screen = model::sample::AddScreen(app, 1);
  screen.InsertObjectIntoScreen(objects::NewBitButton(app, formats::ObjectTypeCode::BitButton));
  screen.InsertObjectIntoScreen(objects::NewBitButton(app, formats::ObjectTypeCode::BitLamp));

  prompts.WillAnswer(Answer::Yes);
  EXPECT_TRUE(ConvertWithinPanelGroup(app, 3, prompts).converted);
  EXPECT_THAT(prompts.Last(), testing::StartsWith("Note: With this application conversion all "
                                                  "touch key objects namely buttons,keypads"));
  EXPECT_EQ(app.productId, 524u);
  // ASSERT, because front() on an empty list would be undefined behaviour if the lamp had gone
  // too.
  ASSERT_EQ(screen.objects.size(), 1u);
  EXPECT_EQ(screen.objects.front()->Kind(), formats::ObjectTypeCode::BitLamp);
}

TEST_F(ModelConversion, TheGroupsAskOnlyForAnotherModel) {
  struct Case {
    ProductId from;
    int line;
    ProductId to;
    bool serialOnly;
  };
  // Both directions of a pair are tried, since serialModeOnly depends on the target: 647 to 646
  // sets it, 646 to 647 does not.
  for (const Case c : {Case{646, 1, 647, false}, Case{647, 0, 646, true}, Case{686, 1, 687, false},
                       Case{721, 1, 688, false}, Case{688, 0, 721, true}}) {
    model::Application app = model::sample::Bare(c.from);
    EXPECT_EQ(ConversionFormOf(c.from), ConversionForm::Panel760);
    EXPECT_EQ(FillConversionModelList(app, list).selected, 0);
    prompts.WillAnswer(Answer::Yes);
    const ConversionResult result = ConvertWithinPanelGroup(app, c.line, prompts);
    EXPECT_EQ(app.productId, c.to) << c.from;
    EXPECT_EQ(result.serialModeOnly, c.serialOnly) << c.from;
  }
  // Empties the record of the loop's questions; the check below is for prompts of the next
  // conversion alone.
  prompts.TakeShown();
  model::Application same = model::sample::Bare(686);
  const ConversionResult result = ConvertWithinPanelGroup(same, 0, prompts);
  EXPECT_TRUE(result.closeDialog && result.markChanged);
  EXPECT_FALSE(result.converted);
  EXPECT_TRUE(prompts.TakeShown().empty()) << "the model in use is chosen without a question";

  // A No keeps the model, but the dialog closes on it as on a Yes.
  model::Application kept = model::sample::Bare(646);
  prompts.WillAnswer(Answer::No);
  // Unlike a No to ConvertToTukVariant, which leaves its dialog open.
  const ConversionResult declined = ConvertWithinPanelGroup(kept, 1, prompts);
  EXPECT_TRUE(declined.closeDialog && declined.markChanged);
  EXPECT_FALSE(declined.converted);
  EXPECT_EQ(kept.productId, 646u);
}

TEST_F(ModelConversion, ThePanelsWithAThirdPortGainItsSystemTags) {
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  // The test compares counts and not names, so it holds however many tags the third port brings.
  const auto before = app.tags.size();
  prompts.WillAnswer(Answer::Yes);
  ASSERT_TRUE(ConvertWithinPanelGroup(app, 2, prompts).converted);
  EXPECT_EQ(app.productId, 525u);
  EXPECT_GT(app.tags.size(), before);
  const auto after = app.tags.size();
  // Going there again adds no second set.
  model::AddComm3SystemTags(app);
  EXPECT_EQ(app.tags.size(), after);
}

}  // namespace
}  // namespace orvek::editing
