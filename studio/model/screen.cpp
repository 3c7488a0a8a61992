/*
 * Keeps a screen's objects in layer order and the application's screens in number order, and
 * answers questions about both by walking the lists. A screen owns its objects through pointers,
 * so copying it clones them, and every insertion ends in a stable sort by layer. Object numbers
 * are positions in that order and shift when objects are inserted, removed or sorted. The free
 * functions work out where objects and popup buttons go in panel pixels, and the list methods
 * search for, place and propose screen numbers.
 */
#include "studio/model/screen.h"

#include <algorithm>

#include "studio/model/text_order.h"

namespace orvek::model {

namespace {

ObjectList CloneObjects(const ObjectList& objects) {
  ObjectList copies;
  copies.reserve(objects.size());
  for (const auto& object : objects) copies.push_back(object->Clone());
  return copies;
}

}  // namespace

// Written by hand because the owning pointers in the object list cannot be copied. A new field of
// Screen must be added here too, or copies will silently carry its default.
Screen::Screen(const Screen& other)
    : id(other.id),
      number(other.number),
      password(other.password),
      name(other.name),
      description(other.description),
      type(other.type),
      printMode(other.printMode),
      printColumns(other.printColumns),
      printCharacters(other.printCharacters),
      waitForPlcData(other.waitForPlcData),
      background(other.background),
      associatedScreen(other.associatedScreen),
      popupArea(other.popupArea),
      objects(CloneObjects(other.objects)),
      taskLists(other.taskLists),
      keys(other.keys) {}

Screen& Screen::operator=(const Screen& other) {
  // The copy is finished before it is moved in, so this screen keeps its old contents if cloning
  // throws. Pointers to its former objects are invalid afterwards.
  if (this != &other) *this = Screen(other);
  return *this;
}

int Screen::ObjectNumber(const ScreenObject& object) const {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Compares addresses, not contents, so a clone of an object on this screen gives 0.
    if (objects[i].get() == &object) return static_cast<int>(i) + 1;
  }
  return 0;
}

ScreenObject* Screen::FindObjectByNumber(int number) const {
  if (number < 1 || static_cast<std::size_t>(number) > objects.size()) return nullptr;
  return objects[static_cast<std::size_t>(number) - 1].get();
}

ScreenObject& Screen::InsertObjectIntoScreen(std::unique_ptr<ScreenObject> object,
                                             const ScreenObject* before) {
  // Taken before the pointer is moved away. The object itself stays where it is on the heap, so
  // the reference survives the insertion and the sort.
  ScreenObject& inserted = *object;
  auto at = std::find_if(objects.begin(), objects.end(),
                         [&](const auto& existing) { return existing.get() == before; });
  // Without `before` the search ends at the end of the list. The sort follows, so the position
  // matters only within a layer: a layer 2 object put before a layer 1 object ends up first among
  // those of layer 2.
  objects.insert(at, std::move(object));
  SortObjectsByLayer();
  return inserted;
}

std::unique_ptr<ScreenObject> Screen::RemoveObjectFromScreen(const ScreenObject& object) {
  auto at = std::find_if(objects.begin(), objects.end(),
                         [&](const auto& existing) { return existing.get() == &object; });
  if (at == objects.end()) return nullptr;
  // Ownership goes to the caller. The emptied slot must be erased at once, since the other methods
  // dereference every pointer; later objects then move down one number.
  std::unique_ptr<ScreenObject> removed = std::move(*at);
  objects.erase(at);
  return removed;
}

void Screen::SortObjectsByLayer() {
  // The sort must be stable, because the order within a layer is also the numbering of the objects
  // and the place chosen on insertion.
  std::stable_sort(objects.begin(), objects.end(),
                   [](const auto& a, const auto& b) { return a->layer < b->layer; });
}

void Screen::SetDataEntryLayers() {
  int highest = 1;
  for (const auto& object : objects) highest = std::max<int>(highest, object->layer);
  // With the highest layer at 3 the entries go to layer 4; at 4 or 5 they go to layer 5. The
  // entries' own layers count towards the highest.
  const auto entryLayer = static_cast<std::uint8_t>(std::min(highest, kLayers - 1) + 1);
  for (const auto& object : objects) {
    const ObjectTypeCode kind = object->Kind();
    if (kind == ObjectTypeCode::CoilEntry || kind == ObjectTypeCode::RegisterEntry) {
      object->layer = entryLayer;
    }
  }
  SortObjectsByLayer();
}

