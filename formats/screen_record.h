// A screen in the screen section. See docs/formats/application.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/key_records.h"
#include "formats/little_endian.h"
#include "formats/node_records.h"
#include "formats/object_record.h"
#include "formats/record_run.h"
#include "formats/stored_rect.h"
#include "formats/task_records.h"

namespace orvek::formats {

inline constexpr std::uint16_t kPasswordScreen = 0;
/// The last base screen. It also asks for the screen saver's user name and password.
inline constexpr std::uint16_t kLoginScreen = 65000;
inline constexpr std::uint16_t kFirstPopupScreen = 65001;
inline constexpr std::uint16_t kLastPopupScreen = 65534;

constexpr bool IsPopupScreen(unsigned number) {
  return number >= kFirstPopupScreen && number <= kLastPopupScreen;
}

enum class PrintMode : std::uint8_t {
  DisplayOnly = 0,
  PrintOnly = 1,
  PrintOnceThenDisplay = 2,
  Other = 3,
};

/// The head of a screen. There follow, in this order: the associated screens' numbers, the block
/// list, the objects, the three task lists, the touch keys and the keypad keys.
struct ScreenRecord {
  static constexpr unsigned kObjectCountBits = 14;
  static constexpr unsigned kMaxObjects = (1u << kObjectCountBits) - 1;

  /// The background of models that have no colours.
  static constexpr std::uint8_t kMonochromeBackground = 100;

  Le32 length;  ///< Bytes after this field.
  Le16 number;
  Le16 password;  ///< 0 for none.
  Le16 objectCountAndPrintMode;
  Le16 keyCount;  ///< Touch keys and keypad keys.
  std::uint8_t beforeTaskCount = 0;
  std::uint8_t background = 0;
  Le16 whileTaskCount;
  Le16 afterTaskCount;
  Le32 objectsLength;
  Le32 keysLength;  ///< Touch keys and keypad keys.
  Le16 beforeTasksLength;
  Le16 whileTasksLength;
  Le16 afterTasksLength;
  std::uint8_t dataEntryCount = 0;
  std::uint8_t zero1 = 0;
  Le16 blockListLength;
  std::uint8_t associatedCount = 0;  ///< 0 or 1.
  std::uint8_t zero2 = 0;

  // An older model's head ends here.
  std::uint8_t isPopup = 0;
  StoredRect popupArea;
  Le16 printColumns;
  Le16 printCharacters;
  Le16 keypadKeyCount;    ///< Only on models with both a touch screen and keys; otherwise 0.
  Le16 keypadKeysLength;  ///< Likewise. These keys are the end of the record.
  std::uint8_t waitFlagIsValid = 1;
  std::uint8_t waitForPlcData = 1;
  std::uint8_t zero3[11] = {};

  constexpr unsigned ObjectCount() const { return objectCountAndPrintMode & kMaxObjects; }
  constexpr PrintMode Printing() const {
    return static_cast<PrintMode>(objectCountAndPrintMode >> kObjectCountBits);
  }
  constexpr void SetObjectCountAndPrintMode(unsigned count, PrintMode mode) {
    objectCountAndPrintMode =
        static_cast<std::uint16_t>(count | static_cast<unsigned>(mode) << kObjectCountBits);
  }

  std::size_t Size() const { return sizeof(length) + length; }

  // The views below follow one another in the order above, each cut at the record's end, so
  // that lengths which disagree with the record's own give shorter views, never the bytes of
  // another record. They read the full head: an older model's screen has none of them.

  std::span<const Le16> AssociatedScreens() const {
    const std::size_t room = Room(EndOf(*this)) / sizeof(Le16);
    return ArrayAt<Le16>(Clamped(EndOf(*this)), associatedCount < room ? associatedCount : room);
  }
  RecordRun<BlockGroup> BlockList() const {
    return Run<BlockGroup>(EndOf(*this) + AssociatedScreens().size_bytes(), blockListLength.Get());
  }
  RecordRun<ObjectRecord> Objects() const {
    return Run<ObjectRecord>(BlockList().Limit(), objectsLength.Get());
  }
  TaskRun BeforeShowingTasks() const {
    return Run<TaskEntry>(Objects().Limit(), beforeTasksLength.Get());
  }
  TaskRun WhileShowingTasks() const {
    return Run<TaskEntry>(BeforeShowingTasks().Limit(), whileTasksLength.Get());
  }
  TaskRun AfterHidingTasks() const {
    return Run<TaskEntry>(WhileShowingTasks().Limit(), afterTasksLength.Get());
  }

  /// Only on a model with a touch screen. The keypad keys' length is part of the keys' length.
  RecordRun<ObjectKeyRecord> TouchKeys() const {
    const std::uint32_t keys = keysLength.Get();
    const std::uint32_t keypad = keypadKeysLength.Get();
    return Run<ObjectKeyRecord>(AfterHidingTasks().Limit(), keypad <= keys ? keys - keypad : 0);
  }
  RecordRun<KeyRecord> KeypadKeys(bool modelHasTouchScreen) const {
    if (modelHasTouchScreen) return Run<KeyRecord>(TouchKeys().Limit(), keypadKeysLength.Get());
    return Run<KeyRecord>(AfterHidingTasks().Limit(), keysLength.Get());
  }

 private:
  const std::uint8_t* Limit() const { return StartOf(*this) + Size(); }
  const std::uint8_t* Clamped(const std::uint8_t* at) const { return at < Limit() ? at : Limit(); }
  std::size_t Room(const std::uint8_t* at) const {
    return static_cast<std::size_t>(Limit() - Clamped(at));
  }
  template <Record Head>
  RecordRun<Head> Run(const std::uint8_t* start, std::size_t length) const {
    const std::size_t room = Room(start);
    return {Clamped(start), length < room ? length : room};
  }
};
static_assert(kIsRecordOf<ScreenRecord, 68>);
static_assert(offsetof(ScreenRecord, objectsLength) == 18);
static_assert(offsetof(ScreenRecord, isPopup) == 38);
static_assert(offsetof(ScreenRecord, waitForPlcData) == 56);

}  // namespace orvek::formats
