/*
 * Reads uncompressed BMP files into plain pixels and paints them through Qt. ReadBmpForDrawing
 * loads the file without its 14-byte file header, checks the sizes in the rest and turns each
 * pixel into a colour, top row first. DrawBmpFile copies those pixels into an image and scales it
 * to an icon square or to the zoomed place. A file that fails a check gives no picture, and
 * nothing is painted.
 */
#include "studio/pictures/bmp_drawing.h"

#include <fstream>
#include <vector>

#include <QImage>
#include <QPainter>

namespace orvek::pictures {
namespace {

// Offsets into the loaded block are this much smaller than offsets in the file.
constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kReadPiece = 32768;

// Reads little-endian bytes: 36 04 00 00 in hex gives 0x436, or 1078. The caller must make sure
// that four bytes exist at the offset.
std::uint32_t U32At(const std::vector<std::uint8_t>& data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
         static_cast<std::uint32_t>(data[at + 2]) << 16 |
         static_cast<std::uint32_t>(data[at + 3]) << 24;
}
std::uint16_t U16At(const std::vector<std::uint8_t>& data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

QRgb PixelAt(const std::uint8_t* row, int x, int bits, const std::vector<QRgb>& colours) {
  switch (bits) {
    case 1:
    case 4:
    case 8: {
      const int perByte = 8 / bits;
      // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 and x = 3 share byte 1, with
      // shifts of 4 and 0.
      const int shift = 8 - bits * (1 + x % perByte);
      const int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
      // An index past the end of a short colour table gives black.
      return index < static_cast<int>(colours.size()) ? colours[index] : qRgb(0, 0, 0);
    }
    case 16: {
      const int v = row[2 * x] | row[2 * x + 1] << 8;
      // Each colour has 5 bits and is stretched to 0 to 255, so 31 becomes 255 and 16 becomes 131.
      // The top bit is ignored.
      return qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
    }
    case 24:
      return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default:
      return qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
  }
}

}  // namespace

std::optional<BmpPicture> ReadBmpForDrawing(const Path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> head(kFileHeader);
  if (!in.read(reinterpret_cast<char*>(head.data()), kFileHeader) || head[0] != 'B' ||
      head[1] != 'M') {
    return std::nullopt;
  }
  const std::uint32_t size = U32At(head, 2);
  // The size field is checked against the file before anything is allocated for it.
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(static_cast<std::streamoff>(kFileHeader), std::ios::beg);
  // A failed tellg gives -1, so the sign is tested before the length is compared as unsigned.
  if (size <= kFileHeader || length < 0 || size > static_cast<std::uint64_t>(length) || !in) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> block(size - kFileHeader);
  for (std::uint32_t done = 0; done < block.size();) {
    const std::uint32_t piece =
        MinOfUnsigned(kReadPiece, static_cast<std::uint32_t>(block.size()) - done);
    if (!in.read(reinterpret_cast<char*>(block.data() + done), piece)) return std::nullopt;
    done += piece;
  }
  // The width, height and bit depth read below end at byte 16.
  if (block.size() < 16) return std::nullopt;
  const std::uint32_t headerSize = U32At(block, 0);
  if (headerSize < 16 || headerSize > block.size()) return std::nullopt;
  const auto width = static_cast<std::int32_t>(U32At(block, 4));
  const auto height = static_cast<std::int32_t>(U32At(block, 8));
  const int bits = U16At(block, 14);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return std::nullopt;
  }
  if (headerSize >= 20 && U32At(block, 16) != 0) return std::nullopt;  // Compressed.
  std::uint64_t colourCount = bits <= 8 ? (1u << bits) : 0;
  // This field exists only in headers of 36 bytes or more, and zero keeps the full table for the
  // depth, such as 256 colours at 8 bits.
  if (headerSize >= 36 && U32At(block, 32) != 0) colourCount = U32At(block, 32);
  // The pixels are taken to follow the colour table directly: a 40-byte header and 256 colours put
  // them at 40 + 1024 = 1064.
  const std::uint64_t pixels = headerSize + 4 * colourCount;
  const int rows = height < 0 ? -height : height;
  if (width <= 0 || rows <= 0 || width > 0x8000 || rows > 0x8000) return std::nullopt;
  // Rows are padded to 4 bytes: 10 pixels at 24 bits need 30 bytes and take up 32.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  // This check covers the colour table as well as the rows, and the unchecked reads below depend
  // on it.
  if (pixels + stride * rows > block.size()) return std::nullopt;
  std::vector<QRgb> colours;
  for (std::uint64_t i = 0; i < colourCount; ++i) {
    const std::size_t at = headerSize + 4 * i;
    colours.push_back(qRgb(block[at + 2], block[at + 1], block[at]));
  }
  BmpPicture picture{width, rows, {}};
  picture.pixels.reserve(static_cast<std::size_t>(width) * rows);
  for (int y = 0; y < rows; ++y) {
    // A positive height means the bottom row is stored first, so with 3 rows the top one is stored
    // row 2.
    const int stored = height < 0 ? y : rows - 1 - y;
    const std::uint8_t* row = block.data() + pixels + stride * stored;
    for (int x = 0; x < width; ++x) {
      // The alpha bits are dropped here, and DrawBmpFile sets them again for its image.
      picture.pixels.push_back(PixelAt(row, x, bits, colours) & 0xFFFFFF);
    }
  }
  return picture;
}

bool DrawBmpFile(const Path& file, int x, int y, QPainter& painter, std::uint32_t zoom, int originX,
                 int originY, bool asIcon) {
  const std::optional<BmpPicture> picture = ReadBmpForDrawing(file);
  if (!picture) return false;
  QImage image(picture->width, picture->height, QImage::Format_RGB32);
  for (int y = 0; y < picture->height; ++y) {
    for (int x = 0; x < picture->width; ++x) image.setPixel(x, y, 0xFF000000 | picture->At(x, y));
  }
  QRect target;
  if (asIcon) {
    // An icon ignores the zoom and the origin, and is stretched to a square whatever its
    // proportions.
    target = {x, y, kBmpIconSide, kBmpIconSide};
  } else {
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    // The zoom is in tenths: at 15, x = 20 moves to 30 and a width of 40 becomes 60. The origin is
    // added afterwards, unscaled.
    target = {static_cast<int>(x * static_cast<std::int64_t>(zoom) / 10) + originX,
              static_cast<int>(y * static_cast<std::int64_t>(zoom) / 10) + originY,
              static_cast<int>(zoom * width / 10), static_cast<int>(zoom * height / 10)};
  }
  painter.drawImage(target, image);
  return true;
}

}  // namespace orvek::pictures
