#pragma once

#include <stdexcept>
#include <string_view>

#include <QString>
#include <QWidget>

class QAbstractButton;

// A user at a window off screen: what a test of a dialog does with it.
namespace orvek::test {

/// Shows a window and waits until it takes input.
void Open(QWidget& window);

/// The widget of that object name below `parent`; a missing one, or one of another type, ends the
/// test.
template <typename Widget = QWidget>
Widget& Child(const QWidget& parent, const QString& name) {
  auto* widget = dynamic_cast<Widget*>(parent.findChild<QWidget*>(name));
  if (widget == nullptr) throw std::runtime_error("no widget " + name.toStdString());
  return *widget;
}

/// The button whose text, without its '&', is `text`.
QAbstractButton& ButtonLabelled(const QWidget& parent, const QString& text);

/// Replaces the text of a field by typing it key by key, as a user would.
void Type(QWidget& parent, const QString& field, const QString& text);

/// Clicks a button by its name. If it opens a modal dialog, that is answered first (WhenModal).
void Click(QWidget& parent, const QString& button);

/// Picks the item with this text of a list that drops down.
void Choose(QWidget& parent, const QString& list, const QString& item);

/// Saves what the window shows as build/pictures/NAME.png, for a person to look at.
void SavePicture(QWidget& window, std::string_view name);

}  // namespace orvek::test
