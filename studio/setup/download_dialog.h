// "dnld_upld_EV4": the download of the parts that the engineer checks, to a panel of the EV3 and
// later generations, with its progress and an Abort that ends it at the next answer it awaits.
#pragma once

#include <array>
#include <cstddef>

#include "studio/model/application.h"
#include "studio/setup/transfer_dialog.h"

class QCheckBox;

namespace orvek::setup {

class DownloadDialog final : public TransferDialog {
 public:
  /// The download image "dnld_ovk.ovz" has been written; `imageSize` bytes of it are the panel's.
  DownloadDialog(QWidget* parent, const TransferContext& context, const model::Application& app,
                 std::size_t imageSize);

  /// The Download button: checks the choice, then starts the transfer.
  void Start();

 private:
  void RestoreTransferDialog() override;
  void StoreChoices() override;
  void StartDownload(transfer::DownloadRequest request);
  void EnterTransfer() override;
  std::uint8_t Checked() const;
  void EnableParts();

  const model::Application& app_;
  std::size_t imageSize_;
  /// Application, Firmware, Fonts and Ladder.
  std::array<QCheckBox*, 4> parts_{};
};

/// Runs the dialog until the engineer closes it.
void ShowTransferDialogEv4(QWidget* parent, const TransferContext& context,
                           const model::Application& app, std::size_t imageSize);

}  // namespace orvek::setup
