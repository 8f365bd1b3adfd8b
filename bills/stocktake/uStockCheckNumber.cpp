/*
 * Asks in a small modal dialog which stock lines a list should take and returns the choice as a
 * number. The radio buttons carry the ids 0, 1 and 2, which ItemIndex reads back and
 * AskStockQuantityFilter passes on.
 */
#include "bills/stocktake/uStockCheckNumber.h"

#include "forms/ModalHook.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TfrmStockCheckNumber::TfrmStockCheckNumber(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmStockCheckNumber"));
    setWindowTitle(QStringLiteral("盘点数量过滤"));
    auto* root = new QVBoxLayout(this);
    rgpNumber = new QGroupBox(QStringLiteral("库存数量过滤"), this);
    rgpNumber->setObjectName(QStringLiteral("rgpNumber"));
    auto* items = new QVBoxLayout(rgpNumber);
    rgpNumberItems = new QButtonGroup(this);
    int i = 0;
    for (const char* text : {"全部的库存商品", "库存数量不为零", "库存数量等于零"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), rgpNumber);
        // The button id is its place in the text list, so reordering the texts changes the meaning
        // of the returned numbers.
        rgpNumberItems->addButton(b, i++);
        items->addWidget(b);
    }
    rgpNumberItems->button(0)->setChecked(true);
    root->addWidget(rgpNumber);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbYes = new QPushButton(QStringLiteral("确定"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    buttons->addWidget(bbYes);
    root->addLayout(buttons);
    connect(bbYes, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

int TfrmStockCheckNumber::ItemIndex() const
{
    // checkedId gives -1 when no button is checked; that counts as 0, all lines.
    return qMax(0, rgpNumberItems->checkedId());
}

int AskStockQuantityFilter()
{
    TfrmStockCheckNumber dlg;
    // Leaving the dialog without confirming also gives 0, so callers cannot tell it from choosing
    // all lines.
    return ExecModal(dlg) == QDialog::Accepted ? dlg.ItemIndex() : 0;
}
