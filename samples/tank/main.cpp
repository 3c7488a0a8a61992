// Makes the sample plant in an installation of its own, filled from what the build ships: its
// ladder block, its project file and the images of its download.

#include <cstdio>

#include "samples/tank/sample_files.h"
#include "samples/tank/tank_ladder.h"
#include "samples/tank/tank_project.h"

namespace {

/// The sample asks nothing; what it is told goes to the standard error.
class NoticesToStandardError final : public orvek::os::Prompts {
 public:
  void Notify(const orvek::os::Notice& notice) override {
    std::fprintf(stderr, "%s: %s\n", notice.caption.c_str(), notice.text.c_str());
  }
  orvek::os::Answer Ask(const orvek::os::Question& question) override {
    std::fprintf(stderr, "%s (answered No)\n", question.text.c_str());
    return orvek::os::Answer::No;
  }
  std::optional<std::string> AskText(const orvek::os::TextRequest&) override {
    return std::nullopt;
  }
  std::optional<orvek::Path> ChooseFile(const orvek::os::FileRequest&) override {
    return std::nullopt;
  }
};

/// The sample is the same whenever it is made.
constexpr orvek::os::DateTime kMadeOn{.year = 2026, .month = 12, .day = 1, .weekday = 2};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_tank_sample HOME SHIPPED PROJECT IMAGES\n");
    return 2;
  }
  using namespace orvek;
  NoticesToStandardError prompts;
  const auto fail = [](const Refusal& why) {
    std::fprintf(stderr, "The sample plant was not made: %s\n", why.text.c_str());
    return 1;
  };
  const Result<os::Installation> installation = os::Installation::Open(argv[1], argv[2]);
  if (!installation) return fail(installation.Why());
  if (Status stored = samples::StoreTankLadder(*installation, samples::kTankProduct); !stored) {
    return fail(stored.Why());
  }
  Result<model::Application> app = samples::MakeTankProject(*installation, prompts, kMadeOn);
  if (!app) return fail(app.Why());
  if (Status written = samples::WriteSampleFiles(*app, *installation, prompts, argv[3], argv[4]);
      !written) {
    return fail(written.Why());
  }
  return 0;
}
