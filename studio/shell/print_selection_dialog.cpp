/*
 * Asks what to print and hands the answer back through the caller's selection. The dialog is
 * filled from that selection and the application, the check boxes enable the lists and fields that
 * depend on them, and the OK handler gathers everything into a copy and checks it. Only an
 * accepted dialog replaces the caller's selection, so a cancelled one leaves it as it was.
 */
#include "studio/shell/print_selection_dialog.h"

#include <array>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/resources/help_topics.h"

namespace orvek::studio {

namespace {

/// The check boxes 901 to 910 and the options they stand for.
struct Option {
  const char* text;
  // A pointer to member lets one loop fill the boxes from a selection and another read them back.
  bool PrintSelection::*chosen;
};
// The position in this table decides the object name, 901 plus the index, and is what the three
// constants below refer to. An entry put in the middle shifts both: "&Screens" at index 4 is box
// 905.
constexpr std::array<Option, 10> kOptions = {{
    {"Project &Information", &PrintSelection::projectInformation},
    {"&Unit Settings", &PrintSelection::unitSettings},
    {"&Nodes", &PrintSelection::nodes},
    {"&Tags", &PrintSelection::tags},
    {"&Screens", &PrintSelection::screens},
    {"&Application TaskList", &PrintSelection::applicationTasks},
    {"&Global Keys", &PrintSelection::globalKeys},
    {"Screen Task&List", &PrintSelection::screenTasks},
    {"Screen &Keys", &PrintSelection::screenKeys},
    {"Ala&rms", &PrintSelection::alarms},
}};
constexpr int kScreensOption = 4;
constexpr int kGlobalKeysOption = 6;
constexpr int kScreenKeysOption = 8;

// The field limits the length but not the kind of character; the values are checked when OK is
// pressed. The width leaves room for two digits more than can be typed, so a year is six zeros
// wide.
QLineEdit* DateField(const char* name, int value, int digits) {
  auto* field = new QLineEdit(QString::number(value));
  field->setObjectName(name);
  field->setMaxLength(digits);
  field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QString(digits + 2, '0')));
  return field;
}

}  // namespace

