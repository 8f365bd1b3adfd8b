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
// One pick of `kind` by SelectBasic (search mode '2' searches the edit's text), shown in `edit`
// with its full name and kept in `id` (a bill type's number for kind 'I'); false when nothing was
// picked.
bool PickIntoEdit(QLineEdit* edit, QString& id, QChar kind, QChar searchMode, quint16 flags, int filterMode = 0,
                  const QString& rootClass = QStringLiteral("00000"));
// Leaving `edit` empty clears `id`.
void ForgetPickWhenEmptied(QLineEdit* edit, QString& id);
