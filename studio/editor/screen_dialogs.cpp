/*
 * Builds and runs the modal dialogs about screens: the properties of a screen, lists and
 * thumbnails to choose one from, and the grid settings. The choosers return an empty result when
 * cancelled, and the forms write their values from an accept handler after its checks have passed.
 * ListedScreens and ScreenLine supply the rows of most lists, and a chosen row is an index into a
 * vector built in the same order. The handlers capture local variables by reference, which holds
 * because the dialog runs to its end before the function returns.
 */
#include "studio/editor/screen_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/editing/screen_rules.h"
#include "studio/editor/colour_pickers.h"
#include "studio/editor/screen_picture.h"
#include "studio/model/screen_references.h"
#include "studio/objects/object_pictures.h"
#include "studio/resources/help_topics.h"

namespace orvek::editor {
namespace {

QLineEdit& DigitsField(ui::FormDialog& dialog, const QString& label, const QString& name,
                       int length) {
  QLineEdit& field = dialog.AddText(label, name, length);
  // The pattern also admits an empty field. The field is the validator's parent and deletes it.
  field.setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), &field));
  return field;
}

/// A field with its note, such as the range it takes, to its right. The notes take one width, so
/// that the fields that have one end in a line.
template <typename Field>
Field& AddWithNote(ui::FormDialog& dialog, const QString& label, const QString& name, Field* field,
                   QLabel* note, const QString& noteName) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field, 1);
  layout->addWidget(note);
  note->setObjectName(noteName);
  // The sample is the widest of the number ranges shown in the screen form, so a change of range
  // does not shift the field.
  note->setMinimumWidth(note->fontMetrics().horizontalAdvance("[ 65001 - 65534 ]"));
  // The form's label belongs to the row widget; the proxy passes the focus on to the field inside
  // it.
  row->setFocusProxy(field);
  dialog.AddRow(label, name + "Row", row);
  field->setObjectName(name);
  return *field;
}

/// Runs "POPUP_SCREEN" on a copy of the area.
void RunPopupAreaDialog(QWidget* parent, os::Prompts& prompts, const model::Application& app,
                        editing::Rect& area) {
  ui::FormDialog dialog(parent, prompts, "Popup screen parametes", "POPUP_SCREEN");
  QSpinBox* fields[4];
  // An application without a known geometry falls back to the default one, so the ranges below
  // have limits.
  const model::DisplayGeometry display = app.Geometry().value_or(model::DisplayGeometry{});
  // The area is stored as edges but edited as position and size. The accept handler turns it back:
  // x 10 with width 100 gives the right edge 110.
  const int values[] = {area.left, area.top, area.right - area.left, area.bottom - area.top};
  const char* labels[] = {"Top Left X", "Top Left Y", "Width", "Height"};
  for (int i = 0; i < 4; ++i) {
    fields[i] = &dialog.AddRow(labels[i], QString::number(901 + i), new QSpinBox);
    // Even indexes are horizontal and odd ones vertical, in the order of the labels. On a display
    // 320 wide, X and Width run from 0 to 319.
    fields[i]->setRange(0, (i % 2 == 0 ? display.width : display.height) - 1);
    fields[i]->setValue(values[i]);
  }
  dialog.OnAccept([&]() -> Status {
    const int x = fields[0]->value(), y = fields[1]->value();
    const int w = fields[2]->value(), h = fields[3]->value();
    // A refusal returns here before the area is touched, so the caller's rectangle changes just
    // when the whole set of values passes.
    ORVEK_TRY(editing::CheckPopupAreaSize(app, x, y, w, h));
    area = {x, y, x + w, y + h};
    return {};
  });
  ui::RunModalDialog(dialog);
}

