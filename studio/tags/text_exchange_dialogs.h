// The File menu's Export and Import of the wizard objects' texts: the paths dialog, the languages
// dialog that it opens, and the run of one export or import with its result told.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include <QDialog>

#include "platform/os/files.h"
#include "platform/os/prompts.h"
#include "studio/model/application.h"
#include "studio/objects/language_texts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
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
  /// The application file dialog "Open Application"; none when it was cancelled.
  std::function<std::optional<Path>()> browse;
};

/// The output file that a project file proposes: its name with ".out" for what follows its last
/// dot.
std::string ProposedOutputPath(const std::string& projectFile);

/// The ".out" file dialog of an export or an import; a name chosen always ends in ".out".
std::optional<Path> BrowseOutFile(os::Prompts& prompts, bool import, const std::string& start);

/// "IDD_DIALOG_TEXTOBJECTS": the project's languages with their Allow Edit boxes, the first always
/// ticked.
class TextLanguagesDialog final : public QDialog {
 public:
  TextLanguagesDialog(model::Application& app, QWidget* parent = nullptr);

  /// Runs the dialog. On OK the request takes the project's languages with the boxes' ticks, and
  /// the project's flags take the ticks too; true when those changed.
  bool Confirm(objects::TextExchangeRequest& request);

 private:
  model::Application& app_;
  std::array<QCheckBox*, objects::kFileLanguages> boxes_ = {};
};

/// "IDD_DIALOG_IMPORTEXPORT": the paths of an export or an import (`request.import`). The request's
/// languages are the open project's, with their Allow Edit flags, unless its languages dialog is
/// confirmed.
class TextExportImportDialog final : public QDialog {
 public:
  TextExportImportDialog(os::Prompts& prompts, objects::TextExchangeRequest& request,
                         TextExchangeProject project, QWidget* parent = nullptr);

  /// Runs the dialog; true on OK with both paths given, which the request then holds.
  bool Confirm();

  void accept() override;

 private:
  /// The open project's path, the controls that follow it, and its languages.
  void ShowProject();

  os::Prompts& prompts_;
  objects::TextExchangeRequest& request_;
  TextExchangeProject project_;
  bool languagesConfirmed_ = false;
  QLabel* projectLabel_ = nullptr;
  QLineEdit* projectPath_ = nullptr;
  QPushButton* projectBrowse_ = nullptr;
  QLineEdit* outputPath_ = nullptr;
  QPushButton* languages_ = nullptr;
};

/// The message that tells a result of an export or an import of `path`.
std::string TextExchangeMessage(bool import, int result, const std::string& path);

/// Runs the export or import and tells its result. True when an import changed a text.
bool RunTextExportImport(os::Prompts& prompts, model::Application& app,
                         const objects::TextExchangeRequest& request);

}  // namespace orvek::tags
