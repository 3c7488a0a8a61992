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
#include "formats/screen_record.h"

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
};
Bytes Screen(const ScreenParts& parts);

struct ImageParts {
  Bytes nodes;
  Bytes blockList;
  Bytes screens;
};
/// Builds the image and stores it where the firmware reads it.
void LoadImage(const ImageParts& parts);

}  // namespace orvek::firmware::test
