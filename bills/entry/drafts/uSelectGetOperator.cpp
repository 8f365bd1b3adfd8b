/*
 * Lets the user pick one other operator of the login company in a modal list. SelectOperator has
 * LoadOperators fill the list from the server, stops with a message when nobody is left to choose,
 * and otherwise turns the selected row into a PersonID. The row number is the only link between
 * the names shown and PersonIDs, so the two must grow together.
 */
#include "bills/entry/drafts/uSelectGetOperator.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/TextUtils.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmSelectGetOperator::TfrmSelectGetOperator(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectGetOperator"));
    setWindowTitle(QStringLiteral("选择操作员"));
    auto* top = new QVBoxLayout(this);
    lbOperator = new QListWidget(this);
    lbOperator->setObjectName(QStringLiteral("lbOperator"));
    top->addWidget(lbOperator);
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    top->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbOperator, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

TfrmSelectGetOperator::~TfrmSelectGetOperator() = default;

// Appends without clearing, so it is meant to run once per dialog; a second call would list the
// operators twice.
bool TfrmSelectGetOperator::LoadOperators()
{
    TClientDataSet ds;
    PullPrepared(ds, QStringLiteral("QueryProvider"), [] { return ResultCode(CallServer(1106, {GetUserID(), GetCompanyID(), 0})); });
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const QString id = FieldText(ds, "PersonID");
            // Skipped before either list is touched, which keeps the rows parallel: for A, user, B
            // the IDs and the names both hold A, B, and row 1 is B.
            if (id == GetUserID())
                continue;
            PersonIDs << id;
            lbOperator->addItem(FieldText(ds, "LongName"));
        }
    if (lbOperator->count() > 0)
        lbOperator->setCurrentRow(0);
    return lbOperator->count() > 0;
}

bool SelectOperator(QString& personId)
{
    TfrmSelectGetOperator dlg;
    if (!dlg.LoadOperators()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("没有找到其他操作员！"), QStringLiteral("myok"), answer, QStringLiteral("question"));
        personId.clear();
        return false;
    }
    // The row is checked as well, because OK can be pressed with nothing selected.
    const bool ok = ExecModal(dlg) == QDialog::Accepted && dlg.lbOperator->currentRow() >= 0;
    personId = ok ? dlg.PersonIDs.value(dlg.lbOperator->currentRow()) : QString();
    return ok;
}
