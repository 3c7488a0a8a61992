#pragma once

#include <optional>
#include <string>

#include "platform/os/files.h"
#include "platform/os/status.h"

namespace orvek::os {

struct Notice {
  std::string text;
  std::string caption = "Information";
};

enum class Choices { YesNo, YesNoCancel, OkCancel };
enum class Answer { Yes, No, Ok, Cancel };

struct Question {
  std::string text;
  std::string caption = "Confirmation";
  Choices choices = Choices::YesNo;
};

/// Asks for one line of project text.
struct TextRequest {
  std::string label;
  std::string caption;
  std::string proposal;
  int maxLength = 255;
  /// A password: typed, never shown.
  bool secret = false;
};

struct FileRequest {
  enum class Purpose { Open, Save };

  Purpose purpose = Purpose::Open;
  std::string caption;
  /// Such as "Projects (*.ovk);;All files (*)".
  std::string filter;
  /// The folder to start in, or the file to propose.
  Path start;
  /// Added, after a dot, to a name without one.
  std::string defaultSuffix;
};

/// The one way by which any code tells the user something or asks a question. Texts are UTF-8,
/// or Windows-1252 where they are taken from a project; the text asked for is a project's.
class Prompts {
 public:
  virtual ~Prompts() = default;

  virtual void Notify(const Notice& notice) = 0;
  virtual Answer Ask(const Question& question) = 0;
  /// None if the user cancels.
  virtual std::optional<std::string> AskText(const TextRequest& request) = 0;
  /// None if the user cancels. Saving over a file has been confirmed.
  virtual std::optional<Path> ChooseFile(const FileRequest& request) = 0;

  /// Shows the refusal, if there is one and it has a text. True for success.
  bool Report(const Status& status) {
    if (!status && !status.Why().text.empty()) Notify({status.Why().text, status.Why().caption});
    return static_cast<bool>(status);
  }

  /// True for Yes or Ok.
  bool Confirm(const Question& question) {
    const Answer answer = Ask(question);
    return answer == Answer::Yes || answer == Answer::Ok;
  }
};

}  // namespace orvek::os
