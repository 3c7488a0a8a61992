#include "studio/pictures/bmp_drawing.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QPainter>

#include "platform/os/bytes.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::pictures {
namespace {

/// A bitmap of one colour: 8 bits a pixel with a whole colour table, or 24 bits without one.
Bytes SolidBmp(int width, int height, int bits, std::uint32_t rgb) {
  const std::size_t stride = (static_cast<std::size_t>(width * bits) + 31) / 32 * 4;
  const std::size_t table = bits == 8 ? 1024 : 0;
  ByteWriter out;
  out.Text("BM");
  out.U32(static_cast<std::uint32_t>(14 + 40 + table + stride * height));
  out.U32(0);
  out.U32(0);  // The pixel offset, which is not read.
  out.U32(40);
  out.U32(static_cast<std::uint32_t>(width));
  out.U32(static_cast<std::uint32_t>(height));
  out.U16(1);
  out.U16(static_cast<std::uint16_t>(bits));
  out.Fill(24);
  if (bits == 8) {
    out.U32(rgb);  // Entry 0, blue first as the file keeps it.
    out.Fill(1020);
  }
  for (int y = 0; y < height; ++y) {
    Bytes row(stride, 0);
    for (int x = 0; bits == 24 && x < width; ++x) {
      row[3 * x] = rgb & 0xFF;
      row[3 * x + 1] = (rgb >> 8) & 0xFF;
      row[3 * x + 2] = (rgb >> 16) & 0xFF;
    }
    out.Put(row);
  }
  return out.Finish();
}

/// The part of a transparent canvas that a drawing covered.
QRect Covered(const Path& file, bool asIcon) {
  QImage canvas(400, 200, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  EXPECT_TRUE(DrawBmpFile(file, 0, 0, painter, 20, 0, 0, asIcon));
  painter.end();
  QRect covered;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (qAlpha(canvas.pixel(x, y)) != 0) covered |= QRect(x, y, 1, 1);
    }
  }
  return covered;
}

TEST(BmpDrawing, DrawsAtTheZoomOrAsAnIcon) {
  test::TemporaryFolder folder;
  const Path file = folder / "tank.bmp";
  test::Must(os::ReplaceFile(file, SolidBmp(100, 50, 8, 0x102030)));
  const std::optional<BmpPicture> picture = ReadBmpForDrawing(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->At(99, 49), 0x102030u) << "after a table of 256 colours";
  EXPECT_EQ(Covered(file, false), QRect(0, 0, 200, 100));
  EXPECT_EQ(Covered(file, true), QRect(0, 0, 24, 24));
  test::Must(os::ReplaceFile(file, SolidBmp(3, 2, 24, 0xC08040)));
  EXPECT_EQ(ReadBmpForDrawing(file)->At(2, 1), 0xC08040u) << "no table at 24 bits";
}

TEST(BmpDrawing, RefusesFilesThatAreNotWhatTheySay) {
  test::TemporaryFolder folder;
  const Path file = folder / "odd.bmp";
  const Bytes good = SolidBmp(4, 4, 8, 0);
  Bytes gif = good;
  gif[0] = 'G';
  Bytes shortened(good.begin(), good.end() - 10);
  Bytes smallHeader = good;
  smallHeader[14] = 12;
  for (const Bytes& bytes : {gif, shortened, smallHeader}) {
    test::Must(os::ReplaceFile(file, bytes));
    EXPECT_FALSE(ReadBmpForDrawing(file));
  }
  EXPECT_FALSE(ReadBmpForDrawing(folder / "missing.bmp"));
}

TEST(BmpDrawing, TrustsNoSizeFieldBeyondTheFile) {
  test::TemporaryFolder folder;
  const Path file = folder / "legend.bmp";
  ByteWriter out;
  out.Text("BM");
  out.U32(0xFFFFFFF0);  // Claims 4 GB.
  out.Fill(14);
  test::Must(os::ReplaceFile(file, out.Finish()));
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's shadow takes more address space than any budget: the plain run limits it.
  EXPECT_FALSE(ReadBmpForDrawing(file));
#else
  // With little memory to spare, a reader that believed the field would run out of it.
  const auto readWithLittleMemory = [&] {
    const rlim_t budget = rlim_t{1} << 31;
    const rlimit limit{budget, budget};
    setrlimit(RLIMIT_AS, &limit);
    std::_Exit(ReadBmpForDrawing(file) ? 1 : 0);
  };
  EXPECT_EXIT(readWithLittleMemory(), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace orvek::pictures
