/*
 * Checks how the password screen gets into an application and survives its file. The fixture
 * supplies a home, the services and a picture library, and each test runs the import, the creation
 * of a new application's screens, or both. The results are looked up by screen number, since it is
 * the number 65000 that decides whether a template's screen is taken. Where a screen is added, the
 * application is also written to an image in memory and read back.
 */
#include "studio/appfile/password_screen.h"

#include <gtest/gtest.h>

#include "studio/appfile/panel_object_records.h"
#include "studio/model/tag_lists.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/text_kinds.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/outcomes.h"

namespace orvek::appfile {
namespace {

using orvek::test::Must;

class PasswordScreen : public testing::Test {
 protected:
  orvek::test::TemporaryHome home;
  PanelObjectRecords records;
  test::RefusingPrompts prompts;
  const ImageServices services{home, records, prompts};
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  pictures::PictureLibrary library{home.WorkingFolder(), objects::LibraryKindOf(523)};
};

TEST_F(PasswordScreen, ANew800x600ApplicationGetsScreen65000BoundToItsOwnRegisters) {
  Must(objects::CreateNewApplicationScreens(app, library, {}));
  Must(ImportPasswordScreenData(app, services, library));
  const model::Screen* login = app.screens.FindScreenByNumber(65000);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->name, "Password screen");
  std::vector<std::string> bound;
  for (const auto& object : login->objects) {
    // Objects whose value tag finds no tag are passed over, so the list holds just the bound ones,
    // in the order they stand on the screen.
    if (const model::Tag* tag = app.FindTag(object->valueTag)) bound.push_back(tag->address);
  }
  EXPECT_EQ(bound, (std::vector<std::string>{"S0117", "S0125", "S0116"}));
  EXPECT_NE(app.screens.FindScreenByNumber(0), nullptr);
  EXPECT_NE(app.screens.FindScreenByNumber(65001), nullptr);
  // The screen is written and read like any other.
  const Bytes image = Must(WriteApplicationImage(app, OutputKind::Project, services));
  EXPECT_NE(
      Must(ReadApplicationImage(image, false, services)).app.screens.FindScreenByNumber(65000),
      nullptr);
}

TEST_F(PasswordScreen, AKeypadModelsScreen0TakesItsKeysAndKeepsThemInTheFile) {
  model::Application keypad =
      model::NewApplication(502, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  Must(objects::CreateNewApplicationScreens(keypad, library, {}));
  // Gives each key's code with the sub-code of its first press task, or 0 when it has none. The
  // numbers are copied out, so it can also be used on an application that lives only for one
  // expression, as in the last check.
  const auto keysOf = [](const model::Application& of) {
    std::vector<std::pair<int, std::uint8_t>> keys;
    for (const model::KeyTaskLists& key : of.screens.FindScreenByNumber(0)->keys) {
      const model::TaskList& press = key.List(model::KeyPhase::Press);
      keys.emplace_back(key.keyCode, press.empty() ? 0 : press.front().subCode);
    }
    return keys;
  };
  using enum formats::KeyFunction;
  const auto sub = [](formats::KeyFunction function) {
    return static_cast<std::uint8_t>(function);
  };
  const std::vector<std::pair<int, std::uint8_t>> expected = {{1, sub(ShiftLeft)},
                                                              {2, sub(IncreaseDigit)},
                                                              {3, sub(ClearPassword)},
                                                              {4, sub(AcceptPassword)},
                                                              {5, sub(AbortPassword)}};
  EXPECT_EQ(keysOf(keypad), expected);
  const Bytes image = Must(WriteApplicationImage(keypad, OutputKind::Project, services));
  EXPECT_EQ(keysOf(Must(ReadApplicationImage(image, false, services)).app), expected);
}

TEST_F(PasswordScreen, WithoutTheTemplateOrWithAnotherScreenInItNothingIsAdded) {
  // First case: the template is missing. The import is still expected to succeed, leaving the
  // application without screen 65000.
  home.Remove(std::string(kPasswordTemplateFile));
  Must(ImportPasswordScreenData(app, services, library));
  EXPECT_EQ(app.screens.FindScreenByNumber(65000), nullptr);

  model::Application other = MakePasswordScreenTemplate();
  // Second case: a readable template whose only fault is the number of its screen. Neither 65000
  // nor 64000 may appear afterwards, so the import must not take whatever screen it finds.
  other.screens.FindScreenByNumber(65000)->number = 64000;
  home.Write(std::string(kPasswordTemplateFile),
             Must(WriteApplicationImage(other, OutputKind::Project, services)));
  Must(ImportPasswordScreenData(app, services, library));
  EXPECT_EQ(app.screens.FindScreenByNumber(65000), nullptr);
  EXPECT_EQ(app.screens.FindScreenByNumber(64000), nullptr);
}

}  // namespace
}  // namespace orvek::appfile
