// The pages of the panel: base screens, popups, and the built-in password screen 0.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/screen_record.h"
#include "raster/geometry.h"
#include "studio/model/indexed_list.h"
#include "studio/model/key.h"
#include "studio/model/product.h"
#include "studio/model/screen_object.h"

namespace orvek::model {

using ScreenId = Id<struct ScreenKind>;

inline constexpr int kMaxScreenNameLength = 20;
inline constexpr int kMaxScreenDescriptionLength = 100;
inline constexpr int kMaxScreenPassword = 9999;
/// On touch-screen models only numbers up to this count for the next number to propose.
inline constexpr std::uint16_t kHighestProposedTouchScreen = 6000;

enum class ScreenType : std::uint8_t { Base = 0, Popup = 1 };

/// Owns its objects, in layer order.
using ObjectList = std::vector<std::unique_ptr<ScreenObject>>;

struct Screen {
  ScreenId id;
  std::uint16_t number = 0;
  std::uint16_t password = 0;  ///< 0 none, else 1 to 9999.
  std::string name;
  std::string description;
  ScreenType type = ScreenType::Base;
  formats::PrintMode printMode = formats::PrintMode::DisplayOnly;
  int printColumns = 0;
  int printCharacters = 0;
  bool waitForPlcData = true;
  std::uint32_t background = 0;  ///< 0xRRGGBB.
  /// Drawn under this screen.
  std::optional<std::uint16_t> associatedScreen;
  raster::Rect popupArea;
  ObjectList objects;
  std::array<TaskList, kScreenPhases> taskLists;
  KeyList keys;

  Screen() = default;
  Screen(Screen&&) noexcept = default;
  Screen& operator=(Screen&&) noexcept = default;
  /// Copies the objects too.
  Screen(const Screen& other);
  Screen& operator=(const Screen& other);

  TaskList& List(ScreenPhase phase) { return taskLists[static_cast<std::size_t>(phase)]; }
  const TaskList& List(ScreenPhase phase) const {
    return taskLists[static_cast<std::size_t>(phase)];
  }
  bool IsPopup() const { return type == ScreenType::Popup; }
  bool IsPasswordScreen() const { return number == formats::kPasswordScreen; }

  /// Counted from 1 in list order, as the file and the group links count them; 0 when absent.
  int ObjectNumber(const ScreenObject& object) const;
  ScreenObject* FindObjectByNumber(int number) const;

  /// Links the object in before `before` (at the end without one) and orders the objects by
  /// layer again.
  ScreenObject& InsertObjectIntoScreen(std::unique_ptr<ScreenObject> object,
                                       const ScreenObject* before = nullptr);
  /// Null when the object is not on this screen.
  std::unique_ptr<ScreenObject> RemoveObjectFromScreen(const ScreenObject& object);
  /// Layer 1 first, then 2 to 5; objects of one layer keep their order.
  void SortObjectsByLayer();
  /// Every data entry goes one layer above the others, at most to layer 5.
  void SetDataEntryLayers();

  int CountObjects(ObjectTypeCode kind) const;
  int CountLocalKeys() const { return static_cast<int>(keys.size()); }
  int CountDataEntries() const;
  int CountTrendObjects() const;
  int CountSpecialWizardObjects() const;
  bool ScreenHasTasks() const;
  bool ScreenHasKeyTasks() const;
  bool HasWhileShowingDelayTask() const;
  /// A bit button whose press list starts with the task that hides the popup.
  bool HasPopupCloseButton() const;
  bool HasTouchObject() const;
  bool HasKeypadObject() const;

  /// Takes over another screen's task lists, or its keys with their lists.
  void CopyScreenTaskLists(const Screen& other) { taskLists = other.taskLists; }
  void CopyScreenKeyTaskLists(const Screen& other) { keys = other.keys; }
  /// A screen of more than 255 objects cannot store its groups: they are dissolved.
  void ResetLargeScreenGroups();
};

/// Every object of the screen whose background has colour `from` gets colour `to`.
void SwapObjectBackColor(Screen& screen, raster::Rgb from, raster::Rgb to);

/// Where an object drawn on a graphic display goes so that it and its border stay on the display:
/// moved back from the right and bottom edges and off the margin of its border. A meter taller
/// than the display becomes the largest that fits.
raster::Rect ClampObjectToDisplay(raster::Rect rect, formats::Border border,
                                  const DisplayGeometry& display, bool meter);

/// Fits an object into a popup's area, growing the area where the object is larger, within the
/// display. `largeScreen` models count the width of an object exactly; the others 12 more.
void FitObjectIntoPopup(raster::Rect& object, raster::Rect& area, const DisplayGeometry& display,
                        bool largeScreen);

/// Where a popup's close button goes: in the top right corner of its area, 30 by 20 pixels on the
/// large screens and 12 by 12 on the others.
raster::Rect PopupCloseButtonRect(const raster::Rect& area, bool largeScreen);

/// The application's screens, ordered by number; equal numbers keep their insertion order.
class ScreenList : public IndexedList<Screen> {
 public:
  Screen& InsertScreenSorted(Screen screen);
  /// Moves a screen whose number changed to its place again.
  void Reorder(ScreenId screen);

  Screen* FindScreenByNumber(std::uint16_t number) const;
  bool IsNumberFree(std::uint16_t number, ScreenId skip = {}) const;
  bool IsNameFree(std::string_view name, ScreenId skip = {}) const;
  bool HasPasswordScreenZero() const {
    return FindScreenByNumber(formats::kPasswordScreen) != nullptr;
  }
  /// Some screen other than 0 is a base screen with a number below 65000.
  bool HasBaseScreen() const;
  /// The highest number of that type, plus 1 when `addOne`; at least 1.
  std::uint16_t ProposeScreenNumber(ScreenType type, bool addOne) const;
  /// The highest number plus 1 (on touch-screen models of those up to 6000); 0 above 65534.
  std::uint16_t ProposeNextScreenNumber(bool touchScreenModel) const;
  int CountTouchObjectScreens() const;
  /// Another screen draws this one under itself.
  const Screen* FindScreenAssociatedWith(std::uint16_t number) const;
  bool IsScreenAssociated(const Screen& screen) const {
    return FindScreenAssociatedWith(screen.number) != nullptr;
  }
};

}  // namespace orvek::model
