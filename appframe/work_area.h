#pragma once
// Where the program puts its windows: always within the work area of a screen (the screen without
// its panels), the window manager's frame included, however large the window or wherever its owner.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The work area of the screen under P; the nearest screen's when P lies on none.
QRect WorkAreaAt(const QPoint& P);
// Frame moved so that it lies within Area; first made as small as Area where it is larger.
QRect FitIntoArea(QRect Frame, const QRect& Area);
// The frame the window manager puts around W: its own once shown, else that of a shown window with
// a frame (none for a window without one).
QMargins FrameMarginsOf(const QWidget* W);
// Puts W's frame at Frame, fitted into the work area of the screen under Frame's centre. A window
// whose least size exceeds the area keeps its title bar and left edge on the screen.
void PlaceWindow(QWidget* W, const QRect& Frame);
// W's frame centred on Center, within the work area there.
void CentreWindow(QWidget* W, const QPoint& Center);
// W's frame moved into the work area of the screen it is on, staying where it is when it lies
// there; larger than the area, it is made as small as the area, down to its least size (a frame
// larger still keeps its title bar and left edge on the area).
void KeepWithinWorkArea(QWidget* W);
// The same before W is shown: its frame centred on the work area of its screen, its size kept.
// Puts W's frame at TopLeft, also while the toolkit does not know the frame yet.
void MoveFrameTo(QWidget* W, const QPoint& TopLeft);
// A form whose content needs more than Room, in its least size or in the height of its wrapped texts,
// scrolls it: its layout and the controls it holds move into a scroll area that fills the form, and
// the form takes no least size past Room. Not the main window, which arranges its own layout, nor a
// window without a frame.
void ScrollWhatDoesNotFit(QWidget* F, const QSize& Room);
void CentreWindowKeepingSize(QWidget* W, const QRect& Area);
// A shown window larger than the work area (in its least size or its size), or grown past its edge
// since it was Before: its content scrolls as at its showing, and it is fitted into the area unless
// it is a window that lays out its own panes for any size (which keeps the size its code or the user
// gave) nobody placed. A window that did not grow stays where it is, also partly off the area where
// the user put it.
void KeepGrownWithinWorkArea(QWidget* W, const QSize& Before);