/// "select_scr", and the popup chooser that has its form: a list of screens with OK and Cancel,
/// and the button of a further step where one is given.
class SelectScreenDialog final : public QDialog {
 public:
  SelectScreenDialog(QWidget* parent, const QString& name, const QString& title,
                     const QStringList& lines, int current, bool withOk,
                     const std::function<void(QWidget*, int)>& extra, const QString& extraText,
                     int helpTopic)
      : QDialog(parent), list_(new QListWidget(this)) {
    setObjectName(name);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    list_->setObjectName("806");
    list_->addItems(lines);
    // A row that is not in the list leaves nothing chosen.
    if (current >= 0 && current < static_cast<int>(lines.size())) list_->setCurrentRow(current);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    // Without OK, a double click does not accept either, and the list serves for looking and for
    // its extra button.
    if (withOk) {
      buttons->addButton(QDialogButtonBox::Ok)->setObjectName("ok");
      connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    }
    if (extra) {
      QPushButton* button = buttons->addButton(extraText, QDialogButtonBox::ActionRole);
      button->setObjectName("116");
      // The function is captured by copy, since the button can be clicked long after the
      // constructor's reference has gone. With no current row the button does nothing.
      connect(button, &QPushButton::clicked, this, [this, extra] {
        if (list_->currentRow() >= 0) extra(this, list_->currentRow());
      });
    }
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName("help");
    connect(help, &QPushButton::clicked, this,
            [helpTopic] { resources::ShowHelpTopic(helpTopic); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
  }

  /// The row chosen; -1 for none, as OK with nothing chosen gives.
  int Chosen() const {
    // The selection is read and not the current row, because a list can have a current row while
    // nothing is selected.
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    return chosen.empty() ? -1 : list_->row(chosen.front());
  }

 private:
  QListWidget* list_;
};

/// The row chosen in a screen list, or none when cancelled.
std::optional<int> ChooseFromList(QWidget* parent, const QString& name, const QString& title,
                                  const QStringList& lines, int current, bool withOk = true,
                                  const std::function<void(QWidget*, int)>& extra = {},
                                  const QString& extraText = {}, int helpTopic = 5040) {
  SelectScreenDialog dialog(parent, name, title, lines, current, withOk, extra, extraText,
                            helpTopic);
  // Two outcomes must stay apart: an empty result means cancelled, and -1 means OK with no row
  // chosen.
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return {};
  return dialog.Chosen();
}

}  // namespace

// The pointers lead to the application's own screens, not to copies, so the result is for use at
// once and not for keeping. EV3 applications leave their password screens out.
std::vector<const model::Screen*> ListedScreens(const model::Application& app) {
  std::vector<const model::Screen*> listed;
  for (const model::Screen& screen : app.screens) {
    if (app.IsEv3() && screen.IsPasswordScreen()) continue;
    listed.push_back(&screen);
  }
  return listed;
}

QString ScreenLine(const model::Screen& screen) {
  // The number is padded to five digits, so screen 7 starts with "00007" and the names line up.
  return QString("%1     %2").arg(screen.number, 5, 10, QChar('0')).arg(ui::FromAnsi(screen.name));
}

// One form serves three modes. Information edits the current screen in place, while New and
// Duplicate build a screen and insert it on OK. The steps are to create the fields, fill them for
// the mode, connect the handlers and then run. The result is the id of the edited or inserted
// screen, and it is empty after Cancel.
std::optional<model::ScreenId> RunScreenPropertiesDialog(
    QWidget* parent, os::Prompts& prompts, editing::ScreenEditing& editing, ScreenDialogMode mode,
    const std::function<void(QWidget*)>& showMemory) {
  model::Application& app = editing.App();
  model::Screen& current = editing.CurrentScreen();
  const bool information = mode == ScreenDialogMode::Information;
  const bool touch = model::IsTouchScreenModel(app.productId);
  QString title = "New Screen";
  if (mode == ScreenDialogMode::Duplicate) {
    title = QString("Duplicate Screen ( %1 : %2 ) to")
                .arg(current.number, 5, 10, QChar('0'))
                .arg(ui::FromAnsi(current.name));
  } else if (information) {
    title = "Screen Information";
  }
  ui::FormDialog dialog(parent, prompts, title, "scr_new");
  dialog.OnHelp([] { resources::ShowHelpTopic(5037); });
  auto* range = new QLabel;
  QLineEdit& number = AddWithNote(dialog, "&Number", "number", new QLineEdit, range, "812");
  number.setMaxLength(5);
  number.setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), &number));
  // The note is just a hint for the user; the number itself is checked by CheckScreenFields on OK.
  const auto showRange = [&](bool popup) {
    range->setText(!touch ? "[ 1 - 65534 ]" : popup ? "[ 65001 - 65534 ]" : "[ 1 - 65000 ]");
  };
  QLineEdit& name = dialog.AddText("N&ame", "name", model::kMaxScreenNameLength);
  QLineEdit& password = DigitsField(dialog, "&Password", "password", 4);
  QLineEdit& description =
      dialog.AddText("&Description", "description", model::kMaxScreenDescriptionLength);
  QComboBox& type = dialog.AddChoice("&Type", "931", {"Base screen", "Popup screen"});
  // Without touch the type stays at base screen, and the code below tests touch again wherever it
  // reads the choice.
  type.setEnabled(touch);
  auto* popupButton = new QPushButton("&Edit..");
  popupButton->setObjectName("932");
  dialog.AddRow("Popup area", "932", popupButton);
  QComboBox& print = dialog.AddChoice("P&rint mode", "930",
                                      {"Display only", "Print only", "Print once & then display"});
  auto* associatedMax = new QLabel(QString::asprintf("( Max : %d )", 1));
  QComboBox& associated =
      AddWithNote(dialog, "Associated screen", "associated", new QComboBox, associatedMax, "831");
  associated.addItem("( none )");
  // What a printed screen holds, and whether it waits for the PLC's data first: the EV3
  // generation's.
  const editing::PrintLimits limits = editing::PrintLimitsOf(app);
  const bool ev3 = app.IsEv3();
  const auto printField = [&](const QString& label, const QString& field, const QString& range,
                              int highest) {
    // On other models the fields stay visible but disabled, and they still carry values that are
    // read on OK.
    auto* shown = new QLabel(QString::asprintf("1 to %d", highest));
    shown->setEnabled(ev3);
    QSpinBox& spin = AddWithNote(dialog, label, field, new QSpinBox, shown, range);
    spin.setRange(0, highest);
    spin.setEnabled(ev3);
    return &spin;
  };
  QSpinBox* columns = printField("Print &columns", "814", "816", limits.columns);
  QSpinBox* characters = printField("C&haracters", "815", "817", limits.characters);
  QCheckBox& wait = dialog.AddCheck("&Wait for PLC data", "933");
  wait.setEnabled(ev3);
  auto* colourButton = new QToolButton;
  colourButton->setObjectName("836");
  dialog.AddRow("Background colour", "836", colourButton);
  colourButton->setEnabled(model::IsLargeScreenModel(app.productId));
  // A new screen has no memory to show, and the caller may pass an empty function to leave the
  // button out.
  if (mode != ScreenDialogMode::New && showMemory) {
    QPushButton* memory =
        dialog.Buttons().addButton("&Memory Status of Screen", QDialogButtonBox::ActionRole);
    memory->setObjectName("833");
    QObject::connect(memory, &QPushButton::clicked, &dialog, [&] { showMemory(&dialog); });
  }

  // The area and the colour have no field of their own to hold them. They live in these locals,
  // which the buttons change and the accept handler reads.
  editing::Rect area = editing::DefaultPopupArea(app);
  raster::Rgb colour = raster::MakeRgb(240, 240, 240);
  if (information) {
    number.setText(QString::number(current.number));
    name.setText(ui::FromAnsi(current.name));
    // A stored password of 0 means none and shows as an empty field.
    password.setText(current.password == 0 ? "" : QString::number(current.password));
    description.setText(ui::FromAnsi(current.description));
    type.setCurrentIndex(current.IsPopup() ? 1 : 0);
    print.setCurrentIndex(static_cast<int>(current.printMode));
    area = current.popupArea;
    colour = current.background;
    columns->setValue(current.printColumns);
    characters->setValue(current.printCharacters);
    wait.setChecked(current.waitForPlcData);
    const model::Task probe = model::Task::GoToScreen(current.number);
    // The number is locked while task lists name the screen or it is associated, since those uses
    // refer to it. The disabled field also tells the type handler below not to propose another
    // number.
    number.setEnabled(!model::IsScreenUsedInTaskLists(app, probe) &&
                      !app.screens.IsScreenAssociated(current));
  } else {
    const std::uint16_t proposal = app.screens.ProposeNextScreenNumber(touch);
    number.setText(QString::number(proposal));
    name.setText(QString("Screen%1").arg(proposal));
    columns->setValue(limits.columns);
    characters->setValue(limits.characters);
    // A default-constructed screen is asked for the value, so the form follows the model's
    // default.
    wait.setChecked(model::Screen{}.waitForPlcData);
  }
  // A duplicate starts with a new number and name but with the colour of its source.
  if (mode == ScreenDialogMode::Duplicate) colour = current.background;
  for (const model::Screen* screen : ListedScreens(app)) {
    // A popup cannot be associated, and a screen cannot be associated with itself.
    if (screen->IsPopup() || (information && screen == &current)) continue;
    // The screen number travels as item data, so rows need not match the screen list. Row 0, for
    // no associated screen, carries none.
    associated.addItem(ScreenLine(*screen), screen->number);
    if (information && current.associatedScreen == screen->number) {
      // The row just added is the last one, hence the count less one.
      associated.setCurrentIndex(associated.count() - 1);
    }
  }
  const auto paintColour = [&] {
    QPixmap swatch(16, 16);
    swatch.fill(ShownColour(app.productId, colour));
    colourButton->setIcon(swatch);
    unsigned index = raster::ColourCodeOf(objects::ColoursOf(app.productId), colour);
    // For these models the tooltip shows the colour code divided by 16: a code of 240 appears as
    // 015.
    if (app.productId == 510 || model::IsModel285Family(app.productId)) index /= 16;
    colourButton->setToolTip(QString::asprintf("Color Index : %03u", index));
  };
  paintColour();
  QObject::connect(colourButton, &QToolButton::clicked, &dialog, [&] {
    // An empty result leaves the colour and its swatch as they were.
    if (const auto chosen = GetColor(colourButton, app.productId, colour)) {
      colour = *chosen;
      paintColour();
    }
  });
  // The area dialog writes to the local area, so its values reach the screen just when this form
  // is accepted too.
  QObject::connect(popupButton, &QPushButton::clicked, &dialog,
                   [&] { RunPopupAreaDialog(&dialog, prompts, app, area); });
  // A popup prints nothing, has no associated screen and, on touch models, no password.
  const auto showType = [&](bool popup) {
    popupButton->setEnabled(touch && popup);
    showRange(popup);
    print.setEnabled(!popup);
    associated.setEnabled(!popup);
    associatedMax->setEnabled(!popup);
    password.setEnabled(editing::OffersScreenPassword(app.productId, popup));
  };
  showType(touch && type.currentIndex() == 1);
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so putting
  // the type back in here does not call the handler again.
  QObject::connect(&type, &QComboBox::activated, &dialog, [&](int index) {
    // The test comes before anything else changes, so after a refusal the number, the area and the
    // enabled fields are still those of a base screen.
    if (index == 1 && information && current.CountDataEntries() > 0) {
      prompts.Notify(
          {"Data entry object is defined for this screen.\nHence this screen can not be "
           "used as popup screen"});
      type.setCurrentIndex(0);
      return;
    }
    showType(index == 1);
    // The number proposed for the type; a screen that tasks name keeps its own.
    if (number.isEnabled()) {
      const std::uint16_t proposal = app.screens.ProposeScreenNumber(
          index == 1 ? model::ScreenType::Popup : model::ScreenType::Base, true);
      number.setText(QString::number(proposal));
    }
    // Choosing popup starts again from the default area and discards an area edited before.
    if (index == 1) area = editing::DefaultPopupArea(app);
  });
  // The signal brings just the new row. The row before it is remembered here, so that it can be
  // restored when the user declines to remove the association.
  int lastAssociated = associated.currentIndex();
  QObject::connect(&associated, &QComboBox::activated, &dialog, [&](int index) {
    if (index == 0) {
      if (lastAssociated != 0 &&
          !prompts.Confirm({"Are you sure to unassociate the selected Associated Screen?"})) {
        associated.setCurrentIndex(lastAssociated);
      }
      lastAssociated = associated.currentIndex();
      return;
    }
    const model::Screen* chosen = app.screens.FindScreenByNumber(
        static_cast<std::uint16_t>(associated.itemData(index).toInt()));
    // A screen with data entry objects falls back to no association, not to the one chosen before.
    if (chosen != nullptr && chosen->CountDataEntries() > 0) {
      prompts.Notify(
          {"This screen has data entry objects defined, \nhence can not be associcated."});
      associated.setCurrentIndex(0);
    }
    lastAssociated = associated.currentIndex();
  });

  std::optional<model::ScreenId> result;
  // All checks come before the first write, so a refusal leaves the application unchanged.
  dialog.OnAccept([&]() -> Status {
    const auto nameText = ui::ToAnsi(name.text());
    const auto descriptionText = ui::ToAnsi(description.text());
    if (!nameText || !descriptionText) {
      // Nothing is dropped silently: the user mends the text.
      (!nameText ? name : description).setFocus();
      return Refusal{"The name or description holds a character that the panel lacks.", "Error"};
    }
    editing::ScreenFields fields{.number = number.text().toStdString(),
                                 .name = *nameText,
                                 .password = password.text().toStdString(),
                                 .description = *descriptionText,
                                 .popup = touch && type.currentIndex() == 1,
                                 .printColumns = columns->value(),
                                 .printCharacters = characters->value(),
                                 .waitForPlcData = wait.isChecked()};
    // A password that the screen may not have is not kept.
    if (!password.isEnabled()) fields.password.clear();
    // Row 0 stands for no associated screen and leaves the field at its default.
    if (associated.currentIndex() > 0) {
      fields.associated = static_cast<std::uint16_t>(associated.currentData().toInt());
    }
    // Information passes the id of the screen being edited; the other modes pass an empty id, as
    // their screen does not exist yet.
    const Result<std::uint16_t> checked =
        editing::CheckScreenFields(app, fields, information ? current.id : model::ScreenId{});
    // The focus goes to the field to mend. The number field is recognised by "umber" in the
    // refusal's text, which fits "Number" and "number" alike; the name field gets the rest.
    // Rewording those messages can therefore move the focus.
    if (!checked) {
      (fields.number.empty() || checked.Why().text.find("umber") != std::string::npos ? number
                                                                                      : name)
          .setFocus();
      return checked.Why();
    }
    if (information) {
      // Renumbering can fail, so it goes first: a failure returns before the other properties of
      // the screen are written.
      ORVEK_TRY(model::RenumberScreen(app, current.id, *checked));
      current.name = fields.name;
      // A temporary screen is built just to turn the password text into its stored form, the same
      // way as for a new screen.
      current.password = editing::MakeScreen(app, *checked, fields).password;
      current.description = fields.description;
      current.type = fields.popup ? model::ScreenType::Popup : model::ScreenType::Base;
      current.printMode = static_cast<formats::PrintMode>(print.currentIndex());
      current.popupArea = area;
      current.printColumns = columns->value();
      current.printCharacters = characters->value();
      current.waitForPlcData = wait.isChecked();
      current.associatedScreen = fields.associated;
      // The colour goes through the editing object, unlike the plain fields above.
      editing.SetScreenBackground(current, colour);
      result = current.id;
      return {};
    }
    model::Screen screen = editing::MakeScreen(app, *checked, fields);
    screen.background = colour;
    screen.popupArea = area;
    screen.printMode = static_cast<formats::PrintMode>(print.currentIndex());
    if (mode == ScreenDialogMode::Duplicate) {
      editing::CopyScreenContents(current, screen);
      // Set after the contents are copied, so the duplicate ends with the type of its source
      // whatever the form shows.
      screen.type = current.type;
    }
    // The local screen is moved from here, so the id is read from the inserted one.
    result = app.screens.InsertScreenSorted(std::move(screen)).id;
    return {};
  });
  ui::RunModalDialog(dialog);
  return result;
}

