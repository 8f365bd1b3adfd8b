/*
 * Collects the filter of a serial inquiry: a serial text, three picked records and a direction.
 * AskSerialNoFilter empties the results first and, unless mode 1 lets it return at once, runs the
 * dialog and reads the edits, pickers and radio buttons back. The keyboard handler drives the same
 * two buttons as the mouse, so both ways of closing share one path.
 */
#include "queries/stock/uFilterQueryCondition.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "queries/stock/StockPickers.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TfrmFilterQueryCondition::TfrmFilterQueryCondition(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterQueryCondition"));
    setWindowTitle(QStringLiteral("查询条件"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto edit = [this](const char* name, bool button) { return NewConditionEdit(this, name, button); };
    Edt_Sno = edit("Edt_Sno", false);
    PEdt_DW = edit("PEdt_DW", true);
    PEdt_CK = edit("PEdt_CK", true);
    PEdt_ZY = edit("PEdt_ZY", true);
    form->addRow(QStringLiteral("产品") + StockSerialTerm(), Edt_Sno);
    form->addRow(QStringLiteral("往来单位名称"), PEdt_DW);
    form->addRow(QStringLiteral("仓库名称"), PEdt_CK);
    form->addRow(QStringLiteral("职员名称"), PEdt_ZY);
    root->addLayout(form);
    auto* directions = new QHBoxLayout;
    RBAll = new QRadioButton(QStringLiteral("全部"), this);
    RBbuy = new QRadioButton(QStringLiteral("入库流水"), this);
    RBSale = new QRadioButton(QStringLiteral("出库流水"), this);
    RBAll->setObjectName(QStringLiteral("RBAll"));
    RBbuy->setObjectName(QStringLiteral("RBbuy"));
    RBSale->setObjectName(QStringLiteral("RBSale"));
    // Radio buttons with the same parent exclude each other, so with this default exactly one
    // direction is set from the start.
    RBAll->setChecked(true);
    for (QRadioButton* b : {RBAll, RBbuy, RBSale})
        directions->addWidget(b);
    root->addLayout(directions);
    const QList<QPushButton*> buttons = AddDialogButtons(root, this, {{"B_OK", QStringLiteral("确定")}, {"B_Cancel", QStringLiteral("取消")}});
    B_OK = buttons[0];
    B_Cancel = buttons[1];
    ClientPick = new TRecordPicker(PEdt_DW, QLatin1Char('B'), QLatin1Char('2'), TRecordPicker::ClearWhenEmpty);
    StockPick = new TRecordPicker(PEdt_CK, QLatin1Char('K'), QLatin1Char('2'), TRecordPicker::ClearWhenEmpty);
    PersonPick = new TRecordPicker(PEdt_ZY, QLatin1Char('E'), QLatin1Char('2'), TRecordPicker::ClearWhenEmpty);
    // Trimming of the search text is switched off for all three pickers; the serial text is
    // likewise returned as typed.
    for (TRecordPicker* p : {ClientPick, StockPick, PersonPick})
        p->TrimSearch = false;
    connect(B_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TfrmFilterQueryCondition::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Enter confirms from any edit that passes the key on. It must be tested before plain
    // Enter, whose condition is also true for it and would only move the focus.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ControlModifier)) {
        B_OK->click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Escape goes through the cancel button, so it ends in the same reject as a click.
    if (e->key() == Qt::Key_Escape) {
        B_Cancel->click();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

bool AskSerialNoFilter(int mode, QString& serialText, QString& clientId, QString& stockId, QString& personId, int& direction)
{
    // Clearing comes before the mode test because mode 1 returns right after it: its caller gets
    // four empty texts and direction 0, meaning no restriction.
    serialText.clear();
    clientId.clear();
    stockId.clear();
    personId.clear();
    direction = 0;
    if (mode == 1)
        return true;
    TfrmFilterQueryCondition dlg;
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    // The values are read whether or not the dialog was accepted, so after a cancel they may hold
    // partial input and the caller has to go by the result.
    serialText = dlg.Edt_Sno->text();
    clientId = dlg.ClientPick->ID;
    stockId = dlg.StockPick->ID;
    personId = dlg.PersonPick->ID;
    // Direction is 0 for all, 1 for incoming and 2 for outgoing. With RBSale checked both tests
    // fail and the result is 2.
    direction = dlg.RBAll->isChecked() ? 0 : dlg.RBbuy->isChecked() ? 1 : 2;
    return ok;
}
