/*
 * Builds the records of a test image from the inside out: a builder gathers the variable part in a
 * byte vector, sets the counts and lengths of the fixed record from it, and then writes the record
 * in front. Finished bytes pass from one builder to the next, so tags go into a block, blocks into
 * a node, and task lists into keys and screens. `LoadImage` joins the sections behind an
 * application header and writes the result to the fake board, the one step here that changes
 * shared state. Sizes are narrowed to their fields by plain casts, so a caller must keep the parts
 * small enough for them.
 */
#include "tests/firmware/common/image_builder.h"

#include "firmware/common/variant.h"
#include "formats/object_parts.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware::test {

// Overload resolution prefers this plain function to the header's template for a `Bytes` argument,
// so the contents are added and the vector object is not taken for a record. `more` must not be
// `bytes` itself, since a vector may not insert its own range.
void Append(Bytes& bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts) Append(bytes, part);
  return bytes;
}

void AppendText(Bytes& bytes, std::string_view text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  // The zero keeps what follows at an even distance from the start of the text: "D0000" has five
  // characters and takes six bytes.
  if (text.size() % 2 != 0) bytes.push_back(0);
}

Bytes Tag(formats::DataKind kind, std::string_view address, std::uint8_t byteCount,
          std::uint8_t bitNumber, std::uint8_t byteSelect) {
  formats::TagRecord tag;
  tag.type = kind == formats::DataKind::Coil ? 1 : 2;
  tag.dataKind = kind;
  tag.bitNumber = bitNumber;
  tag.byteCount = byteCount;
  tag.byteSelect = byteSelect;
  // The first two bytes of the record are not counted, but the padding of the text is: "D0000"
  // adds 6, not 5.
  tag.length = static_cast<std::uint16_t>(sizeof(tag) - 2 + formats::MadeEven(address.size()));
  Bytes bytes;
  Append(bytes, tag);
  AppendText(bytes, address);
  return bytes;
}

Bytes Block(std::string_view start, std::uint8_t words, std::initializer_list<Bytes> tags) {
  Bytes body;
  // Here the padding goes before the text, not after it as in `AppendText`. For "D0000" the body
  // starts with a zero and five characters, which puts the layout record at offset 6 of the body.
  if (start.size() % 2 != 0) body.push_back(0);
  body.insert(body.end(), start.begin(), start.end());
  Append(body,
         formats::BlockLayout{.words = words, .tagCount = static_cast<std::uint8_t>(tags.size())});
  for (const Bytes& tag : tags) Append(body, tag);
  formats::BlockRecord block;
  // The length counts one byte more than the body, while `addressLength` leaves the padding out:
  // "D0000" stores 5 although six bytes are written.
  block.length = static_cast<std::uint16_t>(1 + body.size());
  block.addressLength = static_cast<std::uint8_t>(start.size());
  Bytes bytes;
  Append(bytes, block);
  Append(bytes, body);
  return bytes;
}

namespace {

// Takes the record by value and fills in only the block count and the length, so the type, port,
// address and driver settings stay as the caller gave them.
Bytes NodeOf(formats::NodeRecord node, std::initializer_list<Bytes> blocks) {
  Bytes body;
  for (const Bytes& block : blocks) Append(body, block);
  node.blockCount = static_cast<std::uint16_t>(blocks.size());
  // Four bytes of the record are left out of the count, so a node without blocks stores
  // `sizeof(node) - 4`.
  node.length = static_cast<std::uint32_t>(sizeof(node) - 4 + body.size());
  Bytes bytes;
  Append(bytes, node);
  Append(bytes, body);
  return bytes;
}

}  // namespace

Bytes Node(formats::Port port, std::uint16_t address, std::uint8_t plcCode,
           std::initializer_list<Bytes> blocks, std::uint8_t model) {
  // Only the code and the model of the driver settings are set; the others keep their defaults.
  // The overload below takes a whole descriptor for tests that need more.
  return NodeOf({.type = formats::NodeType::Plc,
                 .port = port,
                 .address = address,
                 .plc = {.plcCode = plcCode, .model = model}},
                blocks);
}

Bytes Node(formats::Port port, std::uint16_t address, const formats::PlcDescriptor& plc,
           std::initializer_list<Bytes> blocks) {
  return NodeOf({.type = formats::NodeType::Plc, .port = port, .address = address, .plc = plc},
                blocks);
}

