/*
 * Turns a picture into text and back. Writing puts out the size and then the runs that ForEachRun
 * hands over. Reading takes the numbers one by one through Numbers, checks each against the
 * picture's bounds before drawing with it, and gives an image only when the whole text fits.
 */
#include "studio/pictures/pixel_dump.h"

#include <charconv>

#include "studio/pictures/new_picture.h"

namespace orvek::pictures {
namespace {

/// Reads whitespace-separated numbers.
class Numbers {
 public:
  explicit Numbers(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return text_.empty();
  }

  std::optional<int> Next() {
    SkipBlanks();
    int value = 0;
    // from_chars does not skip blanks, hence the call before it. A number too large for int is an
    // error as well, and the text is then left where it was.
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
    if (error != std::errc{}) return std::nullopt;
    text_.remove_prefix(static_cast<std::size_t>(end - text_.data()));
    return value;
  }

 private:
  void SkipBlanks() {
    while (!text_.empty() &&
           std::string_view(" \t\r\n").find(text_.front()) != std::string_view::npos) {
      text_.remove_prefix(1);
    }
  }

  std::string_view text_;
};

Refusal Damaged() { return Failure("The picture's pixel dump is damaged."); }

}  // namespace

std::string PixelDumpOf(const raster::PixelImage& image) {
  const raster::Size size = image.Extent();
  std::string dump = std::to_string(size.height) + ' ' + std::to_string(size.width) + '\n';
  ForEachRun(image, [&](raster::Colour colour, int count) {
    dump += std::to_string(colour) + ' ' + std::to_string(count) + '\n';
  });
  return dump;
}

Result<raster::PixelImage> ReadPixelDump(std::string_view dump) {
  Numbers numbers(dump);
  const std::optional<int> height = numbers.Next();
  const std::optional<int> width = numbers.Next();
  if (!height || !width || *height < 0 || *width < 0 || *height > kMaxPictureSide ||
      *width > kMaxPictureSide) {
    return Damaged();
  }

  raster::PixelImage image({*width, *height});
  for (int y = 0; y < *height; ++y) {
    for (int x = 0; x < *width;) {
      const std::optional<int> code = numbers.Next();
      const std::optional<int> count = numbers.Next();
      // A run may not pass the end of its row: at x = 7 of a width of 10, the count is at most 3.
      // Refusing a count of 0 also keeps the loop moving.
      if (!code || !count || *code < 0 || *code > 255 || *count <= 0 || *count > *width - x) {
        return Damaged();
      }
      // The right edge of the area is part of it, hence the - 1.
      image.Fill({x, y, x + *count - 1, y}, static_cast<raster::Colour>(*code));
      x += *count;
    }
  }
  if (!numbers.AtEnd()) return Damaged();
  return image;
}

}  // namespace orvek::pictures
