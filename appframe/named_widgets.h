#pragma once
// Builders for the parts of forms made in code: a push button and a panel that carry the names
// tests, tours and settings find them by, and the dialogs' rows of buttons.

#include <QColor>
#include <QList>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// AutoDefault false: Return never presses this button because it has the focus; it goes to the
// form's default button instead.
QPushButton* NamedButton(QWidget* Parent, const QString& Name, const QString& Caption = QString(),
                         bool AutoDefault = true);
// A panel; with a valid Background it is filled in that colour.
QWidget* NamedPanel(QWidget* Parent, const QString& Name, const QColor& Background = QColor());

// A row of a dialog: Leading from the left edge, Trailing against the right edge, each in the order
// given, the free space between them. For a parent layout; ButtonRowPanel makes it a panel's own.
QHBoxLayout* ButtonRow(const QList<QWidget*>& Leading, const QList<QWidget*>& Trailing);
// A named panel (filled with Background when valid) whose layout is one such row.
QWidget* ButtonRowPanel(QWidget* Parent, const QString& Name, const QList<QWidget*>& Leading,
                        const QList<QWidget*>& Trailing, const QColor& Background = QColor());
