// Writes the template of the screen saver's password screen with the application writer, into the
// working folder of the installation that the build ships.

#include <cstdio>

#include "platform/os/files.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/appfile/password_screen.h"

namespace {

/// The template asks nothing: a question would be a fault of its own.
class NoPrompts final : public orvek::os::Prompts {
 public:
  void Notify(const orvek::os::Notice&) override {}
  orvek::os::Answer Ask(const orvek::os::Question&) override { return orvek::os::Answer::No; }
  std::optional<std::string> AskText(const orvek::os::TextRequest&) override {
    return std::nullopt;
  }
  std::optional<orvek::Path> ChooseFile(const orvek::os::FileRequest&) override {
    return std::nullopt;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_password_screen HOME SHIPPED OUTPUT\n");
    return 2;
  }
  using namespace orvek;
  const Result<os::Installation> installation = os::Installation::Open(argv[1], argv[2]);
  if (!installation) {
    std::fprintf(stderr, "%s\n", installation.Why().text.c_str());
    return 1;
  }
  appfile::PanelObjectRecords records;
  NoPrompts prompts;
  const appfile::ImageServices services{*installation, records, prompts};
  const Result<Bytes> image = appfile::WriteApplicationImage(
      appfile::MakePasswordScreenTemplate(), appfile::OutputKind::Project, services);
  const Status written = image ? os::ReplaceFile(argv[3], *image) : Status(image.Why());
  if (!written) {
    std::fprintf(stderr, "%s\n", written.Why().text.c_str());
    return 1;
  }
  return 0;
}
