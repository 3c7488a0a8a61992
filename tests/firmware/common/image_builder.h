// Application images for the runtime's tests, built record by record as the configuration program
// lays them out, and stored in the fake board's application area.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/application_header.h"
#include "formats/node_records.h"
#include "formats/object_record.h"
#include "formats/screen_record.h"
#include "formats/task_records.h"

namespace orvek::firmware::test {

using Bytes = std::vector<std::uint8_t>;

template <typename Record>
void Append(Bytes& bytes, const Record& record) {
  const auto view = formats::BytesOf(record);
  bytes.insert(bytes.end(), view.begin(), view.end());
}
void Append(Bytes& bytes, const Bytes& more);
Bytes Concat(std::initializer_list<Bytes> parts);
/// A text, with a zero after it when its length is odd.
void AppendText(Bytes& bytes, std::string_view text);

Bytes Tag(formats::DataKind kind, std::string_view address, std::uint8_t byteCount,
          std::uint8_t bitNumber = 0, std::uint8_t byteSelect = 0);
Bytes Block(std::string_view start, std::uint8_t words, std::initializer_list<Bytes> tags);
Bytes Node(formats::Port port, std::uint16_t address, std::uint8_t plcCode,
           std::initializer_list<Bytes> blocks, std::uint8_t model = 0);
/// A node whose driver settings are given whole, its special values among them.
Bytes Node(formats::Port port, std::uint16_t address, const formats::PlcDescriptor& plc,
           std::initializer_list<Bytes> blocks = {});
/// The panel's own node.
Bytes OwnNode(std::initializer_list<Bytes> blocks);
Bytes Group(formats::Port port, std::uint16_t node, std::initializer_list<std::uint16_t> blocks);

struct ScreenParts {
  std::uint16_t number = 1;
  std::uint16_t password = 0;
  Bytes blockList;
  std::uint8_t background = 0;
  std::uint16_t objectCount = 0;
  Bytes objects;
  std::optional<std::uint16_t> associated;
  /// Task lists, as `TaskList` makes them.
  Bytes before, whileShowing, after;
  std::uint16_t keyCount = 0;
  Bytes touchKeys;
  /// Keys of the keypad, after the touch keys; counted in `keyCount` too.
  std::uint16_t keypadKeyCount = 0;
  Bytes keypadKeys;
  std::uint8_t waitForPlcData = 0;
  /// For a popup: where it appears.
  std::optional<formats::StoredRect> popupArea;
  formats::PrintMode printMode = formats::PrintMode::DisplayOnly;
  std::uint16_t printColumns = 0;
  std::uint16_t printCharacters = 0;
};
Bytes Screen(const ScreenParts& parts);

struct ImageParts {
  std::uint16_t product = 0;
  Bytes nodes;
  Bytes blockList;
  Bytes powerOn;
  Bytes global;
  Bytes globalKeys;
  Bytes screens;
  Bytes alarms;
  Bytes logger;  ///< The whole section, its head of zeros included.
  Bytes broadcast;
  /// The screen saver's user name and password, and the Melsec routes after them.
  Bytes login;
  Bytes melsec;
  bool screenSaver = false;
  /// A printer on port 1, printing lines of this many characters; 0 for none.
  std::uint8_t printerColumns = 0;
  std::uint8_t printerLineEnd = 0;  ///< 0 none, 1 CR, 2 LF, 3 CR LF.
};

/// An object's record: its head, with the length that `body` gives it, then the body (the
/// animation blocks, the value tag and the kind's part).
Bytes ObjectOf(formats::ObjectRecord head, const Bytes& body);
/// A rectangle filled with one colour, without a tag.
Bytes Box(formats::StoredRect rect, std::uint8_t fill);

/// A touch area with its press, pressed and release lists.
Bytes TouchKey(formats::StoredRect area, const Bytes& press, const Bytes& pressed = {},
               const Bytes& release = {});

/// A key of the keypad with its press, pressed and release lists.
Bytes KeypadKey(std::uint16_t code, const Bytes& press, const Bytes& pressed = {},
                const Bytes& release = {});

/// A task entry of a code and its parameters.
Bytes TaskOf(formats::TaskCode code, std::uint8_t subCode, const Bytes& parameters = {});
/// The number of entries in a list of task entries.
std::uint16_t CountTasks(const Bytes& list);
/// Builds the image and stores it where the firmware reads it.
void LoadImage(const ImageParts& parts);

}  // namespace orvek::firmware::test
