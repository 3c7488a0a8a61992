// What the download and upload dialogs share: the ports they open, the choices they keep between
// openings, the worker that runs a transfer while the dialog stays responsive, and the controls
// that a transfer disables and restores.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QDialog>

#include "platform/os/clock.h"
#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/model/product.h"
#include "studio/transfer/link.h"
#include "studio/transfer/sender.h"
#include "studio/transfer/session.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QThread;

namespace orvek::setup {

/// How a transfer reaches the panel: tests put a panel of their own behind it.
class TransferPorts {
 public:
  virtual ~TransferPorts() = default;

  /// The port of a download, set up for the model; `portIndex` 0 is COM1.
  virtual Result<std::unique_ptr<transfer::Link>> OpenDownloadPort(int portIndex,
                                                                   model::ProductId product) = 0;
  /// The port of an upload, at one of the rates that an upload tries.
  virtual Result<std::unique_ptr<transfer::Link>> OpenUploadPort(int portIndex, int baudRate) = 0;
  /// The panel's USB device; refused with the text that the transfer shows.
  virtual Result<std::unique_ptr<transfer::Link>> OpenUsbDevice() = 0;
};

/// The serial ports COM1 to COM31, where the installation finds them.
class SerialTransferPorts final : public TransferPorts {
 public:
  explicit SerialTransferPorts(const os::Installation& installation)
      : installation_(installation) {}

  Result<std::unique_ptr<transfer::Link>> OpenDownloadPort(int portIndex,
                                                           model::ProductId product) override;
  Result<std::unique_ptr<transfer::Link>> OpenUploadPort(int portIndex, int baudRate) override;
  Result<std::unique_ptr<transfer::Link>> OpenUsbDevice() override;

 private:
  const os::Installation& installation_;
};

/// What the transfer dialogs keep for the rest of the run; they change it as the user does.
struct TransferChoices {
  int portIndex = 0;  ///< 0 is COM1.
  transfer::LinkKind mode = transfer::LinkKind::Serial;
  /// `DownloadOption` bits; back to the default when a project closes.
  std::uint8_t downloadOptions = transfer::kDefaultDownloadOptions;
};

struct TransferContext {
  const os::Installation& installation;
  os::Prompts& prompts;
  /// The transfers' waits and time-outs run on it.
  os::Clock& clock;
  TransferPorts& ports;
  TransferChoices& choices;
};

/// The thin bar under the status line: downloads grow it from the left, uploads from the right.
class TransferProgressBar;

/// A dialog that runs one transfer at a time on a worker thread. The worker reaches the dialog
/// only through queued calls, so every widget is touched on the user-interface thread alone.
class TransferDialog : public QDialog {
 public:
  ~TransferDialog() override;

  /// Whether a transfer is running; the dialog does not close meanwhile.
  bool Busy() const { return worker_ != nullptr; }
  QString StatusText() const;

  /// Close and Escape: refused while a transfer runs, whose worker still reports to the dialog.
  void reject() override;

 protected:
  TransferDialog(QWidget* parent, const TransferContext& context, bool upload);

  /// The controls of both dialogs around `choices`, a grid that each fills with its own.
  void Build(QGridLayout* choices);
  void ShowStatus(const QString& text);
  /// The model's picture, as the application or the upload names it.
  void ShowModel(model::ProductId product, bool vertical);

  using Opener = std::function<Result<std::unique_ptr<transfer::Link>>()>;
  using Work = std::function<Status(transfer::TransferSession&)>;
  /// Opens the link with `open` on the worker, which owns it to its end, and runs `work` there with
  /// a session over it; an upload, which opens its own ports, has no opener. `done` follows on
  /// this thread with the outcome, before the dialog is restored.
  void StartWorker(Opener open, Work work, std::function<void(const Status&)> done);
  /// Once the link is open: only Abort, and the status, move.
  virtual void EnterTransfer();
  /// After a transfer, or a start that did not get as far.
  virtual void RestoreTransferDialog();
  virtual void StoreChoices() {}
  /// Before a transfer starts: Start gone, Close focused, the dialog held.
  void HoldForStart();

  const TransferContext context_;
  const bool upload_;
  QLabel* status_ = nullptr;
  TransferProgressBar* progress_ = nullptr;
  QLabel* picture_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* abort_ = nullptr;
  QPushButton* portButton_ = nullptr;
  QLabel* portName_ = nullptr;
  QLabel* modeLabel_ = nullptr;
  QComboBox* mode_ = nullptr;

 private:
  class PostedView;

  QHBoxLayout* BuildPortRow();
  QHBoxLayout* BuildButtons();
  void ChoosePort();
  void ModeChanged(int index);
  void Finished(const Status& outcome);
  void Abort();

  std::unique_ptr<PostedView> view_;
  /// The session's link until the worker has opened its own.
  std::unique_ptr<transfer::Link> noLink_;
  std::unique_ptr<transfer::TransferSession> session_;
  std::function<void(const Status&)> done_;
  /// A thread of the toolkit's, as a serial port needs.
  std::unique_ptr<QThread> worker_;
};

/// The port name that the dialogs show, such as "COM1".
QString PortName(int portIndex);

}  // namespace orvek::setup
