#pragma once
// A picker edit of the stock queries' condition dialogs: its button, a double-click or Enter
// opens the selection dialog of its master-data kind with the edit's text; a chosen record's
// SelfID and LongName are kept beside the edit, so that typed text never stands for a record
// that was not chosen.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>
#include <utility>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class TExEdit;

// The buttons of a condition dialog, right-aligned in a row at the end of `root`, in the order
// given (object name, caption); Enter in the dialog never presses them by default.
QList<QPushButton*> AddDialogButtons(QBoxLayout* root, QWidget* parent, const QList<std::pair<const char*, QString>>& buttons);
// An edit of a condition dialog, with its picker button shown or not.
TExEdit* NewConditionEdit(QWidget* parent, const char* name, bool button);
// A caption and its value label in a window's title row; the value label is returned.
QLabel* AddTitleLabel(QHBoxLayout* row, QWidget* parent, const QString& caption, const char* name);

// The system's word for serial numbers ("序列号" unless the parameter SerialNoTerm says otherwise).
QString StockSerialTerm();

class TRecordPicker : public QObject {
public:
    enum Leave {
        ClearWhenEmpty,  // leaving an emptied edit forgets the record
        RestoreName,     // as above, and other text than the record's name puts the name back
    };
    TRecordPicker(TExEdit* edit, QChar kind, QChar searchMode, Leave leave);

    TExEdit* Edit;
    QChar Kind, SearchMode;
    Leave OnLeave;
    bool TrimSearch = true;
    QString ID, Name;
    std::function<QString()> CompanyID; // the company the picker lists for; none: all
    std::function<void()> OnPicked;     // after a record was chosen

    // Opens the selection dialog; true when a record was chosen.
    bool Pick();
    void Set(const QString& id, const QString& name);
    void Clear() { Set(QString(), QString()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
