#include "forms/EditInputBox.h"

#include "forms/ModalHook.h"

#include <QtCore/QLocale>
#include <QtGui/QDoubleValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TfrmEditInputBox::TfrmEditInputBox(int mode, const QString& caption, const QString& prompt, const QString& text,
                                   bool number, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mode(mode)
{
    setObjectName(QStringLiteral("frmEditInputBox"));
    setWindowTitle(caption);
    setFixedSize(330, 120);
    Label1 = new QLabel(prompt, this);
    Label1->setGeometry(16, 12, 300, 20);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(16, 38, 298, 24);
    Edit1->setMaxLength(120);
    if (number) {
        auto* v = new QDoubleValidator(Edit1);
        v->setLocale(QLocale::c());
        v->setNotation(QDoubleValidator::StandardNotation);
        Edit1->setValidator(v);
    }
    Edit1->setText(text);
    if (mode == 3)
        Edit1->setEchoMode(QLineEdit::Password);
    ok_button = new QPushButton(QStringLiteral("确认(&S)"), this);
    ok_button->setObjectName(QStringLiteral("ok_button"));
    ok_button->setGeometry(146, 80, 80, 25);
    cancel_button = new QPushButton(QStringLiteral("取消"), this);
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    cancel_button->setGeometry(234, 80, 80, 25);
    cancel_button->setVisible(mode != 1);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, this, &QDialog::accept);
}

void TfrmEditInputBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}

QString StripCardMarks(const QString& text)
{
    QString t = text;
    if (t.startsWith(';'))
        t.remove(0, 1);
    if (t.endsWith('?'))
        t.chop(1);
    return t;
}

QString TfrmEditInputBox::ResultText() const
{
    return m_mode == 4 ? StripCardMarks(Edit1->text()) : Edit1->text();
}

namespace {
int runInputBox(int mode, const QString& caption, const QString& prompt, QString& text, bool number)
{
    TfrmEditInputBox box(mode, caption, prompt, text, number, QApplication::activeWindow());
    const int r = ExecModal(box);
    text = box.ResultText();
    return r == QDialog::Accepted ? 1 : 0;
}
} // namespace

int InputTextBox(int mode, const QString& caption, const QString& prompt, QString& text)
{
    return runInputBox(mode, caption, prompt, text, false);
}

int InputNumberBox(int mode, const QString& caption, const QString& prompt, QString& text)
{
    return runInputBox(mode, caption, prompt, text, true);
}