Bytes OwnNode(std::initializer_list<Bytes> blocks) {
  return NodeOf({.type = formats::NodeType::Own}, blocks);
}

Bytes Group(formats::Port port, std::uint16_t node, std::initializer_list<std::uint16_t> blocks) {
  Bytes bytes;
  Append(bytes, formats::BlockGroup{.port = port,
                                    .nodeAddress = node,
                                    .count = static_cast<std::uint16_t>(blocks.size())});
  for (const std::uint16_t block : blocks) Append(bytes, formats::Le16(block));
  return bytes;
}

Bytes Screen(const ScreenParts& parts) {
  formats::ScreenRecord screen;
  screen.number = parts.number;
  screen.password = parts.password;
  screen.background = parts.background;
  screen.SetObjectCountAndPrintMode(parts.objectCount, parts.printMode);
  screen.printColumns = parts.printColumns;
  screen.printCharacters = parts.printCharacters;
  // Without an area the record keeps its defaults for both popup fields, so the optional alone
  // decides whether the screen is a popup.
  if (parts.popupArea) {
    screen.isPopup = 1;
    screen.popupArea = *parts.popupArea;
  }
  screen.objectsLength = static_cast<std::uint32_t>(parts.objects.size());
  screen.blockListLength = static_cast<std::uint16_t>(parts.blockList.size());
  // The task counts come from walking the lists, so they agree with the bytes stored. This one is
  // cast to a single byte, which limits the list before the screen to 255 tasks.
  screen.beforeTaskCount = static_cast<std::uint8_t>(CountTasks(parts.before));
  screen.whileTaskCount = CountTasks(parts.whileShowing);
  screen.afterTaskCount = CountTasks(parts.after);
  screen.beforeTasksLength = static_cast<std::uint16_t>(parts.before.size());
  screen.whileTasksLength = static_cast<std::uint16_t>(parts.whileShowing.size());
  screen.afterTasksLength = static_cast<std::uint16_t>(parts.after.size());
  screen.waitForPlcData = parts.waitForPlcData;
  screen.keyCount = parts.keyCount;
  // This length covers both kinds of key, and `keypadKeysLength` only the second: 40 bytes of
  // touch keys and 20 of keypad keys give 60 and 20. The key counts are copied as given, not
  // counted from the bytes.
  screen.keysLength = static_cast<std::uint32_t>(parts.touchKeys.size() + parts.keypadKeys.size());
  screen.keypadKeyCount = parts.keypadKeyCount;
  screen.keypadKeysLength = static_cast<std::uint16_t>(parts.keypadKeys.size());
  Bytes body;
  // The associated screen's number precedes the block list. When there is none, nothing is written
  // in its place and the block list comes straight after the record.
  if (parts.associated) {
    screen.associatedCount = 1;
    Append(body, formats::Le16(*parts.associated));
  }
  // No separators lie between these parts; only the lengths set above tell where one ends, so this
  // order is part of the layout.
  Append(body, parts.blockList);
  Append(body, parts.objects);
  Append(body, parts.before);
  Append(body, parts.whileShowing);
  Append(body, parts.after);
  Append(body, parts.touchKeys);
  Append(body, parts.keypadKeys);
  screen.length = static_cast<std::uint32_t>(sizeof(screen) - 4 + body.size());
  Bytes bytes;
  Append(bytes, screen);
  Append(bytes, body);
  return bytes;
}

Bytes KeypadKey(std::uint16_t code, const Bytes& press, const Bytes& pressed,
                const Bytes& release) {
  formats::KeyRecord key;
  key.keyCode = code;
  // The index is the phase: 0 for press, 1 for pressed, 2 for release. The lists are appended
  // below in the same order.
  const Bytes* lists[] = {&press, &pressed, &release};
  for (unsigned phase = 0; phase < formats::kKeyPhases; ++phase) {
    key.lists.counts[phase] = CountTasks(*lists[phase]);
    key.lists.lengths[phase] = static_cast<std::uint16_t>(lists[phase]->size());
  }
  key.length =
      static_cast<std::uint32_t>(sizeof(key) - 4 + press.size() + pressed.size() + release.size());
  Bytes bytes;
  Append(bytes, key);
  Append(bytes, press);
  Append(bytes, pressed);
  Append(bytes, release);
  return bytes;
}

