/*
 * Runs the life of the one open block, from starting it empty, from the library or from a block
 * file, through compiling and storing to closing, and keeps the list of recent files. New, Open
 * and OpenFile ask through OfferToSave before an open block is replaced, and Start then installs
 * the new one. Store compiles first, asks its questions, and passes the block through working
 * files in the folder of the compiled code on its way into the library.
 */
#include "ladder/editor/block_document.h"

#include "ladder/block/block_file.h"
#include "ladder/block/editor_exchange.h"
#include "ladder/block/working_files.h"
#include "platform/os/profile.h"

namespace orvek::ladder {
namespace {

os::Question YesNo(std::string_view text) {
  return {std::string(text), std::string(kApplicationTitle), os::Choices::YesNo};
}

// Keys count from one: index 0 gives "File1" and index 3 gives "File4".
std::string RecentFileKey(std::size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

RecentFileList::RecentFileList(Path settings) : settings_(std::move(settings)) {
  const Result<os::Profile> profile = os::Profile::Read(settings_);
  if (!profile) return;
  for (std::size_t index = 0; index < kRecentFileCount; ++index) {
    const auto file = profile->Text(kRecentFileSection, RecentFileKey(index));
    // Missing or empty entries are skipped, so "File1" and "File3" alone give a list of two, which
    // the next write numbers 1 and 2.
    if (file && !file->empty()) files_.emplace_back(*file);
  }
}

Status RecentFileList::Add(const Path& file) {
  // Erasing first keeps a file from standing twice: with A, B, C, D in the list, adding C gives C,
  // A, B, D, while adding E gives E, A, B, C and drops D.
  std::erase(files_, file);
  files_.insert(files_.begin(), file);
  if (files_.size() > kRecentFileCount) files_.resize(kRecentFileCount);
  return Write();
}

Status RecentFileList::Remove(const Path& file) {
  std::erase(files_, file);
  return Write();
}

Status RecentFileList::Write() const {
  std::string text = "[" + std::string(kRecentFileSection) + "]\r\n";
  for (std::size_t index = 0; index < files_.size(); ++index) {
    text += RecentFileKey(index) + "=" + files_[index].string() + "\r\n";
  }
  // A folder that can not be made is not reported here, since the write that follows returns the
  // status the caller sees.
  std::error_code ignored;
  std::filesystem::create_directories(settings_.parent_path(), ignored);
  return os::ReplaceFile(settings_, text);
}

std::string BlockDocument::Title() const { return EditorTitle(name_); }

void BlockDocument::PublishTitle() {
  // The window hears requests under its new title before another program can read it.
  if (titleChanged) titleChanged();
  // A record that can not be written is only told to the user; the new title stands.
  if (!WriteEditorTitleRecord(files_.titleRecord, Title())) {
    prompts_.Notify({"Can not open file", std::string(kApplicationTitle)});
  }
}

// Installs a block as the open one. The name has to be set before PublishTitle, which builds the
// title from it. The description is not touched here, so callers set it themselves.
void BlockDocument::Start(LadderBlockStore block, std::optional<std::string> name) {
  editor_.Reset(std::move(block));
  name_ = std::move(name);
  open_ = true;
  hardwareUnit_ = HardwareUnit::None;
  editor_.SetEditMode(true);
  PublishTitle();
}

bool BlockDocument::New() {
  if (open_ && !OfferToSave(kSaveOnCloseText)) return false;
  Start({}, std::nullopt);
  description_ = "BlockComment";
  return true;
}

// Replaces the open block without asking, so a caller that may hold unsaved changes has to ask
// first, as Open does.
void BlockDocument::Load(const std::string& name) {
  const LadderBlockLibrary library(files_.library);
  Result<LadderBlockStore> block = library.ExtractLibraryBlock(name);
  if (!block) {
    prompts_.Report(block);
    // The empty block keeps the requested name, so a later Save stores it under that name without
    // asking for one.
    Start({}, name);
    return;
  }
  if (const auto blocks = library.Read()) {
    if (const LadderLibraryEntry* entry = blocks->Find(name)) description_ = entry->description;
  }
  Start(std::move(*block), name);
}

bool BlockDocument::Open() {
  if (open_ && !OfferToSave(kSaveOnOpenText)) return false;
  // A dialog that was not supplied counts as a cancel. The save question has been answered by now,
  // so a cancel here can leave the block stored but still open.
  const auto name = dialogs_.open ? dialogs_.open() : std::nullopt;
  if (!name) return false;
  Load(*name);
  return true;
}

bool BlockDocument::OpenFile(const Path& file) {
  // The file is read first, so that a file that holds no block leaves the open one as it is.
  const Result<Bytes> bytes = os::ReadFile(file);
  if (!bytes) {
    prompts_.Report(bytes);
    return false;
  }
  // Every block file begins as the editor writes it; anything else is not read as cells.
  const LadderBlockFile empty = WriteBlockFile({});
  constexpr std::size_t kHeaderLength = 29;
  // The file must be longer than the header, not just as long: 29 bytes are refused and 30 go on
  // to the comparison, which therefore never reads past the end.
  const bool headed = bytes->size() > kHeaderLength &&
                      std::equal(empty.begin(), empty.begin() + kHeaderLength, bytes->begin());
  Result<LadderBlockStore> block =
      headed ? ReadBlockFile(*bytes)
             : Failure("The file holds no ladder block and can not be opened.");
  if (!block) {
    prompts_.Notify({file.filename().string() + ": " + block.Why().text, "Error"});
    return false;
  }
  if (open_ && !OfferToSave(kSaveOnOpenText)) return false;
  // Without a name the block counts as untitled, so the first Save asks for one and does not write
  // back to the file it came from.
  Start(std::move(*block), std::nullopt);
  description_ = "BlockComment";
  return true;
}

// True means the caller may go on and drop the block: nothing had changed, the user declined, or
// the block was stored. After a Yes, a store that fails or is cancelled gives false, so the
// changes stay open.
bool BlockDocument::OfferToSave(std::string_view question) {
  if (!editor_.Changed()) return true;
  const os::Answer answer = prompts_.Ask(YesNo(question));
  if (answer != os::Answer::Yes) return true;
  return Store(IsUntitled());
}

// Keeps "Ladder.c" in step with the last result: a clean compile replaces it and a failed one
// removes it, so no older code is left to be taken for the present cells.
CompiledBlock BlockDocument::Compile() {
  CompiledBlock compiled = CompileLadderBlock(editor_.Block(), editor_.RangeProfile());
  std::string failure;
  if (compiled.report.CompileSucceeded()) {
    const Status written = os::ReplaceFile(files_.ladderCode, compiled.code);
    if (!written) {
      failure = "The compiled code can not be written to \"Ladder.c\": " + written.Why().text;
      // Empty code beside a clean report is how Store learns that the write failed.
      compiled.code.clear();
    }
  } else {
    (void)os::RemoveFile(files_.ladderCode);
  }
  if (reported) reported(compiled.report, failure);
  if (!failure.empty()) prompts_.Notify({failure, "Error"});
  return compiled;
}

// Stores the block in the library. Each refusal or cancel returns false before the name, the
// description and the saved mark are touched, so the block still counts as changed and can be
// stored again.
bool BlockDocument::Store(bool askName) {
  if (!editor_.Block().HasEndInstruction()) {
    prompts_.Notify({std::string(kInsertEndText), std::string(kApplicationTitle)});
    CompileReport report;
    // The compiler is not run without END; this report is made by hand so that the results pane
    // shows the reason too.
    report.ReportCompileError(CompileErrorKind::NoEnd);
    if (reported) reported(report, {});
    return false;
  }
  const CompiledBlock compiled = Compile();
  const bool clean = compiled.report.CompileSucceeded();
  // A block whose code could not be written is not stored as if it had none.
  if (clean && compiled.code.empty()) return false;
  if (!clean && !prompts_.Confirm(YesNo(kSaveWithErrorsText))) return false;

  BlockName target{name_.value_or(""), description_};
  // An untitled block always needs the dialog; a named one skips it unless a new name is asked
  // for, and keeps its name and description.
  if (askName || !name_) {
    const auto chosen = dialogs_.saveAs ? dialogs_.saveAs(target) : std::nullopt;
    if (!chosen || chosen->name.empty()) return false;
    target = *chosen;
  }
  const LadderBlockLibrary library(files_.library);
  // A plain Save of a block already in the library gets this question too, as its own name is
  // found there.
  if (library.LibraryBlockExists(target.name)) {
    if (!prompts_.Confirm(YesNo(kOverwriteText))) return false;
    // Errors alone do not stop a store, but a block that the application uses may not be replaced
    // by one with errors.
    if (!clean && library.IsLibraryBlockUsed(target.name)) {
      prompts_.Notify({std::string(kUsedWithErrorsText), std::string(kApplicationTitle)});
      return false;
    }
  }
  // The block goes into the library by way of "temp.tuk" and "temp.dat", which take "Ladder.c".
  const Path folder = files_.ladderCode.parent_path();
  // The order matters: Compile has just written or removed "Ladder.c" in this folder, and reading
  // the files back joins that code to the cells written here.
  if (!prompts_.Report(WriteBlockFiles(folder, editor_.Block()))) return false;
  Result<StoredBlock> stored = ReadBlockFiles(folder);
  if (!prompts_.Report(stored)) return false;
  LadderLibraryEntry entry{.name = target.name,
                           .description = target.description,
                           .hasErrors = !clean,
                           .block = std::move(*stored)};
  if (!prompts_.Report(library.SaveBlockToLibrary(std::move(entry)))) return false;
  // Reached only after the library took the block. The name is set before PublishTitle, so a block
  // stored under a new name shows it at once.
  name_ = target.name;
  description_ = target.description;
  editor_.MarkSaved();
  PublishTitle();
  return true;
}

bool BlockDocument::Save() { return open_ && Store(IsUntitled()); }

bool BlockDocument::SaveAs() { return open_ && Store(true); }

bool BlockDocument::Close() {
  if (!open_) return true;
  // Checked before the save question, so the user is not asked to store a block that can not close
  // yet.
  if (printPreviewActive_) {
    prompts_.Notify({std::string(kClosePreviewFirstText), std::string(kApplicationTitle)});
    return false;
  }
  if (!OfferToSave(kSaveOnCloseText)) return false;
  open_ = false;
  hardwareUnit_ = HardwareUnit::None;
  editor_.Reset({});
  name_.reset();
  return true;
}

void BlockDocument::Delete() {
  const auto name = dialogs_.remove ? dialogs_.remove() : std::nullopt;
  if (!name) return;
  const LadderBlockLibrary library(files_.library);
  // The open block is tested first, so a block that is both open and used gets the message about
  // closing it.
  if (open_ && name_ == *name) {
    prompts_.Notify({std::string(kDeleteOpenText), std::string(kApplicationTitle)});
  } else if (library.IsLibraryBlockUsed(*name)) {
    prompts_.Notify({std::string(kDeleteUsedText), std::string(kApplicationTitle)});
  } else {
    prompts_.Report(library.DeleteLibraryBlock(*name));
  }
}

}  // namespace orvek::ladder
