#pragma once
// What the master-data edit dialogs share: the opening state, the label/field grid, the save and
// cancel buttons, Enter to the next field and the Esc question. Plain QDialog for now; it carries
// only what the edit base form will take over.
#include "masterdata/RecordEdit.h"

#include <QtWidgets/QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// A plain text field of an edit page: its control, caption, column and length limit.
struct TextField {
    const char* control;
    const char* caption;
    const char* column;
    int maxLength;
};

class TfrmMasterEditDialog : public QDialog {
    Q_OBJECT
public:
    TfrmMasterEditDialog(QChar kind, const QString& caption, QWidget* parent = nullptr);

    // The opening state.
    QChar KindLetter;
    QChar Operation = 'A';
    int CopyFlag = 0;
    int RowNo = 0;
    QString SelfID;
    QString ParentID;
    int ModifyFlag = 0;
    bool Saved = false;
    QString NewID;
    TRecordSavedEvent OnSaved;

    QPushButton* Ok_Button;
    QPushButton* Cancel_Button;

    void SetOpening(const QString& selfId, int copyFlag, QChar op, int rowNo, const TRecordSavedEvent& onSaved);
    // Runs modally through the program's modal hook; answers the saved flag.
    bool Run();
    // The opening: 'F' shows the dialog empty; any other operation loads first (false: not
    // shown), then 'R' makes it view only and 'M' sets the modify flag; `focus` takes the focus.
    bool OpenWith(const std::function<bool()>& load, const std::function<void()>& viewOnly, QWidget* focus);
    // Hidden link columns every dialog answers: 1 new SelfID, 3 level, 4 "0", 5 ParentID, 6 "0".
    bool LinkValue(int column, QString& text) const;

    static QString ParentOf(const QString& selfId);
    // The short name a full name proposes: its first four characters, and a number or Latin word
    // the fourth one is in taken whole ("矿泉水550ml", never "矿泉水5").
    static QString ShortNameOf(const QString& fullName);

protected:
    virtual bool SaveRecord() = 0;
    void keyPressEvent(QKeyEvent* event) override;
    void Warn(const QString& caption, const QString& text, const QString& icon = QString());
    // The name checks of a save: the full name may not be the tree's root name `reserved` nor
    // blank (`blankText`); an empty short name takes the one the full name proposes.
    bool CheckNames(QLineEdit* longName, QLineEdit* shortName, const QString& reserved, const QString& blankText);
    // Shows the message of a negative save result (caption "提示信息"); true for 0 or more.
    bool ReportSaveResult(int code, const QHash<int, QString>& messages);
    // ReportSaveResult, then on success tells OnSaved with the dialog's row values.
    bool FinishSave(int code, const QHash<int, QString>& messages, const TRowValueFunc& rowValues);
    // The field grid: label and field side by side, two pairs a row.
    QLabel* AddField(const QString& caption, QWidget* field, int span = 1);
    QLineEdit* AddEdit(const QString& name, const QString& caption, int maxLength);
    // A further button of the right-hand panel, below save and cancel.
    QPushButton* AddSideButton(const QString& name, const QString& text);
    // A field of a number: it takes digits (and a point with decimals) only.
    QLineEdit* AddNumberEdit(const QString& name, const QString& caption, int maxLength, bool decimals);
    QGridLayout* Fields;

private:
    void OkClick();
    void EscapeKey();
    int m_nextCell = 0;
    class QVBoxLayout* m_buttons = nullptr;
};
