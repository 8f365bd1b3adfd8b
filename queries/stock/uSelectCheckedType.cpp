#include "queries/stock/uSelectCheckedType.h"

#include "forms/ModalHook.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TfrmSelectCheckedType::TfrmSelectCheckedType(const QString& classText, QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSelectCheckedType"));
    setWindowTitle(QStringLiteral("选择"));
    auto* root = new QVBoxLayout(this);
    rbSelectAll = new QRadioButton(QStringLiteral("全部盘点"), this);
    rbSelectAll->setObjectName(QStringLiteral("rbSelectAll"));
    rbSome = new QRadioButton(QStringLiteral("部分盘点") + QStringLiteral("（") + classText + QStringLiteral("）"), this);
    rbSome->setObjectName(QStringLiteral("rbSome"));
    rbSelectAll->setChecked(true);
    root->addWidget(rbSelectAll);
    root->addWidget(rbSome);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdEnsure = new QPushButton(QStringLiteral("确认"), this);
    cmdEnsure->setObjectName(QStringLiteral("cmdEnsure"));
    cmdEnsure->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdEnsure);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);
    connect(cmdEnsure, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

bool SelectCheckScope(const QString& classText, bool& wholeStock)
{
    TfrmSelectCheckedType dlg(classText);
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    wholeStock = dlg.rbSelectAll->isChecked();
    return ok;
}
