/*
 * Puts each prompt to the user as a modal Qt dialog that lives on the stack, has its parent chosen
 * by Parent() and is run by RunModalDialog. Captions and labels are decoded by ShownText, while
 * the text being edited goes in through FromAnsi and comes back through ToAnsi. A cancelled text
 * or file request gives nullopt; a question gives the answer that AnswerFor makes of the button
 * pressed.
 */
#include "platform/ui/message_box_prompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QValidator>

#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"

namespace orvek::ui {
namespace {

QMessageBox::Icon IconFor(std::string_view caption) {
  if (caption == "Error") return QMessageBox::Critical;
  return caption == "Warning" ? QMessageBox::Warning : QMessageBox::Information;
}

QMessageBox::StandardButtons ButtonsFor(os::Choices choices) {
  switch (choices) {
    case os::Choices::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case os::Choices::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case os::Choices::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

/// A question of Yes and No has no third answer: neither Escape nor the window's close box answers
/// it, so that a key pressed by the way never stands for No.
class OnlyItsButtonsAnswer : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      // An ignored close event leaves the window open; returning true only keeps the box from
      // seeing the event, which would still count as accepted.
      event->ignore();
      return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

os::Answer AnswerFor(int button) {
  switch (button) {
    case QMessageBox::Yes:
      return os::Answer::Yes;
    case QMessageBox::No:
      return os::Answer::No;
    case QMessageBox::Ok:
      return os::Answer::Ok;
    default:
      return os::Answer::Cancel;
  }
}

/// Project texts can hold only what Windows-1252 has.
class AnsiValidator : public QValidator {
 public:
  using QValidator::QValidator;

  // The state is never Intermediate, so an edit with one character outside the set is refused at
  // once. An empty text converts to an empty string and is acceptable.
  State validate(QString& input, int&) const override {
    return ToAnsi(input) ? Acceptable : Invalid;
  }
};

}  // namespace

// Worked out anew for each prompt, since the window in front changes. The modal dialog comes
// first, so that a prompt raised from it stands above it. The result is null when there is no
// owner either, and RunModalDialog then does no centring.
QWidget* MessageBoxPrompts::Parent() const {
  if (QWidget* active = QApplication::activeModalWidget()) return active;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return owner_;
}

void MessageBoxPrompts::Notify(const os::Notice& notice) {
  QMessageBox box(IconFor(notice.caption), ShownText(notice.caption), ShownText(notice.text),
                  QMessageBox::Ok, Parent());
  box.setObjectName("notice");
  RunModalDialog(box, BottomEdge::Free);
}

os::Answer MessageBoxPrompts::Ask(const os::Question& question) {
  QMessageBox box(QMessageBox::Question, ShownText(question.caption), ShownText(question.text),
                  ButtonsFor(question.choices), Parent());
  box.setObjectName("question");
  OnlyItsButtonsAnswer onlyButtons;
  if (question.choices == os::Choices::YesNo) {
    // The flags ask the window system for a frame without a close button; the filter stops Escape
    // and a close request that still arrives.
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    box.installEventFilter(&onlyButtons);
  }
  return AnswerFor(RunModalDialog(box, BottomEdge::Free));
}

std::optional<std::string> MessageBoxPrompts::AskText(const os::TextRequest& request) {
  QDialog dialog(Parent());
  dialog.setObjectName("text_request");
  dialog.setWindowTitle(ShownText(request.caption));
  auto* field = new QLineEdit(FromAnsi(request.proposal));
  field->setObjectName("text");
  field->setMaxLength(request.maxLength);
  if (request.secret) field->setEchoMode(QLineEdit::Password);
  field->setValidator(new AnsiValidator(field));
  field->selectAll();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  auto* layout = new QFormLayout(&dialog);
  layout->addRow(ShownText(request.label), field);
  layout->addRow(buttons);
  field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 32);
  if (RunModalDialog(dialog, BottomEdge::Free) != QDialog::Accepted) return std::nullopt;
  // An empty string here means OK on an empty field, unlike the nullopt of a cancelled dialog.
  return ToAnsi(field->text());
}

std::optional<Path> MessageBoxPrompts::ChooseFile(const os::FileRequest& request) {
  const bool saving = request.purpose == os::FileRequest::Purpose::Save;
  QFileDialog dialog(Parent(), ShownText(request.caption), FromPath(request.start),
                     ShownText(request.filter));
  dialog.setObjectName("file_request");
  // Qt's own dialog is a widget like the others, so RunModalDialog can centre it in the same way.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving may name a file that does not exist yet; opening must pick one that does.
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(ShownText(request.defaultSuffix));
  if (RunModalDialog(dialog, BottomEdge::Free) != QDialog::Accepted ||
      dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return ToPath(dialog.selectedFiles().front());
}

}  // namespace orvek::ui
