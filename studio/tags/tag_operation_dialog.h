// "tag_ops": the parameters of the tasks that write, add, subtract, set, copy and swap tags.
#pragma once

#include <optional>

#include "platform/os/prompts.h"
#include "studio/editing/tag_operations.h"
#include "studio/model/application.h"

class QWidget;

namespace orvek::tags {

/// Runs the dialog for an operation, starting from a task being edited or an empty one; the task
/// on OK, none on Cancel.
std::optional<model::Task> RunTagOperationDialog(QWidget* parent, model::Application& app,
                                                 os::Prompts& prompts, editing::TagOperation op,
                                                 const model::Task& start);

/// The operation that a task menu choice starts the dialog with; none for another choice.
std::optional<editing::TagOperation> TagOperationOfChoice(int choice);

}  // namespace orvek::tags
