// The commands that build firmware and ladder logic before they go on: the download and the
// off-line simulation.
#include <QApplication>
#include <QProgressBar>
#include <QTimer>

#include "platform/os/instance.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/monitor_files.h"
#include "studio/build/firmware_build.h"
#include "studio/build/simulation.h"
#include "studio/build/unit_build.h"
#include "studio/model/memory_budget.h"
#include "studio/model/product.h"
#include "studio/setup/download_dialog.h"
#include "studio/setup/ethernet_dialog.h"
#include "studio/setup/older_download_dialog.h"
#include "studio/shell/main_window.h"

namespace orvek::studio {

namespace {

/// The steps of a build in the status bar's progress, with the window kept painted.
class StatusBarProgress : public build::BuildProgress {
 public:
  StatusBarProgress(QProgressBar& bar, bool& building) : bar_(bar), building_(building) {
    building_ = true;
    bar_.setValue(0);
    bar_.setVisible(true);
  }
  ~StatusBarProgress() override {
    bar_.setVisible(false);
    building_ = false;
  }
  void StepDone(std::size_t done, std::size_t total, std::string_view) override {
    bar_.setMaximum(static_cast<int>(total));
    bar_.setValue(static_cast<int>(done));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

 private:
  QProgressBar& bar_;
  bool& building_;
};

}  // namespace

void MainWindow::SimulateOffLine() {
  model::Application& app = *session_.App();
  if (!app.screens.HasBaseScreen()) {
    prompts_.Notify({"Screen is not defined, hence can not run simulation mode.", "Information"});
    return;
  }
  // A simulation still running holds the state folder and the close request's name: it ends
  // first, saving its state, or the new one would leave it beyond the project's reach.
  (void)os::RequestCloseAndWait(installation_, build::kSimulationTitle);
  const auto unusable = [this](const Status& why) {
    if (!why && !why.Why().text.empty()) prompts_.Report(why);
    prompts_.Notify({"Can not open downloadable file.", "Error"});
  };
  // The panel runs the images of a download: the emulated board is the panel.
  const appfile::ImageServices services{installation_, objects_, prompts_};
  if (const Status compiled =
          appfile::CompileApplication(app, appfile::OutputKind::Download, services);
      !compiled) {
    return unusable(compiled);
  }
  const auto image = appfile::WriteApplicationImage(app, appfile::OutputKind::Download, services);
  if (!image) return unusable(image);
  if (!prompts_.Report(model::CheckApplicationMemoryFits(
          app, PanelPartLength(*image).value_or(image->size())))) {
    return;
  }
  // The ladder monitor may follow the simulation's blocks.
  if (!prompts_.Report(appfile::WriteLadderBlockInfoFile(app, installation_))) return;
  const auto toolchain = build::Toolchain::Find();
  if (!prompts_.Report(toolchain)) return;
  ShowStatus("Simulating the project. Please wait...");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<os::Notice> notices;
  Status built;
  {
    StatusBarProgress progress(*progress_, building_);
    built = build::BuildSimulation(app, *image, installation_, *toolchain, &progress, notices);
  }
  QApplication::restoreOverrideCursor();
  ShowStatus("");
  if (CloseDeferredByBuild()) return;
  for (const os::Notice& notice : notices) prompts_.Notify(notice);
  // A simulation that could not be built starts nothing, not even an earlier one.
  if (!prompts_.Report(built)) return;
  prompts_.Report(os::StartProgram(
      build::SimulationCommand(app, installation_, os::ProgramPath("panel-emulator"))));
}

void MainWindow::Download() {
  model::Application& app = *session_.App();
  const auto imageSize = session_.WriteDownloadImage();
  if (!imageSize) return;
  // The older panels take their application or their PLC driver, one at a time.
  if (!app.IsEv3()) {
    ShowStatus("Downloading from Computer to unit");
    setup::ShowTransferDialog(this, MakeTransferContext(), app, *imageSize);
    ShowStatus("");
    return;
  }
  // The unit's own firmware and ladder follow the image that was just written.
  if (!build::HasReadyMadeFirmware(app.productId)) {
    // Images of an earlier build must not go with this project, whatever becomes of this build.
    if (Status removed = build::RemoveUnitImages(app, installation_); !removed) {
      prompts_.Report(removed);
      return;
    }
    std::vector<os::Notice> notices;
    ShowStatus(build::kBuildingNotice);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Status built;
    {
      StatusBarProgress bar(*progress_, building_);
      const auto toolchain = build::Toolchain::Find();
      built = toolchain ? build::BuildUnitImages(app, installation_, *toolchain, &bar, notices)
                        : Status(toolchain.Why());
    }
    QApplication::restoreOverrideCursor();
    ShowStatus("");
    if (CloseDeferredByBuild()) return;
    for (const os::Notice& notice : notices) prompts_.Notify(notice);
    // The panel must not be given this application over an earlier firmware and ladder logic.
    if (!prompts_.Report(built)) return;
  }
  if (mode_ == appfile::CommunicationMode::Ethernet) return DownloadOverEthernet(app);
  ShowStatus("Downloading from Computer to unit");
  setup::ShowTransferDialogEv4(this, MakeTransferContext(), app, *imageSize);
  ShowStatus("");
}

// The firmware and the ladder are the model folder's, where the unit's build leaves them.
void MainWindow::DownloadOverEthernet(const model::Application& app) {
  const transfer::EthernetDownload download = transfer::EthernetDownloadOf(app, installation_);
  ShowStatus("");
  setup::ShowCommDialog(this, prompts_, *transferClock_, ethernet_, setup::EthernetMode::Download,
                        download.files, download.product, download.loggerDefined);
}

bool MainWindow::CloseDeferredByBuild() {
  if (!closeAfterBuild_) return false;
  closeAfterBuild_ = false;
  QTimer::singleShot(0, this, &QWidget::close);
  return true;
}

}  // namespace orvek::studio
