#pragma once
// Opening the books (开账): ends the opening period on the server, or returns to it (反开账) while
// no bill is posted. The server does the work; the dialog asks the year and the date, handles
// the result codes and offers the repair of faulty opening stock prices.
#include <QtWidgets/QDialog>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmEditInitOver : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditInitOver(QWidget* parent = nullptr);

    QLineEdit* edtFiscalYear;
    QDateEdit* dtpOpenDate;
    QPushButton* bbOpen;
    QPushButton* bbUnOpen;
    QPushButton* BitBtn2;
    QPlainTextEdit* Memo1;

    void bbOpenClick();
    void bbUnOpenClick();

private:
    // The year typed, or 0 with the message shown when it is not one from 1900 to 2100.
    int checkedYear();
    // 1035 with the wait cursor and the buttons disabled; the result code.
    int openBooks(int year, const QDate& date, int mode);
};

// Creates the dialog, shows it modally and frees it.
void ShowOpenBooks();
