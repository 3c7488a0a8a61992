#pragma once

#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "platform/os/prompts.h"

namespace orvek::test {

/// A user who answers as a test has said beforehand. A question without an answer fails the test
/// and is cancelled; an answer that nobody asked for fails it at the end.
class ScriptedPrompts : public os::Prompts {
 public:
  ~ScriptedPrompts() override;

  void WillAnswer(os::Answer answer) { replies_.emplace_back(answer); }
  void WillType(std::string text) { replies_.emplace_back(std::move(text)); }
  void WillChoose(Path file) { replies_.emplace_back(std::move(file)); }
  void WillCancel() { WillAnswer(os::Answer::Cancel); }

  /// The texts of the notices and questions since the last call.
  std::vector<std::string> TakeShown();
  /// The text shown last; empty if there is none.
  std::string Last() const { return shown_.empty() ? "" : shown_.back(); }
  const std::string& LastCaption() const { return caption_; }

  void Notify(const os::Notice& notice) override;
  os::Answer Ask(const os::Question& question) override;
  std::optional<std::string> AskText(const os::TextRequest& request) override;
  std::optional<Path> ChooseFile(const os::FileRequest& request) override;

 private:
  template <typename Wanted>
  std::optional<Wanted> NextReply(const std::string& question);

  std::deque<std::variant<os::Answer, std::string, Path>> replies_;
  std::vector<std::string> shown_;
  std::string caption_;
};

}  // namespace orvek::test
