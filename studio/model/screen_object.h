// What every screen object is to the model: a rectangle on a layer, perhaps in a group, with the
// tags, task lists and library pictures that it uses. The kinds themselves, their drawing and
// their records, derive from it elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "formats/object_record.h"
#include "formats/object_type_code.h"
#include "raster/geometry.h"
#include "raster/palette.h"
#include "studio/model/task.h"

namespace orvek::model {

using formats::ObjectTypeCode;

inline constexpr int kLayers = 5;

/// Shows or flashes an object while a tag's value is within or outside its limits.
struct Animation {
  formats::RangeMode mode = formats::RangeMode::Off;
  TagId tag;
  std::uint16_t low = 0;
  std::uint16_t high = 0;

  bool IsOn() const { return mode != formats::RangeMode::Off; }
  bool operator==(const Animation&) const = default;
};

/// Where in an object a tag is used.
enum class ObjectTagRole : std::uint8_t {
  Value,     ///< The tag whose value the object shows or enters.
  ShowHide,  ///< The show/hide animation's.
  Flash,     ///< The flash animation's.
  Part,      ///< One of the further tags of its kind: bars, pens, logged values.
};

/// Called for each tag slot of an object. `booksBlock` says whether the slot makes the tag's PLC
/// block one that the screen reads, as the object's own settings decide: a multiple bar graph's
/// four bars only while its first is set, a trend's pens up to its pen count and its further
/// tags whose option is on, a historical trend's pens, its twelve further tags and its two
/// optional ones where on. Every slot is visited, booked or not: a tag in any slot is in use. The
/// model adds the rules that depend on the model and the kind.
using TagSlotVisitor = std::function<void(TagId& tag, ObjectTagRole role, bool booksBlock)>;

/// Called for each task list of a touch object. `state` counts the states of a multi-state
/// button from 0, and is -1 for an object that has one set of lists.
using TaskListVisitor = std::function<void(TaskList& list, KeyPhase phase, int state)>;

/// Called for each picture of the picture library that an object names. `ownCopy` is true where
/// the object keeps the picture itself, so that the library's is not needed.
using PictureVisitor = std::function<void(std::int32_t& index, bool ownCopy)>;

/// No group.
inline constexpr std::uint32_t kNoGroup = 0;

/// Where a touch object's key records stand among those that follow its screen's task lists:
/// nowhere (a touch area keeps its lists in its own record), with the coil and register entries'
/// before all others, or after those in object order.
enum class TouchKeyPlace : std::uint8_t { None, WithEntries, InObjectOrder };

class ScreenObject {
 public:
  explicit ScreenObject(ObjectTypeCode kind) : kind_(kind) {}
  virtual ~ScreenObject() = default;

  ObjectTypeCode Kind() const { return kind_; }
  bool IsDataEntry() const { return formats::IsDataEntry(kind_); }

  /// In panel pixels; all four edges belong to it.
  raster::Rect rect;
  std::uint8_t layer = 1;  ///< 1 to `kLayers`; higher layers lie on top.
  /// Objects of one screen with equal non-zero numbers are selected and moved together.
  std::uint32_t group = kNoGroup;
  TagId valueTag;
  Animation showHide;
  Animation flash;
  formats::BlinkRate flashRate = formats::BlinkRate::Slow;

  virtual std::unique_ptr<ScreenObject> Clone() const = 0;

  /// Every tag slot: the value tag, the two animations' tags, then those of the kind. A kind with
  /// further tags adds them after calling this.
  virtual void VisitTags(const TagSlotVisitor& visit);
  /// The same walk for a reader.
  void ForEachTag(
      const std::function<void(TagId tag, ObjectTagRole role, bool booksBlock)>& visit) const;

  /// The lists of a touch object: press, pressed and release, for each state.
  virtual void VisitTaskLists(const TaskListVisitor& visit);
  void ForEachTaskList(
      const std::function<void(const TaskList& list, KeyPhase phase, int state)>& visit) const;

  virtual void VisitPictures(const PictureVisitor& visit);
  void ForEachPicture(const std::function<void(std::int32_t index, bool ownCopy)>& visit) const;

  /// A data entry that opens a popup screen to take its value names that screen.
  virtual std::optional<std::uint16_t> PopupScreen() const { return std::nullopt; }

  /// How much the object counts towards a screen's limit of special wizard objects.
  virtual int SpecialWizardWeight() const;

  virtual TouchKeyPlace TouchKeysPlace() const { return TouchKeyPlace::None; }

  /// Gives every background of the object that has colour `from` the colour `to`, as when the
  /// screen's own background changes. The kinds that have a background say which they have.
  virtual void SwapBackColour(raster::Rgb, raster::Rgb) {}

 protected:
  ScreenObject(const ScreenObject&) = default;
  ScreenObject& operator=(const ScreenObject&) = default;

 private:
  ObjectTypeCode kind_;
};

}  // namespace orvek::model
