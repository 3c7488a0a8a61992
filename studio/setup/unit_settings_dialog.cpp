/*
 * Shows the modal forms for a unit's settings and for its languages, and writes what is accepted
 * into the application. The settings form works on a copy of app.unit: the controls are filled
 * from it, and acceptance reads them back into it and assigns it over the original in one step.
 * The languages form opens from a button on the first and shares that copy, but its result goes to
 * the application at once, so cancelling the outer form does not take it back. Language flags, the
 * screen saver's user and password, and touch objects lie outside the unit and are changed in the
 * application directly.
 */
#include "studio/setup/unit_settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/numeric_field.h"
#include "platform/ui/shown_text.h"
#include "studio/appfile/object_upgrade.h"
#include "studio/objects/object_pictures.h"
#include "studio/resources/help_topics.h"
#include "studio/setup/group_columns.h"

namespace orvek::setup {
namespace {

/// A field left empty or at 0 takes this value back.
void DefaultWhenLeftEmpty(ui::NumericField& field, int fallback) {
  // An empty or unreadable entry counts as 0, so clearing the printer's columns brings back 80
  // once the edit ends. The field is also the connection's context, which ends the connection with
  // it and keeps the captured reference valid.
  QObject::connect(&field, &QLineEdit::editingFinished, &field, [&field, fallback] {
    if (field.Number().value_or(0) == 0) field.SetNumber(fallback);
  });
}

}  // namespace

// The position in the list is what gets stored as the memory size, so entries may be added at the
// end but not reordered. Type index 3 offers two sizes, 5 offers four, 7 offers seven; index 11
// also offers seven, with 140KB in the fourth place.
QStringList MemoryChoices(model::ProductId id) {
  const unsigned index = model::TypeIndexOf(id);
  if (index <= 4 || index == 9) return {"8KB", "25KB"};
  QStringList choices = {"8KB", "25KB", "32KB", index == 11 ? "140KB" : "64KB"};
  if (index > 6)
    choices << "1MB"
            << "2MB"
            << "3MB";
  return choices;
}

// Returns true only when the form was accepted; otherwise neither `editing` nor the application
// has changed. The count, the names and the current language go to `editing`, while the flags go
// straight to the application.
bool RunLanguagesDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                        model::UnitSettings& editing) {
  ui::FormDialog dialog(parent, prompts, "Configure Languages", "languages");
  auto* count = new QSpinBox;
  count->setRange(1, model::kMaxLanguages);
  // A stored count outside the range is shown as the nearest permitted one, so 0 appears as 1.
  count->setValue(std::clamp(editing.languageCount, 1, model::kMaxLanguages));
  dialog.AddRow("Number of languages", "count", count);
  std::array<QLineEdit*, model::kMaxLanguages> names = {};
  std::array<QCheckBox*, model::kMaxLanguages> flags = {};
  // Rows for the largest number of languages are made at once, and those past the count are merely
  // disabled. Lowering the count and raising it again therefore keeps what was typed.
  for (int at = 0; at < model::kMaxLanguages; ++at) {
    const auto slot = static_cast<std::size_t>(at);
    names[slot] =
        &dialog.AddText(QString("Language %1").arg(at + 1), QString("name%1").arg(at), 49);
    names[slot]->setText(ui::FromAnsi(editing.languageNames[slot]));
    flags[slot] =
        &dialog.AddCheck(QString("Flag of language %1").arg(at + 1), QString("flag%1").arg(at));
    flags[slot]->setChecked(app.languageFlags[slot] != 0);
  }
  const auto follow = [&] {
    for (int at = 0; at < model::kMaxLanguages; ++at) {
      names[static_cast<std::size_t>(at)]->setEnabled(at < count->value());
      flags[static_cast<std::size_t>(at)]->setEnabled(at < count->value());
    }
  };
  QObject::connect(count, &QSpinBox::valueChanged, &dialog, follow);
  // The count was set before the signal was connected, so the first pass has to be made by hand.
  follow();
  dialog.OnAccept([&]() -> Status {
    // Every name in use is checked before the first is stored, so a refusal leaves the settings
    // untouched. A name that cannot be converted is refused in the same way as an empty one.
    for (int at = 0; at < count->value(); ++at) {
      const auto name = ui::ToAnsi(names[static_cast<std::size_t>(at)]->text());
      if (!name || name->empty()) return Refusal{"Every language must have a name."};
    }
    editing.languageCount = count->value();
    // Going from 3 languages to 2 leaves the third name and flag as they were stored. The
    // conversions are known to yield a value, since the loop above has tried each of them.
    for (int at = 0; at < count->value(); ++at) {
      const auto slot = static_cast<std::size_t>(at);
      editing.languageNames[slot] = *ui::ToAnsi(names[slot]->text());
      app.languageFlags[slot] = flags[slot]->isChecked() ? 1 : 0;
    }
    // With language 3 current and only 2 left, the current language becomes 1.
    if (editing.currentLanguage > editing.languageCount) editing.currentLanguage = 1;
    return {};
  });
  return ui::RunModalDialog(dialog) == QDialog::Accepted;
}

