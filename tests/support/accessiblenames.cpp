// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessiblenames.h"

#include <QAccessible>
#include <QGroupBox>
#include <QWidget>

namespace {

// Roles a user acts on, focusable or not (small glyph buttons often are not).
bool isControlRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// The parts of an item view or a combo box: named by their content, or the
// box's own (its list and line edit), and reached through it.
bool isPartOfAView(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Cell:
    case QAccessible::Row:
    case QAccessible::ColumnHeader:
    case QAccessible::RowHeader:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
        return true;
    default:
        return false;
    }
}

bool isControl(QAccessibleInterface* node) {
    if (isControlRole(node->role()))
        return true;
    if (auto* widget = qobject_cast<QWidget*>(node->object()); widget && widget->focusProxy())
        return false; // the focus goes to its proxy, which is checked itself
    if (node->state().focusable)
        return true;
    if (QAccessibleActionInterface* actions = node->actionInterface()) {
        const QStringList names = actions->actionNames();
        return names.contains(QAccessibleActionInterface::pressAction()) ||
               names.contains(QAccessibleActionInterface::toggleAction());
    }
    return false;
}

// A name of a glyph or two (">", "x", "[?]") says nothing.
bool saysNothing(const QString& name) {
    int letters = 0;
    for (QChar c : name)
        letters += c.isLetterOrNumber() ? 1 : 0;
    return letters < 2;
}

QStringList groupTitles(QObject* object) {
    QStringList titles;
    for (auto* w = qobject_cast<QWidget*>(object); w && !w->isWindow(); w = w->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(w))
            titles << group->title().trimmed();
    return titles;
}

QString describe(QAccessibleInterface* node, const QString& name, const char* fault) {
    QObject* object = node->object();
    const QString objectName = object ? object->objectName() : QString();
    const QString className = object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?");
    return QStringLiteral("%1 (%2, role 0x%3): %4 \"%5\"")
        .arg(objectName.isEmpty() ? QStringLiteral("<no object name>") : objectName, className,
             QString::number(node->role(), 16), QLatin1String(fault), name);
}

void walk(QAccessibleInterface* node, const QString& windowTitle, QStringList& faults) {
    if (isPartOfAView(node->role()))
        return;
    if (isControl(node) && node->role() != QAccessible::Separator) {
        const QString name = spokenName(node).trimmed();
        if (name.isEmpty())
            faults << describe(node, name, "no name");
        else if (saysNothing(name))
            faults << describe(node, name, "a glyph for a name");
        else if (name == windowTitle)
            faults << describe(node, name, "the window's title");
        else if (groupTitles(node->object()).contains(name))
            faults << describe(node, name, "its group box's title");
    }
    if (node->role() == QAccessible::ComboBox)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            walk(child, windowTitle, faults);
}

} // namespace

QString spokenName(QAccessibleInterface* control) {
    if (!control)
        return {};
    if (control->role() == QAccessible::ComboBox) {
        const auto labels = control->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
    }
    return control->text(QAccessible::Name);
}

QString spokenName(QObject* control) {
    return spokenName(QAccessible::queryAccessibleInterface(control));
}

QStringList unnamedControls(QObject* window) {
    QStringList faults;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        return {QStringLiteral("no accessible interface for the window")};
    const QString title = root->text(QAccessible::Name).trimmed();
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i))
            walk(child, title, faults);
    return faults;
}
