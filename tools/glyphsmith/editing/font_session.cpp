/*
 * Edits one font through a chain of copies: a glyph is painted in a buffer, `WriteBack` puts it
 * into the working copy on disk and into `copy_`, and `SaveFont` copies the working copy over the
 * font file. `WriteBack` runs whenever a glyph is chosen in the table and before each save, so
 * until then a stroke lives in the buffer alone. Painting sets both change marks; `OpenFont`
 * consults them before it replaces the font, and `Close` consults `closeMark_`. Failures go to the
 * user through `prompts_`, and the step that failed ends the command.
 */
#include "tools/glyphsmith/editing/font_session.h"

#include <algorithm>

namespace orvek::glyphsmith {
namespace {

using formats::BitmapFontFile;
using formats::FontSize;
using formats::Glyph;

constexpr int kChoices = 4;
constexpr const char* kDefaultQuestionCaption = "Font editor";
constexpr std::string_view kFamilyLetters = "Orvek";

struct DefaultFontTexts {
  const char* question;
  const char* failure;
};

/// In the order of `FontSize`.
constexpr DefaultFontTexts kDefaultFontTexts[] = {
    {"Do you wish to load the default Orvek5x7 font ?", "Failed to load default Orvek5x7 font"},
    {"Do you wish to load the default Orvek10x14 font ?", "Failed to load default Orvek10x14 font"},
    {"Do you wish to load the default Orvek20x28 font ?", "Failed to load default Orvek20x28 font"},
    {"Do you wish to load the default Orvek7x14 font ?", "Failed to load default Orvek7x14 font"},
};

/// Only the glyph's own pixels, without the cell's margins.
Glyph GlyphPixels(const Glyph& cell, FontSize font) {
  const formats::FontCell size = formats::CellOf(font);
  Glyph glyph;
  for (int x = size.LeftMargin(); x < size.width; ++x) {
    // The mask keeps the low `glyphHeight` bits of a column: a height of 7 gives 0x7F, bits 0 to
    // 6.
    glyph.columns[x] = cell.columns[x] & ((std::uint32_t{1} << size.glyphHeight) - 1);
  }
  return glyph;
}

}  // namespace

// The index is not checked here; `OpenFont` tests it against `kChoices` before the call.
FontSize FontOfChoice(int choice) { return formats::kFontSizes[choice]; }

Status CopyFontFile(const Path& source, const Path& target) { return os::CopyFile(source, target); }

std::string TitleFor(const std::string& fontFileName) {
  std::string shown;
  for (const char c : fontFileName) {
    // Each letter of the set is dropped wherever it stands, not just as a whole word:
    // "Orvek5x7.fnt" would give "Font Editor-[5x7.fnt]".
    if (kFamilyLetters.find(c) == std::string_view::npos) shown += c;
  }
  return std::string(kProgramTitle) + "-[" + shown + "]";
}

// `workingCopy_` is built from the member `folder_`, which is declared first; the parameter has
// been moved from by then.
FontSession::FontSession(Path folder, os::Prompts& prompts)
    : folder_(std::move(folder)), prompts_(prompts), workingCopy_(folder_ / kWorkingCopyName) {}

std::optional<GlyphLayout> FontSession::Layout() const {
  if (!loaded_) return std::nullopt;
  return LayoutOf(*loaded_);
}

const Glyph& FontSession::Buffer() const {
  // With no font loaded the 5x7 buffer stands in, so there is always a glyph to refer to.
  return buffers_[static_cast<std::size_t>(loaded_.value_or(FontSize::Font5x7))];
}

// Reads `copy_` and not the buffer, so the table shows painted pixels only after `WriteBack`.
Glyph FontSession::TableGlyph(int code) const {
  if (!loaded_) return {};
  return GlyphPixels(BitmapFontFile::ReadGlyph(copy_, *loaded_, static_cast<std::uint8_t>(code)),
                     *loaded_);
}

void FontSession::OpenFont() {
  // Edits that the user wanted saved and that could not be stay with their font.
  if (successfulOpens_ > 0 && openMark_ && closeMark_ &&
      prompts_.Ask({"Do you want to save changes ", kProgramTitle}) == os::Answer::Yes && !Save()) {
    return;
  }
  openMark_ = false;

  if (fontChoice_ < 0 || fontChoice_ >= kChoices) {
    prompts_.Notify({"Not implemented", kProgramTitle});
    return;
  }
  // Save goes on writing the loaded font's file until another font is in the working copy.
  const std::string name = formats::FileNamesOf(FontOfChoice(fontChoice_)).file;
  const auto file = os::ReadFile(folder_ / name);
  if (!prompts_.Report(file)) return;

  // The font's size is taken from the file's own cell, not from the choice. A cell that is not
  // accepted unloads the font, and the view goes blank because `Layout` then returns none.
  const auto font = BitmapFontFile::AcceptFontCell(BitmapFontFile::ReadFontCell(*file));
  if (!font) {
    title_ = kProgramTitle;
    fontFileName_.clear();
    loaded_.reset();
    prompts_.Notify({"File not of specified format", kProgramTitle});
    return;
  }
  // The session's fields change only after this copy succeeds; a failure leaves the previous
  // font's name, bytes and selection in place.
  if (!prompts_.Report(CopyFontFile(folder_ / name, workingCopy_))) return;
  fontFileName_ = name;
  copy_ = *file;
  title_ = TitleFor(fontFileName_);
  loaded_ = font;
  ++successfulOpens_;
  // The buffer still holds an earlier glyph. Without a selection `WriteBack` does nothing, so that
  // glyph cannot end up in the new font.
  selected_.reset();
  saveAvailable_ = true;
}

Status FontSession::WriteBack() {
  // Having nothing to write counts as success, so a save goes on to copy the working copy as it
  // is.
  if (!loaded_ || !selected_) return {};
  // The glyph is written into a second array, and `copy_` takes it over only once the file is
  // replaced. If that fails, `copy_` still matches the file.
  Bytes written = copy_;
  BitmapFontFile::WriteGlyph(written, *loaded_, static_cast<std::uint8_t>(*selected_), Buffer());
  ORVEK_TRY(os::ReplaceFile(workingCopy_, written));
  copy_ = std::move(written);
  return {};
}

bool FontSession::SaveFont(const Path& path) {
  // This must come first, because the working copy, not the buffer, is what gets copied over the
  // font file.
  if (!prompts_.Report(WriteBack())) return false;
  // The font file is replaced whole; one that is not there is not made.
  if (!os::FileExists(path)) {
    prompts_.Notify({"Can not write " + path.filename().string() + ": it is not there.", "Error"});
    return false;
  }
  return prompts_.Report(CopyFontFile(workingCopy_, path));
}

bool FontSession::Save() {
  if (!saveAvailable_) return false;
  if (!SaveFont(folder_ / fontFileName_)) return false;
  openMark_ = closeMark_ = false;
  return true;
}

void FontSession::LoadDefaultFont(FontSize font) {
  const formats::FontFileNames& names = formats::FileNamesOf(font);
  const DefaultFontTexts& texts = kDefaultFontTexts[static_cast<std::size_t>(font)];
  if (prompts_.Ask({texts.question, kDefaultQuestionCaption}) != os::Answer::Yes) {
    return;
  }
  // Reading the template first means that an unreadable one stops the command before a file is
  // touched; the bytes also become `copy_` below.
  const auto factory = os::ReadFile(folder_ / names.templateFile);
  const bool loadedThis = loaded_ && fontFileName_ == names.file;
  // The font file must be there already; the working copy follows only a font file written.
  if (!factory || !os::FileExists(folder_ / names.file) ||
      !CopyFontFile(folder_ / names.templateFile, folder_ / names.file) ||
      (loadedThis && !CopyFontFile(folder_ / names.templateFile, workingCopy_))) {
    prompts_.Notify({texts.failure, kDefaultQuestionCaption});
    return;
  }
  // The glyph being edited is the template's now; another font's edits stay as they are.
  if (loadedThis) {
    copy_ = *factory;
    if (const auto cell = BitmapFontFile::AcceptFontCell(BitmapFontFile::ReadFontCell(copy_))) {
      loaded_ = cell;
    }
    // The buffer still shows the glyph from before the template. Dropping the selection keeps
    // `WriteBack` from putting it over the restored font.
    selected_.reset();
    openMark_ = closeMark_ = false;
  }
}

bool FontSession::Close() {
  if (successfulOpens_ == 0 || !closeMark_) return true;
  const os::Answer answer = prompts_.Ask({"Save File?", kProgramTitle, os::Choices::YesNoCancel});
  if (answer == os::Answer::Cancel) return false;
  if (answer == os::Answer::Yes) {
    Path target = folder_ / fontFileName_;
    // The name is empty after `OpenFont` has refused a file's format, so the user picks the
    // target. Giving up the choice keeps the window open.
    if (fontFileName_.empty()) {
      const auto chosen = prompts_.ChooseFile({.purpose = os::FileRequest::Purpose::Save,
                                               .caption = "Save As",
                                               .filter = "Font Files(*.fnt)",
                                               .start = folder_,
                                               .defaultSuffix = "fnt"});
      if (!chosen) return false;
      target = *chosen;
    }
    // A font that was not saved keeps its working copy, and the window stays.
    if (!SaveFont(target)) return false;
    closeMark_ = false;
  }
  return prompts_.Report(os::RemoveFile(workingCopy_));
}

void FontSession::Press(Point p, Button button) {
  const auto layout = Layout();
  if (!layout) return;
  // The table is tried first; a point outside it may still paint in the grid.
  if (const auto code = layout->TableCodeAt(p)) {
    SelectGlyph(*code);
  } else if (const auto cell = layout->GridCellAt(p)) {
    PaintGridPixel(*cell, button == Button::Left);
  }
}

// Only the grid is tested, so dragging across the table never changes the selection.
void FontSession::Drag(Point p, std::optional<Button> onlyButton) {
  const auto layout = Layout();
  if (!layout || !onlyButton) return;
  if (const auto cell = layout->GridCellAt(p)) PaintGridPixel(*cell, *onlyButton == Button::Left);
}

void FontSession::SelectGlyph(int code) {
  // The old glyph must be stored before the buffer is overwritten. If that fails, selection and
  // buffer stay, and the edits with them. `loaded_` has to be set here, which `Press` ensures by
  // requiring a layout.
  if (!prompts_.Report(WriteBack())) return;
  selected_ = code;
  buffers_[static_cast<std::size_t>(*loaded_)] = TableGlyph(code);
}

void FontSession::PaintGridPixel(CellIndex cell, bool ink) {
  const formats::FontCell size = formats::CellOf(*loaded_);
  Glyph& buffer = buffers_[static_cast<std::size_t>(*loaded_)];
  // Grid cells count from 1 and glyph pixels from 0, past the left margin: column 1 is x =
  // `LeftMargin()`, row 1 is y = 0.
  const int x = cell.column + size.LeftMargin() - 1;
  const int y = cell.row - 1;
  // A pixel that already has the wanted colour sets no mark, so dragging within one cell counts as
  // one change at most.
  if (buffer.At(x, y) == ink) return;
  buffer.Set(x, y, ink);
  // Pixels painted before a glyph is chosen are dropped by the choice, so they change nothing.
  if (selected_) openMark_ = closeMark_ = true;
}

}  // namespace orvek::glyphsmith