// Empty when cancelled, when no row is chosen, when there are no screens and also when the current
// screen is chosen again, so a result always means a change of screen.
std::optional<model::ScreenId> RunSelectScreenDialog(QWidget* parent, const model::Application& app,
                                                     model::ScreenId current) {
  const std::vector<const model::Screen*> screens = ListedScreens(app);
  QStringList lines;
  // If the current id is not in the list, the first row is preselected.
  int preselected = 0;
  for (const model::Screen* screen : screens) {
    if (screen->id == current) preselected = static_cast<int>(lines.size());
    lines << ScreenLine(*screen);
  }
  if (screens.empty()) return {};
  const std::optional<int> row =
      ChooseFromList(parent, "select_scr", "Select Screen", lines, preselected);
  if (!row || *row < 0) return {};
  const model::Screen* chosen = screens[static_cast<std::size_t>(*row)];
  if (chosen->id == current) return {};
  return chosen->id;
}

// Returns a screen number and not an id, unlike the selection dialog above. Popups and numbers
// from 65000 up are left out.
std::optional<std::uint16_t> RunGotoScreenDialog(QWidget* parent, const model::Application& app,
                                                 std::uint16_t current) {
  std::vector<const model::Screen*> screens;
  QStringList lines;
  int preselected = 0;
  for (const model::Screen* screen : ListedScreens(app)) {
    if (screen->IsPopup() || screen->number >= 65000) continue;
    // The size before the push is the row that this screen is about to take. Skipped screens do
    // not count: if the first one is skipped, the second gets row 0.
    if (screen->number == current) preselected = static_cast<int>(screens.size());
    screens.push_back(screen);
    lines << ScreenLine(*screen);
  }
  if (screens.empty()) return {};
  const std::optional<int> row =
      ChooseFromList(parent, "select_scr", "Goto Screen", lines, preselected);
  // A screen numbered 0 is treated as no choice.
  if (!row || *row < 0 || screens[static_cast<std::size_t>(*row)]->number == 0) return {};
  return screens[static_cast<std::size_t>(*row)]->number;
}

