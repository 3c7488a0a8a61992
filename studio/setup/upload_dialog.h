// "dnld_upld_EV3" in upload mode: the application that a panel holds, and on request its logged
// data, brought back and opened as the current project.
#pragma once

#include <functional>

#include "studio/model/application.h"
#include "studio/setup/transfer_dialog.h"
#include "studio/transfer/receiver.h"

class QComboBox;

namespace orvek::setup {

/// What the upload asks of the program that holds the project, on the user-interface thread.
struct UploadHost {
  /// Whether a project is open.
  std::function<bool()> projectOpen;
  /// Closes it, asking first where it changed; false when the user cancelled.
  std::function<bool()> closeProject;
  /// Opens the uploaded image as a new, untitled project; none when it cannot be read.
  std::function<const model::Application*(const Path& image)> openUpload;
  /// The model whose answers pace the upload's first reads: the project last created or opened.
  model::ProductId pacingProduct = 0;
};

class UploadDialog final : public TransferDialog {
 public:
  UploadDialog(QWidget* parent, const TransferContext& context, UploadHost host);

  /// The Upload button: closes the open project, then starts the transfer.
  void Start();

 private:
  void RestoreTransferDialog() override;
  void StartUpload(transfer::UploadKind kind);
  /// Opens the uploaded image as the project; a failure shows the text of the link it came over.
  void Opened(bool withLoggedData, transfer::LinkKind link);

  UploadHost host_;
  QComboBox* kind_ = nullptr;
};

void ShowTransferDialogEv3(QWidget* parent, const TransferContext& context, UploadHost host);

}  // namespace orvek::setup
