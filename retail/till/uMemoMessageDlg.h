#pragma once
// "零售快捷键一览": the till's shortcut list, read-only; Esc closes it, F12 prints it.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TPrintButton;

class TfrmMemoMessageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMemoMessageDlg(const QStringList& lines, QWidget* parent = nullptr);

    QPlainTextEdit* mMemo = nullptr;
    TPrintButton* PrintButton1 = nullptr; // prints the list in the default style at once
    QPushButton* bbExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
