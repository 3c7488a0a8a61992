// The object kinds themselves in the screens of a project file.

#include <gtest/gtest.h>

#include "studio/appfile/application_file.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/objects/object_factory.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/outcomes.h"

namespace orvek::appfile {
namespace {

using orvek::test::Must;

/// A screen with an object of every kind that a class builds, each on its own rectangle.
std::vector<formats::ObjectTypeCode> PlaceEveryKind(model::Screen& screen, model::TagId tag) {
  std::vector<formats::ObjectTypeCode> kinds;
  for (int code = 0; code < 256; ++code) {
    const auto kind = static_cast<formats::ObjectTypeCode>(code);
    std::unique_ptr<objects::PanelObject> object = objects::MakeObject(kind);
    if (object == nullptr || object->Kind() != kind) continue;
    const int at = static_cast<int>(kinds.size()) * 4;
    object->rect = {at, at, at + 40, at + 20};
    object->valueTag = tag;
    screen.InsertObject(std::move(object));
    kinds.push_back(kind);
  }
  return kinds;
}

class EveryKind : public testing::TestWithParam<model::ProductId> {};

TEST_P(EveryKind, ReopensInItsOrderAndSavesTheSameBytes) {
  orvek::test::TemporaryHome home;
  test::InstallModbusDriver(home, GetParam());
  PanelObjectRecords records;
  test::RefusingPrompts prompts;
  const ImageServices services{home, records, prompts};
  model::Application app = test::FullProject(GetParam());
  app.screens.FindByNumber(1)->objects.clear();  // The test kind's, which these records lack.
  model::Screen& screen = test::AddScreen(app, 3, "Kinds");
  PlaceEveryKind(screen, app.tags.back().id);
  std::vector<formats::ObjectTypeCode> order;
  for (const auto& object : screen.objects) order.push_back(object->Kind());
  ASSERT_FALSE(order.empty());

  const Path file = home.Resolve("..\\Projects\\kinds.ovk");
  Must(SaveApplication(app, file, services));
  OpenedImage again = Must(OpenApplication(file, services));
  std::vector<formats::ObjectTypeCode> reopened;
  for (const auto& object : again.app.screens.FindByNumber(3)->objects) {
    reopened.push_back(object->Kind());
  }
  EXPECT_EQ(reopened, order);
  Must(SaveApplication(again.app, file, services));
  const Bytes second = Must(os::ReadFile(file));
  OpenedImage third = Must(OpenApplication(file, services));
  Must(SaveApplication(third.app, file, services));
  EXPECT_EQ(Must(os::ReadFile(file)), second);
}

INSTANTIATE_TEST_SUITE_P(Models, EveryKind, testing::Values(509, 523));

}  // namespace
}  // namespace orvek::appfile
