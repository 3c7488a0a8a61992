// Writes the panel font files of an installation, from the glyphs that raster draws.

#include <cstdio>

#include "studio/pictures/font_file_maker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_font_files FOLDER\n");
    return 2;
  }
  const orvek::Status written = orvek::pictures::WriteFactoryFontFiles(argv[1]);
  if (!written) {
    std::fprintf(stderr, "%s\n", written.Why().text.c_str());
    return 1;
  }
  return 0;
}
