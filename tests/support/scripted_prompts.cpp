/*
 * Answers the program's questions from one queue that the test fills beforehand. Ask, AskText and
 * ChooseFile each take the front reply through NextReply, so replies must be queued in the order
 * in which the questions come. Ask and AskText also record what they show by way of Notify, while
 * ChooseFile records nothing.
 */
#include "tests/support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <utility>

namespace orvek::test {

ScriptedPrompts::~ScriptedPrompts() {
  EXPECT_TRUE(replies_.empty()) << replies_.size() << " answers were never asked for";
}

std::vector<std::string> ScriptedPrompts::TakeShown() { return std::exchange(shown_, {}); }

template <typename Wanted>
std::optional<Wanted> ScriptedPrompts::NextReply(const std::string& question) {
  if (replies_.empty()) {
    ADD_FAILURE() << "unexpected question: " << question;
    return std::nullopt;
  }
  const auto reply = std::move(replies_.front());
  replies_.pop_front();
  if (const auto* wanted = std::get_if<Wanted>(&reply)) return *wanted;

  // The reply is already used up here. WillCancel queues an Answer whatever the question's type,
  // so a Cancel yields nullopt without failing, while another mismatch fails the test.
  const auto* answer = std::get_if<os::Answer>(&reply);
  EXPECT_TRUE(answer && *answer == os::Answer::Cancel) << "wrong kind of answer to: " << question;
  return std::nullopt;
}

void ScriptedPrompts::Notify(const os::Notice& notice) {
  shown_.push_back(notice.text);
  caption_ = notice.caption;
}

os::Answer ScriptedPrompts::Ask(const os::Question& question) {
  Notify({question.text, question.caption});
  return NextReply<os::Answer>(question.text).value_or(os::Answer::Cancel);
}

std::optional<std::string> ScriptedPrompts::AskText(const os::TextRequest& request) {
  Notify({request.label, request.caption});
  return NextReply<std::string>(request.label);
}

std::optional<Path> ScriptedPrompts::ChooseFile(const os::FileRequest& request) {
  return NextReply<Path>(request.caption);
}

}  // namespace orvek::test