// Lists the base screens on which the key has tasks. The list has no OK button; its extra button
// calls openKeys for the current row while the list stays open beneath.
void RunScreensOfKeyDialog(QWidget* parent, os::Prompts& prompts, const model::Application& app,
                           std::uint16_t keyCode,
                           const std::function<void(QWidget*, const model::Screen&)>& openKeys) {
  std::vector<const model::Screen*> screens;
  QStringList lines;
  for (const model::Screen* screen : ListedScreens(app)) {
    if (screen->IsPopup() || screen->number >= 65000) continue;
    const model::KeyTaskLists* key = model::FindKeyTaskListsByKey(screen->keys, keyCode);
    // A key that is present but has no tasks counts as undefined.
    if (key == nullptr || key->IsEmpty()) continue;
    screens.push_back(screen);
    lines << ScreenLine(*screen);
  }
  if (screens.empty()) {
    prompts.Notify({"There are no Screens for which the selected Key is defined."});
    return;
  }
  (void)ChooseFromList(
      parent, "select_scr", "Screens for which the selected Key is defined", lines, 0, false,
      [&](QWidget* over, int row) { openKeys(over, *screens[static_cast<std::size_t>(row)]); },
      "&Keys of Screen");
}

std::optional<std::uint16_t> RunGotoPopupDialog(QWidget* parent, os::Prompts& prompts,
                                                const model::Application& app,
                                                std::uint16_t current) {
  std::vector<std::uint16_t> numbers;
  QStringList lines;
  // Unlike the other lists, nothing is preselected unless the current number belongs to a popup,
  // so OK without a choice can happen and is handled below.
  int preselected = -1;
  for (const model::Screen& screen : app.screens) {
    if (!screen.IsPopup()) continue;
    if (screen.number == current) preselected = static_cast<int>(numbers.size());
    numbers.push_back(screen.number);
    lines
        << QString("%1    %2").arg(screen.number, 5, 10, QChar('0')).arg(ui::FromAnsi(screen.name));
  }
  // OK with no row chosen shows the message and opens the list again. Cancel leaves the loop, and
  // with no popups at all it is the one way out.
  while (true) {
    const std::optional<int> row = ChooseFromList(parent, "GOTO_POUPUP", "Goto  Popup Screen",
                                                  lines, preselected, true, {}, {}, 5022);
    if (!row) return {};
    if (*row >= 0 && *row < static_cast<int>(numbers.size())) {
      return numbers[static_cast<std::size_t>(*row)];
    }
    prompts.Notify({"You must define valid screen number for selected task."});
  }
}

