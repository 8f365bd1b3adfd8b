#include "queries/stock/uSelectGetPriceOption.h"

#include "forms/ModalHook.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TfrmSelectGetPriceOption::TfrmSelectGetPriceOption(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSelectGetPriceOption"));
    setWindowTitle(QStringLiteral("选择"));
    auto* root = new QVBoxLayout(this);
    rgPriceMode = new QGroupBox(QStringLiteral("请选择价格方式"), this);
    rgPriceMode->setObjectName(QStringLiteral("rgPriceMode"));
    auto* radios = new QVBoxLayout(rgPriceMode);
    static const char* const kTexts[] = {"&1.库存成本价", "&2.预设售价1", "&3.预设售价2",
                                         "&4.预设售价3", "&5.零售价",    "&6.最近折后进价"};
    for (int i = 0; i < 6; ++i) {
        rbMode[size_t(i)] = new QRadioButton(QString::fromUtf8(kTexts[i]), rgPriceMode);
        radios->addWidget(rbMode[size_t(i)]);
    }
    root->addWidget(rgPriceMode);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("放弃"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

int TfrmSelectGetPriceOption::CheckedMode() const
{
    for (int i = 0; i < 6; ++i)
        if (rbMode[size_t(i)]->isChecked())
            return i + 1;
    return 0;
}

void TfrmSelectGetPriceOption::SetCheckedMode(int mode)
{
    if (mode >= 1 && mode <= 6)
        rbMode[size_t(mode - 1)]->setChecked(true);
}

int SelectStockPriceMode(int currentMode)
{
    TfrmSelectGetPriceOption dlg;
    dlg.SetCheckedMode(currentMode);
    if (ExecModal(dlg) != QDialog::Accepted)
        return currentMode;
    return dlg.CheckedMode();
}
