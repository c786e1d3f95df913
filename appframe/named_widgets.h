#pragma once
// Builders for the parts of forms made in code: a push button and a panel that carry the names
// tests, tours and settings find them by.

#include <QString>

class QPushButton;
class QWidget;

// AutoDefault false: Return never presses this button because it has the focus; it goes to the
// form's default button instead.
QPushButton* NamedButton(QWidget* Parent, const QString& Name, const QString& Caption = QString(),
                         bool AutoDefault = true);
QWidget* NamedPanel(QWidget* Parent, const QString& Name);
