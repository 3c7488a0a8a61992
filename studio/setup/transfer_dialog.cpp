/*
 * Runs one panel transfer at a time on a worker thread while the dialog stays responsive on the
 * user-interface thread. StartWorker makes the session and the thread; the worker opens the link,
 * runs the given work and reports through PostedView, whose calls wait in the dialog's event
 * queue. The last call it queues is Finished, which joins the thread, drops the session, hands the
 * outcome to the caller and restores the controls. A non-null worker_ is the busy mark, so it is
 * set and cleared on the dialog's thread. Build must come before whatever touches a widget, since
 * the constructor creates none.
 */
#include "studio/setup/transfer_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QThread>
#include <QTransform>
#include <QVBoxLayout>

#include "platform/os/text.h"
#include "platform/ui/shown_text.h"
#include "studio/setup/com_port_dialog.h"
#include "studio/setup/model_pictures.h"
#include "studio/transfer/usb_link.h"

namespace orvek::setup {

// Keeps just a width in pixels and a side. Painting reads both, so a change has to end in update()
// to be seen.
class TransferProgressBar : public QWidget {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 7;

  TransferProgressBar() {
    setObjectName("999");
    setFixedSize(kWidth, kHeight);
  }

  /// The share of the frames, drawn as twice its percentage in pixels.
  void DrawTransferProgress(unsigned frame, unsigned total, bool fromRight) {
    // A total of 0 gives an empty bar instead of a division by zero, and 100.0 keeps the
    // arithmetic in floating point.
    const double percent = total == 0 ? 0.0 : 100.0 * frame / total;
    // Frame 50 of 200 is 25 percent, hence 50 pixels. A frame number past the total stops at the
    // full 200.
    width_ = std::min(kWidth, static_cast<int>(2 * percent));
    fromRight_ = fromRight;
    update();
  }
  void Clear() {
    width_ = 0;
    update();
  }
  int Filled() const { return width_; }
  bool FromRight() const { return fromRight_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The trough: a light field in a grey frame, so that an empty bar shows where it will grow.
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws its right and bottom edges one pixel outside the rectangle, so it is
    // shrunk by one to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (width_ == 0) return;
    // Filling 50 pixels from the right starts at 150 and ends at the widget's right edge.
    const int left = fromRight_ ? kWidth - width_ : 0;
    // Top 1 and height 5 leave the frame's upper and lower lines visible in the height of 7.
    painter.fillRect(QRect(left, 1, width_, 5), QColor(128, 0, 0));
  }

 private:
  int width_ = 0;
  bool fromRight_ = false;
};

namespace {

/// The link of a session that opens its own ports.
class NoLink final : public transfer::Link {
 public:
  // Anything sent before the worker has installed its own link fails here instead of reaching a
  // null link.
  Status Write(ByteView) override { return Failure("no port"); }
  Bytes Read(std::size_t, os::Duration) override { return {}; }
  void DiscardInput() override {}
};

}  // namespace

/// The worker's view of the dialog: every call is queued to the dialog's thread.
class TransferDialog::PostedView final : public transfer::TransferView {
 public:
  explicit PostedView(TransferDialog& dialog) : dialog_(dialog) {}

  void ShowStatus(std::string_view text) override {
    // The text is copied because the view may point at memory that is gone by the time the queued
    // call runs.
    Post([text = std::string(text)](TransferDialog& d) { d.ShowStatus(ui::ShownText(text)); });
  }
  void ShowProgress(unsigned frame, unsigned total, bool upload) override {
    // An upload is what makes the bar grow from the right.
    Post([=](TransferDialog& d) { d.progress_->DrawTransferProgress(frame, total, upload); });
  }
  void ClearProgress() override {
    Post([](TransferDialog& d) { d.progress_->Clear(); });
  }
  void ShowModel(model::ProductId product) override {
    Post([product](TransferDialog& d) { d.ShowModel(product, false); });
  }
  void Post(std::function<void(TransferDialog&)> call) {
    TransferDialog* dialog = &dialog_;
    // The queued connection defers the call even when the caller is already on the dialog's
    // thread. Calls run in the order they were posted, and Qt drops those still pending when the
    // dialog is destroyed.
    QMetaObject::invokeMethod(
        dialog, [dialog, call = std::move(call)] { call(*dialog); }, Qt::QueuedConnection);
  }

