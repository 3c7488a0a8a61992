// The 4-bit grey frames of the 320 x 240 grey panels: where a logical pixel lands for each way the
// panel is mounted, how a run keeps the neighbouring halves of its end bytes, and the turn of the
// upright buffer into the frame.
#include "raster/grey_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/canvas.h"
#include "raster/frame_surface.h"

namespace orvek::raster {
namespace {

constexpr Size kFrame = {320, 240};
constexpr std::size_t kFrameBytes = 320 * 240 / 2;

struct Landing {
  const char* mounting;
  Rotation rotation;
  std::size_t byte;
  bool highHalf;
};

class GreyPixel : public testing::TestWithParam<Landing> {};

TEST_P(GreyPixel, TheTopLeftPixelLandsWhereTheMountingPutsIt) {
  std::vector<uint8_t> frame(kFrameBytes, 0);
  GreySurface surface(frame.data(), kFrame, GetParam().rotation);
  surface.Fill(Rect::At({0, 0}, {1, 1}), 0xF0);
  const uint8_t expected = GetParam().highHalf ? 0xF0 : 0x0F;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    ASSERT_EQ(frame[i], i == GetParam().byte ? expected : 0) << "byte " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Mountings, GreyPixel,
                         testing::Values(Landing{"Turned", Rotation::Half, 38399, true},
                                         Landing{"Upright", Rotation::None, 0, false}),
                         [](const auto& info) { return std::string(info.param.mounting); });

TEST(GreySurface, ARunKeepsTheOtherHalvesOfItsEndBytes) {
  struct Case {
    int x, count;
    std::vector<uint8_t> row;  // The first four bytes of the row after the run.
  };
  for (const Case& c : {Case{0, 4, {0x77, 0x77, 0x11, 0x11}}, Case{1, 2, {0x71, 0x17, 0x11, 0x11}},
                        Case{1, 5, {0x71, 0x77, 0x77, 0x11}}, Case{2, 1, {0x11, 0x17, 0x11, 0x11}},
                        Case{3, 1, {0x11, 0x71, 0x11, 0x11}}}) {
    std::vector<uint8_t> frame(kFrameBytes, 0x11);
    GreySurface surface(frame.data(), kFrame);
    surface.Fill(Rect::At({c.x, 0}, {c.count, 1}), 0x70);
    EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + 4), c.row)
        << "x " << c.x << ", " << c.count << " pixels";
    EXPECT_EQ(frame[160], 0x11) << "the next row is left alone";
  }
}

TEST(GreySurface, WhileItMayNotDrawOnlyAClearScreenShows) {
  std::vector<uint8_t> frame(kFrameBytes, 0x00);
  GreySurface surface(frame.data(), kFrame);
  surface.SetDrawing(false);
  const Canvas canvas(surface, surface.Bounds());
  canvas.Fill(Rect::At({10, 10}, {20, 20}), 0xF0);
  surface.PaintColumn(5, 5, 8, 0xFF, 0xF0, 0xF0);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), static_cast<long>(kFrameBytes));
  canvas.Fill(canvas.Bounds(), 0x90);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 0x99), static_cast<long>(kFrameBytes));
}

// The upright 240 x 320 buffer turns into the 320 x 240 frame: logical (x, y) at frame column y,
// row 239 - x.
TEST(GreySurface, TheBufferTurnsAQuarterIntoTheFrame) {
  std::vector<uint8_t> buffer(kFrameBytes, 0), frame(kFrameBytes, 0);
  GreySurface upright(buffer.data(), {240, 320});
  struct Pixel {
    Point at;
    uint8_t level;
  };
  const Pixel pixels[] = {{{0, 0}, 0xF}, {{0, 1}, 0x3}, {{239, 319}, 0x5}, {{1, 0}, 0x9}};
  for (const Pixel& p : pixels) upright.Fill(Rect::At(p.at, {1, 1}), p.level << 4);
  CopyQuarterTurned(buffer.data(), {240, 320}, frame.data());
  EXPECT_EQ(frame[38240], 0x3F) << "(0, 0) low, (0, 1) high";
  EXPECT_EQ(frame[38080], 0x09) << "(1, 0) one row up";
  EXPECT_EQ(frame[159], 0x50) << "(239, 319) in the top right";
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), static_cast<long>(kFrameBytes - 3));
}

TEST(PaletteFrame, AVerticalScreenPutsItsTopLeftInTheFramesTopRight) {
  std::vector<uint8_t> frame(320 * 240, 0);
  FrameSurface<uint8_t> surface(frame.data(), kFrame, Rotation::Clockwise);
  surface.Fill(Rect::At({0, 0}, {1, 1}), 77);
  EXPECT_EQ(frame[319], 77);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), static_cast<long>(frame.size() - 1));
}

}  // namespace
}  // namespace orvek::raster
