/*
 * Assembles the keypad's dialog from its three pages and runs it modally, and supplies the helpers
 * for refusals, language lists and previews. KeypadPropertySheet returns a function that builds
 * one KeypadSheetState per run; the window, the pages and the previews all refer to that object,
 * so it has to outlive them. Edits go straight into the caller's settings, and the returned bool
 * tells only whether OK ended the sheet.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/os/keyboard.h"
#include "platform/ui/modal.h"
#include "plugins/common/colour_palette.h"
#include "plugins/common/language_layouts.h"
#include "plugins/common/pages/keypad_sheet_pages.h"
#include "plugins/common/pages/panel_preview.h"
#include "plugins/numentry/keypad_drawing.h"

namespace orvek::plugins {

void TellKeypadRefusal(os::Prompts& prompts, const Refusal& refusal) {
  prompts.Notify({refusal.text, refusal.caption.empty() ? "Error" : refusal.caption});
}

void FillLanguageList(QComboBox& list, const std::array<std::string, kLanguages>& names,
                      int count) {
  // Clearing and adding the first item both change the current index, so a slot connected to that
  // signal runs unless the caller blocks it. A count of 0 leaves the list empty.
  list.clear();
  for (int language = 0; language < std::clamp(count, 0, kLanguages); ++language) {
    list.addItem(
        QString::fromStdU16String(LanguageNameText(names[static_cast<std::size_t>(language)])));
  }
}

PanelPreview* NewKeypadPreview(QWidget& page, KeypadSheetState& state, raster::Rect area,
                               bool outlined, bool showsSelection) {
  // The colour model is read once, here, while the painter reads the settings and the selected key
  // at each paint. It holds `state` by reference, so an edit needs only an update() to show.
  auto* preview = new PanelPreview(
      area, ColourModelOfModel(state.working.model),
      [&state, area, outlined, showsSelection](const PluginCanvas& canvas) {
        canvas.Fill(area, state.working.screenBackColour);
        if (outlined) canvas.Outline(area, 0);
        numentry::DrawKeypadPreview(state.preview, state.working, canvas,
                                    showsSelection ? state.selected : -1);
      },
      &page);
  preview->setObjectName("preview");
  return preview;
}

QComboBox* EndWithSimulateLanguage(QWidget& page, QVBoxLayout& controls) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Simulate Language", &page));
  auto* list = new QComboBox(&page);
  list->setObjectName("simulateLanguage");
  row->addWidget(list, 1);
  controls.addLayout(row);
  // The stretch takes the height left over, so a control added to the column after this call would
  // land below the gap.
  controls.addStretch();
  return list;
}

KeypadSheetWindow::KeypadSheetWindow(KeypadSheetState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName("KeyPad");
  setWindowTitle("Key Pad");
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("pages");
  // The pages are made without a parent; addTab gives them to the tab widget, which then owns
  // them.
  keys_ = new KeypadKeysPage(state_);
  general_ = new KeypadGeneralPage(state_);
  tabs_->addTab(new KeypadStylePage(state_), "Key Pad Properties");
  tabs_->addTab(keys_, "Key  Properties");
  tabs_->addTab(general_, "General Attributes");
  layout->addWidget(tabs_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void KeypadSheetWindow::accept() {
  // A box being typed in keeps what it holds, as its losing the focus would.
  if (tabs_->currentWidget() == keys_) keys_->CommitCaption();
  if (tabs_->currentWidget() == general_) general_->CommitLabel();
  QDialog::accept();
}

numentry::KeypadSheet KeypadPropertySheet(os::Prompts& prompts, QWidget* parent) {
  return [&prompts, parent](numentry::KeypadSettings& working, const raster::Rect& preview) {
    // The layout is read before the window exists, hence before a page can switch it. Declared
    // ahead of the sheet, the state is also destroyed after it.
    KeypadSheetState state{working, preview, prompts, 0, -1, os::ActiveKeyboardLayout()};
    KeypadSheetWindow sheet(state, parent);
    const bool accepted = ui::RunModalDialog(sheet) == QDialog::Accepted;
    // The pages switch layouts as languages are chosen; the one of before comes back however the
    // sheet ends.
    os::ActivateKeyboardLayout(state.openingLayout);
    return accepted;
  };
}

}  // namespace orvek::plugins
