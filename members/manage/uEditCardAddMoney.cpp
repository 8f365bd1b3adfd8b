// VIP卡充值 / VIP卡取款. The balance shown is the card table's; the bill's post moves the card
// and the holder's advance receipt together, and the card transaction then names that bill, so
// a refused post or transaction leaves the card as it was.
#include "members/manage/uEditCardAddMoney.h"

#include "masterdata/cards/CardComponent.h"
#include "members/cards/CardMoneyBills.h"
#include "masterdata/cards/CardSettings.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberInputBox.h"
#include "members/manage/uEditBasicVIPCard.h"

#include "bills/framework/PostErrors.h"
#include "controls/print/PrintMenu.h"
#include "core/login/Rights.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "online/sms/uEditSMSSendSmall.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::members {

namespace {

// Books money onto a member card (Mode 1) or off it (Mode 2). Loading a card fills the boxes and
// keeps its id and minimum top-up; saving then reads the amounts and the shown balance back from
// those boxes. SaveOneCard is the common path: it works out the new balance, runs checksPass, and
// calls book, which saves the bill and then the card transaction. With a chip card the new balance
// is written to the card before the booking. BatchRecharge sends each number of a range down the
// same path, lending it the minimum of that card's own type.
const QString kPayRecordList = QStringLiteral("VIP_PAY_RECORD_LIST");

// The form has a single button here, so the answer it hands back is dropped.
void moneySay(const QString& text, const QString& caption = QStringLiteral("提示信息"))
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

// NULL and a missing column both give an empty text, which the numeric callers read as 0.
QString moneyField(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Whether cards of the type hold stored value, with the type's minimum top-up.
bool storedValueCardType(int memberTypeId, double& minRecharge)
{
    // A failed query gives false just like a type without stored value, so no money is booked when
    // the type cannot be read. minRecharge is written only when the result is true.
    TClientDataSet type;
    if (PrepareSQLInto(type, QStringLiteral("select isSaveCard, MinRecharge from AAAAACZ where MemberTypeID = %1").arg(memberTypeId)) < 0
        || !type.Active() || type.RecordCount() == 0 || moneyField(type, "isSaveCard").toInt() == 0)
        return false;
    minRecharge = moneyField(type, "MinRecharge").toDouble();
    return true;
}

// Drops only the trailing padding of a stored value; leading spaces stay, unlike with trimmed().
QString rightTrimmed(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

} // namespace

// Mode 1 gives the top-up captions and each other value those of a withdrawal, so callers should
// pass only 1 or 2. m_card is a plain pointer owned by the dialog and deleted in its destructor.
TfrmEditCardAddMoney::TfrmEditCardAddMoney(int mode, QWidget* parent)
    : TfrmBaseForm(parent), Mode(mode), m_card(new TClientDataSet)
{
    setObjectName(QStringLiteral("frmEditCardAddMoney"));
    const bool topUp = Mode == 1;
    setWindowTitle(topUp ? QStringLiteral("VIP卡充值") : QStringLiteral("VIP卡取款"));
    auto* group = new QGroupBox(QStringLiteral("卡信息(批量充值此框可以全部为空)"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* cardGrid = new QGridLayout(group);
    auto* moneyGrid = new QGridLayout;
    // The receipt names each box by the caption just left of it.
    for (QGridLayout* grid : {cardGrid, moneyGrid})
        grid->setHorizontalSpacing(3);
    // Each logical column takes two grid columns, the caption at col * 2 and the box at col * 2 +
    // 1. Column 1 thus uses grid columns 2 and 3, and ReadCardNo can sit in grid column 2 because
    // row 0 has no second box.
    const auto edit = [this](QGridLayout* grid, const char* name, const QString& label, int row, int col, bool display) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(display);
        grid->addWidget(new QLabel(label, this), row, col * 2);
        grid->addWidget(e, row, col * 2 + 1);
        return e;
    };
    edtCardNo = edit(cardGrid, "edtCardNo", QStringLiteral("卡号："), 0, 0, false);
    edtCardNo->setToolTip(QStringLiteral("双击可用电话检索"));
    ReadCardNo = new QPushButton(QStringLiteral("读卡(&R)"), group);
    ReadCardNo->setObjectName(QStringLiteral("ReadCardNo"));
    cardGrid->addWidget(ReadCardNo, 0, 2);
    edtHolderName = edit(cardGrid, "edtHolderName", QStringLiteral("姓名："), 1, 0, true);
    edtPhone = edit(cardGrid, "edtPhone", QStringLiteral("联系电话："), 1, 1, true);
    edtIDNo = edit(cardGrid, "edtIDNo", QStringLiteral("证件号："), 2, 0, true);
    edtSumCount = edit(cardGrid, "edtSumCount", QStringLiteral("累计消费次数："), 2, 1, true);
    edtSumMoney = edit(cardGrid, "edtSumMoney", QStringLiteral("累计消费金额："), 3, 0, true);
    edtOverdraftLimit = edit(cardGrid, "edtOverdraftLimit", QStringLiteral("透支额度："), 3, 1, true);
    edtBalanceMoney = edit(cardGrid, "edtBalanceMoney", QStringLiteral("余额："), 4, 0, true);
    for (QLineEdit* e : {edtHolderName, edtPhone, edtIDNo})
        e->setEnabled(false);
    edtOperatorName = edit(moneyGrid, "edtOperatorName", QStringLiteral("操作员："), 0, 0, true);
    edtPayerName = edit(moneyGrid, "edtPayerName", QStringLiteral("付款人："), 1, 0, false);
    edtPayerName->setMaxLength(100);
    edtPayerIdentity = edit(moneyGrid, "edtPayerIdentity", QStringLiteral("付款人身份证："), 1, 1, false);
    edtPayerMemo = edit(moneyGrid, "edtPayerMemo", QStringLiteral("付款备注："), 2, 0, false);
    edtCurMoney = edit(moneyGrid, "edtCurMoney", topUp ? QStringLiteral("本次充值金额") : QStringLiteral("本次取款金额"), 3, 0, false);
    cbxCurMoney = new QComboBox(this);
    cbxCurMoney->setObjectName(QStringLiteral("cbxCurMoney"));
    moneyGrid->addWidget(cbxCurMoney, 3, 2);
    moneyGrid->addWidget(new QLabel(QStringLiteral("元"), this), 3, 3);
    edtPreferential = edit(moneyGrid, "edtPreferential", topUp ? QStringLiteral("赠送金额：") : QStringLiteral("扣赠金额："), 4, 0, false);
    Account_edit = edit(moneyGrid, "Account_edit", topUp ? QStringLiteral("收款账户：") : QStringLiteral("取款账户："), 5, 0, false);
    edtPersonName = edit(moneyGrid, "edtPersonName", QStringLiteral("经手人："), 5, 1, true);
    edtPersonName->setMaxLength(66);
    BitBtn1 = new QPushButton(QStringLiteral("充值方案"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    moneyGrid->addWidget(BitBtn1, 4, 2);
    chkIcCard = new QCheckBox(QStringLiteral("读写IC卡"), this);
    chkIcCard->setObjectName(QStringLiteral("chkIcCard"));
    cbxAutoPrint = new QCheckBox(QStringLiteral("自动打印"), this);
    cbxAutoPrint->setObjectName(QStringLiteral("cbxAutoPrint"));
    bbBatchRecharge = new QPushButton(QStringLiteral("批量充值"), this);
    bbBatchRecharge->setObjectName(QStringLiteral("bbBatchRecharge"));
    BitSave = new QPushButton(topUp ? QStringLiteral("充值(&A)") : QStringLiteral("取款(&G)"), this);
    BitSave->setObjectName(QStringLiteral("BitSave"));
    Cance_Botton = new QPushButton(QStringLiteral("取消(&E)"), this);
    Cance_Botton->setObjectName(QStringLiteral("Cance_Botton"));
    PrintButton1 = new QPushButton(QStringLiteral("打印"), this);
    PrintButton1->setObjectName(QStringLiteral("PrintButton1"));
    PrintPopupMenu = new TPrintPopupMenu(this);
    PrintPopupMenu->setObjectName(QStringLiteral("PrintPopupMenu"));
    PrintPopupMenu->SetFormMode(fmInfo);
    // The ids are gathered when a print starts, so they name the latest booking. LastBillID is not
    // reset by ClearEdits, so the bill can still be printed after the boxes have been emptied.
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) {
        canPrint = CheckRight(329, 5, true);
        TPrintIDInfo info;
        info.EmployeeID = EmployeeID;
        info.BillType = Mode == 1 ? 171 : 172;
        info.BillID = LastBillID;
        info.OperatorName = GetUserName();
        PrintPopupMenu->SetPrintIDInfo(info);
    };
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{chkIcCard, cbxAutoPrint})
        buttons->addWidget(w);
    buttons->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{PrintButton1, bbBatchRecharge, BitSave, Cance_Botton})
        buttons->addWidget(w);
    auto* v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(moneyGrid);
    v->addLayout(buttons);

    // The handler is the operator, but for the super user, who names one.
    if (GetUserID() != QLatin1String("00000")) {
        // For the super user EmployeeID stays empty, and checksPass refuses every booking until
        // ChooseHandler has set one.
        EmployeeID = GetUserID();
        edtPersonName->setText(GetUserName());
    }
    // The company parameter holds one "amount,gift" pair per line, in the form SaveClick writes it
    // back.
    for (const QString& line : GetCompanyParam(kPayRecordList).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        cbxCurMoney->addItem(line.trimmed());
    // Adding items to an empty combo box selects the first one, so the selection is removed lest a
    // pair look chosen while the amount boxes are empty.
    cbxCurMoney->setCurrentIndex(-1);
    // Checked once, when the dialog is built: a dialog opened offline keeps its save button
    // disabled.
    if (!DataModule1 || !DataModule1->IsOnline)
        BitSave->setEnabled(false);
    // Amounts only from a recharge scheme.
    if (SysOption(185)) {
        // Disabling stops only typing; the scheme button still fills the boxes with setText.
        for (QLineEdit* e : {edtCurMoney, edtPreferential}) {
            e->setEnabled(false);
            e->setReadOnly(true);
        }
        cbxCurMoney->setEnabled(false);
    }
    bbBatchRecharge->setVisible(topUp);
    // The cash account is the default, and ClearEdits returns to it after each booking.
    AccountID = SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    Account_edit->setText(GetLongNameByID(QStringLiteral("AAAAAMF()"), AccountID));
    edtOperatorName->setText(GetUserName());
    // With a chip reader the card is read from it and its balance written back with every booking.
    chkIcCard->setChecked(IsCardReaderEnabled(true));
    // The workstation's choice overrides: 0 typed numbers, 1 the reader.
    const int writeToCard = GetSysParam(QStringLiteral("WriteData2Card"), QString()).trimmed().toInt();
    if (writeToCard == 0 || writeToCard == 1)
        chkIcCard->setChecked(writeToCard == 1);
    // A batch has no card in the reader to write, so it runs only on typed numbers.
    const auto applyReaderChoice = [this](bool on) {
        edtCardNo->setReadOnly(on);
        bbBatchRecharge->setEnabled(!on);
    };
    // Called once by hand because toggled fires only on later changes, and it is not connected
    // until the next line.
    applyReaderChoice(chkIcCard->isChecked());
    connect(chkIcCard, &QCheckBox::toggled, this, applyReaderChoice);
    // A workstation without the entry starts with automatic printing on. The destructor writes the
    // tick back under the same name.
    cbxAutoPrint->setChecked(ReadClientIni(QStringLiteral("WriteCardAutoPrint"), QStringLiteral("True"), QStringLiteral("ClientConfig"))
                                 .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    // The amounts can be typed only after ReadCardNo has loaded a card. Until then a remembered
    // pair or a scheme can still put values into the boxes.
    for (QLineEdit* e : {edtCurMoney, edtPreferential})
        e->setEnabled(false);

    connect(ReadCardNo, &QPushButton::clicked, this, [this] {
        edtCardNo->setFocus();
        // The chip is read only when chkIcCard is ticked and magnetic card checking is off;
        // otherwise the number already in the box is looked up. The amount boxes open only if the
        // load succeeded.
        if (chkIcCard->isChecked() && !IsMagCardCheckEnabled() ? ReadCardInReader() : LoadCardByNumber()) {
            // Under option 185 the boxes stay closed even with a card loaded.
            for (QLineEdit* e : {edtCurMoney, edtPreferential})
                e->setEnabled(!SysOption(185));
            edtCurMoney->setFocus();
        }
    });
    connect(BitSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(bbBatchRecharge, &QPushButton::clicked, this, [this] { BatchRecharge(); });
    connect(PrintButton1, &QPushButton::pressed, this, [this] { PrintPopupMenu->DropBelow(*PrintButton1, 0); });
    connect(Cance_Botton, &QPushButton::clicked, this, &QDialog::reject);
    // The entry "500,50" gives the amount 500 and the gift 50; without a comma the gift box is
    // emptied. activated reports only choices by the user, so resetting the index in code leaves
    // the boxes alone.
    connect(cbxCurMoney, &QComboBox::activated, this, [this] {
        const QStringList pair = cbxCurMoney->currentText().split(QLatin1Char(','));
        edtCurMoney->setText(pair.value(0));
        edtPreferential->setText(pair.value(1));
        edtCurMoney->setFocus();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        TBaseArray picks;
        // PrepPrice5 of the picked scheme becomes the amount and PrepPrice6 the gift. A cancelled
        // pick leaves both boxes as they are.
        if (SelectBasic(QLatin1Char('7'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks, 0, QString(),
                        QString(), QString(), GetCompanyID())
            && !picks.isEmpty()) {
            edtCurMoney->setText(RoundByKindText(3, picks.first().PrepPrice5));
            edtPreferential->setText(RoundByKindText(3, picks.first().PrepPrice6));
        }
    });
    // textEdited reports typing only, so the setText calls of the picker and of ClearEdits do not
    // drop the id. Emptying the box by hand clears AccountID, and checksPass then asks for an
    // account.
    connect(Account_edit, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.isEmpty())
            AccountID.clear();
    });
    for (QLineEdit* e : {edtCardNo, Account_edit, edtPersonName, edtCurMoney})
        e->installEventFilter(this);
    FormCreate();
}

// The tick is saved here, so it is kept whichever way the dialog was closed.
TfrmEditCardAddMoney::~TfrmEditCardAddMoney()
{
    WriteClientIni(QStringLiteral("WriteCardAutoPrint"), cbxAutoPrint->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                   QStringLiteral("ClientConfig"));
    delete m_card;
}

// Works only for the four boxes the constructor registered. Handled events return true, which
// keeps Enter from also pressing a default button of the dialog.
bool TfrmEditCardAddMoney::eventFilter(QObject* watched, QEvent* event)
{
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    const bool enter = event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                                              static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    // With the reader in use the box is read-only and the search by phone or certificate number is
    // off.
    if (watched == edtCardNo && dbl && !edtCardNo->isReadOnly()) {
        QString cardNo = edtCardNo->text();
        // cardNo starts as the typed text, so finding it unchanged after the call means that no
        // card matched.
        FindCardNoByHolder(edtCardNo->text(), cardNo);
        if (cardNo.isEmpty() || cardNo == edtCardNo->text())
            moneySay(QStringLiteral("会员数据库中没有搜索到此电话或证件号！"), QStringLiteral("提示"));
        else
            edtCardNo->setText(cardNo);
        return true;
    }
    if (watched == edtCardNo && enter) {
        // Enter takes the button's own path, so the choice between chip and typed number is made
        // in one place.
        ReadCardNo->click();
        return true;
    }
    if ((watched == Account_edit || watched == edtPersonName) && (dbl || enter)) {
        // Neither box can turn typed text into an id, so the picker is the way to set one.
        watched == Account_edit ? ChooseAccount() : ChooseHandler();
        return true;
    }
    if (watched == edtCurMoney && enter) {
        // Enter only moves the focus to the save button; a further key press is needed before
        // money is booked.
        BitSave->setFocus();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// The account id and the shown name change together, and a cancelled pick keeps both.
void TfrmEditCardAddMoney::ChooseAccount()
{
    TBaseArray picks;
    if (SelectBasic(QLatin1Char('A'), QLatin1Char('0'), QString(), SystemAccountID(QStringLiteral("ACCOUNT_CASH_BANK_ID")), QString(), 0, 0,
                    picks)
        && !picks.isEmpty()) {
        AccountID = picks.first().SelfID;
        Account_edit->setText(picks.first().LongName);
    }
}

// The handler picked here goes onto the money bill. The card transaction names the logged-in user
// instead.
void TfrmEditCardAddMoney::ChooseHandler()
{
    TBaseArray picks;
    if (SelectBasic(QLatin1Char('E'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) && !picks.isEmpty()) {
        EmployeeID = picks.first().SelfID;
        edtPersonName->setText(picks.first().LongName);
    }
}

// Members and boxes are filled only after every check has passed. A refused number therefore
// leaves the id, minimum and figures of the card loaded before it in place.
bool TfrmEditCardAddMoney::LoadCardByNumber()
{
    const QString cardNo = edtCardNo->text().trimmed();
    if (cardNo.isEmpty()) {
        moneySay(QStringLiteral("卡号不能空，请输入！"));
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool found = LoadMemberCard(*m_card, cardNo) && m_card->Active() && m_card->RecordCount() > 0;
    QApplication::restoreOverrideCursor();
    if (!found) {
        moneySay(QStringLiteral("无此会员,请核实！"));
        return false;
    }
    m_card->First();
    double minimum = 0;
    // Money can be booked only on a card whose type holds stored value, for a withdrawal as well
    // as a top-up. The minimum goes to a local first, so a refusal does not disturb MinRecharge.
    if (!storedValueCardType(moneyField(*m_card, "MemberTypeID").toInt(), minimum)) {
        moneySay(QStringLiteral("不是储值卡不能充值！"));
        return false;
    }
    LoadedCardID = moneyField(*m_card, "CardID").toInt();
    // The stored form of the number replaces what was typed, without its trailing padding.
    edtCardNo->setText(rightTrimmed(moneyField(*m_card, "CardNo")));
    edtHolderName->setText(rightTrimmed(moneyField(*m_card, "HolderName")));
    edtPhone->setText(rightTrimmed(moneyField(*m_card, "HolderTEL")));
    edtIDNo->setText(rightTrimmed(moneyField(*m_card, "HolderID")));
    edtSumCount->setText(RoundByKindText(1, moneyField(*m_card, "UsedCount").toDouble()));
    edtSumMoney->setText(RoundByKindText(3, moneyField(*m_card, "NowSumto").toDouble()));
    edtOverdraftLimit->setText(RoundByKindText(3, moneyField(*m_card, "LimitOverdrawMoney").toDouble()));
    // SaveOneCard starts from this text when it works out the new balance.
    edtBalanceMoney->setText(RoundByKindText(3, moneyField(*m_card, "BalanceMoney").toDouble()));
    MinRecharge = minimum;
    return true;
}

// The card is closed here on failure, so callers close it only after a true result, but then on
// every way out. OpenCard must stay first in the condition, since CustomCard is looked at only
// once it has succeeded.
bool OpenMemberDialogCard(TRestaurantMember& card)
{
    if (!card.OpenCard() || !card.CustomCard->Opened || !card.CustomCard->TypeSet || !card.CustomCard->Ready) {
        card.CloseCard();
        return false;
    }
    card.FactoryPassWord = CardPasswordText();
    card.WriteCardPassWord = GetSysParam(QStringLiteral("MemberCardPassword"), QString()).trimmed();
    return true;
}

bool TfrmEditCardAddMoney::ReadCardInReader()
{
    TRestaurantMember card;
    if (!OpenMemberDialogCard(card)) {
        moneySay(QStringLiteral("IC卡设备或者IC卡未就绪！"), QStringLiteral("警告！"));
        return false;
    }
    try {
        // A failed read leaves the boxes untouched, as nothing is copied from the card before this
        // call has returned.
        card.ReadCard();
    } catch (const std::exception&) {
        card.CloseCard();
        moneySay(QStringLiteral("读卡错误，请重试，谢谢合作！"));
        return false;
    }
    edtCardNo->setText(card.VIPCardNO.trimmed());
    // The number from the chip must also pass the table lookup, so an unknown card or one without
    // stored value is refused here. This call also sets LoadedCardID and MinRecharge.
    if (!LoadCardByNumber()) {
        card.CloseCard();
        return false;
    }
    // The card's own figures replace the table's.
    edtHolderName->setText(card.VIPHoldName);
    edtPhone->setText(card.VIPTele);
    edtIDNo->setText(card.VIPHoldIDNO);
    edtSumCount->setText(QString::number(card.UseCounter));
    edtSumMoney->setText(FloatToStr(card.SumMoney));
    edtOverdraftLimit->setText(FloatToStr(card.VIPOverdrawMoney));
    // In reader mode the new balance is thus worked out from the chip's figure, not from the one
    // in the table.
    edtBalanceMoney->setText(FloatToStr(card.BalanceMoney));
    card.CustomCard->Beep();
    card.CloseCard();
    return true;
}

// Used both to write the new balance and to put the old one back. Each failure shows its own
// message, and each exit after a successful open closes the card.
bool TfrmEditCardAddMoney::WriteCardBalance(const QString& cardNo, double balance)
{
    // Tested before the reader is opened, so this refusal has nothing to close.
    if (GetSysParam(QStringLiteral("MemberCardPassword"), QString()).trimmed().isEmpty()) {
        moneySay(QStringLiteral("IC卡设备密码不能为空，请先初始化！"), QStringLiteral("警告！"));
        return false;
    }
    TRestaurantMember card;
    if (!OpenMemberDialogCard(card)) {
        moneySay(QStringLiteral("IC卡设备或者IC卡未就绪！"), QStringLiteral("警告！"));
        return false;
    }
    if (cardNo.trimmed().isEmpty()) {
        card.CloseCard();
        moneySay(QStringLiteral("卡号不能为空！"));
        return false;
    }
    try {
        // Only the balance field is written, rounded in the same way as the balance
        // LoadCardByNumber shows.
        card.WriteField(cfBalance, RoundByKindText(3, balance));
        card.CustomCard->Beep();
    } catch (const std::exception& e) {
        card.CloseCard();
        moneySay(QString::fromUtf8(e.what()));
        return false;
    }
    card.CloseCard();
    return true;
}

// The first failed check shows its message and ends the run. newBalance counts only for a
// withdrawal; a top-up is judged by its amounts alone.
bool TfrmEditCardAddMoney::checksPass(const QString& cardNo, double newBalance)
{
    if (EmployeeID.isEmpty()) {
        moneySay(QStringLiteral("经手人不能为空，请录入完整！"));
        return false;
    }
    if (cardNo.isEmpty()) {
        moneySay(QStringLiteral("卡号不能为空！"));
        return false;
    }
    // Filled by the visibility check and used again for the password check at the end, so it has
    // to outlive the steps between them.
    TClientDataSet visible;
    if (!CheckMemberCardVisible(visible, cardNo)) {
        moneySay(QStringLiteral("没有此会员,卡号[") + cardNo + QStringLiteral("],请核实！"));
        return false;
    }
    if (AccountID.isEmpty()) {
        moneySay(QStringLiteral("收款账户不能为空，请选择正确现金或银行科目！"));
        return false;
    }
    const double amount = ParseFloat(edtCurMoney->text().trimmed()), gift = ParseFloat(edtPreferential->text().trimmed());
    // The sum is tested, so a gift of 50 with an amount of 0 passes here, while an amount of 100
    // with a gift of -100 is refused.
    if (amount + gift <= 0) {
        moneySay(QStringLiteral("处理金额不能小于或者等于零！"));
        return false;
    }
    // The gift does not count towards the minimum: with a minimum of 100, an amount of 90 and a
    // gift of 20 is refused. A minimum of 0 means there is none.
    if (MinRecharge != 0 && amount < MinRecharge) {
        moneySay(QStringLiteral("该卡最低充值额") + RoundByKindText(3, MinRecharge) + QStringLiteral(",未达到每次最低充值额，不能充值。"));
        return false;
    }
    // The limit itself may be used up. With a balance of 50 and a limit of 200, taking 250 leaves
    // -200 and passes, while 251 is refused.
    if (Mode == 2 && newBalance < -ParseFloat(edtOverdraftLimit->text())) {
        moneySay(QStringLiteral("储值卡余额和信用额度不足,请修改金额！"), QStringLiteral("系统消息"));
        return false;
    }
    // Last in the order, so the password is checked only for a withdrawal that could otherwise go
    // ahead.
    if (Mode == 2 && !CheckMemberCardPassword(visible, cardNo)) {
        moneySay(QStringLiteral("储值卡刷卡失败,请输入正确的密码！"));
        return false;
    }
    return true;
}

// Runs in two steps, since the transaction needs the type and id of the saved bill. Either refusal
// shows its own message and gives false, so SaveOneCard need not tell them apart.
bool TfrmEditCardAddMoney::book(int cardId, const QString& cardNo, const QString& partnerId)
{
    const double amount = ParseFloat(edtCurMoney->text().trimmed()), gift = ParseFloat(edtPreferential->text().trimmed());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TClientDataSet ds;
    int billType = 0, billId = 0;
    const int code = SaveCardMoneyBill(ds, cardId, cardNo, EmployeeID, partnerId, AccountID, amount, gift, Mode, billType, billId);
    // Restored before any message, so that the error form does not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (code < 0) {
        ycb::bills::ShowPostError(code, QString(), partnerId, QString(), AccountID);
        return false;
    }
    // Kept for the print menu, which reads it when a print starts.
    LastBillID = billId;
    CardTransaction t;
    t.kind = Mode == 1 ? 3 : 4;
    t.billType = billType;
    t.billId = billId;
    t.cardId = cardId;
    t.partnerId = partnerId;
    t.accountId = AccountID;
    t.employeeId = GetUserID();
    t.points = 0.0;
    t.gift = Mode == 1 ? gift : -gift;
    // The change includes the gift, and both carry the same sign. An amount of 500 with a gift of
    // 50 gives a gift of 50 and a change of 550 for a top-up, and -50 and -550 for a withdrawal.
    t.change = Mode == 1 ? amount + gift : -(amount + gift);
    t.payerName = edtPayerName->text();
    t.payerIdentity = edtPayerIdentity->text();
    t.payerMemo = edtPayerMemo->text();
    const qint64 result = SrvMemberCardTransaction(t);
    if (result < 0) {
        ShowResultCodeMessage(int(result));
        return false;
    }
    return true;
}

// The balance shown serves the overdraft check and the chip; book passes on only the amounts. In a
// batch the box does not show the balance of each card, which does no harm because a batch is
// neither a withdrawal nor a chip booking.
bool TfrmEditCardAddMoney::SaveOneCard(const QString& cardNo)
{
    const double shown = ParseFloat(edtBalanceMoney->text());
    const double amount = ParseFloat(edtCurMoney->text().trimmed()), gift = ParseFloat(edtPreferential->text().trimmed());
    // With 100 shown, an amount of 500 and a gift of 50, a top-up gives 650. Taking 60 with a gift
    // of 10 from the same card gives 30.
    const double newBalance = Mode == 1 ? shown + amount + gift : shown - (amount + gift);
    if (!checksPass(cardNo, newBalance))
        return false;
    TClientDataSet card;
    // The card is read again by its number instead of using LoadedCardID, because the number may
    // have been edited since the load or come from a batch.
    if (!LoadMemberCard(card, cardNo) || !card.Active() || card.RecordCount() == 0)
        return false;
    card.First();
    const int cardId = moneyField(card, "CardID").toInt();
    if (cardId == 0)
        return false;
    const QString partner = rightTrimmed(moneyField(card, "ClientID"));
    if (!chkIcCard->isChecked())
        return book(cardId, cardNo, partner);
    // The card carries the new balance first; a refused booking puts the old one back.
    if (!WriteCardBalance(cardNo, newBalance))
        return false;
    if (book(cardId, cardNo, partner))
        return true;
    WriteCardBalance(cardNo, shown);
    return false;
}

void TfrmEditCardAddMoney::SaveClick()
{
    const QString amount = edtCurMoney->text().trimmed(), gift = edtPreferential->text().trimmed();
    // A refusal leaves the boxes as they are, so the entry can be corrected and tried again.
    if (!SaveOneCard(edtCardNo->text().trimmed()))
        return;
    // Printing and the message both come before ClearEdits, which would empty the EmployeeID and
    // LoadedCardID they use.
    if (cbxAutoPrint->isChecked())
        PrintPopupMenu->PrintMenuClick(nullptr);
    SendMemberCardSms(2, QString::number(LoadedCardID), Mode == 1 ? 2 : 3, 0, ParseFloat(amount), ParseFloat(gift));
    moneySay(Mode == 1 ? QStringLiteral("恭喜你，充值成功！") : QStringLiteral("恭喜你，取款成功！"));
    const QString pair = amount + QLatin1Char(',') + gift;
    // The whole pair is compared, so "500,50" is remembered once, while "500,0" and "500," are two
    // entries. A new pair rewrites the full list in the company parameter.
    if (cbxCurMoney->findText(pair) < 0) {
        cbxCurMoney->addItem(pair);
        QStringList lines;
        for (int i = 0; i < cbxCurMoney->count(); ++i)
            lines << cbxCurMoney->itemText(i);
        SetCompanyParam(kPayRecordList, lines.join(QLatin1Char('\n')), QStringLiteral("会员卡充值金额记录"));
    }
    ClearEdits();
}

// The same amount and gift go to each card of the range. Each card is booked by itself, so a later
// failure does not undo the cards before it.
void TfrmEditCardAddMoney::BatchRecharge()
{
    QStringList numbers;
    // The range dialog stands last in the condition, so it appears only when a batch is allowed at
    // all.
    if (Mode != 1 || chkIcCard->isChecked() || !InputCardNumberRange(numbers))
        return;
    QString succeeded, failed;
    // checksPass reads the minimum from the member, so the member is lent to each card in turn. It
    // is restored after success and failure alike, and the card loaded in the dialog keeps its own
    // minimum.
    const double dialogMinimum = MinRecharge;
    for (const QString& n : numbers) {
        const QString number = n.trimmed();
        // Each card of the range is held to its own type: no money onto a card without stored
        // value, and the type's minimum top-up.
        TClientDataSet card;
        bool saved = false;
        if (LoadMemberCard(card, number) && card.Active() && card.RecordCount() > 0) {
            card.First();
            double minimum = 0;
            if (storedValueCardType(moneyField(card, "MemberTypeID").toInt(), minimum)) {
                MinRecharge = minimum;
                saved = SaveOneCard(number);
            } else {
                // The card counts as failed, and the user is then asked whether to go on, as after
                // any other refusal.
                moneySay(QStringLiteral("不是储值卡不能充值！"));
            }
        } else {
            saved = SaveOneCard(number); // tells that there is no such card
        }
        MinRecharge = dialogMinimum;
        if (saved) {
            // Each number is put behind a comma, which also separates the first one from the
            // heading: 成功卡号,1001,1002.
            succeeded += QLatin1Char(',') + number;
            continue;
        }
        failed += QLatin1Char(',') + number;
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("充值出错,是否继续！ \r是：继续充值其他号码\r否：取消充值"), QStringLiteral("myyesno"),
                        answer, QStringLiteral("Question"));
        // Any answer but yes stops the run. The numbers not yet reached appear in neither list of
        // the closing message, which is shown in this case too.
        if (answer != QLatin1String("myok"))
            break;
    }
    QString answer;
    ShowMessageForm(QStringLiteral("系统消息"),
                    QStringLiteral("充值完成\r\n成功卡号") + succeeded + QStringLiteral("\r\n失败卡号") + failed, QStringLiteral("myok"), answer,
                    QStringLiteral("Information"));
}

// Makes the dialog ready for the next card after a booking. The handler's name and id are both
// emptied, so one must be picked again, even where the constructor had preset the operator.
void TfrmEditCardAddMoney::ClearEdits()
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != edtOperatorName)
            e->clear();
    cbxCurMoney->setCurrentIndex(-1);
    // The loop above has emptied the account box as well, so the default account is set again with
    // its name.
    AccountID = SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    Account_edit->setText(GetLongNameByID(QStringLiteral("AAAAAMF()"), AccountID));
    EmployeeID.clear();
    LoadedCardID = 0;
    MinRecharge = 0;
    edtCardNo->setFocus();
}

// Both checks come before the dialog is built, so a refusal opens nothing. The result is false on
// every path and does not tell whether money was booked.
bool ShowCardAddMoney(int mode)
{
    if (!CheckOpeningClosed() || !CanUseMemberCard(true))
        return false;
    // Any mode other than 2 opens as a top-up, so the dialog sees only the two values it knows.
    TfrmEditCardAddMoney dialog(mode == 2 ? 2 : 1);
    ExecModal(dialog);
    return false;
}

} // namespace ycb::members
