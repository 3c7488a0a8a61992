// Screen objects that stand in for the real kinds: each has the tag slots, task lists and pictures
// that a test gives it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "studio/model/application.h"
#include "studio/model/screen_object.h"

namespace orvek::model::sample {

class TestObject final : public ScreenObject {
 public:
  explicit TestObject(ObjectTypeCode kind) : ScreenObject(kind) {}

  /// Further tags of the kind; a pen that is not in use books no block.
  struct PartTag {
    TagId tag;
    bool books = true;
  };
  std::vector<PartTag> parts;
  /// The lists of each state; a single set has state -1.
  std::vector<KeyTaskListSet> states;
  std::vector<std::int32_t> pictures;
  bool picturesAreCopies = false;
  std::optional<std::uint16_t> popup;

  std::unique_ptr<ScreenObject> Clone() const override {
    return std::make_unique<TestObject>(*this);
  }
  void VisitTags(const TagSlotVisitor& visit) override {
    ScreenObject::VisitTags(visit);
    for (PartTag& part : parts) visit(part.tag, ObjectTagRole::Part, part.books);
  }
  void VisitTaskLists(const TaskListVisitor& visit) override {
    for (std::size_t state = 0; state < states.size(); ++state) {
      for (unsigned phase = 0; phase < kKeyPhases; ++phase) {
        visit(states[state][phase], static_cast<KeyPhase>(phase),
              states.size() == 1 ? -1 : static_cast<int>(state));
      }
    }
  }
  void VisitPictures(const PictureVisitor& visit) override {
    for (std::int32_t& picture : pictures) visit(picture, picturesAreCopies);
  }
  std::optional<std::uint16_t> PopupScreen() const override { return popup; }

  TestObject(const TestObject&) = default;
};

/// Places an object on a screen and gives it back for setting up.
inline TestObject& Place(Screen& screen, ObjectTypeCode kind) {
  return static_cast<TestObject&>(
      screen.InsertObjectIntoScreen(std::make_unique<TestObject>(kind)));
}

}  // namespace orvek::model::sample
