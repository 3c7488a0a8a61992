#pragma once

#include <functional>

#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "platform/ui/numeric_field.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvek::ui {

/// A dialog of labelled fields, in groups if need be, above OK and Cancel. A field's name is its
/// object name; labels may mark a key with '&', which then moves to the field. The tab order is
/// the order in which fields are added, and the first one has the focus.
///
/// OK calls the accept function, and the dialog closes only when that succeeds; a refusal is shown
/// through the prompts and the dialog stays open for the user to mend it.
class FormDialog : public QDialog {
 public:
  /// `name` is the dialog's object name.
  FormDialog(QWidget* parent, os::Prompts& prompts, const QString& title, const QString& name);

  /// The rows after this go into a group box with this title, until the next one.
  QGroupBox& AddGroup(const QString& title, const QString& name = {});

  QLineEdit& AddText(const QString& label, const QString& name, int maxLength);
  /// `note`, such as "( 0 to 255 )", stands to the right of the field.
  NumericField& AddNumber(const QString& label, const QString& name, os::NumberKind kind,
                          os::NumericLimits limits = {}, const QString& note = {});
  QComboBox& AddChoice(const QString& label, const QString& name, const QStringList& items);
  QCheckBox& AddCheck(const QString& text, const QString& name);
  /// A group box of exclusive choices, whose ids in the group are the items' indexes. The box is
  /// named `name` and its buttons `name_0`, `name_1` and so on; the first one is checked.
  QButtonGroup& AddRadios(const QString& title, const QString& name, const QStringList& items);

  /// Adds a field of any other kind, which the dialog takes over.
  template <typename Field>
  Field& AddRow(const QString& label, const QString& name, Field* field) {
    AddField(label, name, field);
    return *field;
  }
  /// A widget across the whole width, such as a list or a row of buttons.
  void AddWide(QWidget* widget);

  void OnAccept(std::function<Status()> accept) { accept_ = std::move(accept); }
  /// Shows a Help button that calls `help`.
  void OnHelp(std::function<void()> help);

  /// The buttons under the fields, "ok", "cancel" and "help" by name, for a dialog to add its own.
  QDialogButtonBox& Buttons() { return *buttons_; }
  os::Prompts& Prompts() { return prompts_; }

  void accept() override;

 private:
  void AddField(const QString& label, const QString& name, QWidget* field, QWidget* row = nullptr);
  void TakeFocusFirst(QWidget* field);

  os::Prompts& prompts_;
  QVBoxLayout* layout_;
  QFormLayout* rows_;
  QDialogButtonBox* buttons_;
  QWidget* firstField_ = nullptr;
  std::function<Status()> accept_;
  std::function<void()> help_;
};

/// A button of a dialog's own that Enter does not press: Enter stays with the default button.
QPushButton* DialogButton(const QString& text, const char* name);

/// A label whose key moves to its field.
QLabel* BuddyLabel(const QString& text, QWidget* buddy);

}  // namespace orvek::ui
