/*
 * Lets the user narrow a price fluctuation table to one goods item and one partner, or to a class
 * of either, and returns their IDs. SelectPriceWaveCondition builds the form for purchase or sale,
 * runs it, and copies WareID and ClientID out when it is accepted. Both members start empty and
 * are filled only through pickInto, which the edit buttons, Enter and double click all reach.
 */
#include "queries/statistics/uFilterInPriceSelect.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "core/lookup/BaseRecord.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/StockPickers.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The pick of one record or class of `kind` into the edit and its ID.
void pickInto(QChar kind, TExEdit& edit, QString& id)
{
    ycb::TBaseArray picks;
    // A refused or empty selection returns before anything is written, so an earlier pick survives
    // in both the ID and the edit. The emptiness test also guards first(), which needs at least
    // one element.
    if (!SelectBasic(kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 8, picks) || picks.isEmpty())
        return;
    id = picks.first().SelfID;
    edit.setText(picks.first().LongName);
}

} // namespace

TfrmFilterInPriceSelect::TfrmFilterInPriceSelect(QChar kind, QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterInPriceSelect"));
    setWindowTitle(QStringLiteral("条件选择"));
    // The kind changes only the wording: 'B' gives the purchase captions, anything else the sale
    // ones. The pickers use the same record kinds either way.
    const bool buy = kind == QLatin1Char('B');
    lblWareInfo = new QLabel(buy ? QStringLiteral("进货商品：") : QStringLiteral("销售商品："), this);
    lblClientInfo = new QLabel(buy ? QStringLiteral("供货单位：") : QStringLiteral("购货单位："), this);
    const auto edit = [this](const char* name) {
        TExEdit* e = NewConditionEdit(this, name, true);
        e->setMinimumWidth(240);
        // Without this the edits' keys and double clicks would not reach eventFilter through this
        // form's own registration.
        e->installEventFilter(this);
        return e;
    };
    peWareInfo = edit("peWareInfo");
    peClientInfo = edit("peClientInfo");
    peWareInfo->OnButtonClick = [this](QObject*) { peWareInfoButtonClick(); };
    peClientInfo->OnButtonClick = [this](QObject*) { peClientInfoButtonClick(); };
    MemoShowStr = new QPlainTextEdit(this);
    MemoShowStr->setObjectName(QStringLiteral("MemoShowStr"));
    MemoShowStr->setReadOnly(true);
    MemoShowStr->setFrameShape(QFrame::NoFrame);
    // Keeping the explanation out of the focus chain lets focusNextChild() go from the partner
    // edit towards the buttons instead of stopping in the text.
    MemoShowStr->setFocusPolicy(Qt::NoFocus);
    MemoShowStr->setPlainText(buy ? QStringLiteral("进价波动分析条件选择说明：\n可以选择一个或一类或不选，不选为全部\n统计结果为不同商品从不同单位最近几次进货价")
                                  : QStringLiteral("售价波动分析条件选择说明：\n可以选择一个或一类或不选，不选为全部\n统计结果为不同商品售给不同单位最近几次售价"));
    auto* fields = new QGridLayout;
    fields->addWidget(lblWareInfo, 0, 0);
    fields->addWidget(peWareInfo, 0, 1);
    fields->addWidget(lblClientInfo, 1, 0);
    fields->addWidget(peClientInfo, 1, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(fields);
    top->addWidget(MemoShowStr);
    const auto buttons = AddDialogButtons(top, this, {{"btnOK", QStringLiteral("确定")}, {"btnCancel", QStringLiteral("取消")}});
    // The buttons are taken by position, so the order of the pairs in the call above must stay OK,
    // then cancel.
    btnOK = buttons[0];
    btnCancel = buttons[1];
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFilterInPriceSelect::peWareInfoButtonClick() { pickInto(QLatin1Char('P'), *peWareInfo, WareID); }

void TfrmFilterInPriceSelect::peClientInfoButtonClick() { pickInto(QLatin1Char('B'), *peClientInfo, ClientID); }

bool TfrmFilterInPriceSelect::eventFilter(QObject* watched, QEvent* event)
{
    // For these two edits Enter and double click both open the picker and are consumed. Other keys
    // leave through the early return, so ordinary typing still works.
    if ((watched == peWareInfo || watched == peClientInfo)
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonDblClick)) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                return TfrmBaseForm::eventFilter(watched, event);
        }
        watched == peWareInfo ? peWareInfoButtonClick() : peClientInfoButtonClick();
        // Enter moves on even when the pick was refused, so a condition can be skipped from the
        // keyboard; a double click leaves the focus where it was.
        if (event->type() == QEvent::KeyPress)
            focusNextChild();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool SelectPriceWaveCondition(QChar kind, QString& goodsId, QString& partnerId)
{
    TfrmFilterInPriceSelect dlg(kind);
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    // The caller's old IDs are not shown in the dialog but are overwritten here. Confirming
    // without a pick therefore returns two empty strings, meaning all goods and all partners.
    goodsId = dlg.WareID;
    partnerId = dlg.ClientID;
    return true;
}