namespace {

/// One screen drawn at 1:1 (class 56 shrunk to 320 by 240), chosen by a click.
class Thumbnail final : public QLabel {
 public:
  Thumbnail(const model::Application& app, const model::Screen& screen, int index,
            const std::array<raster::Font, 4>* fonts, QWidget* parent)
      : QLabel(parent), index_(index) {
    setObjectName(QString("thumb%1").arg(404 + index));
    setFrameShape(QFrame::Box);
    QImage picture = ScreenImage(app, screen, 10, fonts);
    if (app.Display() == model::DisplayClass::Graphic800x600) {
      // Multiplying comes before dividing, since 2 / 5 alone is 0 in whole numbers: 800 * 2 / 5 is
      // 320.
      picture = picture.scaled(picture.width() * 2 / 5, picture.height() * 2 / 5,
                               Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    setPixmap(QPixmap::fromImage(picture));
    setFocusPolicy(Qt::StrongFocus);
  }
  // Gets the index and whether the choice also accepts the dialog. It is called without a test, so
  // it must be set before the thumbnail can be clicked; onKey may stay empty.
  std::function<void(int, bool)> onChosen;
  /// The thumbnails take the keys that move among them.
  std::function<bool(int key)> onKey;

 protected:
  void mousePressEvent(QMouseEvent*) override { onChosen(index_, false); }
  void keyPressEvent(QKeyEvent* event) override {
    if (!onKey || !onKey(event->key())) QLabel::keyPressEvent(event);
  }
  // Refusing the focus change makes Qt pass Tab on to keyPressEvent, where it moves to the next
  // screen like Right.
  bool focusNextPrevChild(bool) override { return false; }
  void mouseDoubleClickEvent(QMouseEvent*) override { onChosen(index_, true); }

 private:
  int index_;
};

}  // namespace

// The keys and clicks of all thumbnails meet in choose, which keeps the chosen index, the labels
// and the focus in step. OK returns the screen at that index.
std::optional<model::ScreenId> RunAllScreensDialog(QWidget* parent, const model::Application& app,
                                                   model::ScreenId current,
                                                   const std::array<raster::Font, 4>* fonts) {
  const std::vector<const model::Screen*> screens = ListedScreens(app);
  QDialog dialog(parent);
  dialog.setObjectName("all_scr");
  dialog.setWindowTitle(
      QString("All %1 screen(s)  ( Double click to select )").arg(screens.size()));
  auto* outer = new QVBoxLayout(&dialog);
  auto* scroll = new QScrollArea(&dialog);
  auto* cells = new QWidget;
  auto* grid = new QGridLayout(cells);
  std::vector<QLabel*> labels;
  std::vector<Thumbnail*> thumbnails;
  // Stays 0 when the current screen is not listed, so the first one is chosen.
  int chosen = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    if (screens[i]->id == current) chosen = static_cast<int>(i);
  }
  const auto choose = [&](int index) {
    if (screens.empty()) return;
    // Steps past either end stop there: with 5 screens and index 4, Page Down asks for 8 and gets
    // 4. An empty list has returned above, since clamp needs an upper bound not below 0.
    chosen = std::clamp(index, 0, static_cast<int>(screens.size()) - 1);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // The enabled label marks the choice; the labels of the other screens are greyed.
      labels[i]->setEnabled(static_cast<int>(i) == chosen);
    }
    if (static_cast<std::size_t>(chosen) < thumbnails.size()) {
      scroll->ensureWidgetVisible(thumbnails[static_cast<std::size_t>(chosen)]);
      thumbnails[static_cast<std::size_t>(chosen)]->setFocus();
    }
  };
  // Up and Down move a row of two on the smaller displays, one screen on the large ones.
  const int row = model::Number(app.Display()) < 52 ? 2 : 1;
  // True means the key was used; false lets the thumbnail hand it to QLabel.
  const auto key = [&](int pressed) {
    switch (pressed) {
      case Qt::Key_Left:
        choose(chosen - 1);
        return true;
      case Qt::Key_Right:
      case Qt::Key_Tab:
        choose(chosen + 1);
        return true;
      case Qt::Key_Up:
        choose(chosen - row);
        return true;
      case Qt::Key_Down:
        choose(chosen + row);
        return true;
      case Qt::Key_PageUp:
        choose(chosen - 4);
        return true;
      case Qt::Key_PageDown:
        choose(chosen + 4);
        return true;
      case Qt::Key_Home:
        choose(0);
        return true;
      case Qt::Key_End:
        choose(static_cast<int>(screens.size()) - 1);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        dialog.accept();
        return true;
      default:
        return false;
    }
  };
  for (std::size_t i = 0; i < screens.size(); ++i) {
    auto* label = new QLabel(QString("%1:%2")
                                 .arg(screens[i]->number, 3, 10, QChar('0'))
                                 .arg(ui::FromAnsi(screens[i]->name)));
    labels.push_back(label);
    auto* thumbnail = new Thumbnail(app, *screens[i], static_cast<int>(i), fonts, cells);
    thumbnails.push_back(thumbnail);
    thumbnail->onKey = key;
    thumbnail->onChosen = [&](int index, bool accept) {
      choose(index);
      if (accept) dialog.accept();
    };
    // Two screens share a pair of grid rows, with the label above the picture. Index 3 gives 3 / 2
    // * 2 = 2, so its label is in row 2 and its thumbnail in row 3, both in column 1.
    const int at = static_cast<int>(i) / 2 * 2;
    const int column = static_cast<int>(i) % 2;
    grid->addWidget(label, at, column);
    grid->addWidget(thumbnail, at + 1, column);
  }
  // Must follow the loop, because choose goes through the labels and thumbnails that the loop
  // creates.
  choose(chosen);
  scroll->setWidget(cells);
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  outer->addWidget(buttons);
  // Two columns of thumbnails, and up to two rows of them without scrolling.
  const QSize cell = cells->sizeHint();
  // Contents 1500 high are cut to 580 and, with 90 for the rest of the dialog, give a minimum of
  // 670. Fewer screens give a smaller dialog.
  dialog.setMinimumSize(std::min(1100, cell.width() + 60),
                        std::min(760, std::min(cell.height(), 2 * 290) + 90));
  if (ui::RunModalDialog(dialog) != QDialog::Accepted || screens.empty()) return {};
  return screens[static_cast<std::size_t>(chosen)]->id;
}

