#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/os/keyboard.h"
#include "platform/ui/modal.h"
#include "plugins/common/pages/text_keypad_sheet_pages.h"

namespace orvek::plugins {
namespace {

constexpr char16_t kUsEnglishLayout[] = u"00000409";

}  // namespace

TextKeypadSheetWindow::TextKeypadSheetWindow(TextKeypadSheetState& state, QWidget* parent)
    : QDialog(parent) {
  setObjectName("AsciiKeypad");
  setWindowTitle("Ascii keypad");
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("pages");
  general_ = new TextKeypadGeneralPage(state);
  tabs->addTab(new TextKeypadPropertiesPage(state), "Keypad properties");
  tabs->addTab(general_, "General attributes");
  layout->addWidget(tabs);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  // Every change is made at once, so there is never anything to apply.
  buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void TextKeypadSheetWindow::accept() {
  if (general_->isVisible()) general_->CommitLabel();
  QDialog::accept();
}

charboard::TextKeypadSheet TextKeypadPropertySheet(os::Prompts& prompts, QWidget* parent) {
  return [&prompts, parent](charboard::TextKeypadAttributes& working) {
    TextKeypadSheetState state{{working, 0}, prompts};
    TextKeypadSheetWindow sheet(state, parent);
    const bool accepted = ui::RunModalDialog(sheet) == QDialog::Accepted;
    working = state.edit.attributes;
    // The label language may have switched the layout; typing goes on in US English.
    os::ActivateKeyboardLayout(kUsEnglishLayout);
    return accepted;
  };
}

}  // namespace orvek::plugins
