/*
 * Compiles the application twice, as a project and then as a download, and writes the image of
 * each pass. The unit's firmware and ladder are then built and copied, with the font file, beside
 * the download image. The first failure ends the run and leaves the files of earlier steps in
 * place.
 */
#include "samples/tank/sample_files.h"

#include "platform/os/files.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/build/firmware_build.h"
#include "studio/build/toolchain.h"
#include "studio/build/unit_build.h"
#include "studio/model/memory_budget.h"

namespace orvek::samples {
namespace {

/// The length of the panel's part, which the image's first field holds.
std::size_t PanelPart(ByteView image) {
  ByteReader in(image);
  const std::uint32_t length = in.U32();
  // The length is returned as read, without a comparison with the image's size. An image too short
  // for the field counts whole as the panel's part.
  return in.Ok() ? length : image.size();
}

/// The image as the save or the download writes it, after the compile and the memory check.
Result<Bytes> Compiled(model::Application& app, appfile::OutputKind kind,
                       const appfile::ImageServices& services) {
  ORVEK_TRY(appfile::CompileApplication(app, kind, services));
  auto image = appfile::WriteApplicationImage(app, kind, services);
  ORVEK_TRY(image);
  // The check follows the writing because the panel's length is read out of the finished image; an
  // image that fails it is not returned.
  ORVEK_TRY(model::CheckApplicationMemoryFits(app, PanelPart(*image)));
  return image;
}

}  // namespace

Status WriteSampleFiles(model::Application& app, const os::Installation& installation,
                        os::Prompts& prompts, const Path& project, const Path& images) {
  appfile::PanelObjectRecords records;
  const appfile::ImageServices services{installation, records, prompts};
  const auto saved = Compiled(app, appfile::OutputKind::Project, services);
  ORVEK_TRY(saved);
  ORVEK_TRY(os::MakeFolder(project.parent_path()));
  ORVEK_TRY(os::ReplaceFile(project, *saved));

  const auto download = Compiled(app, appfile::OutputKind::Download, services);
  ORVEK_TRY(download);
  ORVEK_TRY(os::MakeFolder(images));
  ORVEK_TRY(os::ReplaceFile(images / kApplicationImage, *download));

  const auto toolchain = build::Toolchain::Find();
  ORVEK_TRY(toolchain);
  std::vector<os::Notice> notices;
  const Status built = build::BuildUnitImages(app, installation, *toolchain, nullptr, notices);
  // The notices are shown before the build's status is tested, so that a failed build still
  // reports them.
  for (const os::Notice& notice : notices) prompts.Notify(notice);
  ORVEK_TRY(built);
  const Path unit = build::LadderObjectDirectory(installation, app);
  ORVEK_TRY(os::CopyFile(unit / build::kFirmwareImage, images / kFirmwareImage));
  ORVEK_TRY(os::CopyFile(unit / build::kLadderImage, images / kLadderImage));
  return os::CopyFile(installation.WorkingFolder() / kFontImage, images / kFontImage);
}

}  // namespace orvek::samples
