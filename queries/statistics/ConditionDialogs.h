#pragma once
// What the condition dialogs of the inquiry comparison, the batch price editing and the
// consignment statistics share: the date pickers, the rows of captions and fields, the buttons
// 确认 and 取消, and a pick forgotten when its field is emptied.
#include <QtCore/QString>

#include <initializer_list>
#include <utility>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TfrmBaseForm;

// A date picker with the long date format and a calendar.
QDateEdit* NewLongDateEdit(QWidget* parent, const char* name);
// The rows (caption, field) on a grid, each field watched by the dialog's event filter, and below
// them 确认 (hint "Ctrl_Enter") and 取消 (hint "Esc", rejects the dialog).
void LayOutConditionRows(TfrmBaseForm& dialog, std::initializer_list<std::pair<QLabel*, QWidget*>> rows, QPushButton*& ensure,
                         QPushButton*& cancel);
// Leaving `edit` empty clears `id`.
void ForgetPickWhenEmptied(QLineEdit* edit, QString& id);
