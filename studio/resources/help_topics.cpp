#include "studio/resources/help_topics.h"

#include <map>
#include <string>

#include <QPointer>

#include "platform/os/installation.h"
#include "platform/ui/help_window.h"

namespace orvek::resources {
namespace {

struct Topic {
  int id;
  std::string_view page;
};

constexpr Topic kTopics[] = {
    {216, "error_messages.htm"},
    {5000, "alarmwindow.htm"},
    {5001, "alarmwindow.htm"},
    {5006, "App_TaskList.htm"},
    {5007, "graphicalobjects.htm"},
    {5013, "alphanumericobjects.htm"},
    {5017, "alphanumericobjects.htm"},
    {5014, "download.htm"},
    {5018, "download.htm"},
    {5016, "Delay.htm"},
    {5019, "uploadapplication.htm"},
    {5021, "keytasks.htm"},
    {5022, "keyspecifictasklist.htm"},
    {5026, "newapplication.htm"},
    {5027, "networkconfiguration.htm"},
    {5031, "hardwaresetting.htm"},
    {5034, "copyrtctoplc.htm"},
    {5035, "ScreenKeys.htm"},
    {5037, "NewScreen.htm"},
    {5038, "screentasks.htm"},
    {5040, "GoToScreen.htm"},
    {5044, "TagOperations.htm"},
    {5045, "tagdatabase.htm"},
    {5052, "Wait.htm"},
    {5055, "multiplelanguagesupport.htm"},
    {5056, "copyorvektagtoplc.htm"},
    {5057, "copyplctoorvek.htm"},
    {5066, "setrtc.htm"},
};

}  // namespace

std::string_view HelpPageOf(int helpId) {
  for (const Topic& topic : kTopics) {
    if (topic.id == helpId) return topic.page;
  }
  return {};
}

void ShowHelpPage(std::string_view page, std::string_view guide) {
  static std::map<std::string, QPointer<ui::HelpWindow>, std::less<>> windows;
  QPointer<ui::HelpWindow>& window = windows[std::string(guide)];
  if (window == nullptr) {
    window = new ui::HelpWindow(guide.empty() ? os::HelpFolder() : os::HelpFolder() / guide);
  }
  window->ShowPage(page);
}

int ShowHelpTopic(int helpId) {
  if (const std::string_view page = HelpPageOf(helpId); !page.empty()) ShowHelpPage(page);
  return helpId;
}

}  // namespace orvek::resources
