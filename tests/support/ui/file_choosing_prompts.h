#pragma once

#include <optional>

#include "platform/ui/message_box_prompts.h"

namespace orvek::test {

/// Message boxes as a user sees them, and a file dialog that a test answers beforehand: it
/// chooses `next`, or cancels while that is empty.
class FileChoosingPrompts final : public ui::MessageBoxPrompts {
 public:
  std::optional<Path> ChooseFile(const os::FileRequest&) override { return next; }
  std::optional<Path> next;
};

}  // namespace orvek::test
