#pragma once
// The mouse as a user works it over one point of a widget, each event through the application
// (and so through every event filter on the way): a double click as the system delivers it (press,
// release, double click, release) and a turn of the wheel.
#include <QtCore/QPoint>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace testsupport {

inline void Wheel(QWidget* w, QPoint at, int notches)
{
    QWheelEvent wheel(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

inline void DoubleClick(QWidget* w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    if (w->isVisible())
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace testsupport
