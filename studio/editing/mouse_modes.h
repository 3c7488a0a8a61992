// The mouse gestures of the canvas, each a small class: moving the selection, sizing it by a
// handle, choosing objects with a band, and drawing a new object with a tool. A gesture takes
// window points from the press to the release; in between it only shows its band, and the
// screen changes once, at the release.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "studio/editing/in_place_text.h"
#include "studio/editing/screen_editing.h"

namespace orvek::editing {

struct Pointer {
  Point window;  ///< Window pixels, from the top-left of the drawn screen.
  bool control = false;
  bool shift = false;
};

/// What a gesture shows while it runs, in window pixels: a round rectangle's corners are the
/// quarters of an ellipse of half its width and height; a line from the rectangle's top-left to
/// its bottom-right; a polyline or polygon through the points.
struct Band {
  enum class Shape {
    Outline,
    Ellipse,
    RoundRectangle,
    Line,
    Polyline,
    Polygon
  } shape = Shape::Outline;
  Rect rect;
  /// The bands of objects take the current line colour; the selection's area band is black.
  bool inLineColour = true;
  std::vector<Point> points = {};
};

/// Whether moving, sizing or drawing an object of the kind shows a band: several kinds of older
/// files and the password objects show none.
bool KindShowsBand(formats::ObjectTypeCode kind);

class Gesture {
 public:
  virtual ~Gesture() = default;
  virtual void Move(const Pointer& pointer) = 0;
  virtual void Release(const Pointer& pointer) = 0;
  virtual std::vector<Band> Bands() const = 0;
  /// Whether the mouse has moved since the press.
  bool Dragged() const { return dragged_; }

 protected:
  bool dragged_ = false;
};

/// Moves the selection; a press without a drag chooses the object alone.
class MoveGesture final : public Gesture {
 public:
  MoveGesture(ScreenEditing& editing, Point press, ScreenObject* pressed, bool wasSelected,
              std::vector<ScreenObject*> before);
  void Move(const Pointer& pointer) override;
  void Release(const Pointer& pointer) override;
  std::vector<Band> Bands() const override;
  /// The shift so far, in panel pixels.
  Point Shift() const { return shift_; }

 private:
  ScreenEditing& editing_;
  Point press_;
  ScreenObject* pressed_;
  bool wasSelected_;
  std::vector<ScreenObject*> before_;
  Point shift_;
  Rect bounds_;
};

/// Sizes the selection by one of the eight handles.
class SizeGesture final : public Gesture {
 public:
  SizeGesture(ScreenEditing& editing, Hit handle, ScreenObject& object);
  void Move(const Pointer& pointer) override;
  void Release(const Pointer& pointer) override;
  std::vector<Band> Bands() const override;

 private:
  std::vector<std::pair<ScreenObject*, Rect>> Sized() const;

  ScreenEditing& editing_;
  Hit handle_;
  Rect unit_;     ///< Panel pixels, at the press.
  Rect current_;  ///< Panel pixels.
  bool square_ = false;
};

/// Chooses the objects that lie wholly inside a band; a click on empty space chooses none.
class BandGesture final : public Gesture {
 public:
  BandGesture(ScreenEditing& editing, Point press, std::vector<ScreenObject*> before);
  void Move(const Pointer& pointer) override;
  void Release(const Pointer& pointer) override;
  std::vector<Band> Bands() const override;

 private:
  ScreenEditing& editing_;
  Point press_;
  Point corner_;
  std::vector<ScreenObject*> before_;
};

/// Draws the rectangle of a new object with the current tool and places it at the release.
class PlaceGesture final : public Gesture {
 public:
  PlaceGesture(ScreenEditing& editing, Point press);
  void Move(const Pointer& pointer) override;
  void Release(const Pointer& pointer) override;
  std::vector<Band> Bands() const override;

  /// The text object to type into, after the text tool placed one.
  std::optional<TextTyping>& Typing() { return typing_; }
  /// The refusal of a placement that did not happen, if it has a text.
  const std::optional<Refusal>& Refused() const { return refused_; }
  ScreenObject* Placed() const { return placed_; }

 private:
  Point SnapCorner(Point window) const;

  ScreenEditing& editing_;
  int tool_;
  Point press_;
  Point start_;
  Point corner_;
  /// The rectangle of a text-type tool's drag, once it covers a cell.
  std::optional<Rect> textRect_;
  std::optional<TextTyping> typing_;
  std::optional<Refusal> refused_;
  ScreenObject* placed_ = nullptr;
};

/// The corners of a gesture in panel pixels, as they come: the start gives left and top, the end
/// right and bottom.
Rect ConvertCornersToPanelPixels(const Zoom& zoom, Point start, Point end);

/// The gesture that a press starts in select mode: a handle sizes, a selected or chosen object
/// moves, empty space starts a band.
std::unique_ptr<Gesture> StartSelectGesture(ScreenEditing& editing, const Pointer& pointer);

}  // namespace orvek::editing