 private:
  TransferDialog& dialog_;
};

Result<std::unique_ptr<transfer::Link>> SerialTransferPorts::OpenDownloadPort(
    int portIndex, model::ProductId product) {
  // The index counts from 0 and the device numbers from 1, so index 0 asks for device 1.
  return transfer::OpenDownloadPort(installation_.PortDevice(portIndex + 1), product);
}

Result<std::unique_ptr<transfer::Link>> SerialTransferPorts::OpenUsbDevice() {
  return transfer::OpenUsbDevice(installation_.Home());
}

Result<std::unique_ptr<transfer::Link>> SerialTransferPorts::OpenUploadPort(int portIndex,
                                                                            int baudRate) {
  return transfer::OpenUploadPort(installation_.PortDevice(portIndex + 1), baudRate);
}

QString PortName(int portIndex) { return QString("COM%1").arg(portIndex + 1); }

// context_ is const, but its members are references, so changes to the choices reach the caller's
// own object. The view only stores the reference to this dialog, which is still under construction
// here.
TransferDialog::TransferDialog(QWidget* parent, const TransferContext& context, bool upload)
    : QDialog(parent), context_(context), upload_(upload), view_(new PostedView(*this)) {
  setWindowTitle(upload ? "Uploading from unit to Computer" : "Downloading from Computer to unit");
}

TransferDialog::~TransferDialog() {
  // Only when the program ends under a running transfer: it gives up at its next read.
  if (session_) session_->RequestAbort();
  // The worker uses session_, view_ and noLink_, so it must have ended before the members are
  // destroyed.
  if (worker_) worker_->wait();
}

void TransferDialog::Build(QGridLayout* choices) {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  picture_ = new QLabel;
  picture_->setObjectName("picture");
  picture_->setMinimumSize(96, 72);
  picture_->setAlignment(Qt::AlignCenter);
  // No model is known until one is shown: a download's at once, an upload's once the panel names
  // it.
  picture_->hide();
  top->addWidget(picture_);
  top->addLayout(choices, 1);
  layout->addLayout(top);
  layout->addLayout(BuildPortRow());

  status_ = new QLabel;
  status_->setObjectName("804");
  status_->setAlignment(Qt::AlignCenter);
  status_->setWordWrap(true);
  status_->setMinimumSize(420, 80);
  status_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(status_);
  progress_ = new TransferProgressBar;
  layout->addWidget(progress_, 0, Qt::AlignCenter);
  layout->addLayout(BuildButtons());

  // Start and Help get no handler here; only the controls that behave alike in both dialogs are
  // connected.
  connect(portButton_, &QPushButton::clicked, this, [this] { ChoosePort(); });
  connect(mode_, &QComboBox::currentIndexChanged, this, [this](int index) { ModeChanged(index); });
  connect(close_, &QPushButton::clicked, this, [this] { reject(); });
  connect(abort_, &QPushButton::clicked, this, [this] { Abort(); });
}

QHBoxLayout* TransferDialog::BuildPortRow() {
  auto* row = new QHBoxLayout;
  portButton_ = new QPushButton("Communication &Port");
  portButton_->setObjectName("805");
  portName_ = new QLabel(PortName(context_.choices.portIndex));
  portName_->setObjectName("806");
  row->addWidget(portButton_);
  row->addWidget(portName_, 1);
  modeLabel_ = new QLabel("&Mode");
  modeLabel_->setObjectName("401");
  mode_ = new QComboBox;
  mode_->setObjectName("402");
  modeLabel_->setBuddy(mode_);
  row->addWidget(modeLabel_);
  row->addWidget(mode_);
  // The order fixes the meaning of the index: 0 is serial and 1 is USB in ModeChanged, StartWorker
  // and RestoreTransferDialog.
  mode_->addItem("Serial");
  mode_->addItem("USB");
  mode_->setCurrentIndex(context_.choices.mode == transfer::LinkKind::Usb ? 1 : 0);
  return row;
}

QHBoxLayout* TransferDialog::BuildButtons() {
  auto* row = new QHBoxLayout;
  start_ = new QPushButton(upload_ ? "&Upload" : "&Download");
  start_->setObjectName("807");
  start_->setDefault(true);
  abort_ = new QPushButton("&Abort");
  abort_->setObjectName("216");
  close_ = new QPushButton("&Close");
  close_->setObjectName("808");
  help_ = new QPushButton("&Help");
  help_->setObjectName("help");
  for (QPushButton* button : {start_, abort_, close_, help_}) {
    // Without auto-default, a focused button does not take the default role away from Start.
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  abort_->hide();
  return row;
}

QString TransferDialog::StatusText() const { return status_->text(); }

void TransferDialog::ShowStatus(const QString& text) {
  status_->setText(text);
  if (isVisible()) return;
  // The opening text keeps the lines it was written in; later ones fit the width it set.
  int widest = 0;
  for (const QString& line : text.split('\n')) {
    widest = std::max(widest, status_->fontMetrics().horizontalAdvance(line.trimmed()));
  }
  // With a widest line of 500 pixels, a frame of 1 and an average character of 7, the minimum
  // becomes 500 + 2 + 14 = 516. It never shrinks below the width already set.
  const int margins = 2 * status_->frameWidth() + 2 * status_->fontMetrics().averageCharWidth();
  status_->setMinimumWidth(std::max(status_->minimumWidth(), widest + margins));
}

// The accessible name is the type index plus 501 for a vertical picture and 701 otherwise: index 3
// gives 504 or 704.
void TransferDialog::ShowModel(model::ProductId product, bool vertical) {
  QPixmap picture = DrawModelPicture(model::TypeIndexOf(product), 96);
  if (vertical) picture = picture.transformed(QTransform().rotate(90));
  picture_->setPixmap(picture);
  picture_->show();
  // The picture's control carries the model's number, as the dialogs' templates do.
  picture_->setAccessibleName(
      QString::number((vertical ? 501 : 701) + model::TypeIndexOf(product)));
}

void TransferDialog::ChoosePort() {
  ShowComPortDialog(this, context_.choices.portIndex);
  portName_->setText(PortName(context_.choices.portIndex));
}

void TransferDialog::ModeChanged(int index) {
  context_.choices.mode = index == 1 ? transfer::LinkKind::Usb : transfer::LinkKind::Serial;
  const bool serial = index == 0;
  portButton_->setEnabled(serial);
  portName_->setEnabled(serial);
}

// Disabling the whole dialog blocks a second start until EnterTransfer or RestoreTransferDialog
// enables it again. Focus moves first, because a disabled widget cannot take it.
void TransferDialog::HoldForStart() {
  start_->setEnabled(false);
  start_->hide();
  close_->setFocus();
  setEnabled(false);
}

// The worker posts this only when StartWorker was given an opener. The dialog is enabled as a
// whole first, then the controls that must rest are disabled one by one.
void TransferDialog::EnterTransfer() {
  setEnabled(true);
  abort_->show();
  abort_->setEnabled(true);
  for (QWidget* control : {static_cast<QWidget*>(portButton_), static_cast<QWidget*>(close_),
                           static_cast<QWidget*>(help_), static_cast<QWidget*>(modeLabel_),
                           static_cast<QWidget*>(mode_)}) {
    control->setEnabled(false);
  }
  abort_->setFocus();
}

// Undoes both HoldForStart and EnterTransfer, so it serves a transfer that ended as well as one
// whose link never opened.
void TransferDialog::RestoreTransferDialog() {
  start_->setEnabled(true);
  start_->show();
  setEnabled(true);
  abort_->hide();
  for (QWidget* control : {static_cast<QWidget*>(close_), static_cast<QWidget*>(help_),
                           static_cast<QWidget*>(modeLabel_), static_cast<QWidget*>(mode_)}) {
    control->setEnabled(true);
  }
  // The port controls follow the mode instead of simply coming back: with USB chosen they stay
  // disabled.
  const bool serial = mode_->currentIndex() == 0;
  portButton_->setEnabled(serial);
  portName_->setEnabled(serial);
  start_->setText(upload_ ? "&Upload" : "&Download");
}

void TransferDialog::StartWorker(Opener open, Work work, std::function<void(const Status&)> done) {
  noLink_ = std::make_unique<NoLink>();
  // The mode is read here, before the thread starts, because the worker must not touch a widget.
  const auto kind =
      mode_->currentIndex() == 1 ? transfer::LinkKind::Usb : transfer::LinkKind::Serial;
  session_ = std::make_unique<transfer::TransferSession>(*noLink_, context_.clock, *view_, kind);
  done_ = std::move(done);
  worker_.reset(QThread::create([this, open = std::move(open), work = std::move(work)] {
    std::unique_ptr<transfer::Link> link;
    if (open) {
      auto opened = open();
      if (!opened) {
        view_->ShowStatus(opened.Why().text);
        // The outcome is copied, since the queued call runs after the worker's locals are gone. A
        // failed opening still goes through Finished, and the work is not run.
        const Status outcome = opened.Why();
        view_->Post([outcome](TransferDialog& dialog) { dialog.Finished(outcome); });
        return;
      }
      link = std::move(*opened);
      session_->UseLink(*link);
      view_->Post([](TransferDialog& dialog) { dialog.EnterTransfer(); });
    }
    const Status outcome = work(*session_);
    // The port closes on the thread that opened it.
    session_->UseLink(*noLink_);
    link.reset();
    view_->Post([outcome](TransferDialog& dialog) { dialog.Finished(outcome); });
  }));
  worker_->start();
  // QThread::start returns nothing; a thread that is neither running nor finished did not start.
  // The callback is then dropped without a call, and the prompt is the only report.
  if (!worker_->isRunning() && !worker_->isFinished()) {
    worker_.reset();
    session_.reset();
    done_ = nullptr;
    context_.prompts.Notify({"CreateThread failed.", "main"});
    RestoreTransferDialog();
  }
}

void TransferDialog::Finished(const Status& outcome) {
  // The worker posted this call from inside its own function and may still be returning. A QThread
  // must not be destroyed while it runs.
  worker_->wait();
  worker_.reset();
  session_.reset();
  // The callback is taken out before it is called, so it runs once, and Busy() is already false
  // when it does.
  if (auto done = std::exchange(done_, nullptr)) done(outcome);
  RestoreTransferDialog();
}

// This only asks. The controls stay as they are until the worker gives up and its queued Finished
// arrives.
void TransferDialog::Abort() {
  if (!session_) return;
  session_->RequestAbort();
  if (upload_) ShowStatus("Aborting upload operation, Please wait...");
}

void TransferDialog::reject() {
  // The choices are stored even when the closing is then refused.
  StoreChoices();
  if (Busy()) return;
  QDialog::reject();
}

}  // namespace orvek::setup
