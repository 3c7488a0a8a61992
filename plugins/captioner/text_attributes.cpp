/*
 * Turns a model id into its base model, replacing two ids before the lookup.
 */
#include "plugins/captioner/text_attributes.h"

namespace orvek::captioner {

plugins::ProductId TextWizardModel(plugins::ProductId id) {
  if (id == 522) id = 521;
  if (id == 515) id = 512;
  return plugins::GetBaseModelId(id);
}

}  // namespace orvek::captioner
