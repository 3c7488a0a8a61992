#pragma once

#include "platform/os/bytes.h"
#include "platform/os/files.h"
#include "platform/os/status.h"

// The four panel fonts of the working folder, their font files, turned into the column bytes that
// the panel draws with, and back. See docs/formats/fonts.md.

namespace orvek::pictures {

constexpr const char* kPanelFontImageName = "OrvekFont.bin";
/// An older picture library of the installation, with the pictures of the panel's messages.
constexpr const char* kMessagePicturesName = "Message.ovp";

/// Writes `OrvekFont.bin`, for the font download. Models of display class 53 also get the message
/// pictures, where there are any. When a font file cannot be read, or the image cannot be written,
/// no image is left at all, so that the download cannot send an old or a partial one.
Status BuildPanelFontFile(const Path& workingFolder, bool withMessagePictures);

/// The font section of an application file: the four font tables of a font image on the models
/// from the EV3 generation on, and three fonts band by band on the earlier ones. A counting writer
/// is given the section's size without a file being read.
Status WriteFourFontsToApplication(const Path& workingFolder, ByteWriter& application);
Status WriteThreeFontsToApplication(const Path& workingFolder, ByteWriter& application);

/// Rebuilds the font files from a font section, each from its template, whose glyphs give way to
/// the section's. Each font file is replaced whole or not at all; one that fails stops the restore,
/// and those before it stay restored.
Status RestoreFourFontFiles(const Path& workingFolder, ByteReader& application);
Status RestoreThreeFontFiles(const Path& workingFolder, ByteReader& application);

/// Copies the templates "DefOrvek5x7.fnt", "DefOrvek7x14.fnt", "DefOrvek10x14.fnt" and
/// "DefOrvek20x28.fnt" over the working font files, in that order, each file replaced whole. A pair
/// of which either file is missing stops it there.
Status RestoreDefaultPanelFonts(const Path& workingFolder);

/// Whether "Orvek5x7.fnt" has any glyph drawn: a restored font file without one is of no use.
bool PanelFontHasGlyphs(const Path& workingFolder);

}  // namespace orvek::pictures