int Screen::CountObjects(ObjectTypeCode kind) const {
  return static_cast<int>(std::count_if(
      objects.begin(), objects.end(), [&](const auto& object) { return object->Kind() == kind; }));
}

int Screen::CountDataEntries() const {
  return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                        [](const auto& object) { return object->IsDataEntry(); }));
}

int Screen::CountTrendObjects() const {
  return CountObjects(ObjectTypeCode::Trend) + CountObjects(ObjectTypeCode::HistoryTrend);
}

int Screen::CountSpecialWizardObjects() const {
  int count = 0;
  for (const auto& object : objects) count += object->SpecialWizardWeight();
  return count;
}

bool Screen::ScreenHasTasks() const {
  return std::any_of(taskLists.begin(), taskLists.end(),
                     [](const TaskList& list) { return !list.empty(); });
}

bool Screen::ScreenHasKeyTasks() const {
  return std::any_of(keys.begin(), keys.end(),
                     [](const KeyTaskLists& key) { return !key.IsEmpty(); });
}

bool Screen::HasWhileShowingDelayTask() const {
  const TaskList& list = List(ScreenPhase::WhileShowing);
  return std::any_of(list.begin(), list.end(),
                     [](const Task& task) { return task.Is(TaskCode::Delay, 0); });
}

bool Screen::HasPopupCloseButton() const {
  for (const auto& object : objects) {
    if (object->Kind() != ObjectTypeCode::BitButton) continue;
    bool closes = false;
    // The walk cannot be stopped by its visitor, so the result is carried out in a flag. One
    // matching state of the button is enough.
    object->ForEachTaskList([&](const TaskList& list, KeyPhase phase, int) {
      if (phase == KeyPhase::Press && !list.empty() && list.front().Is(KeyFunction::HidePopup)) {
        closes = true;
      }
    });
    if (closes) return true;
  }
  return false;
}

bool Screen::HasTouchObject() const { return CountObjects(ObjectTypeCode::TouchArea) != 0; }

bool Screen::HasKeypadObject() const {
  return CountObjects(ObjectTypeCode::Keypad) != 0 || CountObjects(ObjectTypeCode::TextKeypad) != 0;
}

void Screen::ResetLargeScreenGroups() {
  if (objects.size() <= 255) return;
  for (const auto& object : objects) object->group = kNoGroup;
}

raster::Rect ClampObjectToDisplay(raster::Rect rect, formats::Border border,
                                  const DisplayGeometry& display, bool meter) {
  int margin = 0;
  // Without a border the right and bottom limits are the last pixel of the display; a border pulls
  // them in further. With a single border on a width of 320 the limit is 317, so a right edge at
  // 330 moves back by 13.
  int inset = 1;
  if (border == formats::Border::Single) margin = 2, inset = 3;
  if (border == formats::Border::Double) margin = 4, inset = 5;
  const int right = display.width - inset;
  const int bottom = display.height - inset;
  if (rect.right >= right) rect = rect.Moved(right - rect.right, 0);
  if (rect.bottom >= bottom) {
    if (meter && rect.Height() > bottom) {
      // On a display 64 high and without a border, bottom is 63 and the meter becomes 0, 0, 126,
      // 63. Its former position is given up.
      rect = {0, 0, 2 * bottom, bottom};
    } else {
      rect = rect.Moved(0, bottom - rect.bottom);
    }
  }
  // Left and top come after right and bottom, so an object too large for the display keeps its
  // left and top edges visible and runs over on the other side.
  if (rect.left <= margin) rect = rect.Moved(margin - rect.left, 0);
  if (rect.top <= margin) rect = rect.Moved(0, margin - rect.top);
  if (rect.left < 0) rect = rect.Moved(-rect.left, 0);
  if (rect.top < 0) rect = rect.Moved(0, -rect.top);
  return rect;
}

void SwapObjectBackColor(Screen& screen, raster::Rgb from, raster::Rgb to) {
  for (const auto& object : screen.objects) object->SwapBackColour(from, to);
}

