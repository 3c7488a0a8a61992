/*
 * Supplies the default walks over an object's tags, task lists and pictures, which the kinds
 * override. Each walk has one virtual method that hands out changeable references and a const
 * wrapper for readers built on it, so a kind describes its slots only once.
 */
#include "studio/model/screen_object.h"

namespace orvek::model {

void ScreenObject::VisitTags(const TagSlotVisitor& visit) {
  visit(valueTag, ObjectTagRole::Value, true);
  // An animation that is off still has its tag visited, only without booking its block.
  visit(showHide.tag, ObjectTagRole::ShowHide, showHide.IsOn());
  visit(flash.tag, ObjectTagRole::Flash, flash.IsOn());
}

void ScreenObject::ForEachTag(
    const std::function<void(TagId tag, ObjectTagRole role, bool booksBlock)>& visit) const {
  // The walk only reads, whatever the kind's override does with the slots it is handed.
  const_cast<ScreenObject&>(*this).VisitTags(
      [&](TagId& tag, ObjectTagRole role, bool booksBlock) { visit(tag, role, booksBlock); });
}

// Empty for kinds without task lists, so their walk finds nothing.
void ScreenObject::VisitTaskLists(const TaskListVisitor&) {}

void ScreenObject::ForEachTaskList(
    const std::function<void(const TaskList& list, KeyPhase phase, int state)>& visit) const {
  const_cast<ScreenObject&>(*this).VisitTaskLists(
      [&](TaskList& list, KeyPhase phase, int state) { visit(list, phase, state); });
}

void ScreenObject::VisitPictures(const PictureVisitor&) {}

void ScreenObject::ForEachPicture(
    const std::function<void(std::int32_t index, bool ownCopy)>& visit) const {
  // The reader receives the index by value and cannot change the object's picture through it.
  const_cast<ScreenObject&>(*this).VisitPictures(
      [&](std::int32_t& index, bool ownCopy) { visit(index, ownCopy); });
}

int ScreenObject::SpecialWizardWeight() const {
  switch (kind_) {
    case ObjectTypeCode::RegisterEntry:
    case ObjectTypeCode::RegisterDisplay:
    case ObjectTypeCode::SingleBar:
    case ObjectTypeCode::Meter:
      return 1;
    default:
      return 0;
  }
}

}  // namespace orvek::model
