#pragma once
// The one-line input box for a text, a number, a password or a swiped card number.
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmEditInputBox : public QDialog {
    Q_OBJECT
public:
    // mode: 1 OK only, 2 OK and Cancel, 3 password, 4 card swipe.
    TfrmEditInputBox(int mode, const QString& caption, const QString& prompt, const QString& text,
                     bool number, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* ok_button;
    QPushButton* cancel_button;
    // The edit's text after the box closed (card marks removed in mode 4).
    QString ResultText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_mode;
};

// 1 when confirmed, else 0; `text` gets the edit's text in either case.
int InputTextBox(int mode, const QString& caption, const QString& prompt, QString& text);
int InputNumberBox(int mode, const QString& caption, const QString& prompt, QString& text);
// A card track's text without its leading ";" and trailing "?" (each removed once).
QString StripCardMarks(const QString& text);
