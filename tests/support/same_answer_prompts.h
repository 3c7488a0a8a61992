#pragma once

#include <optional>
#include <string>

#include "platform/os/prompts.h"

namespace orvek::test {

/// A user who gives every question the same answer, reads nothing, types nothing, and chooses
/// `file` in every file dialog, or cancels it while that is empty.
class SameAnswerPrompts : public os::Prompts {
 public:
  explicit SameAnswerPrompts(os::Answer answer) : answer_(answer) {}

  void Notify(const os::Notice&) override {}
  os::Answer Ask(const os::Question&) override { return answer_; }
  std::optional<std::string> AskText(const os::TextRequest&) override { return std::nullopt; }
  std::optional<Path> ChooseFile(const os::FileRequest&) override { return file; }

  std::optional<Path> file;

 private:
  os::Answer answer_;
};

}  // namespace orvek::test
