#include "studio/tags/text_exchange_dialogs.h"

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

std::string ProposedOutputPath(const std::string& projectFile) {
  const std::size_t dot = projectFile.rfind('.');
  return (dot == std::string::npos ? projectFile : projectFile.substr(0, dot)) + ".out";
}

bool RunTextLanguagesDialog(QWidget* parent, objects::TextExchangeRequest& request,
                            model::Application& app, bool& confirmed) {
  QDialog dialog(parent);
  dialog.setObjectName("IDD_DIALOG_TEXTOBJECTS");
  dialog.setWindowTitle("Import / Export Data for Text Objects");
  auto* layout = new QVBoxLayout(&dialog);
  auto* frame = new QGroupBox("Languages defined in the project", &dialog);
  auto* rows = new QGridLayout(frame);
  rows->addWidget(new QLabel("Language", frame), 0, 0);
  rows->addWidget(new QLabel("Allow Edit", frame), 0, 1);
  // The request keeps its languages, the project's, unless this dialog is confirmed.
  const int languages = std::clamp(app.unit.languageCount, 1, objects::kFileLanguages);
  std::array<QLabel*, objects::kFileLanguages> names = {};
  std::array<QCheckBox*, objects::kFileLanguages> boxes = {};
  for (int i = 0; i < objects::kFileLanguages; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const bool used = i < languages;
    names[at] = new QLabel(used ? ui::ShownText(app.unit.languageNames[at]) : QString(), frame);
    boxes[at] = new QCheckBox(frame);
    boxes[at]->setObjectName(QString("allowEdit%1").arg(i));
    boxes[at]->setChecked(used && (i == 0 || app.languageFlags[at] != 0));
    // The project's first language is always edited.
    boxes[at]->setEnabled(used && i != 0);
    names[at]->setEnabled(used);
    rows->addWidget(names[at], i + 1, 0);
    rows->addWidget(boxes[at], i + 1, 1);
  }
  layout->addWidget(frame);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return false;

  bool changed = false;
  int count = 0;
  for (int i = 0; i < objects::kFileLanguages; ++i) {
    const auto at = static_cast<std::size_t>(i);
    request.languageNames[at] = names[at]->text().toStdString().substr(0, kNameLength - 1);
    request.allowEdit[at] = boxes[at]->isChecked() ? 1 : 0;
    if (!request.languageNames[at].empty()) ++count;
    const auto flag = static_cast<std::uint8_t>(request.allowEdit[at]);
    if (i < languages && i != 0 && app.languageFlags[at] != flag) {
      app.languageFlags[at] = flag;
      changed = true;
    }
  }
  request.languageCount = count;
  confirmed = true;
  return changed;
}

bool RunTextExchangeDialog(QWidget* parent, os::Prompts& prompts,
                           objects::TextExchangeRequest& request, TextExchangeProject project) {
  QDialog dialog(parent);
  dialog.setObjectName("IDD_DIALOG_IMPORTEXPORT");
  dialog.setWindowTitle(request.import ? "Import" : "Export");
  auto* layout = new QGridLayout(&dialog);
  auto* projectLabel = new QLabel("Orvek Project Path", &dialog);
  auto* projectPath = new QLineEdit(&dialog);
  projectPath->setObjectName("projectPath");
  projectPath->setMinimumWidth(360);
  QPushButton* projectBrowse = Button(&dialog, "Browse...", "projectBrowse");
  auto* outputPath = new QLineEdit(&dialog);
  outputPath->setObjectName("outputPath");
  outputPath->setMaxLength(static_cast<int>(kPathLength));
  QPushButton* outputBrowse = Button(&dialog, "Browse...", "outputBrowse");
  QPushButton* languages = Button(&dialog, "Select Languages...", "selectLanguages");
  auto* description = new QLabel(request.import ? kImportDescription : kExportDescription, &dialog);
  description->setObjectName("description");
  description->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  layout->addWidget(projectLabel, 0, 0, 1, 2);
  layout->addWidget(projectPath, 1, 0);
  layout->addWidget(projectBrowse, 1, 1);
  layout->addWidget(new QLabel("Output file Path", &dialog), 2, 0, 1, 2);
  layout->addWidget(outputPath, 3, 0);
  layout->addWidget(outputBrowse, 3, 1);
  layout->addWidget(languages, 4, 0, 1, 2, Qt::AlignLeft);
  layout->addWidget(description, 5, 0, 1, 2);
  layout->addWidget(buttons, 6, 0, 1, 2);

  // Until its languages are confirmed, the request takes the open project's.
  bool confirmed = false;
  const auto takeProject = [&] {
    if (model::Application* app = project.open(); app != nullptr && !confirmed) {
      objects::TextExchangeRequest languagesOf = objects::ProjectLanguages(*app);
      request.languageCount = languagesOf.languageCount;
      request.languageNames = languagesOf.languageNames;
      request.allowEdit = languagesOf.allowEdit;
    }
  };
  const auto showProject = [&] {
    const bool open = project.open() != nullptr;
    const std::string file = open ? project.file() : std::string();
    if (open) projectPath->setText(ui::ShownText(file));
    for (QWidget* widget :
         std::initializer_list<QWidget*>{projectPath, projectBrowse, projectLabel, outputPath}) {
      widget->setEnabled(!open);
    }
    if (open && !file.empty()) outputPath->setText(ui::ShownText(ProposedOutputPath(file)));
    takeProject();
  };
  showProject();

  QObject::connect(projectBrowse, &QPushButton::clicked, &dialog, [&] {
    os::FileRequest file;
    file.caption = "Open Application";
    file.filter = "Orvek Applications(*.ovk)";
    file.defaultSuffix = "ovk";
    const std::optional<Path> chosen = prompts.ChooseFile(file);
    if (!chosen) return;
    projectPath->setText(ui::ShownText(chosen->string()));
    project.openFile(*chosen);
    showProject();
  });
  QObject::connect(outputBrowse, &QPushButton::clicked, &dialog, [&] {
    os::FileRequest file;
    file.purpose = request.import ? os::FileRequest::Purpose::Open : os::FileRequest::Purpose::Save;
    file.caption = request.import ? "Import" : "Export";
    file.filter = "Output Files (*.out)";
    file.defaultSuffix = "out";
    file.start = outputPath->text().toStdString();
    std::optional<Path> chosen = prompts.ChooseFile(file);
    if (!chosen) return;
    // The name always ends in ".out".
    if (chosen->extension() != ".out") *chosen += ".out";
    outputPath->setText(ui::ShownText(chosen->string()));
  });
  QObject::connect(languages, &QPushButton::clicked, &dialog, [&] {
    if (model::Application* app = project.open()) {
      if (RunTextLanguagesDialog(&dialog, request, *app, confirmed)) project.changed();
    }
  });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    request.outputPath = outputPath->text().toStdString().substr(0, kPathLength);
    request.projectPath = project.open() != nullptr ? project.file() : std::string();
    if (request.outputPath.empty() || request.projectPath.empty()) {
      prompts.Notify({kBothPathsNeeded, "Information"});
      return;
    }
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return ui::RunModalDialog(dialog) == QDialog::Accepted;
}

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

bool RunTextExportImport(os::Prompts& prompts, model::Application& app,
                         const objects::TextExchangeRequest& request) {
  objects::LanguageConversion conversion(app);
  const int result =
      request.import ? conversion.ImportTexts(request) : conversion.ExportTexts(request);
  prompts.Notify({TextExchangeMessage(request.import, result, request.outputPath), "Information"});
  return conversion.TextsChanged();
}

}  // namespace orvek::tags
