// One small project against bytes worked out from the layout of the file, not from the records
// that the writer and the panel share: a wrong offset in those would pass every other test.

#include <gtest/gtest.h>

#include "studio/appfile/application_image.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/outcomes.h"

namespace orvek::appfile {
namespace {

using orvek::test::Must;

/// The panel's own node with a block "D0000" of two words, the tags "Speed" D0000 and "Level"
/// D0001 in it, a power-on task that writes 5 to Speed, an alarm 0 "Hot" whose group has no tag,
/// and an empty screen 1 "Main".
model::Application SmallProject(model::ProductId id) {
  model::Application app =
      model::ConstructApplication(id, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::NetworkNode& own = app.nodes.InsertNode(model::MakeOwnNode());
  own.name = "Panel";
  model::PlcBlock& block = test::AddBlock(own, "D0000", 2, "D");
  const model::TagId speed = test::AddTag(app, own, block, "D0000", "Speed").id;
  test::AddTag(app, own, block, "D0001", "Level");
  model::Task write = model::Task::Of(formats::TaskCode::Write);
  write.tagA = speed;
  write.constant = 5;
  app.List(model::ApplicationList::PowerOn).push_back(write);
  app.alarms = model::AlarmTable::For(id);
  app.alarms->texts[0] = "Hot";
  test::AddScreen(app, 1, "Main");
  return app;
}

using Image = std::vector<std::uint8_t>;

void Append(Image& image, std::initializer_list<int> bytes) {
  for (const int byte : bytes) image.push_back(static_cast<std::uint8_t>(byte));
}

unsigned Word(const Bytes& image, std::size_t at) { return image[at] | image[at + 1] << 8; }
unsigned Long(const Bytes& image, std::size_t at) {
  return Word(image, at) | Word(image, at + 2) << 16;
}

Image Slice(const Bytes& image, std::size_t at, std::size_t length) {
  return Image(image.begin() + static_cast<std::ptrdiff_t>(at),
               image.begin() + static_cast<std::ptrdiff_t>(at + length));
}

TEST(HandWorkedBytes, OfTheEv3Generation) {
  test::Services services;
  const model::Application app = SmallProject(509);
  const Bytes image = Must(WriteApplicationImage(app, OutputKind::Project, services.Get()));

  // The nodes: a 26-byte record (length 22 + 40), the block (2 + 38, its tags included) and its
  // two tags (2 + 12 each).
  Image nodes;
  Append(nodes, {62, 0, 0, 0, 0, 0, 0, 0, 0, 1, '5', 0, 0, 0, 1, 0});
  Append(nodes, {0, 0, 0, 0, 3, 10, 0, 0x20, 3, 0});  // The own node's serial settings.
  Append(nodes, {38, 0, 5, 0, 'D', '0', '0', '0', '0', 2, 2, '2'});
  Append(nodes, {12, 0, 2, '2', '2', 0, 2, 0, 'D', '0', '0', '0', '0', 0});
  Append(nodes, {12, 0, 2, '2', '2', 0, 2, 0, 'D', '0', '0', '0', '1', 0});
  // The write task: 16 bytes, its tag by position (port 0, node 0, block 0, tag 0) and 5.
  Image powerOn;
  Append(powerOn, {14, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 0, 0, 0});
  // Screen 1: a 68-byte head, nothing after it.
  Image screens;
  Append(screens, {64, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0});
  Append(screens, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Append(screens, {0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});  // No popup; the area of a new screen.
  Append(screens, {0, 0, 0, 0});  // No print values: the reader fills them in.
  Append(screens, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The alarms: mode, one group (0, one alarm, no tag), then alarm 0 "Hot" made even by a space.
  Image alarms;
  Append(alarms, {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Append(alarms, {7, 0, 0, 4, 'H', 'o', 't', ' '});
  // The tag names: four ports; port 0 has the panel with two names; then the screen's name.
  Image names;
  Append(names, {0, 20, 0, 1, 0, 16, 0, 0, 0, 2, 0});
  Append(names, {5, 'S', 'p', 'e', 'e', 'd', 5, 'L', 'e', 'v', 'e', 'l'});
  Append(names, {1, 2, 0, 0, 0, 2, 2, 0, 0, 0, 3, 2, 0, 0, 0});
  Append(names, {4, 'M', 'a', 'i', 'n'});

  constexpr std::size_t kHeader = 144;
  const std::size_t blockList = 0, keys = 0, globalTasks = 0, logger = 14, languages = 50;
  std::size_t at = kHeader;
  EXPECT_EQ(Slice(image, at, nodes.size()), nodes);
  at += nodes.size() + blockList;
  EXPECT_EQ(Slice(image, at, powerOn.size()), powerOn);
  at += powerOn.size() + globalTasks + keys;
  EXPECT_EQ(Slice(image, at, screens.size()), screens);
  at += screens.size();
  EXPECT_EQ(Slice(image, at, alarms.size()), alarms);
  at += alarms.size();
  EXPECT_EQ(Slice(image, at, logger), Image(logger, 0));
  at += logger;
  // The high-speed counters and timer, whose records are the function blocks' own: the counters
  // take 1766 bytes in the layout of today.
  const std::size_t counters = Word(image, 50), timer = Word(image, 52);
  EXPECT_EQ(counters, 1766u);
  EXPECT_NE(timer, 0u);
  at += counters + timer;
  Image language(languages, 0);
  language[40] = 1;  // The first slot's option.
  EXPECT_EQ(Slice(image, at, languages), language);
  at += languages;
  EXPECT_EQ(Slice(image, at, names.size()), names);
  at += names.size();

  EXPECT_EQ(Long(image, 0), at);  // The panel part, which the trailer follows.
  EXPECT_EQ(Word(image, 4), 509u);
  EXPECT_EQ(Word(image, 6), 1u);   // nodes
  EXPECT_EQ(Word(image, 8), 2u);   // tags
  EXPECT_EQ(Word(image, 10), 1u);  // screens
  EXPECT_EQ(Word(image, 12), 0u);  // global keys
  EXPECT_EQ(Word(image, 14), 1u);  // alarms
  EXPECT_EQ(Word(image, 16), 1u);  // power-on tasks
  EXPECT_EQ(Word(image, 18), 0u);  // global tasks
  EXPECT_EQ(Long(image, 20), nodes.size());
  EXPECT_EQ(Long(image, 24), 28u);  // the tag records
  EXPECT_EQ(Long(image, 28), screens.size());
  EXPECT_EQ(Long(image, 32), keys);
  EXPECT_EQ(Word(image, 36), alarms.size());
  EXPECT_EQ(Word(image, 38), powerOn.size());
  EXPECT_EQ(Word(image, 40), globalTasks);
  EXPECT_EQ(Word(image, 42), logger);
  EXPECT_EQ(Word(image, 44), blockList);
  EXPECT_EQ(Long(image, 46), 0u);  // pictures
  EXPECT_EQ(Word(image, 58), languages);
  EXPECT_EQ(Long(image, 67), names.size());
  EXPECT_EQ(Word(image, 77), 2u);   // no tag of port 3: all tags come before one
  EXPECT_EQ(image[80 + 21], 2);     // the block revision
  EXPECT_EQ(image[80 + 48], 2);     // the generation
  EXPECT_EQ(image[80 + 49], 10);    // the file revision
  EXPECT_EQ(image[80 + 59], 2);     // the system tags' revision
  EXPECT_EQ(image[80 + 63], 2);     // the tag names' layout
  EXPECT_EQ(Long(image, 134), at);  // the trailer offset
  EXPECT_EQ(image[at], 0x0D);
  EXPECT_EQ(image[at + 2], 0xFF);
}

TEST(HandWorkedBytes, OfTheOlderGeneration) {
  test::Services services;
  const model::Application app = SmallProject(530);
  const Bytes image = Must(WriteApplicationImage(app, OutputKind::Project, services.Get()));

  // The nodes: a 14-byte record (length 10 + 40), block and tags as on newer models.
  Image nodes;
  Append(nodes, {50, 0, 0, 0, 0, 0, 0, 1, '5', 0, 0, 0, 1, 0});
  Append(nodes, {38, 0, 5, 0, 'D', '0', '0', '0', '0', 2, 2, '2'});
  Append(nodes, {12, 0, 2, '2', '2', 0, 2, 0, 'D', '0', '0', '0', '0', 0});
  Append(nodes, {12, 0, 2, '2', '2', 0, 2, 0, 'D', '0', '0', '0', '1', 0});
  // The write task: its tag in four bytes (node 0, block 0, tag 0), then type, 0 and 5.
  Image powerOn;
  Append(powerOn, {10, 0, 2, 0, 0, 0, 0, 0, 0, 0, 5, 0});
  // Screen 1: the 38-byte head.
  Image screens;
  Append(screens, {34, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0});
  Append(screens, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The alarms: mode 1 (by number), one group of six bytes, then "Hot" made even by a space.
  Image alarms;
  Append(alarms, {1, 1, 0, 1, 0, 0, 0, 0});
  Append(alarms, {7, 0, 0, 4, 'H', 'o', 't', ' '});

  constexpr std::size_t kHeader = 114;
  std::size_t at = kHeader;
  EXPECT_EQ(Slice(image, at, nodes.size()), nodes);
  at += nodes.size();
  EXPECT_EQ(Slice(image, at, powerOn.size()), powerOn);
  at += powerOn.size();
  EXPECT_EQ(Slice(image, at, screens.size()), screens);
  at += screens.size();
  EXPECT_EQ(Slice(image, at, alarms.size()), alarms);
  at += alarms.size();
  EXPECT_EQ(Slice(image, at, 14), Image(14, 0));  // the logger's head
  at += 14;

  EXPECT_EQ(Long(image, 0), at);
  EXPECT_EQ(Word(image, 4), 530u);
  EXPECT_EQ(Long(image, 20), nodes.size());
  EXPECT_EQ(Long(image, 28), screens.size());
  EXPECT_EQ(Word(image, 36), alarms.size());
  EXPECT_EQ(Word(image, 38), powerOn.size());
  EXPECT_EQ(Word(image, 42), 14u);
  EXPECT_EQ(image[50 + 21], 2);     // the block revision
  EXPECT_EQ(image[50 + 49], 0);     // older files have no file revision
  EXPECT_EQ(Long(image, 104), at);  // the trailer offset
  EXPECT_EQ(image[at], 0x0D);
}

}  // namespace
}  // namespace orvek::appfile
