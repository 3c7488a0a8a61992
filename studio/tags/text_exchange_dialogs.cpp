/*
 * Collects what a text export or import needs, runs it and reports the outcome.
 * TextExportImportDialog fills the request it is given with the two paths and, from the open
 * project or through TextLanguagesDialog, the languages; RunTextExportImport then hands the
 * finished request to LanguageConversion and shows the message for its result. The export and
 * import dialog reaches the project through the callbacks in TextExchangeProject, so one can be
 * opened while the dialog is up. The dialog has to be confirmed before the exchange is run.
 */
#include "studio/tags/text_exchange_dialogs.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/os/text.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"

namespace orvek::tags {
namespace {

constexpr const char* kExportDescription =
    "Use this dialog to export text items data in wizard objects like buttons, lamps, meters, "
    "fillgauges .etc.\nUsing export function all texts associated with wizard objects is "
    "exported.";
constexpr const char* kImportDescription =
    "Use this dialog to import text items data in wizard objects like buttons, lamps, meters, "
    "fillgauges .etc.\nUsing import function all texts associated with wizard objects is "
    "imported.";
constexpr const char* kBothPathsNeeded =
    "For Import/Export, both, project file name and\r\noutput file name are needed. Please "
    "specify both.";
constexpr std::size_t kPathLength = 260;
constexpr std::size_t kNameLength = 50;

QPushButton* Button(QWidget* parent, const char* text, const char* name) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

// Only the part after the last dot is replaced: line.v2.prj gives line.v2.out, and a name without
// a dot gets the ending added.
std::string ProposedOutputPath(const std::string& projectFile) {
  const std::size_t dot = projectFile.rfind('.');
  return (dot == std::string::npos ? projectFile : projectFile.substr(0, dot)) + ".out";
}

std::optional<Path> BrowseOutFile(os::Prompts& prompts, bool import, const std::string& start) {
  os::FileRequest file;
  file.purpose = import ? os::FileRequest::Purpose::Open : os::FileRequest::Purpose::Save;
  file.caption = import ? "Import" : "Export";
  file.filter = "Out Files(*.out)";
  file.defaultSuffix = "out";
  file.start = start;
  std::optional<Path> chosen = prompts.ChooseFile(file);
  // Adds the ending instead of replacing another: texts.txt becomes texts.txt.out. A cancelled
  // choice stays none.
  if (chosen && chosen->extension() != ".out") *chosen += ".out";
  return chosen;
}

// Builds a row for each of the kFileLanguages places; those past the project's own count stay
// blank, unchecked and greyed. Row i keeps its box in boxes_[i], where Confirm reads it.
TextLanguagesDialog::TextLanguagesDialog(model::Application& app, QWidget* parent)
    : QDialog(parent), app_(app) {
  setObjectName("IDD_DIALOG_TEXTOBJECTS");
  setWindowTitle("Import / Export Data for Text Objects");
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox("Languages defined in the project", this);
  auto* rows = new QGridLayout(frame);
  rows->addWidget(new QLabel("Language", frame), 0, 0);
  rows->addWidget(new QLabel("Allow Edit", frame), 0, 1);
  const objects::TextExchangeRequest project = objects::ProjectLanguages(app_);
  for (int i = 0; i < objects::kFileLanguages; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const bool used = i < project.languageCount;
    auto* name = new QLabel(used ? ui::ShownText(project.languageNames[at]) : QString(), frame);
    boxes_[at] = new QCheckBox(frame);
    boxes_[at]->setObjectName(QString("allowEdit%1").arg(i));
    boxes_[at]->setChecked(used && project.allowEdit[at] != 0);
    // The project's first language is always edited.
    boxes_[at]->setEnabled(used && i != 0);
    name->setEnabled(used);
    rows->addWidget(name, i + 1, 0);
    rows->addWidget(boxes_[at], i + 1, 1);
  }
  layout->addWidget(frame);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Returns whether the project's edit flags changed, not whether OK was pressed: OK with nothing
// altered gives false, as Cancel does. A caller that needs to know has to ask result(). Cancel
// leaves both the request and the project untouched.
bool TextLanguagesDialog::Confirm(objects::TextExchangeRequest& request) {
  if (ui::RunModalDialog(*this) != QDialog::Accepted) return false;
  // The names are the project's own bytes, not what the rows show of them.
  objects::TextExchangeRequest chosen = objects::ProjectLanguages(app_);
  bool changed = false;
  for (int i = 0; i < chosen.languageCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Names are cut to 49 bytes in the request alone; the project keeps them whole.
    chosen.languageNames[at] = chosen.languageNames[at].substr(0, kNameLength - 1);
    chosen.allowEdit[at] = boxes_[at]->isChecked() ? 1 : 0;
    const auto flag = static_cast<std::uint8_t>(chosen.allowEdit[at]);
    // The first language goes into the request as its box shows it, but its flag in the project is
    // left alone. Writing only real differences keeps changed false when, say, a flag of 1 meets a
    // checked box.
    if (i != 0 && app_.languageFlags[at] != flag) {
      app_.languageFlags[at] = flag;
      changed = true;
    }
  }
  chosen.languageCount =
      static_cast<int>(std::count_if(chosen.languageNames.begin(), chosen.languageNames.end(),
                                     [](const std::string& name) { return !name.empty(); }));
  request.languageCount = chosen.languageCount;
  request.languageNames = chosen.languageNames;
  request.allowEdit = chosen.allowEdit;
  return changed;
}

// The request belongs to the caller and is written while the dialog is up: the languages as soon
// as an open project is shown, the paths only on OK. The direction has to be set in the request
// beforehand, as the title and description are chosen once, here.
TextExportImportDialog::TextExportImportDialog(os::Prompts& prompts,
                                               objects::TextExchangeRequest& request,
                                               TextExchangeProject project, QWidget* parent)
    : QDialog(parent), prompts_(prompts), request_(request), project_(std::move(project)) {
  setObjectName("IDD_DIALOG_IMPORTEXPORT");
  setWindowTitle(request_.import ? "Import" : "Export");
  auto* layout = new QGridLayout(this);
  projectLabel_ = new QLabel("Orvek Project Path", this);
  projectPath_ = new QLineEdit(this);
  projectPath_->setObjectName("projectPath");
  projectPath_->setMinimumWidth(360);
  projectBrowse_ = Button(this, "Browse...", "projectBrowse");
  outputPath_ = new QLineEdit(this);
  outputPath_->setObjectName("outputPath");
  outputPath_->setMaxLength(static_cast<int>(kPathLength));
  QPushButton* outputBrowse = Button(this, "Browse...", "outputBrowse");
  languages_ = Button(this, "Select Languages...", "selectLanguages");
  auto* description = new QLabel(request_.import ? kImportDescription : kExportDescription, this);
  description->setObjectName("description");
  description->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  layout->addWidget(projectLabel_, 0, 0, 1, 2);
  layout->addWidget(projectPath_, 1, 0);
  layout->addWidget(projectBrowse_, 1, 1);
  layout->addWidget(new QLabel("Output file Path", this), 2, 0, 1, 2);
  layout->addWidget(outputPath_, 3, 0);
  layout->addWidget(outputBrowse, 3, 1);
  layout->addWidget(languages_, 4, 0, 1, 2, Qt::AlignLeft);
  layout->addWidget(description, 5, 0, 1, 2);
  layout->addWidget(buttons, 6, 0, 1, 2);
  ShowProject();

  connect(projectBrowse_, &QPushButton::clicked, this, [this] {
    const std::optional<Path> chosen = project_.browse();
    if (!chosen) return;
    projectPath_->setText(ui::ShownText(chosen->string()));
    // ShowProject asks project_.open() again rather than relying on the file having opened;
    // without a project the path chosen here simply stays in the field.
    project_.openFile(*chosen);
    ShowProject();
  });
  connect(outputBrowse, &QPushButton::clicked, this, [this] {
    if (const std::optional<Path> chosen =
            BrowseOutFile(prompts_, request_.import, outputPath_->text().toStdString())) {
      outputPath_->setText(ui::ShownText(chosen->string()));
    }
  });
  connect(languages_, &QPushButton::clicked, this, [this] {
    if (model::Application* app = project_.open()) {
      TextLanguagesDialog dialog(*app, this);
      const bool changed = dialog.Confirm(request_);
      // Confirm gives false for an unchanged OK too, so acceptance is read from result(). Once the
      // flag is set, ShowProject no longer overwrites the languages chosen here.
      if (dialog.result() == QDialog::Accepted) languagesConfirmed_ = true;
      if (changed) project_.changed();
    }
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &TextExportImportDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// True means that both paths were given, since accept() lets the dialog close as accepted only
// then.
bool TextExportImportDialog::Confirm() { return ui::RunModalDialog(*this) == QDialog::Accepted; }

// Replaces the plain accept, so that OK closes the dialog only with both paths present. The
// project path is that of the open project, not the text in its field; with none open it is empty,
// the notice is shown and the dialog stays up.
void TextExportImportDialog::accept() {
  request_.outputPath = outputPath_->text().toStdString().substr(0, kPathLength);
  request_.projectPath = project_.open() != nullptr ? project_.file() : std::string();
  if (request_.outputPath.empty() || request_.projectPath.empty()) {
    prompts_.Notify({kBothPathsNeeded, "Information"});
    return;
  }
  QDialog::accept();
}

// Runs at construction and after a file has been browsed for. While a project is open, its path
// and the output path cannot be typed, though the output's Browse button stays usable; without one
// they can, and the languages button is greyed.
void TextExportImportDialog::ShowProject() {
  model::Application* app = project_.open();
  const std::string file = app != nullptr ? project_.file() : std::string();
  if (app != nullptr) projectPath_->setText(ui::ShownText(file));
  for (QWidget* widget :
       std::initializer_list<QWidget*>{projectPath_, projectBrowse_, projectLabel_, outputPath_}) {
    widget->setEnabled(app == nullptr);
  }
  // The languages are a project's: there are none to choose without one.
  languages_->setEnabled(app != nullptr);
  // An open project with an empty file name proposes no output path.
  if (app != nullptr && !file.empty())
    outputPath_->setText(ui::ShownText(ProposedOutputPath(file)));
  // Until its languages are confirmed, the request takes the open project's.
  if (app != nullptr && !languagesConfirmed_) {
    const objects::TextExchangeRequest languages = objects::ProjectLanguages(*app);
    request_.languageCount = languages.languageCount;
    request_.languageNames = languages.languageNames;
    request_.allowEdit = languages.allowEdit;
  }
}

// An export knows two outcomes, success and anything else. An import tells its failures apart, and
// a result not listed falls to the message about opening the file.
std::string TextExchangeMessage(bool import, int result, const std::string& path) {
  if (!import) {
    return os::Format(result == objects::kTextsExchanged
                          ? "Data exported successfully into the file %s\n"
                          : "Error in exporting data to file %s\n",
                      path.c_str());
  }
  switch (result) {
    case objects::kTextsExchanged:
      return os::Format("Data imported successfully from the file %s\n", path.c_str());
    case objects::kNotALanguageTextFile:
      return os::Format("Error in importing data from file %s\r\nInvalid file format.",
                        path.c_str());
    case objects::kTextsUnmatched:
      return os::Format(
          "Some objects from %s are not imported.\r\nas their exact match could not be found.",
          path.c_str());
    case objects::kLanguagesDiffer:
      return "Data is not imported for all import languages:\r\nMismatch between export and "
             "import languages found.";
    default:
      return os::Format("Could not import data.\r\nError while opening file %s", path.c_str());
  }
}

// Needs a request already complete, as it checks neither path. The return value tells whether the
// conversion reports changed texts, not whether the exchange succeeded: success or failure shows
// in the notice alone.
bool RunTextExportImport(os::Prompts& prompts, model::Application& app,
                         const objects::TextExchangeRequest& request) {
  objects::LanguageConversion conversion(app);
  const int result =
      request.import ? conversion.ImportTexts(request) : conversion.ExportTexts(request);
  prompts.Notify({TextExchangeMessage(request.import, result, request.outputPath), "Information"});
  return conversion.TextsChanged();
}

}  // namespace orvek::tags
