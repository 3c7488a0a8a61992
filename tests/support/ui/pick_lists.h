// The drop-down lists of the property and task dialogs, picked from by what their items show.
#pragma once

#include <QString>

class QWidget;

namespace orvek::test {

/// The item of a list that is `text`, or else the first that holds it; none ends the test.
QString ItemWith(QWidget& parent, const QString& list, const QString& text);

/// The item of a tag list that shows the tag of this name, "ADDRESS ( NAME )".
QString TagItem(QWidget& parent, const QString& list, const QString& name);

/// Picks the tag of this name from a tag list, as a user does.
void ChooseTag(QWidget& parent, const QString& name, const QString& list = "tag");

}  // namespace orvek::test
