// One state of a word button: its label strip, its shape or picture and its caption, as the
// sheet's previews, the editor and the panel's pictures show it, and the caption and label boxes
// that the panel record takes from it.
#pragma once

#include "plugins/common/plugin_host.h"
#include "plugins/cyclekey/word_button_settings.h"

namespace orvek::cyclekey {

/// The panel font of a font code, and the cell that the box computation counts with.
ORVEK_PLUGIN_EXPORT formats::FontSize FontOfCode(int code);

/// The parts of a button drawn into `button`.
struct ButtonParts {
  EdgeRect shape;       ///< The button without its label strip.
  EdgeRect labelStrip;  ///< Empty without a label.
};

/// Where a state's picture goes on the sheet's preview: centred on the preview frame, 24 pixels
/// above its middle, in the state's box size where it has one.
ORVEK_PLUGIN_EXPORT raster::Point PreviewPictureAt(const WordButtonSettings& settings, int state,
                                                   const EdgeRect& frame);

/// Draws `state` in `language` within `button`: the label strip and the shape of styles 0 to 3
/// with the caption of styles 0 to 2; a picture style only its picture, which the host draws at
/// `pictureAt` when there is a host.
ORVEK_PLUGIN_EXPORT ButtonParts DrawButton(const plugins::PluginCanvas& canvas,
                                           const EdgeRect& button, const WordButtonSettings& s,
                                           int state, int language,
                                           plugins::PictureHost* pictures = nullptr,
                                           raster::Point pictureAt = {});

/// Only the caption of `state`, centred on `button`, as it stands over a picture.
ORVEK_PLUGIN_EXPORT void DrawCaptionOnly(const plugins::PluginCanvas& canvas,
                                         const EdgeRect& button, const WordButtonSettings& s,
                                         int state, int language);

/// The caption box of every state and the label box, from the button's rectangle, by the cells
/// of their font codes and the lengths of their first-language texts.
ORVEK_PLUGIN_EXPORT void ComputeBoxes(WordButtonSettings& s, const EdgeRect& button);

/// The preview's button: the object's size centred in the preview frame.
ORVEK_PLUGIN_EXPORT EdgeRect CentreInPreview(const WordButtonSettings& s, const EdgeRect& frame);
/// The object takes the largest picture of all its states.
ORVEK_PLUGIN_EXPORT void FitToAllStates(WordButtonSettings& s);
/// The object takes the largest picture of its picture states, or 80 x 80 without one.
ORVEK_PLUGIN_EXPORT void FitToPictures(WordButtonSettings& s);

/// Draws state `CurrentState` in `PreviewLanguage` within the two corners (the caption alone for a
/// picture style), and computes the boxes, from the corners halved at a zoom of 2. A null canvas
/// only computes.
ORVEK_PLUGIN_EXPORT void ShowMultiState(raster::Point topLeft, raster::Point bottomRight,
                                        WordButtonSettings& settings,
                                        const plugins::PluginCanvas* canvas);

}  // namespace orvek::cyclekey
