// The font editor without its window: the font being edited, its working copy "FileTemp.xyz", the
// glyph being edited, and the commands that open, save and restore the four panel fonts. The
// glyph buffer is what the grid and the preview show, whatever the window does.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "formats/bitmap_font_file.h"
#include "platform/os/bytes.h"
#include "platform/os/files.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "tools/glyphsmith/editing/glyph_layout.h"

namespace orvek::glyphsmith {

inline constexpr const char* kWorkingCopyName = "FileTemp.xyz";
inline constexpr const char* kProgramTitle = "Font Editor";

/// The fonts in the order of the Edit font commands' size numbers.
formats::FontSize FontOfChoice(int choice);

/// Copies a font file whole over another, which is replaced whole or not at all.
Status CopyFontFile(const Path& source, const Path& target);

/// The title for an opened font file: its name without the letters of the family's name.
std::string TitleFor(const std::string& fontFileName);

enum class Button { Left, Right };

class FontSession {
 public:
  /// Works in `folder`, where the font files and their templates lie.
  FontSession(Path folder, os::Prompts& prompts);

  // The commands.
  void ChooseFont(int choice) { fontChoice_ = choice; }
  void OpenFont();
  /// Clears the marks only when the font file was written.
  bool Save();
  void LoadDefaultFont(formats::FontSize font);
  /// Whether the window may close: asks to save a changed font, and removes the working copy.
  bool Close();

  // The view.
  void Press(Point p, Button button);
  /// A move with exactly one button held paints; anything else does nothing.
  void Drag(Point p, std::optional<Button> onlyButton);

  const std::string& Title() const { return title_; }
  bool SaveAvailable() const { return saveAvailable_; }
  /// The layout of the font loaded, or none while the view is blank.
  std::optional<GlyphLayout> Layout() const;
  /// The glyph being edited, in the cell of the loaded font.
  const formats::Glyph& Buffer() const;
  /// The code of the glyph being edited, or none before the first choice in the table.
  std::optional<int> Selected() const { return selected_; }
  /// The working copy's glyph of a code, as the table shows it.
  formats::Glyph TableGlyph(int code) const;
  bool Changed() const { return openMark_ || closeMark_; }
  int FontChoice() const { return fontChoice_; }
  const Path& WorkingCopy() const { return workingCopy_; }
  const std::string& FontFileName() const { return fontFileName_; }

 private:
  bool SaveFont(const Path& path);
  /// Writes the glyph being edited into the working copy.
  Status WriteBack();
  void SelectGlyph(int code);
  void PaintGridPixel(CellIndex cell, bool ink);
  std::optional<formats::FontSize> LoadedFont() const { return loaded_; }

  Path folder_;
  os::Prompts& prompts_;
  Path workingCopy_;
  int fontChoice_ = 0;
  std::string title_ = kProgramTitle;
  std::string fontFileName_;
  std::optional<formats::FontSize> loaded_;
  Bytes copy_;  ///< What the working copy holds.
  std::optional<int> selected_;
  std::array<formats::Glyph, 4> buffers_{};
  int successfulOpens_ = 0;
  bool saveAvailable_ = false;
  bool openMark_ = false;
  bool closeMark_ = false;
};

}  // namespace orvek::glyphsmith
