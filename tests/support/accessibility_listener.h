#pragma once
// Listens to the program's accessibility events as a screen reader connected to it would:
// while a listener lives, assistive technology counts as active and every event is kept
// as one line, "<event> <role> <name>", e.g. "focus Cell Sunday 12 November 2000".

#include <QAccessible>
#include <QStringList>

class AccessibilityListener {
public:
    AccessibilityListener();
    ~AccessibilityListener();
    AccessibilityListener(const AccessibilityListener&) = delete;
    AccessibilityListener& operator=(const AccessibilityListener&) = delete;

    // The lines heard so far, oldest first.
    QStringList heard() const;
    // Only the lines of one kind of event ("focus", "selection", "name", "state", "table",
    // "value", "description", "text"; a text line ends with the text inserted).
    QStringList heard(const QString& kind) const;
    void clear();
};

// The role as a reader's word: "Cell", "Table", "Frame" ...
QString roleName(QAccessible::Role role);
