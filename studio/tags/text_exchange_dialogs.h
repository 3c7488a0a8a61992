// The File menu's Export and Import of the wizard objects' texts: the paths dialog, the languages
// dialog that it opens, and the run of one export or import with its result told.
#pragma once

#include <functional>
#include <string>

#include "platform/os/files.h"
#include "platform/os/prompts.h"
#include "studio/model/application.h"
#include "studio/objects/language_texts.h"

class QWidget;

namespace orvek::tags {

/// What the paths dialog reaches of the program around it.
struct TextExchangeProject {
  /// The open project, or none.
  std::function<model::Application*()> open;
  /// Its file, empty while it has none.
  std::function<std::string()> file;
  /// Opens a project file chosen in the dialog.
  std::function<void(const Path&)> openFile;
  /// The open project changed: its Allow Edit flags.
  std::function<void()> changed;
};

/// The output file that a project file proposes: its name with ".out" for what follows its last
/// dot.
std::string ProposedOutputPath(const std::string& projectFile);

/// The paths dialog of an export or an import (`request.import`). On OK, with both paths given,
/// the request takes them and true comes back. The request's languages are the open project's,
/// with their Allow Edit flags, unless its languages dialog is confirmed.
bool RunTextExchangeDialog(QWidget* parent, os::Prompts& prompts,
                           objects::TextExchangeRequest& request, TextExchangeProject project);

/// The languages dialog: the project's languages with their Allow Edit boxes, the first always
/// ticked. On OK the request and the project's flags take them; true when the flags changed.
bool RunTextLanguagesDialog(QWidget* parent, objects::TextExchangeRequest& request,
                            model::Application& app, bool& confirmed);

/// The message that tells a result of an export or an import of `path`.
std::string TextExchangeMessage(bool import, int result, const std::string& path);

/// Runs the export or import and tells its result. True when an import changed a text.
bool RunTextExportImport(os::Prompts& prompts, model::Application& app,
                         const objects::TextExchangeRequest& request);

}  // namespace orvek::tags
