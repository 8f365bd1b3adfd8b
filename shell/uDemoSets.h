#pragma once
// The demo account sets of the server, restored from the login wizard before anyone logs in:
// the list of the server's demo folder, the new set's names, and the administrator's proof.
#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmDemoSets : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDemoSets(QWidget* parent = nullptr);

    QTableWidget* MainGrid;
    QLineEdit* edtRestoreZT;
    QLineEdit* edtDataRestoreDB;
    QLineEdit* UserName_Edit;
    QLineEdit* Pass_Edit;
    QPushButton* bbYes;
    QPushButton* bbCancel;

    // Fills the list from the server; false when server and client do not belong together.
    bool FillList();
    void MainGridClick();
    void bbYesClick();
    // 1 once a demo set was restored.
    int Result() const { return m_result; }

private:
    int m_result = 0;
};

// The dialog; its result (1 when a demo set was restored). Server failures raise ServerError.
int ShowDemoSets();