// Changes both rectangles in place. The area grows only to the right and downwards, and this comes
// before the object is moved, because the move aims at the new edge.
void FitObjectIntoPopup(raster::Rect& object, raster::Rect& area, const DisplayGeometry& display,
                        bool largeScreen) {
  const int lastX = display.width - 1;
  const int lastY = display.height - 1;
  if (object.bottom >= area.bottom) {
    if (object.Height() > area.Height()) area.bottom = std::min(area.top + object.Height(), lastY);
    // Puts the object's bottom one pixel inside the area: with the area's bottom at 100, an object
    // that fits but ends at 120 moves up by 21 to 99.
    object = object.Moved(0, std::min(area.bottom - 1, lastY) - object.bottom);
  }
  if (object.right >= area.right) {
    const int width = object.Width() + (largeScreen ? 0 : 12);
    if (width > area.Width()) area.right = std::min(area.left + width, lastX);
    object = object.Moved(std::min(area.right - 1, lastX) - object.right, 0);
  }
  if (object.left < area.left) object = object.Moved(area.left - object.left, 0);
  // An object above the area lands 12 pixels below its top, whereas one left of it lands exactly
  // on the left edge.
  if (object.top < area.top) object = object.Moved(0, area.top + 12 - object.top);
  if (object.left < 0) object = object.Moved(-object.left, 0);
  if (object.top < 0) object = object.Moved(0, -object.top);
  // What still runs over the display is cut off here rather than moved, so the object may become
  // smaller.
  object.right = std::min(object.right, lastX);
  object.bottom = std::min(object.bottom, lastY);
}

raster::Rect PopupCloseButtonRect(const raster::Rect& area, bool largeScreen) {
  // For an area with right 200 and top 10, the large button is 170, 10, 199, 30 and the small one
  // 188, 10, 199, 22.
  const int right = area.right - 1;
  return {area.right - (largeScreen ? 30 : 12), area.top, right,
          area.top + (largeScreen ? 20 : 12)};
}

Screen& ScreenList::InsertScreenSorted(Screen screen) {
  const auto at =
      UpperBound(screen, [](const Screen& a, const Screen& b) { return a.number < b.number; });
  return Insert(at, std::move(screen));
}

void ScreenList::Reorder(ScreenId screen) {
  // The screen is taken out before the search, since its changed number would leave the list out
  // of order for the bound.
  std::unique_ptr<Screen> taken = Take(screen);
  if (taken == nullptr) return;
  const auto at =
      UpperBound(*taken, [](const Screen& a, const Screen& b) { return a.number < b.number; });
  Reinsert(at, std::move(taken));
}

Screen* ScreenList::FindScreenByNumber(std::uint16_t number) const {
  for (Screen& screen : *this) {
    if (screen.number == number) return &screen;
  }
  return nullptr;
}

bool ScreenList::IsNumberFree(std::uint16_t number, ScreenId skip) const {
  // `skip` lets a screen keep its own number when it is checked against the others.
  for (const Screen& screen : *this) {
    if (screen.id != skip && screen.number == number) return false;
  }
  return true;
}

bool ScreenList::IsNameFree(std::string_view name, ScreenId skip) const {
  for (const Screen& screen : *this) {
    if (screen.id != skip && CompareText(screen.name, name) == 0) return false;
  }
  return true;
}

bool ScreenList::HasBaseScreen() const {
  for (const Screen& screen : *this) {
    if (!screen.IsPasswordScreen() && screen.type == ScreenType::Base &&
        screen.number < formats::kLoginScreen) {
      return true;
    }
  }
  return false;
}

std::uint16_t ScreenList::ProposeScreenNumber(ScreenType type, bool addOne) const {
  int highest = 0;
  for (const Screen& screen : *this) {
    if (screen.type == type) highest = std::max<int>(highest, screen.number);
  }
  // If the highest number of the type is 12 this gives 13 or 12; with no screen of the type it
  // gives 1 either way.
  return static_cast<std::uint16_t>(std::max(1, highest + (addOne ? 1 : 0)));
}

std::uint16_t ScreenList::ProposeNextScreenNumber(bool touchScreenModel) const {
  int highest = 0;
  for (const Screen& screen : *this) {
    // With screens 1, 5 and 6200, a touch model is offered 6 and another model 6201.
    if (touchScreenModel && screen.number > kHighestProposedTouchScreen) continue;
    highest = std::max<int>(highest, screen.number);
  }
  // Computed as int, so that a number after 65535 does not wrap round before the comparison.
  const int next = highest + 1;
  return next > formats::kLastPopupScreen ? 0 : static_cast<std::uint16_t>(next);
}

int ScreenList::CountTouchObjectScreens() const {
  return static_cast<int>(
      std::count_if(begin(), end(), [](const Screen& screen) { return screen.HasTouchObject(); }));
}

const Screen* ScreenList::FindScreenAssociatedWith(std::uint16_t number) const {
  for (const Screen& screen : *this) {
    // A screen that names itself does not count, and one without an associated screen never
    // matches. The first match in list order is returned.
    if (screen.number != number && screen.associatedScreen == number) return &screen;
  }
  return nullptr;
}

}  // namespace orvek::model
