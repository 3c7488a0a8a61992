#pragma once

#include <span>

#include "formats/panel_font.h"
#include "platform/os/bytes.h"
#include "platform/os/files.h"
#include "platform/os/status.h"

// The font files as the installation ships them: a raster font file of version 3.00 for each
// panel font, with fixed-pitch glyphs for the codes 0 to 255.

namespace orvek::pictures {

/// A whole font file with these glyphs, whose margins are left blank.
Bytes MakeFontFile(formats::FontSize font,
                   std::span<const formats::Glyph, formats::kGlyphsPerFont> glyphs);

/// The factory glyphs of a font, as raster draws them.
std::vector<formats::Glyph> FactoryGlyphs(formats::FontSize font);

/// Writes the four font files and their templates, all with the factory glyphs, into `folder`.
Status WriteFactoryFontFiles(const Path& folder);

}  // namespace orvek::pictures
