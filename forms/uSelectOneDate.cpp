/*
 * Asks for one day in a small modal dialog and exchanges it with the caller as text. The incoming
 * text is parsed leniently, and the business date steps in when it yields no day. The picker is
 * read after the dialog has closed, which works because the dialog object lives on the caller's
 * stack.
 */
#include "forms/uSelectOneDate.h"

#include "forms/ModalHook.h"
#include "core/login/WorkLog.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmSelectOneDate::TfrmSelectOneDate(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSelectOneDate"));
    setWindowTitle(QStringLiteral("选择日期"));
    auto* root = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("请选择日期："), this);
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    row->addWidget(Label1);
    row->addWidget(dtpDate, 1);
    root->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called last, when all the controls exist.
    FormCreate();
}

namespace {

// Tries ISO first, then the listed patterns in order: "2024/3/5" fails as ISO and matches
// "yyyy/M/d". The result is an invalid date when nothing fits, which the caller must check.
QDate parseDateText(const QString& text)
{
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid())
        return dt.date();
    for (const char* f : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-M-d", "yyyy/M/d", "yyyy/M/d h:mm:ss"}) {
        dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt.date();
    }
    return QDate::fromString(t, QStringLiteral("yyyy-M-d"));
}

} // namespace

bool SelectOneDate(QString& dateText)
{
    TfrmSelectOneDate dlg;
    QDate d = dateText.trimmed().isEmpty() ? QDate() : parseDateText(dateText);
    if (!d.isValid())
        d = GetBusinessDate();
    dlg.dtpDate->setDate(d);
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    // This also normalises the text, so "2024/3/5" comes back as "2024-03-05" even after a cancel.
    dateText = dlg.dtpDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    return ok;
}
