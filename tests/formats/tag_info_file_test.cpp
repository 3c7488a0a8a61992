#include "formats/tag_info_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvek::formats {
namespace {

std::vector<std::string> Read(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> texts;
  ReadTagInfo(bytes, [&](std::string_view text) { texts.emplace_back(text); });
  return texts;
}

TEST(TagInfoFile, TextsComeBackAsTheyWereWrittenAndLongOnesKeepTheirLengthByteRight) {
  const std::string longest(300, 'D');
  const std::vector<std::vector<std::string_view>> cases = {
      {}, {"D0998"}, {"D0000", "", "M0012", "400020"}, {longest, "R7"}};
  for (const auto& texts : cases) {
    std::vector<std::uint8_t> file(TagInfoSize(texts));
    ASSERT_EQ(WriteTagInfo(file, texts), file.size());
    std::vector<std::string> expected;
    for (const std::string_view text : texts) expected.emplace_back(text.substr(0, 255));
    EXPECT_EQ(Read(file), expected) << texts.size();
  }
  const std::vector<std::string_view> two = {"D1", "M2"};
  std::vector<std::uint8_t> file(TagInfoSize(two));
  WriteTagInfo(file, two);
  EXPECT_EQ(file, (std::vector<std::uint8_t>{2, 0, 2, 'D', '1', 2, 'M', '2'}));
  std::vector<std::uint8_t> shorter(file.size() - 1);
  EXPECT_EQ(WriteTagInfo(shorter, two), 0u);
}

TEST(TagInfoFile, ACutFileGivesWhatItHolds) {
  const std::vector<std::uint8_t> file = {3, 0, 2, 'D', '1', 5, 'M', '2'};
  EXPECT_EQ(Read(file), (std::vector<std::string>{"D1", "M2"}));
  EXPECT_TRUE(Read(std::vector<std::uint8_t>{1}).empty());
}

}  // namespace
}  // namespace orvek::formats
