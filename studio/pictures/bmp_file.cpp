/*
 * Reads the file header and information header into a BmpFile, then, in a second step, checks that
 * the colour table and rows lie within the file before it copies the table. DecodeBmp works from
 * the fields that ReadBmpHeaders fills, so the headers must be read first. The row and index
 * helpers check no bounds themselves; they lean on the checks that DecodeBmp makes before it calls
 * them.
 */
#include "studio/pictures/bmp_file.h"

#include <cstdlib>

namespace orvek::pictures {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::size_t kTableEntrySize = 4;  // Blue, green, red and a zero.

bool IsIndexed(int bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8; }

}  // namespace

std::size_t BmpFile::RowStride() const {
  // Each row is padded to a multiple of 32 bits: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 =
  // 2 groups, so 8 bytes.
  return (static_cast<std::size_t>(bitCount) * static_cast<std::size_t>(width) + 31) / 32 * 4;
}

ByteView BmpFile::Row(ByteView file, int y) const {
  // Unless the picture is top-down, the bottom row is stored first: with a height of 5, row 0 is
  // stored row 4.
  const int stored = topDown ? y : height - 1 - y;
  return file.subspan(pixelsOffset + static_cast<std::size_t>(stored) * RowStride(), RowStride());
}

int BmpFile::IndexAt(ByteView row, int x) const {
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount);
  // The leftmost pixel has the highest bits: at 4 bits, x = 3 starts at bit 12, so byte 1 is
  // shifted by 8 - 4 - 4 = 0.
  const int shift = 8 - bitCount - static_cast<int>(bit % 8);
  return row[bit / 8] >> shift & ((1 << bitCount) - 1);
}

BmpHeaders ReadBmpHeaders(ByteView file, BmpFile& bmp) {
  ByteReader reader(file);
  const std::string type = reader.Text(2);
  reader.Skip(8);
  bmp.pixelsOffset = reader.U32();
  if (!reader.Ok()) return BmpHeaders::Short;
  if (type != "BM") return BmpHeaders::NotABmp;

  bmp.headerSize = reader.U32();
  bmp.width = reader.I32();
  const std::int32_t height = reader.I32();
  reader.Skip(2);
  bmp.bitCount = reader.U16();
  bmp.compression = reader.U32();
  reader.Skip(12);
  bmp.coloursUsed = reader.U32();
  reader.Skip(4);
  if (!reader.Ok() || bmp.headerSize < kInfoHeaderSize) return BmpHeaders::Short;

  bmp.topDown = height < 0;
  // INT32_MIN has no positive counterpart, so std::abs would overflow; DecodeBmp refuses the
  // height of 0.
  bmp.height = height == INT32_MIN ? 0 : std::abs(height);
  return BmpHeaders::Read;
}

bool DecodeBmp(ByteView file, BmpFile& bmp) {
  if (bmp.width <= 0 || bmp.height <= 0 || !IsIndexed(bmp.bitCount)) return false;
  if (bmp.compression != kUncompressed) return false;

  const std::uint64_t entries = bmp.coloursUsed != 0 ? bmp.coloursUsed : 1u << bmp.bitCount;
  // Sums are taken in 64 bits, so that large header values cannot wrap round and pass the
  // comparisons with the file's size.
  const std::uint64_t tableStart = kFileHeaderSize + std::uint64_t{bmp.headerSize};
  if (entries > (1u << bmp.bitCount) || tableStart + entries * kTableEntrySize > file.size()) {
    return false;
  }
  const std::uint64_t rowsEnd =
      std::uint64_t{bmp.pixelsOffset} +
      std::uint64_t{bmp.RowStride()} * static_cast<std::uint64_t>(bmp.height);
  if (rowsEnd > file.size()) return false;

  bmp.colourTable.clear();
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint8_t* entry = file.data() + tableStart + i * kTableEntrySize;
    bmp.colourTable.push_back(raster::MakeRgb(entry[2], entry[1], entry[0]));
  }
  for (int y = 0; y < bmp.height; ++y) {
    const ByteView row = bmp.Row(file, y);
    for (int x = 0; x < bmp.width; ++x) {
      // The table may hold fewer colours than the bits can name, so each pixel's index is tested.
      if (static_cast<std::size_t>(bmp.IndexAt(row, x)) >= bmp.colourTable.size()) return false;
    }
  }
  return true;
}

}  // namespace orvek::pictures
