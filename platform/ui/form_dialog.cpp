/*
 * Builds a dialog from rows that callers add one by one and keeps it open until its accept
 * function succeeds. Rows go into the form that rows_ points to, so order matters: AddGroup moves
 * that pointer and its group catches what follows. AddField names a field, ties the caption to it
 * and offers it for the first focus. OK runs accept, which asks the stored function before QDialog
 * may close.
 */
#include "platform/ui/form_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvek::ui {

FormDialog::FormDialog(QWidget* parent, os::Prompts& prompts, const QString& title,
                       const QString& name)
    : QDialog(parent),
      prompts_(prompts),
      layout_(new QVBoxLayout(this)),
      rows_(new QFormLayout),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
  setObjectName(name);
  setWindowTitle(title);
  // The outer layout ends with the stretch and then the buttons; AddGroup counts back from that
  // end, so nothing else may be put after the stretch.
  layout_->addLayout(rows_);
  layout_->addStretch();
  layout_->addWidget(buttons_);
  buttons_->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons_->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  connect(buttons_, &QDialogButtonBox::accepted, this, &FormDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &FormDialog::reject);
}

QGroupBox& FormDialog::AddGroup(const QString& title, const QString& name) {
  auto* group = new QGroupBox(title);
  group->setObjectName(name);
  rows_ = new QFormLayout(group);
  // The group goes just above the stretch and the buttons: with three items in the layout the
  // first group gets index 1, with four the second gets index 2.
  layout_->insertWidget(layout_->count() - 2, group);
  return *group;
}

QLineEdit& FormDialog::AddText(const QString& label, const QString& name, int maxLength) {
  auto& field = AddRow(label, name, new QLineEdit);
  field.setMaxLength(maxLength);
  return field;
}

NumericField& FormDialog::AddNumber(const QString& label, const QString& name, os::NumberKind kind,
                                    os::NumericLimits limits, const QString& note) {
  auto* field = new NumericField(kind, std::move(limits));
  if (note.isEmpty()) return AddRow(label, name, field);

  // The field and its note share one form cell; zero margins keep the field in line with plain
  // rows, and the stretch of 1 gives it the spare width.
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field, 1);
  layout->addWidget(new QLabel(note));
  AddField(label, name, field, row);
  return *field;
}

QComboBox& FormDialog::AddChoice(const QString& label, const QString& name,
                                 const QStringList& items) {
  auto& field = AddRow(label, name, new QComboBox);
  field.addItems(items);
  return field;
}

QCheckBox& FormDialog::AddCheck(const QString& text, const QString& name) {
  return AddRow({}, name, new QCheckBox(text));
}

QButtonGroup& FormDialog::AddRadios(const QString& title, const QString& name,
                                    const QStringList& items) {
  auto* box = new QGroupBox(title);
  box->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (int index = 0; index < items.size(); ++index) {
    auto* button = new QRadioButton(items[index]);
    button->setObjectName(name + '_' + QString::number(index));
    button->setChecked(index == 0);
    group->addButton(button, index);
    layout->addWidget(button);
  }
  rows_->addRow(box);
  // With an empty list button(0) is null, which TakeFocusFirst passes over.
  TakeFocusFirst(group->button(0));
  return *group;
}

void FormDialog::AddWide(QWidget* widget) { rows_->addRow(widget); }

void FormDialog::AddField(const QString& label, const QString& name, QWidget* field, QWidget* row) {
  field->setObjectName(name);
  if (row == nullptr) row = field;
  if (label.isEmpty()) {
    rows_->addRow(row);
  } else {
    auto* caption = new QLabel(label);
    // The buddy is the field itself, even where the row is a widget wrapped around it.
    caption->setBuddy(field);
    rows_->addRow(caption, row);
  }
  TakeFocusFirst(field);
}

void FormDialog::TakeFocusFirst(QWidget* field) {
  if (firstField_ != nullptr || field == nullptr) return;
  firstField_ = field;
  field->setFocus();
}

void FormDialog::OnHelp(std::function<void()> help) {
  if (!help_) {
    QPushButton* button = buttons_->addButton(QDialogButtonBox::Help);
    button->setObjectName("help");
    // The lambda looks up help_ at the click, so a later OnHelp replaces the action without adding
    // a second button.
    connect(button, &QPushButton::clicked, this, [this] { help_(); });
  }
  help_ = std::move(help);
}

void FormDialog::accept() {
  // Without an accept function OK simply closes the dialog.
  if (!accept_ || prompts_.Report(accept_())) QDialog::accept();
}

QPushButton* DialogButton(const QString& text, const char* name) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  return label;
}

}  // namespace orvek::ui
