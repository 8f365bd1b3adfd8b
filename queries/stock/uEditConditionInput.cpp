/*
 * Asks for the query conditions held in a TConditionInfo, using one dialog for several modes. The
 * constructor builds two groups of controls, a short one for mode 1 and a longer one for the other
 * modes. Setup shows the group for the mode and fills the controls, and Read later takes the
 * values from that same group. Setup therefore has to run before Read, an order that
 * AskSerialNoCondition keeps.
 */
#include "queries/stock/uEditConditionInput.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "queries/stock/StockPickers.h"

#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>


TfrmEditConditionInput::TfrmEditConditionInput(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmEditConditionInput"));
    setWindowTitle(QStringLiteral("条件录入"));
    auto* root = new QVBoxLayout(this);
    GB_Stock = new QGroupBox(this);
    auto* stockForm = new QFormLayout(GB_Stock);
    tx_Stock = NewConditionEdit(GB_Stock, "tx_Stock", true);
    tx_ware = NewConditionEdit(GB_Stock, "tx_ware", true);
    stockForm->addRow(QStringLiteral("仓库"), tx_Stock);
    stockForm->addRow(QStringLiteral("商品"), tx_ware);
    GB_Track = new QGroupBox(this);
    auto* trackForm = new QFormLayout(GB_Track);
    tx_StockT = NewConditionEdit(GB_Track, "tx_StockT", true);
    tx_WareT = NewConditionEdit(GB_Track, "tx_WareT", true);
    tx_ClientT = NewConditionEdit(GB_Track, "tx_ClientT", true);
    tx_OperatorT = NewConditionEdit(GB_Track, "tx_OperatorT", true);
    tx_SerialNoT = new TExEdit(GB_Track);
    tx_SerialNoT->setObjectName(QStringLiteral("tx_SerialNoT"));
    Label7 = new QLabel(StockSerialTerm(), GB_Track);
    DT_Start = new QDateEdit(GB_Track);
    DT_End = new QDateEdit(GB_Track);
    for (QDateEdit* d : {DT_Start, DT_End}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    DT_Start->setObjectName(QStringLiteral("DT_Start"));
    DT_End->setObjectName(QStringLiteral("DT_End"));
    trackForm->addRow(QStringLiteral("存货仓库"), tx_StockT);
    trackForm->addRow(QStringLiteral("库存商品"), tx_WareT);
    trackForm->addRow(QStringLiteral("往来单位"), tx_ClientT);
    trackForm->addRow(QStringLiteral("经手人"), tx_OperatorT);
    trackForm->addRow(Label7, tx_SerialNoT);
    trackForm->addRow(QStringLiteral("开始日期"), DT_Start);
    trackForm->addRow(QStringLiteral("结束日期"), DT_End);
    auto* types = new QGridLayout;
    cbIn = new QCheckBox(QStringLiteral("入库"), GB_Track);
    cbOut = new QCheckBox(QStringLiteral("出库"), GB_Track);
    cbOpening = new QCheckBox(QStringLiteral("期初"), GB_Track);
    cbRed = new QCheckBox(QStringLiteral("红冲"), GB_Track);
    // The last two columns hold the boxes that Setup hides outside mode 2, so hiding them leaves
    // no gap between the others.
    int col = 0;
    for (QCheckBox* b : {cbIn, cbOut, cbOpening, cbRed})
        types->addWidget(b, 0, col++);
    trackForm->addRow(types);
    root->addWidget(GB_Stock);
    root->addWidget(GB_Track);
    // The buttons are picked by position below, so the order of this list has to match the two
    // indexes.
    const QList<QPushButton*> buttons = AddDialogButtons(root, this, {{"btnOK", QStringLiteral("确定(&S)")}, {"btnExit", QStringLiteral("退出(&X)")}});
    btnOK = buttons[0];
    btnExit = buttons[1];
    StockPick = new TRecordPicker(tx_Stock, QLatin1Char('K'), QLatin1Char('0'), TRecordPicker::RestoreName);
    WarePick = new TRecordPicker(tx_ware, QLatin1Char('P'), QLatin1Char('0'), TRecordPicker::RestoreName);
    StockPickT = new TRecordPicker(tx_StockT, QLatin1Char('K'), QLatin1Char('0'), TRecordPicker::RestoreName);
    WarePickT = new TRecordPicker(tx_WareT, QLatin1Char('P'), QLatin1Char('0'), TRecordPicker::RestoreName);
    ClientPickT = new TRecordPicker(tx_ClientT, QLatin1Char('B'), QLatin1Char('0'), TRecordPicker::RestoreName);
    PersonPickT = new TRecordPicker(tx_OperatorT, QLatin1Char('E'), QLatin1Char('0'), TRecordPicker::RestoreName);
    StockPick->TrimSearch = WarePick->TrimSearch = false;
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// Prepares the dialog for one mode and loads info into it. Controls of the hidden group are filled
// too, which does no harm because Read looks only at the group that belongs to the stored mode.
void TfrmEditConditionInput::Setup(int mode, const TConditionInfo& info)
{
    m_mode = mode;
    setWindowTitle(QStringLiteral("查询条件"));
    GB_Stock->setVisible(mode == 1);
    GB_Track->setVisible(mode != 1);
    if (mode == 1)
        resize(228, 166);
    else
        resize(346, 316);
    cbOpening->setVisible(mode == 2);
    cbRed->setVisible(mode == 2);
    // The caption set in the constructor stays for the other modes. It is not restored here, so a
    // dialog set up with mode 5 would keep this caption in a later Setup.
    if (mode == 5)
        Label7->setText(QStringLiteral("监管码"));
    StockPick->Set(info.StockID, info.StockName);
    WarePick->Set(info.WareID, info.WareName);
    StockPickT->Set(info.StockID, info.StockName);
    WarePickT->Set(info.WareID, info.WareName);
    ClientPickT->Set(info.ClientID, info.ClientName);
    PersonPickT->Set(info.PersonID, info.PersonName);
    tx_SerialNoT->setText(info.SerialNo);
    cbIn->setChecked(info.InFlag != 0);
    cbOut->setChecked(info.OutFlag != 0);
    // Outside mode 2 these two boxes are hidden and left unchecked whatever info holds; Read then
    // skips them, so the flags in info keep their values.
    cbOpening->setChecked(mode == 2 && info.OpeningFlag != 0);
    cbRed->setChecked(mode == 2 && info.RedFlag != 0);
    // Taken once, so both default dates start from the same day even around midnight.
    const QDate today = QDate::currentDate();
    const QDate start = QDate::fromString(info.StartDate, Qt::ISODate);
    // An empty or unreadable start date falls back to a default: 31 days before today in mode 2,
    // otherwise today. In mode 2 on 31 March of a common year, that is 28 February.
    DT_Start->setDate(start.isValid() ? start : mode == 2 ? today.addDays(-31) : today);
    const QDate end = QDate::fromString(info.EndDate, Qt::ISODate);
    DT_End->setDate(end.isValid() ? end : today);
}

// Writes back only what the mode let the user edit. The ID and the name are taken from the same
// picker, so they stay a pair.
void TfrmEditConditionInput::Read(TConditionInfo& info) const
{
    const bool stock = m_mode == 1;
    const TRecordPicker* s = stock ? StockPick : StockPickT;
    const TRecordPicker* w = stock ? WarePick : WarePickT;
    info.StockID = s->ID;
    info.StockName = s->Name;
    info.WareID = w->ID;
    info.WareName = w->Name;
    // In mode 1 the client, person, serial number, flags and dates in info stay as the caller
    // passed them.
    if (stock)
        return;
    info.ClientID = ClientPickT->ID;
    info.ClientName = ClientPickT->Name;
    info.PersonID = PersonPickT->ID;
    info.PersonName = PersonPickT->Name;
    info.SerialNo = tx_SerialNoT->text().trimmed();
    info.InFlag = cbIn->isChecked() ? 1 : 0;
    info.OutFlag = cbOut->isChecked() ? 1 : 0;
    if (m_mode == 2) {
        info.OpeningFlag = cbOpening->isChecked() ? 1 : 0;
        info.RedFlag = cbRed->isChecked() ? 1 : 0;
    }
    // Written in the ISO form that Setup parses, so the dates can be shown again the next time the
    // same info is passed in.
    info.StartDate = DT_Start->date().toString(Qt::ISODate);
    info.EndDate = DT_End->date().toString(Qt::ISODate);
}

// A new dialog is built for each call, so no state is carried over except through info. After a
// cancel the conditions in info are unchanged.
void AskSerialNoCondition(int mode, TConditionInfo& info)
{
    TfrmEditConditionInput dlg;
    dlg.Setup(mode, info);
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    if (ok)
        dlg.Read(info);
    // Set on both paths, so a true left from an earlier call does not survive a cancel.
    info.Confirmed = ok;
}
