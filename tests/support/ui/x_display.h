// An X server of a test's own, and a user at it who types and takes pictures with the X tools.
#pragma once

#include <optional>
#include <string_view>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

namespace orvek::test {

/// Xvfb without a window manager, on a display number that it picks, ended with this object.
class XDisplay {
 public:
  explicit XDisplay(QSize screen = {1280, 1024});
  XDisplay(const XDisplay&) = delete;
  ~XDisplay();

  bool Running() const { return name_.size() > 1; }
  /// The environment of a program that shows its windows here.
  QProcessEnvironment Environment() const;

  /// While one lives, programs that this process starts show their windows on the display.
  class Showing {
   public:
    explicit Showing(const QByteArray& display);
    Showing(const Showing&) = delete;
    ~Showing();

   private:
    std::optional<QByteArray> display_;
    std::optional<QByteArray> platform_;
  };
  Showing ShowProgramsHere() const { return Showing(name_); }

  /// Runs an X tool, which must end well; its output.
  QString Run(const QString& program, const QStringList& arguments) const;
  /// What xdotool answers to a question that may find nothing yet, such as a search: then empty.
  QString Find(const QStringList& arguments) const;
  /// Waits for a window of that title and gives it the keyboard.
  void Focus(const QString& title) const;
  /// Presses keys by their X names, such as "ctrl+s".
  void Keys(const QStringList& keys) const;
  void Text(const QString& text) const;
  /// Saves the whole screen as build/pictures/NAME.png.
  void Picture(std::string_view name) const;

 private:
  QProcess server_;
  QByteArray name_;
};

}  // namespace orvek::test