// Returns the option's new value, which is not always the one asked for. Turning it off succeeds
// when no screen has touch objects, or when the callback agrees and they are deleted; with 3 such
// screens and a "No", the result stays true and nothing is deleted.
bool ApplyTouchOption(model::Application& app, bool on,
                      const std::function<bool(int screens)>& deleteTouchObjects) {
  if (on) return true;
  const int screens = app.screens.CountTouchObjectScreens();
  if (screens == 0) return false;
  if (!deleteTouchObjects(screens)) return true;
  model::DeleteTouchObjects(app);
  return false;
}

void RunUnitSettingsDialog(QWidget* parent, os::Prompts& prompts,
                           const os::Installation& installation, model::Application& app) {
  model::UnitSettings editing = app.unit;
  // Cleared in the copy only, so the change reaches the application on acceptance and not on
  // Cancel.
  editing.keypadMatrixDefined = false;
  const model::ProductId id = app.productId;
  const bool ev3 = app.IsEv3();
  const bool large = model::IsLargeScreenModel(id);

  ui::FormDialog dialog(parent, prompts, "Unit Settings", "orvek_settings");
  dialog.OnHelp([] { resources::ShowHelpTopic(5031); });
  QGroupBox& unitGroup = dialog.AddGroup("Unit");
  auto& memory = dialog.AddChoice("Memory", "memory", MemoryChoices(id));
  // A stored size beyond this model's list selects the last entry: size 5 on a model with two
  // choices shows index 1.
  memory.setCurrentIndex(std::min(static_cast<int>(editing.memorySize), memory.count() - 1));
  auto& touch = dialog.AddCheck("Touch-screen", "touch");
  // A touch model's screen is its own: what it holds is never asked to go.
  touch.setChecked(editing.touchScreen || model::IsTouchScreenModel(id));
  // The box cannot be changed by hand, so acceptance sees the state set above. The question about
  // touch objects can thus arise only where the unit was opened without the option.
  touch.setEnabled(false);
  auto& rows =
      dialog.AddNumber("Number of &rows", "rows", os::NumberKind::Decimal, {"1", "8"}, "[ 1 - 8 ]");
  auto& columns = dialog.AddNumber("Number of &columns :", "columns", os::NumberKind::Decimal,
                                   {"1", "8"}, "[ 1 - 8 ]");
  rows.setMaxLength(1);
  columns.setMaxLength(1);
  rows.setEnabled(false);
  columns.setEnabled(false);
  DefaultWhenLeftEmpty(rows, 4);
  DefaultWhenLeftEmpty(columns, 4);
  // Zero is a valid number of words, so these two fields get no fallback; left empty, they are
  // stored as 0.
  auto& inputs = dialog.AddNumber("&Input words", "inputs", os::NumberKind::Decimal, {"0", "32"},
                                  "[ 0 - 32 ]");
  auto& outputs = dialog.AddNumber("&Output words", "outputs", os::NumberKind::Decimal, {"0", "32"},
                                   "[ 0 - 32 ]");
  inputs.setMaxLength(2);
  outputs.setMaxLength(2);
  inputs.SetNumber(editing.inputWords);
  outputs.SetNumber(editing.outputWords);

  QGroupBox& printerGroup = dialog.AddGroup("Printer", "printer");
  // The selected position is stored, not the rate, so the order of the entries is part of the
  // saved settings: 9600 is stored as 4.
  auto& baud =
      dialog.AddChoice("&Baud Rate", "baud", {"300", "600", "1200", "2400", "9600", "19200"});
  auto& bits = dialog.AddChoice("N&umber of Bits", "bits", {"7", "8"});
  auto& parity = dialog.AddChoice("&Parity", "parity", {"Odd", "Even", "None"});
  auto& printColumns = dialog.AddNumber("&Number of column&s", "printColumns",
                                        os::NumberKind::Decimal, {"01", "80"}, "[ 01 - 80 ]");
  printColumns.setMaxLength(2);
  DefaultWhenLeftEmpty(printColumns, 80);
  auto& lineEnd =
      dialog.AddChoice("Terminating c&haracter", "lineEnd", {"None", "CR", "LF", "CR + LF"});
  baud.setCurrentIndex(editing.printerBaudRate);
  bits.setCurrentIndex(editing.printerDataBits);
  parity.setCurrentIndex(editing.printerParity);
  printColumns.SetNumber(editing.printerColumns);
  lineEnd.setCurrentIndex(editing.printerLineEnd);
  // A disabled group still holds the values loaded above, and acceptance reads them back like the
  // others.
  printerGroup.setEnabled(!ev3);

  QGroupBox& keypadGroup = dialog.AddGroup("Keypad");
  auto& queue = dialog.AddNumber("Keypad queue size", "queue", os::NumberKind::Decimal, {"1", "4"},
                                 "[ 1 - 4 ]");
  queue.setMaxLength(1);
  queue.SetNumber(editing.keypadQueueSize);
  DefaultWhenLeftEmpty(queue, 1);
  auto& ignore = dialog.AddRadios("When the queue is full, ignore the", "ignore",
                                  {"First key pressed", "Last key pressed"});
  // Any nonzero stored value selects the second button. Acceptance stores the checked button's id.
  ignore.button(editing.ignoreWhenQueueFull != 0)->setChecked(true);

  QGroupBox& floatGroup = dialog.AddGroup("Float format", "floatFormat");
  auto& floatOrder = dialog.AddRadios("4 bytes Float Format", "float",
                                      {" High Word - Low Word ", " Low Word - High Word "});
  floatOrder.button(editing.floatWordOrder1 != 0)->setChecked(true);
  floatGroup.setEnabled(!ev3);

  QGroupBox& saverGroup = dialog.AddGroup("Screen saver and printing");
  auto& saver = dialog.AddCheck("Screen saver Enable", "saver");
  saver.setChecked(editing.screenSaverEnabled);
  // The stored state is shown even where it cannot be changed, and it is saved again as shown.
  saver.setEnabled(large);
  auto& saverTime = dialog.AddNumber("Time (Seconds)", "saverTime", os::NumberKind::Decimal,
                                     {"1", "5400"}, "( 1 - 5400 )");
  saverTime.SetNumber(editing.screenSaverSeconds);
  DefaultWhenLeftEmpty(saverTime, 600);
  auto& toPrint = dialog.AddNumber("Number of characters to print", "toPrint",
                                   os::NumberKind::Decimal, {"1", "1590"}, "( 1 - 1590 )");
  toPrint.SetNumber(editing.charactersToPrint);
  DefaultWhenLeftEmpty(toPrint, 1590);
  for (ui::NumericField* field : {&saverTime, &toPrint}) {
    // Leaves room for five digits and 12 pixels more, whatever the font.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance("00000") + 12);
  }
  toPrint.setEnabled(!ev3);
  // Only an 800x600 display uses the saver's user and password. This flag decides whether the
  // fields can be edited, whether they are checked and whether they are stored.
  const bool class56 = app.Display() == model::DisplayClass::Graphic800x600;
  auto& user = dialog.AddText("User Name ( Max 14 )", "user", 14);
  auto& password = dialog.AddText("Password ( Max 4 )", "password", 4);
  password.setEchoMode(QLineEdit::Password);
  user.setText(ui::FromAnsi(app.screenSaverUser));
  password.setText(ui::FromAnsi(app.screenSaverPassword));
  // All three fields need the saver switched on and a product id above 500. The time also needs a
  // large screen if the model is an EV3, and the user and password need the 800x600 display.
  const auto followSaver = [&] {
    const bool on = id > 500 && saver.isChecked();
    saverTime.setEnabled(on && (!ev3 || large));
    user.setEnabled(on && class56);
    password.setEnabled(on && class56);
  };
  QObject::connect(&saver, &QCheckBox::toggled, &dialog, followSaver);
  // The box was set before the connection was made, so the fields are brought into line here once.
  followSaver();

  QGroupBox& downloadGroup = dialog.AddGroup("Download");
  auto& font = dialog.AddCheck("Download Font", "font");
  font.setChecked(editing.downloadFont);
  font.setEnabled(large && !ev3);
  auto& tagNames = dialog.AddCheck("Download tag names", "tagNames");
  tagNames.setChecked(editing.downloadTagNames);
  // Hidden on other models, but it keeps the loaded value, which acceptance stores again.
  tagNames.setVisible(ev3);
  auto& erase = dialog.AddCheck("Erase data logger Memory", "erase");
  erase.setChecked(editing.eraseLoggerMemory);

  auto* languages = new QPushButton("Configure Languages");
  languages->setObjectName("languages");
  languages->setAutoDefault(false);
  // An EV3 model gets the languages button if it has a display, is not a text model and has
  // screens; a large-screen model gets it regardless.
  const bool graphicEv3 =
      ev3 && app.Display() != model::DisplayClass::None && !model::IsTextModel(id);
  languages->setEnabled(large || (graphicEv3 && model::ModelHasScreens(id)));
  dialog.AddWide(languages);
  QObject::connect(languages, &QPushButton::clicked, &dialog, [&] {
    // Taken before the application is updated, since the comparison below needs the old count.
    const int before = app.unit.languageCount;
    if (RunLanguagesDialog(&dialog, prompts, app, editing)) {
      // The languages are the application's at once, whatever becomes of this dialog, and so
      // are the objects' pictures for them.
      app.unit.languageCount = editing.languageCount;
      app.unit.languageNames = editing.languageNames;
      app.unit.currentLanguage = editing.currentLanguage;
      // Only a changed number of languages calls for the objects to be upgraded; new names or
      // flags alone do not. The application already holds the new count when the upgrade receives
      // it.
      if (app.unit.languageCount != before) {
        pictures::PictureLibrary library(installation.WorkingFolder(),
                                         objects::LibraryKindOf(app.productId));
        prompts.Report(appfile::UpgradeObjectsForLanguages(app, library));
      }
    }
  });

  // Two columns of groups, so that the dialog fits the screen.
  ArrangeGroupsInColumns(dialog, {{&unitGroup, 0},
                                  {&printerGroup, 0},
                                  {&floatGroup, 0},
                                  {&keypadGroup, 1},
                                  {&saverGroup, 1},
                                  {&downloadGroup, 1}});

  // Runs when the form is accepted. A refusal returns before the application has been changed.
  dialog.OnAccept([&]() -> Status {
    // What can be refused is checked before anything is stored.
    const auto saverUser = ui::ToAnsi(user.text());
    const auto saverPassword = ui::ToAnsi(password.text());
    // A conversion that fails matters only when the two texts will be stored, so the condition
    // matches the one at the end of this handler.
    if (saver.isChecked() && class56 && (!saverUser || !saverPassword)) {
      return Refusal{"The user name or password holds a character that the panel lacks."};
    }
    // This may delete objects from the application itself, not from the copy, so it must come
    // after the last check that can refuse. Answering "No" keeps the option on and does not stop
    // the other settings from being stored.
    editing.touchScreen = ApplyTouchOption(app, touch.isChecked(), [&](int screens) {
      return prompts.Ask({std::to_string(screens) +
                              " Screen(s) have Touch-screen object(s).\nPress 'Yes' to delete "
                              "Touch-screen objects in the screens.\nPress 'No' to keep "
                              "Touch-screen option selected and\nnot to delete Touch-screen "
                              "objects in the screens.",
                          "Confirmation", os::Choices::YesNo}) == os::Answer::Yes;
    });
    editing.memorySize = static_cast<model::MemorySize>(memory.currentIndex());
    editing.inputWords = static_cast<std::uint8_t>(inputs.Number().value_or(0));
    editing.outputWords = static_cast<std::uint8_t>(outputs.Number().value_or(0));
    editing.printerBaudRate = static_cast<std::uint8_t>(baud.currentIndex());
    editing.printerDataBits = static_cast<std::uint8_t>(bits.currentIndex());
    editing.printerParity = static_cast<std::uint8_t>(parity.currentIndex());
    // Limited before the value is narrowed to eight bits: an empty field gives 80, and a 0 that
    // gets this far becomes 1.
    editing.printerColumns = static_cast<std::uint8_t>(
        std::clamp<std::int64_t>(printColumns.Number().value_or(80), 1, 80));
    editing.printerLineEnd = static_cast<std::uint8_t>(lineEnd.currentIndex());
    editing.keypadQueueSize =
        static_cast<std::uint8_t>(std::clamp<std::int64_t>(queue.Number().value_or(1), 1, 4));
    editing.ignoreWhenQueueFull = static_cast<std::uint8_t>(ignore.checkedId());
    editing.floatWordOrder1 = static_cast<std::uint8_t>(floatOrder.checkedId());
    editing.screenSaverEnabled = saver.isChecked();
    // The same rule with this field's own bounds: empty gives 600, and 9000 would be stored as
    // 5400.
    editing.screenSaverSeconds =
        static_cast<int>(std::clamp<std::int64_t>(saverTime.Number().value_or(600), 1, 5400));
    editing.charactersToPrint =
        static_cast<int>(std::clamp<std::int64_t>(toPrint.Number().value_or(1590), 1, 1590));
    editing.downloadFont = font.isChecked();
    editing.downloadTagNames = tagNames.isChecked();
    editing.eraseLoggerMemory = erase.isChecked();
    // The languages may have changed in their own dialog since this one opened.
    editing.languageCount = app.unit.languageCount;
    editing.languageNames = app.unit.languageNames;
    editing.currentLanguage = app.unit.currentLanguage;
    // One assignment replaces the whole unit, so whatever must survive from the application has to
    // be in the copy by now.
    app.unit = editing;
    // Both texts are known to have converted here, because the check at the top refused otherwise.
    // With the saver off, the application keeps its earlier user and password.
    if (editing.screenSaverEnabled && class56) {
      app.screenSaverUser = *saverUser;
      app.screenSaverPassword = *saverPassword;
    }
    return {};
  });
  // The result is not needed, as the handler has already stored everything. The call returns only
  // when the dialog closes, which keeps the locals captured by reference alive for the handlers.
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::setup
