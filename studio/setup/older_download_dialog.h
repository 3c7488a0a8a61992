// "dnld_upld": the download to a panel before the EV3 generation, of its application or of the
// PLC driver that it runs, over the serial port.
#pragma once

#include <cstddef>

#include "studio/model/application.h"
#include "studio/setup/transfer_dialog.h"

class QRadioButton;

namespace orvek::setup {

class OlderDownloadDialog final : public TransferDialog {
 public:
  /// The download image "dnld_ovk.ovz" has been written; `imageSize` bytes of it are the panel's.
  OlderDownloadDialog(QWidget* parent, const TransferContext& context,
                      const model::Application& app, std::size_t imageSize);

  /// The Download button: the chosen image goes, and the dialog waits for its end.
  void Start();

 private:
  void RestoreTransferDialog() override;

  const model::Application& app_;
  std::size_t imageSize_;
  QRadioButton* firmware_ = nullptr;
  QRadioButton* application_ = nullptr;
};

/// Runs the dialog until the engineer closes it.
void ShowTransferDialog(QWidget* parent, const TransferContext& context,
                        const model::Application& app, std::size_t imageSize);

}  // namespace orvek::setup
