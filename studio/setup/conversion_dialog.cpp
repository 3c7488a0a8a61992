#include "studio/setup/conversion_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/resources/help_topics.h"

namespace orvek::setup {

editing::ConversionResult RunConversionDialog(QWidget* parent, os::Prompts& prompts,
                                              const os::Installation& installation,
                                              model::Application& app) {
  const editing::ConversionForm form = editing::ConversionFormOf(app.productId);
  const model::ProductList list = model::ProductList::Read(installation);
  const editing::ConversionChoices choices = editing::ConversionChoicesOf(app, list);

  ui::FormDialog dialog(parent, prompts, "Convert Application",
                        form == editing::ConversionForm::Panel760 ? "CONVERT_760" : "CONVERT_TUK");
  auto* models = new QListWidget;
  models->setObjectName("801");
  for (const std::string& name : choices.names) models->addItem(ui::ShownText(name));
  if (choices.selected >= 0) models->setCurrentRow(choices.selected);
  auto* label = new QLabel("Select &Product");
  label->setBuddy(models);
  dialog.AddWide(label);
  dialog.AddWide(models);
  dialog.Buttons().button(QDialogButtonBox::Ok)->setAccessibleName("213");
  dialog.Buttons().button(QDialogButtonBox::Cancel)->setAccessibleName("214");
  dialog.OnHelp([] { resources::ShowHelpPage("frontpage.htm"); });

  editing::ConversionResult result;
  dialog.OnAccept([&]() -> Status {
    const int row = models->currentItem() != nullptr && models->currentItem()->isSelected()
                        ? models->currentRow()
                        : -1;
    if (form == editing::ConversionForm::Panel760) {
      result = editing::ConvertWithinPanelGroup(app, row, prompts);
    } else {
      std::optional<std::string> chosen;
      if (row >= 0) chosen = choices.names[static_cast<std::size_t>(row)];
      result = editing::ConvertToTukVariant(app, list, chosen, prompts);
    }
    // A refusal has been told; the dialog stays for another choice.
    if (!result.closeDialog) return Refusal{""};
    return {};
  });
  QObject::connect(models, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  models->setFocus();
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return {};
  return result;
}

}  // namespace orvek::setup
