// The title, author, upload password and description of the open application, as its
// information dialog sets them.
#pragma once

#include <optional>
#include <string>

#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::studio {

/// What the user typed; none for a text holding a character that the panel lacks.
struct ApplicationInformation {
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::optional<std::string> uploadPassword;
  std::optional<std::string> description;
};

/// Stores the information, or refuses it whole and changes nothing.
Status StoreApplicationInformation(model::Application& app, const ApplicationInformation& typed);

}  // namespace orvek::studio
