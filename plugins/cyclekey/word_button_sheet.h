// The entry point of the word button's property sheet, apart from the sheet's pages: the working
// copy that the sheet edits, what becomes of it on OK, and what the pages reach of the
// configuration program while they run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plugins/common/language_layouts.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_host.h"
#include "plugins/cyclekey/word_button_settings.h"

namespace orvek::cyclekey {

inline constexpr std::string_view kWordButtonCaption = "Word Button";

/// The configuration program as the sheet's pages call it back: its picture library, and the
/// dialogs that it opens over the sheet.
class WordButtonHost : public plugins::PictureHost {
 public:
  /// A state was deleted: the object's own per-state data below `newCount` moves down from it.
  virtual void UpdateMultiState(int deleted, int newCount) = 0;
  /// The touch task lists of the state that the sheet reports as current.
  virtual void RunTaskLists() = 0;
  /// The tag definitions; gives the tag pick list afresh.
  virtual std::vector<std::string> EditTags() = 0;
  /// The picture browser: the chosen picture's file, or empty.
  virtual std::string ShowPictureshelfDlg(plugins::ProductId model) = 0;

 protected:
  ~WordButtonHost() = default;
};

/// What lives beside the working copy while the sheet runs: the tag pick list, the state that the
/// pages report as current, and the keyboard layout to return to.
struct WordButtonSession {
  std::vector<std::string> tags;
  int reportedState = 0;
  plugins::KeyboardLayouts layouts;

  int ReturnCurrentState() const { return reportedState; }
  /// The pick list that the configuration program gives after its tag dialog.
  void ListOfTagsMultiState(std::vector<std::string> list) { tags = std::move(list); }
};

/// Runs the sheet on the working copy; true when the user closed it with OK. `preview` is the
/// button as the preview first shows it.
using WordButtonSheet = std::function<bool(WordButtonSettings& working, WordButtonSession& session,
                                           const EdgeRect& preview)>;

/// The button as the sheet's preview first shows it: at most 320 x 240, centred on (508, 147).
ORVEK_PLUGIN_EXPORT EdgeRect WordButtonPreviewRect(raster::Point topLeft,
                                                   raster::Point bottomRight);
/// That button within a preview frame of the pages' own: of the same size, centred on the frame as
/// on the sheet's preview.
ORVEK_PLUGIN_EXPORT EdgeRect PreviewInFrame(const EdgeRect& preview, const EdgeRect& frame);

/// Opens the sheet on a working copy whose texts lose their outer spaces; at a zoom of 2 the
/// corners are halved for it and doubled after. On OK the label texts, and each state's captions,
/// are centred to the length of their longest language, the copy replaces `settings`, and
/// `accepted` and `edited` are set; otherwise only the model changes, to its base model. The
/// keyboard layout of before comes back either way.
ORVEK_PLUGIN_EXPORT void DisplayMultiState(raster::Point& topLeft, raster::Point& bottomRight,
                                           WordButtonSettings& settings, WordButtonSession& session,
                                           const WordButtonSheet& sheet);

/// Makes the keyboard layout of `language` the one typed with where the settings ask for it, and
/// the layout of before otherwise.
ORVEK_PLUGIN_EXPORT void ActivateLanguageLayout(const WordButtonSettings& settings, int language,
                                                const WordButtonSession& session);

}  // namespace orvek::cyclekey
