/*
 * Asks for eight filter texts about a partner and hands them back by position. The order of the
 * field table, of Edits and of the caller's array is one and the same, so a change to one must be
 * made in all. AskComeAndGoClientFilter shows the dialog and copies the texts out, while the event
 * filter lets Enter walk through the boxes.
 */
#include "queries/money/uEditComeAndGoClient.h"

#include "forms/ModalHook.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmEditComeAndGoClient::TfrmEditComeAndGoClient(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditComeAndGoClient"));
    setWindowTitle(QStringLiteral("往来单位查询"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const struct {
        const char* label;
        int max;
    } fields[] = {{"全名", 38}, {"简名", 8}, {"编号", 26}, {"开户行", 32}, {"电话", 20}, {"联系人", 20}, {"地址", 66}, {"备注", 66}};
    // The loop runs over Edits but also indexes the table, so both need the same number of
    // entries.
    for (size_t i = 0; i < Edits.size(); ++i) {
        Edits[i] = new QLineEdit(this);
        Edits[i]->setObjectName(QStringLiteral("edtFilter%1").arg(i + 1));
        Edits[i]->setMaxLength(fields[i].max);
        Edits[i]->installEventFilter(this);
        form->addRow(QString::fromUtf8(fields[i].label), Edits[i]);
    }
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    Edits[0]->setFocus();
}

bool TfrmEditComeAndGoClient::eventFilter(QObject* watched, QEvent* event)
{
    // Enter moves on, as in the other condition dialogs.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Consuming the key keeps it from the dialog, where Enter would press the default
            // button and close it after the first box.
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool AskComeAndGoClientFilter(std::array<QString, 8>& texts)
{
    TfrmEditComeAndGoClient dlg;
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    // Earlier contents are overwritten either way, and a cancel empties them.
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = ok ? dlg.Edits[i]->text() : QString();
    return ok;
}
