/*
 * One project at a time is held here and moved between its states by opening, saving, closing and
 * marking changes. Reading goes through Adopt, after which Open or OpenUpload settles the final
 * state; writing goes through SaveTo or WriteDownloadImage, which both compile, build an image and
 * check its memory before replacing a file. SetState is the way to tell the window, through
 * onStateChanged. The file name, the recent files and the image size follow a save only once the
 * file has been written.
 */
#include "studio/shell/project_session.h"

#include <filesystem>

#include "formats/application_header.h"
#include "platform/os/instance.h"
#include "platform/os/text.h"
#include "studio/appfile/compile.h"
#include "studio/model/memory_budget.h"
#include "studio/setup/new_application_dialog.h"

namespace orvek::studio {
namespace {

constexpr std::string_view kSimulators[] = {"Simulation230", "Simulation545", "Simulation285",
                                            "Simulation760"};
constexpr std::string_view kProjectLadderLibrary = "TukLibrary.bin";

/// Clears the status line when a save or a download ends, however it ends.
struct StatusCleared {
  // This refers to the session's own callback, so the session must outlive the guard. The
  // destructor runs on every return after the guard was made.
  const appfile::StatusLine& status;
  ~StatusCleared() { status(""); }
};

}  // namespace

// Gives no value when the image is too short to hold its first 32-bit field. The length is taken
// as written and is not compared with the image's size.
std::optional<std::size_t> PanelPartLength(ByteView image) {
  ByteReader in(image);
  const std::uint32_t length = in.U32();
  if (!in.Ok()) return std::nullopt;
  return length;
}

std::optional<Path> BrowseApplicationFile(os::Prompts& prompts, BrowseMode mode,
                                          const Path& start) {
  os::FileRequest request;
  request.purpose =
      mode == BrowseMode::Save ? os::FileRequest::Purpose::Save : os::FileRequest::Purpose::Open;
  switch (mode) {
    case BrowseMode::Open:
      request.caption = "Open Application";
      break;
    case BrowseMode::Save:
      request.caption = "Save Application";
      break;
    case BrowseMode::Compare:
      request.caption = "Compare current Application with";
      break;
  }
  request.filter = "Orvek Applications(*.ovk)";
  request.defaultSuffix = "ovk";
  request.start = start;
  return prompts.ChooseFile(request);
}

ProjectSession::ProjectSession(const os::Installation& installation, os::Prompts& prompts,
                               appfile::ObjectRecords& objects, const os::Clock& clock)
    : installation_(installation), prompts_(prompts), objects_(objects), clock_(clock) {}

// The callbacks capture this session, so the services must not be kept beyond it. The dialog
// parent is read when a question is asked, and a cancelled question is passed on as no variant.
appfile::ImageServices ProjectSession::Services() {
  appfile::ImageServices services{installation_, objects_, prompts_,
                                  [this](std::string_view text) { onStatus(text); }};
  services.askAnalogVariant = [this](int family) -> std::optional<appfile::AnalogVariant> {
    const auto chosen = setup::AskBaseModelVariant(dialogParent_, prompts_, installation_, family);
    if (!chosen) return std::nullopt;
    return appfile::AnalogVariant{.inputs = chosen->inputs.count,
                                  .outputs = chosen->outputs.count,
                                  .variant = chosen->variantNumber};
  };
  return services;
}

std::string ProjectSession::Title() const {
  switch (state_) {
    case ProjectState::None:
      return "ORVEK";
    case ProjectState::Untitled:
      return "ORVEK - [untitled]";
    default:
      // The path as it stands on disk: on a file system that tells capitals apart, the path
      // lower-cased would name another file.
      return file_.empty() ? "ORVEK - [untitled]" : "ORVEK - [" + file_ + "]";
  }
}

void ProjectSession::SetState(ProjectState state) {
  state_ = state;
  onStateChanged();
}

// The undo histories go before the project is replaced, since their steps belong to the old
// screens. There is no image size until the project is saved.
void ProjectSession::StartNew(model::Application app) {
  histories_.clear();
  app_ = std::make_unique<model::Application>(std::move(app));
  grid_ = {};
  file_.clear();
  unreadFile_.clear();
  imageSize_.reset();
  SetState(ProjectState::Untitled);
}

bool ProjectSession::Adopt(const Path& file, bool upload) {
  // Loading is set without calling onStateChanged, so listeners hear of the result alone. On
  // success the state is still Loading at return, and the caller must set the final one.
  state_ = ProjectState::Loading;
  const auto bytes = os::ReadFile(file);
  auto opened = bytes ? appfile::ReadApplicationImage(*bytes, upload, Services())
                      : Result<appfile::OpenedImage>(bytes.Why());
  histories_.clear();
  file_.clear();
  if (!opened) {
    app_.reset();
    // A failed upload is silent here because the transfer dialog explains it.
    if (!upload) prompts_.Notify({"Can not load " + file.string(), "Information"});
    SetState(ProjectState::None);
    return false;
  }
  // What the unit holds is the length that the image's header gives.
  imageSize_ = PanelPartLength(*bytes);
  app_ = std::make_unique<model::Application>(std::move(opened->app));
  // The header is read only if the file is long enough to hold it. A difference between the id
  // stored there and the id of the project as read means that reading converted the model.
  converted_ =
      bytes->size() >= sizeof(formats::CommonHeader) &&
      formats::RecordAt<formats::CommonHeader>(bytes->data()).productId.Get() != app_->productId;
  grid_ = opened->grid;
  unreadFile_.clear();
  // An upload has no project file that a later save could damage, so a missing trailer is noted
  // for project files alone.
  if (!upload && opened->trailerMissing) {
    prompts_.Notify({appfile::kTrailerMissing, "Error"});
    unreadFile_ = file.string();
  }
  return true;
}

bool ProjectSession::Open(const Path& file) {
  if (!Adopt(file, false)) return false;
  appfile::PushRecentFile(recent_, file.string());
  // A project that reading made a model of another id is a new project: Save asks for its name,
  // so the file of the model it was stays as it was.
  if (converted_) {
    // The file name stays empty here, which together with the untitled state sends Save to SaveAs.
    // The original file is still listed among the recent ones.
    SetState(ProjectState::Untitled);
    return true;
  }
  file_ = file.string();
  SetState(ProjectState::Unchanged);
  return true;
}

std::optional<std::size_t> ProjectSession::WriteDownloadImage() {
  if (!IsOpen()) return std::nullopt;
  // Shows the particular reason first, then the general message, and gives the empty result that
  // the caller returns.
  const auto fail = [&](const Status& why, const char* text) -> std::optional<std::size_t> {
    prompts_.Report(why);
    prompts_.Notify({text, "Error"});
    return std::nullopt;
  };
  constexpr const char* kNotCreated = "Failed to create application downloadable file.";
  const StatusCleared cleared{onStatus};
  if (const Status compiled =
          appfile::CompileApplication(*app_, appfile::OutputKind::Download, Services());
      !compiled) {
    return fail(compiled, kNotCreated);
  }
  const auto image =
      appfile::WriteApplicationImage(*app_, appfile::OutputKind::Download, Services(), grid_);
  if (!image) return fail(image, kNotCreated);
  // The size of the whole image stands in when its length field cannot be read. The memory check
  // and the returned value both use the panel's part, not the full file.
  const std::size_t panelPart = PanelPartLength(*image).value_or(image->size());
  if (!prompts_.Report(model::CheckApplicationMemoryFits(*app_, panelPart))) return std::nullopt;
  if (const Status written =
          os::ReplaceFile(installation_.WorkingFolder() / "dnld_ovk.ovz", *image);
      !written) {
    return fail(Cancelled(), "Can not open downloadable file.");
  }
  return panelPart;
}

bool ProjectSession::OpenUpload(const Path& image) {
  if (!Adopt(image, true)) return false;
  SetState(ProjectState::Untitled);
  return true;
}

bool ProjectSession::IsUnreadFile(const std::string& file) const {
  if (unreadFile_.empty()) return false;
  // The same file may be named another way: relative, through a link, with "..".
  std::error_code error, other;
  // This needs files that exist, and it sees through links. When it fails, the normalised paths
  // are compared instead, which also works for a file that is not there yet.
  if (std::filesystem::equivalent(Path(file), Path(unreadFile_), error)) return true;
  const Path a = std::filesystem::weakly_canonical(Path(file), error);
  // A second error code is needed because a successful call clears the one it is given, which
  // would hide a failure of the first path.
  const Path b = std::filesystem::weakly_canonical(Path(unreadFile_), other);
  return !error && !other && a == b;
}

// The order matters: the question about an unread file comes first, then the edit time is stamped
// so that the image includes it, and the file is replaced last. A return before that leaves the
// file, its name and the recent list alone.
bool ProjectSession::SaveTo(const std::string& file) {
  const auto fail = [&](const Status& why) {
    // A reason without text is not shown by itself; the general message then stands alone.
    if (!why && !why.Why().text.empty()) prompts_.Notify({why.Why().text, why.Why().caption});
    prompts_.Notify({std::string(kSaveFailed), "Error"});
    return false;
  };
  // What could not be read of the file would be lost for good by replacing it.
  if (!unreadFile_.empty() && IsUnreadFile(file) &&
      !prompts_.Confirm({os::Format(kReplaceUnread, file.c_str())})) {
    return false;
  }
  app_->lastEdited = clock_.LocalTime();
  const StatusCleared cleared{onStatus};
  if (const Status compiled =
          appfile::CompileApplication(*app_, appfile::OutputKind::Project, Services());
      !compiled) {
    return fail(compiled);
  }
  const auto image =
      appfile::WriteApplicationImage(*app_, appfile::OutputKind::Project, Services(), grid_);
  if (!image) return fail(image);
  const std::size_t panelPart = PanelPartLength(*image).value_or(image->size());
  if (const Status fits = model::CheckApplicationMemoryFits(*app_, panelPart); !fits) {
    prompts_.Report(fits);
    return false;
  }
  // The file is replaced whole or not at all, so a full or read-only disk keeps the old one.
  if (const Status written = os::ReplaceFile(Path(file), *image); !written) return fail(written);
  imageSize_ = panelPart;
  // Once that file has been replaced there is nothing left to warn of. Saving under another name
  // keeps the mark, so going back to the first name asks again.
  if (IsUnreadFile(file)) unreadFile_.clear();
  file_ = file;
  appfile::PushRecentFile(recent_, file_);
  SetState(ProjectState::Unchanged);
  return true;
}

bool ProjectSession::Save() {
  if (!IsOpen()) return false;
  if (state_ == ProjectState::Untitled || file_.empty()) return SaveAs();
  return SaveTo(file_);
}

bool ProjectSession::SaveAs() {
  if (!IsOpen()) return false;
  const auto chosen = Browse(BrowseMode::Save);
  if (!chosen) return false;
  return SaveTo(chosen->string());
}

std::optional<Path> ProjectSession::Browse(BrowseMode mode) {
  Path start = browseFolder_.empty() ? installation_.Resolve("..\\Projects") : browseFolder_;
  // A save starts with the current file name proposed in the browse folder, not in the folder the
  // project came from.
  if (mode == BrowseMode::Save && !file_.empty()) start /= Path(file_).filename();
  auto chosen = BrowseApplicationFile(prompts_, mode, start);
  if (chosen && mode != BrowseMode::Compare) browseFolder_ = chosen->parent_path();
  return chosen;
}

int ProjectSession::AskSaveChanges() {
  const std::string name = state_ == ProjectState::Untitled ? "Untitled" : file_;
  const os::Answer answer =
      prompts_.Ask({"Application ( " + name + " ) has been changed.\nDo you want to save?",
                    "Confirmation", os::Choices::YesNoCancel});
  if (answer == os::Answer::No) return 0;
  if (answer != os::Answer::Yes) return -1;
  // A save that failed or was cancelled gives the same -1 as Cancel, so Close keeps the project
  // open.
  return Save() ? 1 : -1;
}

bool ProjectSession::Close() {
  if (!IsOpen()) return true;
  // An untitled project is asked about even if nothing was edited, because only Unchanged skips
  // the question.
  if (state_ != ProjectState::Unchanged && AskSaveChanges() < 0) return false;
  // The simulators are asked to close after the user has agreed, so a cancelled close leaves them
  // running.
  for (const std::string_view simulator : kSimulators) {
    os::RequestClose(installation_, simulator);
  }
  // The flag belongs to the project, so it must be read before app_ is reset below.
  if (app_->removeLibraryOnClose)
    (void)os::RemoveFile(installation_.Resolve(kProjectLadderLibrary));
  histories_.clear();
  app_.reset();
  grid_ = {};
  file_.clear();
  unreadFile_.clear();
  imageSize_.reset();
  SetState(ProjectState::None);
  return true;
}

// An untitled project keeps its state, so that Save still asks for a name, and without a project
// nothing happens.
void ProjectSession::MarkChanged() {
  if (state_ == ProjectState::Unchanged || state_ == ProjectState::Loading) {
    SetState(ProjectState::Changed);
  }
}

}  // namespace orvek::studio
