#pragma once
// The room a form has on the screen, and forms taller than that room.
#include <QtCore/QSize>

class QWidget;
class TfrmBaseForm;

// For an MDI child the main window's MDI area less a sub-window's frame, else the screen's
// available geometry less a window's frame.
QSize AvailableFormSize(const TfrmBaseForm* form);
// Moves the page's contents into a scroll area on the page, so that a page taller than the
// form's room scrolls instead of pushing the form's buttons below the screen's edge.
void ScrollPageContents(QWidget* page);
// Makes the form as tall as it needs, at most as tall as its room: its pages scroll within it.
void FitFormHeight(TfrmBaseForm* form, int neededHeight);
