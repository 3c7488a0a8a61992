/*
 * Checks the typed information completely before it touches the application, so a refusal leaves
 * the old values in place.
 */
#include "studio/shell/application_information.h"

namespace orvek::studio {

Status StoreApplicationInformation(model::Application& app, const ApplicationInformation& typed) {
  if (!typed.description) {
    return Refusal{"The description holds a character that the panel lacks."};
  }
  // A length equal to the limit passes; the test above makes this dereference valid.
  if (typed.description->size() > model::kMaxDescriptionLength) {
    return Refusal{"The description can have at most 500 characters."};
  }
  if (!typed.title || !typed.author || !typed.uploadPassword) {
    return Refusal{"The title, author or password holds a character that the panel lacks."};
  }
  app.title = *typed.title;
  app.author = *typed.author;
  app.uploadPassword = *typed.uploadPassword;
  app.description = *typed.description;
  return {};
}

}  // namespace orvek::studio
