#pragma once
// Helpers shared by the dialog tests: the bikes they work on and the project text compared
// without its save time.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/draw_test_bikes.h"

namespace dialogtests {

// The four-bar with a linear coil of 50 N/mm, a centre of gravity and weights, calculated.
inline std::unique_ptr<TFrameCalculator> CoilBike() {
  UseFixturePointNames();
  auto b = FourBarBike();
  b->AutoSetCG(true);
  b->Rider.Mass = 70;
  b->SprungMass = 14;
  return b;
}

// The project text without the time it was written.
inline QStringList ProjectText(TFrameCalculator& B) {
  QStringList text = *B.SaveToStringList(smLocalFile);
  static const QRegularExpression stamp(QStringLiteral(" FileDateTime=\"[^\"]*\""));
  for (QString& line : text) line.remove(stamp);
  return text;
}

// The first line where two texts differ, empty when they are equal.
inline QString FirstDifference(const QStringList& A, const QStringList& B) {
  for (int i = 0; i < std::max(A.size(), B.size()); ++i)
    if (A.value(i) != B.value(i)) return QStringLiteral("%1: %2 | %3").arg(i).arg(A.value(i), B.value(i));
  return QString();
}

// Closes a modal window that no step of the test answers within two seconds and keeps its texts,
// so that a test fails on a dialog it did not expect instead of hanging.
class TUnexpectedDialogs {
 public:
  TUnexpectedDialogs() {
    QObject::connect(&fTimer, &QTimer::timeout, [this] { Tick(); });
    fTimer.start(100);
  }
  const QStringList& Seen() const { return fSeen; }

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != fModal) {
      fModal = modal;
      fTicks = 0;
      return;
    }
    if (!modal || ++fTicks < 20) return;
    QString text;
    for (const QLabel* l : modal->findChildren<QLabel*>()) text += l->text() + ' ';
    fSeen << text.trimmed();
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }
  QTimer fTimer;
  QPointer<QWidget> fModal;
  int fTicks = 0;
  QStringList fSeen;
};

}  // namespace dialogtests