Bytes ObjectOf(formats::ObjectRecord head, const Bytes& body) {
  head.length = static_cast<std::uint32_t>(sizeof(head) - 4 + body.size());
  Bytes bytes;
  Append(bytes, head);
  Append(bytes, body);
  return bytes;
}

Bytes Box(formats::StoredRect rect, std::uint8_t fill) {
  formats::ObjectRecord head;
  head.kind = formats::ObjectTypeCode::Rectangle;
  head.rect = rect;
  // Both colours get the same value, so the rectangle has one colour whichever of them is drawn.
  head.background = fill;
  head.foreground = fill;
  Bytes body;
  // A default reference stands for "no tag". It is still written, because the shape part has its
  // place after it.
  Append(body, formats::TagReference{});
  Append(body, formats::ShapePart{});
  return ObjectOf(head, body);
}

Bytes TaskOf(formats::TaskCode code, std::uint8_t subCode, const Bytes& parameters) {
  Bytes entry;
  Append(entry, formats::TaskEntry::For(code, subCode, parameters.size()));
  Append(entry, parameters);
  return entry;
}

Bytes TouchKey(formats::StoredRect area, const Bytes& press, const Bytes& pressed,
               const Bytes& release) {
  formats::ObjectKeyRecord key;
  key.area = area;
  const Bytes* lists[] = {&press, &pressed, &release};
  for (unsigned i = 0; i < formats::kKeyPhases; ++i) {
    key.lists.counts[i] = CountTasks(*lists[i]);
    key.lists.lengths[i] = static_cast<std::uint16_t>(lists[i]->size());
  }
  // Unlike in `KeypadKey`, the whole record is counted: a key with three empty lists stores
  // `sizeof(key)`, with no 4 taken off.
  key.length =
      static_cast<std::uint32_t>(sizeof(key) + press.size() + pressed.size() + release.size());
  Bytes bytes;
  Append(bytes, key);
  for (const Bytes* list : lists) Append(bytes, *list);
  return bytes;
}

std::uint16_t CountTasks(const Bytes& list) {
  std::uint16_t count = 0;
  // Only the steps of the walk matter, so the entry itself goes unused. An empty list gives 0.
  for ([[maybe_unused]] const formats::TaskEntry& entry :
       formats::TaskRun(list.data(), list.size())) {
    ++count;
  }
  return count;
}

void LoadImage(const ImageParts& parts) {
  formats::ApplicationHeader header;
  using formats::Section;
  Bytes sections;
  // Sets a section's length and appends its bytes in one step, so the two cannot disagree. The
  // sections lie in the image in the order of the calls below.
  const auto add = [&](Section section, const Bytes& bytes) {
    (void)header.SetSectionLength(section, bytes.size());
    Append(sections, bytes);
  };
  add(Section::Nodes, parts.nodes);
  add(Section::BlockList, parts.blockList);
  add(Section::PowerOnTasks, parts.powerOn);
  add(Section::GlobalTasks, parts.global);
  add(Section::GlobalKeys, parts.globalKeys);
  header.common.powerOnTaskCount = CountTasks(parts.powerOn);
  header.common.globalTaskCount = CountTasks(parts.global);
  add(Section::Screens, parts.screens);
  add(Section::Alarms, parts.alarms);
  add(Section::Logger, parts.logger);
  add(Section::Broadcast, parts.broadcast);
  add(Section::Login, parts.login);
  add(Section::Melsec, parts.melsec);
  header.common.productId = parts.product;
  header.unit.screenSaverEnabled = parts.screenSaver ? 1 : 0;
  // Zero columns leave port 1 and its printer settings at the header's defaults.
  if (parts.printerColumns != 0) {
    header.unit.port1Function = formats::PortFunction::Printer;
    header.unit.printer1.baudRate = 3;
    header.unit.printer1.dataBits = 1;
    header.unit.printer1.columns = parts.printerColumns;
    header.unit.printer1.lineEnd = parts.printerLineEnd;
  }
  header.common.panelPartLength = static_cast<std::uint32_t>(sizeof(header) + sections.size());
  Bytes image;
  Append(image, header);
  Append(image, sections);
  Board().Write(ThisBuild().flash->application.start, image);
}

}  // namespace orvek::firmware::test
