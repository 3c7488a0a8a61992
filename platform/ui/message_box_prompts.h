#pragma once

#include "platform/os/prompts.h"

class QWidget;

namespace orvek::ui {

/// Prompts as message boxes and small dialogs, above the window that is active, or else above the
/// owner. A notice captioned "Error" carries the error icon, one captioned "Warning" the warning
/// icon, any other the information icon.
class MessageBoxPrompts : public os::Prompts {
 public:
  explicit MessageBoxPrompts(QWidget* owner = nullptr) : owner_(owner) {}

  void SetOwner(QWidget* owner) { owner_ = owner; }

  void Notify(const os::Notice& notice) override;
  os::Answer Ask(const os::Question& question) override;
  std::optional<std::string> AskText(const os::TextRequest& request) override;
  std::optional<Path> ChooseFile(const os::FileRequest& request) override;

 private:
  QWidget* Parent() const;

  QWidget* owner_;
};

}  // namespace orvek::ui