// True means that OK was accepted and the state written, even if the values are the same as
// before. Cancel leaves the state untouched and gives false.
bool RunGridDialog(QWidget* parent, os::Prompts& prompts, editing::EditorState& state) {
  ui::FormDialog dialog(parent, prompts, "Grid Configuration", "grid");
  const auto spin = [&](const QString& label, const QString& name, int low, int high, int value) {
    QSpinBox& field = dialog.AddRow(label, name, new QSpinBox);
    field.setRange(low, high);
    field.setValue(value);
    return &field;
  };
  dialog.AddGroup("Display Grid Size");
  QSpinBox* horizontal = spin("Horizontal", "810", 2, 40, state.grid.stepX);
  QSpinBox* vertical = spin("Vertical", "808", 2, 40, state.grid.stepY);
  QCheckBox& snap = dialog.AddCheck("S&nap to Display Grid", "805");
  snap.setChecked(state.grid.snapToDrawingGrid);
  dialog.AddGroup("Touch Grid Size");
  // The project file keeps the touch cell in a byte each: larger cells could not be saved.
  QSpinBox* width = spin("Width", "809", 12, 255, state.grid.touchCellWidth);
  QSpinBox* height = spin("Height", "812", 12, 240, state.grid.touchCellHeight);
  // On other screens the touch cell is shown but cannot be edited, and OK writes back the values
  // it was filled with.
  width->setEnabled(state.largeScreen);
  height->setEnabled(state.largeScreen);
  QCheckBox& touchSnap = dialog.AddCheck("&Snap to Touch Grid", "811");
  touchSnap.setChecked(state.grid.snapToTouchGrid);
  touchSnap.setEnabled(false);
  bool changed = false;
  dialog.OnAccept([&]() -> Status {
    // After a refusal one side is set to 20 as a help: 15 by 30 becomes 20 by 30, and 30 by 15
    // becomes 30 by 20. With 15 by 15 the width is raised first. The grid itself is not yet
    // written.
    if (Status cell = editing::CheckTouchCell(width->value(), height->value()); !cell) {
      (width->value() < 20 ? width : height)->setValue(20);
      return cell;
    }
    state.grid.stepX = horizontal->value();
    state.grid.stepY = vertical->value();
    state.grid.touchCellWidth = width->value();
    state.grid.touchCellHeight = height->value();
    state.grid.snapToDrawingGrid = snap.isChecked();
    changed = true;
    return {};
  });
  ui::RunModalDialog(dialog);
  return changed;
}

}  // namespace orvek::editor