bool RunPrintSelectionDialog(QWidget* parent, os::Prompts& prompts, const model::Application& app,
                             PrintSelection& selection) {
  QDialog dialog(parent);
  dialog.setObjectName("PRINT_SELECTION");
  dialog.setWindowTitle("Print Selection");
  auto* layout = new QVBoxLayout(&dialog);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns);

  auto* options = new QGroupBox("Print");
  auto* optionsLayout = new QVBoxLayout(options);
  auto* all = new QCheckBox("A&ll");
  all->setObjectName("900");
  optionsLayout->addWidget(all);
  std::array<QCheckBox*, kOptions.size()> boxes{};
  const bool touch = model::IsTouchScreenModel(app.productId);
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    boxes[i] = new QCheckBox(kOptions[i].text);
    boxes[i]->setObjectName(QString::number(901 + int(i)));
    boxes[i]->setChecked(selection.*kOptions[i].chosen);
    optionsLayout->addWidget(boxes[i]);
  }
  // A touch screen has no keys to print.
  boxes[kGlobalKeysOption]->setEnabled(!touch);
  boxes[kScreenKeysOption]->setEnabled(!touch);
  // Disabling a box keeps its tick, and the OK handler reads the ticks of disabled boxes too, so
  // options kept from an earlier selection have to be cleared here.
  if (touch) {
    boxes[kGlobalKeysOption]->setChecked(false);
    boxes[kScreenKeysOption]->setChecked(false);
  }
  columns->addWidget(options);

  auto* screensBox = new QGroupBox("Screens to print");
  auto* screensLayout = new QVBoxLayout(screensBox);
  auto* screens = new QListWidget;
  screens->setObjectName("911");
  screens->setSelectionMode(QAbstractItemView::MultiSelection);
  // The two lists run in parallel: row i of the widget shows lines[i] and stands for screen
  // numbers[i]. The OK handler relies on this to turn rows back into screen numbers, so the widget
  // must not be sorted.
  const std::vector<std::uint16_t> numbers = ScreenListNumbers(app);
  const std::vector<std::string> lines = ScreenListLines(app);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    screens->addItem(ui::ShownText(lines[i]));
    screens->item(int(i))->setSelected(IsScreenSelected(selection.chosenScreens, numbers[i]));
  }
  screensLayout->addWidget(screens);
  columns->addWidget(screensBox, 1);

  auto* logged = new QGroupBox("Logged data");
  auto* loggedLayout = new QGridLayout(logged);
  auto* loggedData = new QCheckBox("Logged &Data");
  loggedData->setObjectName("912");
  loggedData->setChecked(selection.loggedData);
  loggedLayout->addWidget(loggedData, 0, 0, 1, 4);
  // Day, month and year of the start come first, then those of the end. The grid below and the OK
  // handler both count on this order: row 1, part 2 is index 5, the end year.
  std::array<QLineEdit*, 6> dates = {
      DateField("701", selection.from.day, 2),  DateField("702", selection.from.month, 2),
      DateField("703", selection.from.year, 4), DateField("705", selection.to.day, 2),
      DateField("706", selection.to.month, 2),  DateField("707", selection.to.year, 4)};
  const char* rows[] = {"Start date (dd mm yyyy)", "End date (dd mm yyyy)"};
  for (int row = 0; row < 2; ++row) {
    loggedLayout->addWidget(new QLabel(rows[row]), row + 1, 0);
    for (int part = 0; part < 3; ++part)
      loggedLayout->addWidget(dates[row * 3 + part], row + 1, part + 1);
  }
  layout->addWidget(logged);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                       QDialogButtonBox::Help);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  buttons->button(QDialogButtonBox::Help)->setObjectName("help");
  layout->addWidget(buttons);

  const auto follow = [&] {
    screens->setEnabled(boxes[kScreensOption]->isChecked());
    for (QLineEdit* date : dates) date->setEnabled(loggedData->isChecked());
  };
  // Disabled boxes are passed over, so on a touch screen "All" does not tick the key options
  // again.
  QObject::connect(all, &QCheckBox::clicked, &dialog, [&](bool on) {
    for (QCheckBox* box : boxes) {
      if (box->isEnabled()) box->setChecked(on);
    }
    follow();
  });
  QObject::connect(boxes[kScreensOption], &QCheckBox::toggled, &dialog, follow);
  QObject::connect(loggedData, &QCheckBox::toggled, &dialog, follow);
  // The ticks were set before the signals were connected, so the first state has to be applied by
  // hand.
  follow();

  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                   [] { resources::ShowHelpPage("frontpage.htm"); });
  // The handler works on this copy. An attempt that fails a check may leave it half filled, which
  // does no harm, as the next press of OK gathers the boxes and screens anew.
  PrintSelection chosen = selection;
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    for (std::size_t i = 0; i < kOptions.size(); ++i)
      chosen.*kOptions[i].chosen = boxes[i]->isChecked();
    chosen.chosenScreens.clear();
    for (int row = 0; row < screens->count(); ++row) {
      if (screens->item(row)->isSelected())
        chosen.chosenScreens.push_back(numbers[std::size_t(row)]);
    }
    // Returning without accept keeps the dialog open, so the user can pick a screen or untick the
    // option.
    if (chosen.screens && chosen.chosenScreens.empty()) {
      prompts.Notify({"Screen not selected.", "Information"});
      return;
    }
    chosen.loggedData = loggedData->isChecked();
    // Without logged data the dates are neither checked nor stored, and the earlier ones stay in
    // the selection.
    if (chosen.loggedData) {
      std::array<int, 6> values{};
      // Text that is not a number, an empty field included, becomes 0 and goes to the date check
      // as such.
      for (std::size_t i = 0; i < dates.size(); ++i) values[i] = dates[i]->text().trimmed().toInt();
      if (!prompts.Report(
              CheckPrintDates(values[0], values[1], values[2], values[3], values[4], values[5]))) {
        return;
      }
      chosen.from = {values[0], values[1], values[2]};
      chosen.to = {values[3], values[4], values[5]};
    }
    dialog.accept();
  });
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return false;
  selection = chosen;
  return true;
}

}  // namespace orvek::studio
