/*
 * Joins compiling, the image code and the file calls into saving and opening a project.
 */
#include "studio/appfile/application_file.h"

#include "studio/appfile/compile.h"

namespace orvek::appfile {

Status SaveApplication(model::Application& app, const Path& file, const ImageServices& services,
                       TouchGrid grid) {
  ORVEK_TRY(CompileApplication(app, OutputKind::Project, services));
  const auto image = WriteApplicationImage(app, OutputKind::Project, services, grid);
  ORVEK_TRY(image);
  return os::ReplaceFile(file, *image);
}

Result<OpenedImage> OpenApplication(const Path& file, const ImageServices& services) {
  const auto bytes = os::ReadFile(file);
  ORVEK_TRY(bytes);
  // False means not an upload, so names come from the file's trailer when it has one.
  return ReadApplicationImage(*bytes, false, services);
}

}  // namespace orvek::appfile
