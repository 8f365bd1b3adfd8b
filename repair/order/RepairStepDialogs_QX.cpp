/*
 * Runs the dialogs that take a repair order through completion, settlement, payment and release.
 * StepDialog adds employee fields to the plain edit dialog; the completion, settlement and release
 * functions build on it directly, CashierDialog adds the payment rows, and FreeBillOutDialog
 * extends that with the settlement charges. Their OK handlers check the fields, call the server
 * and close the dialog only after success, so a refused step can be corrected and tried again. The
 * cashier dialogs work on the caller's order record, which keeps the card data and totals they
 * write. ShowBillSettleSelect merely asks which step follows settlement.
 */
#include "repair/order/RepairStepDialogs_QX.h"
#include "repair/order/RepairEditDialog_QX.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "masterdata/cards/CardReader.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberInputBox.h"
#include "masterdata/PartnerAdvance.h"
#include "online/pay/uEditAliBaPay.h"
#include "online/pay/uEditWeiXinPay.h"
#include "bills/trade/uBillMultiPayMode.h"
#include "controls/grid/StringExGrid.h"
#include "repair/SysPublic_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "devices/PosDriver.h"
#include "controls/print/PrintMenu.h"
#include "online/sms/uEditSMSSendSmall.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace repairstepdlg {


QString nowText()
{
    // The time is that of this computer's clock, and it is shown and sent in this text form.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void tellStep(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

// A repair dialog with employee fields beside its edits.
class StepDialog : public TRepairEditDialog {
public:
    using TRepairEditDialog::TRepairEditDialog;

    // An employee field: the id kept beside the shown name, filled by the employee picker.
    QLineEdit* employee(const char* name, const QString& label, bool operatorFirst)
    {
        auto* row = new QHBoxLayout;
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // The edit is read-only because its text is just a name: typing could change the name
        // without changing the id that is sent to the server.
        e->setReadOnly(true);
        auto* pick = new QToolButton(this);
        pick->setText(QStringLiteral("…"));
        row->addWidget(e);
        row->addWidget(pick);
        form->addRow(label, row);
        // The logged-in user is proposed for fields the operator usually fills, except for user
        // 00000, who has to pick an employee.
        if (operatorFirst && GetUserID() != QLatin1String("00000")) {
            e->setText(GetUserName());
            e->setProperty("employeeId", GetUserID());
        }
        connect(pick, &QToolButton::clicked, this, [e] {
            ycb::TBaseArray picks;
            if (SelectBasic(QLatin1Char('E'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0x0001,
                            picks) &&
                !picks.isEmpty()) {
                // Id and name are always set together, and only after a real pick; cancelling
                // keeps the employee chosen before.
                e->setProperty("employeeId", picks.first().SelfID);
                e->setText(picks.first().LongName);
            }
        });
        return e;
    }

    // A property that was never set reads as an empty text, which is how the OK handlers notice
    // that nobody was chosen.
    static QString idOf(const QLineEdit* e) { return e->property("employeeId").toString(); }
};

QString amountText(double v)
{
    return RoundByKindText(3, v);
}

} // namespace repairstepdlg

using namespace repairstepdlg;

// Returns true only when the server has accepted the completion. Cancelling, or giving up after a
// refusal, returns false.
bool ShowBillCheckOver(int billId)
{
    StepDialog d(QStringLiteral("完工资料"));
    d.setObjectName(QStringLiteral("TfrmBillCheckOver_QX"));
    QLineEdit* date = d.edit("edtCheckOverDate", QStringLiteral("完工时间："), nowText(), false);
    QLineEdit* chief = d.employee("edtCheckOver", QStringLiteral("总检负责人："), true);
    QLineEdit* tester = d.employee("edtTester", QStringLiteral("试 车 员："), false);
    bool done = false;
    QObject::connect(d.ok, &QPushButton::clicked, &d, [&] {
        if (StepDialog::idOf(chief).isEmpty()) {
            tellStep(QStringLiteral("请选择总检负责人！"));
            return;
        }
        if (StepDialog::idOf(tester).isEmpty()) {
            tellStep(QStringLiteral("请选择试车员！"));
            return;
        }
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("本单项目是否全部完工？"), QStringLiteral("myyesno"),
                        answer, QStringLiteral("question"));
        // The question does not stop the step: any answer other than yes still sends the
        // completion, with 0 for "all items finished".
        const int allDone = answer == QLatin1String("myok") ? 1 : 0;
        const int code = ResultCode(CallServer(10019, {GetUserID(), GetCompanyID(), billId, date->text(),
                                                       StepDialog::idOf(chief), StepDialog::idOf(tester), allDone, 0}));
        // A refusal has been shown to the user by now; returning without accept leaves the dialog
        // open with its entries.
        if (!ShowBillResultMessageQX(code))
            return;
        done = true;
        d.accept();
    });
    ExecModal(d);
    return done;
}

namespace repairstepdlg {

std::vector<ManageCharge> loadManageCharges()
{
    std::vector<ManageCharge> list;
    TClientDataSet* ds = LoadBasicInfo_QX(QStringLiteral("ManageChargeInfo"));
    if (!ds || !ds->Active())
        return list;
    // The columns have Chinese names, so they are looked up from UTF-8. A column missing from the
    // list gives a null pointer, which the lines below turn into an empty name or a switched-off
    // charge.
    const auto cell = [ds](const char* name) -> const TField* { return ds->FindField(QString::fromUtf8(name)); };
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ManageCharge c;
        c.name = cell("管理费名称") ? cell("管理费名称")->AsString() : QString();
        c.parts = cell("计算配件费") && cell("计算配件费")->AsInteger() == 1;
        c.labour = cell("计算工时费") && cell("计算工时费")->AsInteger() == 1;
        c.extras = cell("计算附加费") && cell("计算附加费")->AsInteger() == 1;
        // Whether the rate column exists is remembered apart from its value, because a missing
        // column and a rate of 0 lead to different charges in ManageChargeOf.
        c.hasRate = cell("管理费率") != nullptr;
        c.rate = c.hasRate ? ParseFloat(cell("管理费率")->AsString()) : 0;
        list.push_back(c);
    }
    return list;
}

} // namespace repairstepdlg

double ManageChargeOf(const ManageCharge& c, const TBillMasterRecord& m)
{
    // The base is the sum of the customer's charges the item is switched on for. With parts 1000,
    // labour 500, both switched on and a rate of 10, the charge is 150; without a rate column it
    // is the whole 1500, and with a rate of 0 it is 0.
    double base = 0;
    if (c.parts)
        base += m.CPartSumTo;
    if (c.labour)
        base += m.CRepairSumTo;
    if (c.extras)
        base += m.COutBuySumTo + m.CMaterialSumTo + m.CEntrustSumTo + m.COtherSumTo;
    return RoundByKind(3, c.hasRate ? c.rate * base / 100 : base);
}

bool ShowBillSettle(int billId, const TBillMasterRecord& m)
{
    // The order record is only read here. The amounts typed in go to the server from the edits,
    // and the caller's record keeps its old values.
    StepDialog d(QStringLiteral("结算操作框"));
    d.setObjectName(QStringLiteral("TfrmBillSettle_QX"));
    d.edit("edtBillNumber", QStringLiteral("工作单号"), m.Number, false);
    d.edit("edtRepairStep", QStringLiteral("车辆进程"), m.RepairStep, false);
    // The customer's six kinds of charges are added up once; they cannot change while the dialog
    // is open.
    const double charges = m.CRepairSumTo + m.CPartSumTo + m.CMaterialSumTo + m.CEntrustSumTo + m.COutBuySumTo + m.COtherSumTo;
    d.edit("edtRepairSumTo", QStringLiteral("工时金额"), amountText(m.CRepairSumTo), false);
    d.edit("edtPartSumTo", QStringLiteral("零件费"), amountText(m.CPartSumTo), false);
    d.edit("edtOtherSumTo", QStringLiteral("其他费"), amountText(m.COtherSumTo), false);
    d.edit("edtSumTo", QStringLiteral("合计金额"), amountText(charges), false);
    d.edit("edtPSumTo", QStringLiteral("保险账金额"), amountText(m.PSumTo), false);
    QLineEdit* share = d.edit("edtPPercent", QStringLiteral("客户付 %"), RoundByKindText(4, m.CPayPPer));
    QLineEdit* shareSum = d.edit("edtPShouldSumTo", QStringLiteral("应付保险款"), amountText(m.CPayPSumTo), false);
    QLineEdit* inc = d.edit("edtIncSumTo", QStringLiteral("杂　费"), amountText(m.IncSumTo));
    QLineEdit* manage = d.edit("edtManageSumTo", QStringLiteral("管理费"), amountText(m.ManageSumTo));
    // The management-charge items: each takes a rate of some of the customer's charges.
    auto* manageItem = new QComboBox(&d);
    manageItem->setObjectName(QStringLiteral("edtManage"));
    d.form->addRow(QString(), manageItem);
    // The combo box handler refers to this list by position, so it has to stay unchanged for as
    // long as the dialog runs.
    const std::vector<ManageCharge> charges_ = loadManageCharges();
    manageItem->addItem(QString());
    for (const ManageCharge& c : charges_)
        manageItem->addItem(c.name);
    // Entry 0 is the blank one, hence the shift by one. Setting the text from here does not raise
    // editingFinished, so the amount due follows when one of the edits is left, or at OK.
    QObject::connect(manageItem, &QComboBox::currentIndexChanged, &d, [&, manage](int i) {
        if (i > 0 && i <= int(charges_.size()))
            manage->setText(amountText(ManageChargeOf(charges_[size_t(i - 1)], m)));
    });
    TLineDisplay display;
    // 打印 prints the dialog through the print menu; it is given no data of its own.
    auto* print = new QPushButton(QStringLiteral("打印"), &d);
    print->setObjectName(QStringLiteral("btnPrint"));
    print->setMenu(new TPrintPopupMenu(&d));
    d.form->addRow(QString(), print);
    QLineEdit* deduction = d.edit("edtDeductionSumTo", QStringLiteral("折让金额"), amountText(m.DeductionSumTo));
    QLineEdit* should = d.edit("edtShouldSumTo", QStringLiteral("应收金额"), QString(), false);
    QLineEdit* settler = d.employee("edtCheckOuter", QStringLiteral("结算人"), true);
    auto* invoiceType = new QComboBox(&d);
    invoiceType->setObjectName(QStringLiteral("cbInvoiceType"));
    invoiceType->addItems({QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("*")});
    invoiceType->setCurrentIndex(1);
    d.form->addRow(QStringLiteral("发票类型"), invoiceType);
    QLineEdit* time = d.edit("edtCheckDate", QStringLiteral("结算时间"), nowText(), false);
    QLineEdit* invoiceNo = d.edit("edtInvoiceNo", QStringLiteral("发票号码"), QString());
    QLineEdit* memo = d.edit("edtMemo", QStringLiteral("备　注"), QString());
    // The customer's share of the insurance amount is added to the charges. With 20 percent of
    // 1000, charges of 1500, sundries of 30, no management charge and a deduction of 50, the
    // amount due is 200 + 1500 + 30 - 50 = 1680. A share outside 0 to 100 is put back to 0.
    const auto recalc = [&] {
        double p = ParseFloat(share->text());
        if (p < 0 || p > 100) {
            share->setText(QStringLiteral("0"));
            p = 0;
        }
        const double insured = RoundByKind(3, p * m.PSumTo / 100);
        shareSum->setText(amountText(insured));
        should->setText(amountText(insured + charges + ParseFloat(inc->text()) + ParseFloat(manage->text()) -
                                   ParseFloat(deduction->text())));
        display.ShowAmount(should->text(), 2);
    };
    // The amount due was created empty, so it is filled once before the dialog appears.
    recalc();
    for (QLineEdit* e : {share, inc, manage, deduction})
        QObject::connect(e, &QLineEdit::editingFinished, &d, recalc);
    bool done = false;
    QObject::connect(d.ok, &QPushButton::clicked, &d, [&] {
        // Recomputed once more before sending, because a management item chosen last has changed
        // its edit without a recalculation.
        recalc();
        if (StepDialog::idOf(settler).isEmpty()) {
            tellStep(QStringLiteral("请选择结算人！"));
            return;
        }
        const int code = ResultCode(CallServer(
            10021, {GetUserID(), GetCompanyID(), billId, 0, QString(), 0, QString(), ParseFloat(share->text()),
                    ParseFloat(shareSum->text()), ParseFloat(inc->text()), ParseFloat(manage->text()),
                    ParseFloat(deduction->text()), StepDialog::idOf(settler), time->text(), invoiceType->currentText(),
                    invoiceNo->text(), memo->text(), 0}));
        if (!ShowBillResultMessageQX(code))
            return;
        // The log entry is written only for a settlement the server has accepted.
        WriteWorkLog(QStringLiteral("结算操作框"), QStringLiteral("汽修单-结算"),
                     GetUserName() + QStringLiteral(" 单号：") + m.Number);
        done = true;
        d.accept();
    });
    ExecModal(d);
    return done;
}

namespace repaircashier {

// An account of the system's roles, or the account set's standard one where the role is unset.
QString roleAccount(const char* key, const char* fallback)
{
    // Gives an account id even where the system has none set for the role, so an online payment
    // always has an account to go to.
    const QString id = ycb::SystemAccountID(QString::fromLatin1(key));
    return id.isEmpty() ? QString::fromLatin1(fallback) : id;
}

bool isZero(double v)
{
    // Amounts are doubles, so a sum that should cancel out may leave a tiny remainder. Everything
    // below 0.00001 in size counts as nothing; a negative amount of real size does not.
    return std::abs(v) < 0.00001;
}

// 收银操作框I: the customer account paid into one or several cash and bank accounts, a
// stored-value card or an online payment; the internal account into its expense subject; the
// currency and the invoice. The customer rows live in a hidden grid as the multi-account dialog
// keeps them: from row 1, column 1 the account, 2 the amount, 3 its name.
class CashierDialog : public StepDialog {
public:
    // The record is held by reference and must outlive the dialog. Building it is more than
    // layout: a stored-value card already on the order is loaded here, with its password asked
    // for, so messages can appear before the dialog itself does.
    CashierDialog(int billId, int billType, TBillMasterRecord& m, const QString& caption = QStringLiteral("收银操作框I"),
                  const char* formName = "TfrmBillPay_QX")
        : StepDialog(caption), m_billId(billId), m_billType(billType), m(m)
    {
        setObjectName(QString::fromLatin1(formName));
        edit("edtBillNumber", QStringLiteral("工作单号"), m.Number, false);
        edit("edtRepairStep", QStringLiteral("车辆进程"), m.RepairStep, false);
        edit("edtShouldSumTo", QStringLiteral("本币应收"), amountText(m.CSumTo), false);
        // The customer display shows what is due until the dialog closes.
        display.ShowAmount(amountText(m.CSumTo), 2);
        cbxCurrency = new QComboBox(this);
        cbxCurrency->setObjectName(QStringLiteral("cbxCurrency"));
        form->addRow(QStringLiteral("币　　别"), cbxCurrency);
        edtCurrencySumTo = edit("edtCurrencySumTo", QStringLiteral("币别换算"), amountText(m.CSumTo), false);
        cashier = employee("edtAccounter", QStringLiteral("收银人员"), true);
        time = edit("edtAccountDate", QStringLiteral("收银时间"), nowText(), false);
        cbxInvoiceType = new QComboBox(this);
        cbxInvoiceType->setObjectName(QStringLiteral("cbxInvoiceType"));
        cbxInvoiceType->addItems({QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("*")});
        // An invoice type that is not in the list gives index -1 and leaves the box without a
        // choice.
        cbxInvoiceType->setCurrentIndex(cbxInvoiceType->findText(m.InvoiceType));
        form->addRow(QStringLiteral("发票类型"), cbxInvoiceType);
        invoiceNo = edit("edtInvoiceNo", QStringLiteral("发票号码"), m.InvoiceNo);
        edit("edtClientName", QStringLiteral("客户名称"),
             m.ClientID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), m.ClientID), false);
        account = edit("edtAccount", QStringLiteral("收款账户"), QString());
        amount = edit("edtPaySumTo", QStringLiteral("收款金额"), QStringLiteral("0"));
        auto* payButtons = new QHBoxLayout;
        btnAccount = button(payButtons, "btnAccount", QStringLiteral("选择账户"));
        btnMultiAccount = button(payButtons, "btnMultiAccount", QStringLiteral("多账户录入"));
        btnAliPay = button(payButtons, "btnAliPay", QStringLiteral("支付宝"));
        btnWeiXin = button(payButtons, "btnWeiXin", QStringLiteral("微信"));
        form->addRow(QString(), payButtons);
        expense = edit("edtExpense", QStringLiteral("费用科目"), QString());
        auto* expenseRow = new QHBoxLayout;
        btnExpense = button(expenseRow, "btnExpense", QStringLiteral("选择科目"));
        expenseRow->addStretch();
        form->addRow(QString(), expenseRow);
        takenNow = edit("edtTakenNow", QStringLiteral("本次收银"), QStringLiteral("0"), false);
        edit("edtPreReceive", QStringLiteral("预收金额"), advanceBalance(), false);
        // The balance says how much of it is till money not yet settled.
        if (const QString till = m.ClientID.isEmpty() ? QString() : UnsettledTillNote(UnsettledTillAdvances(m.ClientID).value(m.ClientID));
            !till.isEmpty()) {
            auto* note = new QLabel(till, this);
            note->setObjectName(QStringLiteral("lblUnsettledRetail"));
            form->addRow(QString(), note);
        }
        auto* cardRowLayout = new QHBoxLayout;
        btnCard = button(cardRowLayout, "btnStoredValueCard", QStringLiteral("储值卡"));
        btnCard->setShortcut(QKeySequence(Qt::Key_F5));
        lblCard = new QLabel(this);
        lblCard->setObjectName(QStringLiteral("lblCardPanel"));
        lblCard->hide();
        cardRowLayout->addWidget(lblCard, 1);
        form->addRow(QString(), cardRowLayout);

        // The grid is never shown; it is the store of payment rows shared by the single edits, the
        // multi-account dialog and the card. The link grid has to be switched on before anything
        // writes an account id, because each id is kept in both grids. Row 0 is the heading, which
        // leaves ten rows to pay with.
        rows = new TStringExGrid(this);
        rows->setObjectName(QStringLiteral("CustomerAccountGrid"));
        rows->SetColCount(4);
        rows->SetCreateLinkGrid(true);
        rows->SetRowCount(11);
        rows->hide();

        // An amount in the customer's favour also counts here, as only zero switches the payment
        // fields off.
        const bool customerOwes = !isZero(m.CSumTo);
        for (QWidget* w : std::initializer_list<QWidget*>{account, amount, btnAccount, btnMultiAccount, btnAliPay, btnWeiXin})
            w->setEnabled(customerOwes);
        expense->setEnabled(!isZero(m.ISumTo));
        btnExpense->setEnabled(!isZero(m.ISumTo));
        // The customer's amount is preset to cash, as most orders are paid.
        if (customerOwes) {
            const QString cash = ycb::SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
            // The preset goes through setRow1 so that the edits and the amount taken are filled
            // from the row in the same way as after a pick.
            setRow1(cash, ycb::GetLongNameByID(QStringLiteral("AAAAAAC"), cash), m.CSumTo);
        }
        loadCurrencies();
        // A discount card on the order, or nothing owed, leaves no stored value to take.
        btnCard->setEnabled(customerOwes && !(m.VipCardID != 0 && m.VipDiscFlag));
        // Needs the rows and the card label, so it comes after both were created. On failure
        // clearCard is required, because useCard has already written the card into the order by
        // the time it checks the password. A card that is accepted replaces the cash preset above.
        if (m.VipSaveFlag && !useCard(m.CardNo))
            clearCard();

        // The handlers are connected last, so filling the currency list above does not count as a
        // choice of currency. The choice made later by the user reaches the overridden
        // currencyChosen of the derived dialog.
        connect(account, &QLineEdit::editingFinished, this, [this] { takeTypedRow(); });
        connect(amount, &QLineEdit::editingFinished, this, [this] { takeTypedRow(); });
        connect(btnAccount, &QPushButton::clicked, this, [this] { pickAccount(); });
        connect(btnExpense, &QPushButton::clicked, this, [this] { pickExpense(); });
        // Enter in an empty account edit opens its picker.
        connect(account, &QLineEdit::returnPressed, this, [this] {
            if (account->text().trimmed().isEmpty())
                pickAccount();
        });
        connect(expense, &QLineEdit::returnPressed, this, [this] {
            if (expense->text().trimmed().isEmpty())
                pickExpense();
        });
        connect(btnMultiAccount, &QPushButton::clicked, this, [this] { multiAccount(); });
        connect(btnAliPay, &QPushButton::clicked, this, [this] { aliPay(); });
        connect(btnWeiXin, &QPushButton::clicked, this, [this] { weiXinPay(); });
        connect(cbxCurrency, &QComboBox::currentIndexChanged, this, [this](int i) { currencyChosen(i); });
        connect(btnCard, &QPushButton::clicked, this, [this] { storedValueCard(); });
        connect(ok, &QPushButton::clicked, this, [this] { saveGuarded(); });
    }

    bool done = false;
    bool showFlag = true; // cleared at opening by a card refused on an order with free items

protected:
    // After every recalculation of the customer rows.
    virtual void afterRecalc() {}
    // The record of the payment once its lines are sent: true when the server took it.
    virtual bool finish(double customer, double internal, double cardSum)
    {
        // This step sends the total of the customer lines, that of the internal line and the
        // card's part as separate figures; save has sent the single lines just before.
        const int code = ResultCode(CallServer(
            10022, {GetUserID(), GetCompanyID(), m_billId, QString(), cbxCurrency->currentText(),
                    ParseFloat(edtCurrencySumTo->text()), StepDialog::idOf(cashier), time->text(), QString(), m.ClientID,
                    QString(), QString(), QString(), customer, 0, 0, internal, cardSum,
                    cbxInvoiceType->currentText(), invoiceNo->text(), m.VipCardID, m.VipDiscFlag ? 1 : 0,
                    m.VipSaveFlag ? 1 : 0, m.VipDiscount, 0}));
        if (!ShowBillResultMessageQX(code))
            return false;
        WriteWorkLog(QStringLiteral("收银操作框I"), QStringLiteral("汽修单-收银"),
                     GetUserName() + QStringLiteral(" 单号：") + m.Number);
        return true;
    }
    virtual void currencyChosen(int index)
    {
        // The rate is per hundred of the order's total.
        const double rate = cbxCurrency->itemData(index).toDouble();
        // A rate of 15 on an order total of 200 shows 30. The blank entry has the rate 0 and shows
        // the customer's amount unconverted.
        edtCurrencySumTo->setText(amountText(isZero(rate) ? m.CSumTo : RoundByKind(3, rate * m.SumTo / 100)));
    }
    // Rows of amount 0 leave the grid (the rows below move up) rather than stay as blanks.
    bool deleteZeroRows = false;

    bool freeItemsUsed() const
    {
        // A missing grid or link grid counts as no free items. Row 0 is the heading; one filled id
        // in link column 3 is enough to answer yes.
        const TStringExGrid* g = m.Grids[11];
        if (!g || !g->LinkGrid())
            return false;
        for (int r = 1; r < g->LinkGrid()->RowCount(); ++r)
            if (!g->LinkGrid()->Cells(3, r).trimmed().isEmpty())
                return true;
        return false;
    }

    // What the client has paid in advance, as the cashier may want to use it.
    QString advanceBalance() const
    {
        if (m.ClientID.isEmpty())
            return QString();
        // The balance is what was received in advance less what is payable in advance, over all of
        // the client's rows. An answer that cannot be read leaves the field empty, which differs
        // from a shown 0.
        TClientDataSet ds;
        if (!ycb::members::OpenMemberDataSet(
                ds, QStringLiteral("select SUM(PreReceiveSumTo - PrePayableSumTo) AS PreReceiveSumTo from AAAAABW where ClientID=") +
                        ycb::members::CardSqlText(m.ClientID)) ||
            ds.RecordCount() == 0)
            return QString();
        return amountText(ParseFloat(cardText(ds, "PreReceiveSumTo")));
    }

    QPushButton* button(QHBoxLayout* row, const char* name, const QString& caption)
    {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default otherwise, and Enter in an edit could then
        // press one of them. Enter is used here to open the account and expense pickers.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    }

    void setRow1(const QString& id, const QString& name, double sum)
    {
        // Only row 1 is replaced; further rows stay and keep counting towards the sum. The id goes
        // into both grids, and recalc then brings the edits into line. A sum of zero makes recalc
        // empty the row again.
        rows->SetCells(1, 1, id);
        rows->LinkGrid()->SetCells(1, 1, id);
        rows->SetCells(2, 1, amountText(sum));
        rows->SetCells(3, 1, name);
        recalc();
    }

    // What stands typed in 收款账户 and 收款金额 becomes row 1 while only one row is used: an
    // account's name as shown, or an account number typed in.
    void takeTypedRow()
    {
        if (!account->isEnabled())
            return; // several rows, or nothing owed
        // Text equal to the name in row 1 means that nothing was retyped, and the stored id is
        // kept. Any other text is taken as an account number; one without a known name stands for
        // its own name too.
        const QString typed = account->text().trimmed();
        if (typed.isEmpty()) {
            rows->ClearRow(1);
            rows->LinkGrid()->ClearRow(1);
        } else if (typed != rows->Cells(3, 1)) {
            const QString name = ycb::GetLongNameByID(QStringLiteral("AAAAAAC"), typed);
            rows->SetCells(1, 1, typed);
            rows->LinkGrid()->SetCells(1, 1, typed);
            rows->SetCells(3, 1, name.isEmpty() ? typed : name);
        }
        rows->SetCells(2, 1, amountText(ParseFloat(amount->text())));
        recalc();
    }

    // Rows without an amount are dropped; one row shows its account, several lock the edits.
    void recalc()
    {
        // Runs from the bottom up, since deleting a row moves those below it and a downward loop
        // would skip one. At least one data row is left when rows are deleted; otherwise an empty
        // row is merely cleared. Both grids are treated alike, so that an id never ends up beside
        // another row's amount.
        for (int r = rows->RowCount() - 1; r >= 1; --r)
            if (isZero(ParseFloat(rows->Cells(2, r)))) {
                if (deleteZeroRows && rows->RowCount() > 2) {
                    rows->DeleteRow(r);
                    rows->LinkGrid()->DeleteRow(r);
                    continue;
                }
                rows->ClearRow(r);
                rows->LinkGrid()->ClearRow(r);
            }
        // Deleting rows has shortened the grid; the ten data rows and the heading are restored so
        // that row numbers used elsewhere exist.
        if (rows->RowCount() < 11)
            rows->SetRowCount(11);
        if (rows->FixedRows() == 0)
            rows->SetFixedRows(1);
        const bool owes = !isZero(m.CSumTo);
        // The edits are opened again first and locked only if a second used row turns up, so that
        // going back from several accounts to one makes them editable.
        account->clear();
        account->setEnabled(owes);
        amount->setEnabled(owes);
        btnAccount->setEnabled(owes);
        double sum = 0;
        int used = 0;
        for (int r = 1; r < rows->RowCount(); ++r) {
            const double v = ParseFloat(rows->Cells(2, r));
            if (isZero(v))
                continue;
            sum += v;
            // With 300 in one row and 200 in another, the account edit shows the caption for
            // several accounts, the amount shows 500 and both are locked. takeTypedRow relies on
            // that lock: it would otherwise write the 500 into row 1.
            if (++used == 1) {
                account->setText(rows->Cells(3, r));
            } else {
                account->setText(QStringLiteral("现金银行多账户"));
                account->setEnabled(false);
                amount->setEnabled(false);
                btnAccount->setEnabled(false);
            }
        }
        if (account->text().isEmpty())
            account->setText(rows->Cells(3, 1));
        amount->setText(amountText(sum));
        takenNow->setText(amount->text());
        // Called during the base constructor this reaches the empty version above, as the derived
        // part does not exist yet. The settlement dialog therefore starts its own totals at the
        // end of its constructor.
        afterRecalc();
    }

    void pickAccount()
    {
        ycb::TBaseArray picks;
        if (SelectBasic(QLatin1Char('A'), QLatin1Char('0'), QString(), ycb::SystemAccountID(QStringLiteral("ACCOUNT_CASH_BANK_ID")),
                        QString(), 0, 0x0001, picks) &&
            !picks.isEmpty())
            setRow1(picks.first().SelfID, picks.first().LongName, m.CSumTo);
    }

    // The internal account's expense subject, below the expense class; shown by name.
    void pickExpense()
    {
        ycb::TBaseArray picks;
        if (SelectBasic(QLatin1Char('A'), QLatin1Char('0'), QString(), ycb::SystemAccountID(QStringLiteral("ACCOUNT_EXPENSE_SUM_ID")),
                        QString(), 0, 0x0001, picks) &&
            !picks.isEmpty()) {
            expense->setText(picks.first().LongName);
            expenseId = picks.first().SelfID;
            expenseName = picks.first().LongName;
        }
    }

    // The picked subject while its name stands in the edit, else an account number typed in.
    QString expenseAccount() const
    {
        // The name alone does not identify an account, so the stored id is used as long as the
        // text is still the picked name. Once the text is edited it is sent as an account number.
        const QString typed = expense->text().trimmed();
        return !expenseId.isEmpty() && typed == expenseName ? expenseId : typed;
    }

    void multiAccount()
    {
        // What is still in the edits goes into row 1 first; the multi-account dialog reads the
        // grid and would not see it otherwise.
        takeTypedRow();
        if (EditBillMultiPay(3, true, true, *rows))
            recalc();
    }

    // A confirmed online payment pays row 1; what the gateway did not confirm changes nothing.
    void aliPay()
    {
        // The amount due goes in and the amount actually paid comes back in the same variable; the
        // row is given the latter.
        double paid = m.CSumTo;
        if (ShowAliBaPay(m.Number, paid))
            setRow1(onlineAccount("ACCOUNT_ALIBA_ID", "000010000400501"), onlineName, paid);
    }

    void weiXinPay()
    {
        double paid = 0;
        if (ShowWeiXinPay(m.Number, paid, m.CSumTo))
            setRow1(onlineAccount("ACCOUNT_WEIXIN_ID", "000010000400502"), onlineName, paid);
    }

    QString onlineAccount(const char* key, const char* fallback)
    {
        // Sets onlineName as a side effect while the arguments of setRow1 are being evaluated.
        // This works in any order of evaluation only because setRow1 takes the name by reference
        // and reads it after the call has begun; passing it by value could hand over the name of
        // the previous payment.
        const QString id = roleAccount(key, fallback);
        onlineName = ycb::GetLongNameByID(QStringLiteral("AAAAAAC"), id);
        return id;
    }

    // 储值卡: the card in the reader, or the number typed into the member input box.
    void storedValueCard()
    {
        QString no;
        // Cancelling the input or the reader has the same effect as a refused card: a card used
        // before is dropped too, and the payment rows are emptied for another way of paying.
        const bool got = ycb::members::IsCardReaderEnabled(false)
            ? ycb::members::ReadIcCardNo(no)
            : ycb::members::ShowMemberInputBox(4, 1, QStringLiteral("储值卡号录入"),
                                               QStringLiteral("使用储值卡后，不能再编辑商品数据，请输入储值卡号："), no);
        if (!got || no.trimmed().isEmpty() || !useCard(no.trimmed()))
            clearCard();
    }

    static QString cardText(TClientDataSet& ds, const char* field)
    {
        const TField* f = ds.FindField(QString::fromLatin1(field));
        return f ? f->AsString().trimmed() : QString();
    }

    void tellSystem(const QString& text)
    {
        QString answer;
        ShowMessageForm(QStringLiteral("系统提示"), text, QStringLiteral("myok"), answer);
    }

    // The card pays what its balance and overdraft allow, the rest goes to cash.
    bool useCard(const QString& no)
    {
        // The old card is removed first, so nothing of it remains if the new one is not found. The
        // new card's data is then written into the order before password and type have been
        // checked. Whoever calls this has to run clearCard when it returns false, as both callers
        // do.
        clearCard();
        TClientDataSet ds;
        if (!ycb::members::LoadMemberCard(ds, no) || ds.RecordCount() == 0) {
            tellSystem(QStringLiteral("无此会员卡,请核实！"));
            return false;
        }
        const bool saveCard = cardText(ds, "IsSaveCard") == QLatin1String("1");
        m.VipCardID = cardText(ds, "CardID").toInt();
        m.CardNo = cardText(ds, "CardNO");
        m.MemberTypeID = cardText(ds, "MemberTypeID").toInt();
        m.AutoDiscount = cardText(ds, "AutoDiscount") == QLatin1String("1");
        m.IntegralLastSumTo = ParseFloat(cardText(ds, "IntegralLastSumTo"));
        m.VipDiscount = int(ParseFloat(cardText(ds, "Discount")));
        // The loaded card is either a stored-value card or a discount card, never both, so the two
        // flags are opposites here.
        m.VipDiscFlag = !saveCard;
        m.VipSaveFlag = saveCard;
        m.BalanceMoney = ParseFloat(cardText(ds, "BalanceMoney"));
        m.LimitOverDrawMoney = ParseFloat(cardText(ds, "LimitOverdrawMoney"));
        // The password is asked for again after each wrong entry until it fits or the user
        // cancels; there is no limit on attempts here.
        while (!ycb::members::CheckMemberCardPassword(ds, m.CardNo)) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"),
                            QStringLiteral("储值卡密码输入错误，点确定重新输入密码，点取消以其它方式收款！\r如果使用了免费项目则取消收款！"),
                            QStringLiteral("myokcancel"), answer);
            if (answer != QLatin1String("myok")) {
                // Free items were given for the card: without it the order cannot be paid here.
                if (freeItemsUsed())
                    showFlag = false;
                return false;
            }
        }
        // Only a stored-value card can pay. A discount card gets this far because its password is
        // checked first.
        if (!m.VipSaveFlag) {
            tellSystem(QStringLiteral("请使用储值卡！"));
            return false;
        }
        // The remainder is announced before anything is split. Answering no refuses the card
        // altogether, and the order then has to be paid another way.
        if (m.BalanceMoney < m.CSumTo) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该会员卡余额不足，是否剩余部份使用现金收款？"),
                            QStringLiteral("myyesno"), answer, QStringLiteral("error"));
            if (answer != QLatin1String("myok"))
                return false;
        }
        const QString mode = m.VipDiscFlag && m.VipSaveFlag ? QStringLiteral("折扣卡&储值卡")
            : m.VipDiscFlag                                 ? QStringLiteral("折扣卡")
                                                            : QStringLiteral("储值卡");
        // What the card can spend now: the reader's medium, else the card as the server holds it.
        if (ycb::members::IsCardReaderEnabled(false)) {
            // Both figures are read afresh at this point, after the dialogs above, because the
            // split between card and cash is computed from them.
            if (!ycb::members::ReadIcCardBalance(m.BalanceMoney, m.LimitOverDrawMoney))
                return false;
        } else {
            if (!ycb::members::LoadMemberCard(ds, m.CardNo) || ds.RecordCount() == 0)
                return false;
            m.BalanceMoney = ParseFloat(cardText(ds, "BalanceMoney"));
            m.LimitOverDrawMoney = ParseFloat(cardText(ds, "LimitOverdrawMoney"));
        }
        lblCard->setText(QStringLiteral("卡号：%1  余额：%2  折扣：%3%  模式：%4")
                             .arg(m.CardNo, amountText(m.BalanceMoney), RoundByKindText(4, m.VipDiscount), mode));
        lblCard->show();
        // Comes after the fresh balance has been read; filled any earlier, the rows would split
        // the amount by the figures loaded at first.
        fillCardRows(true);
        return true;
    }

    void clearCard()
    {
        // Takes the flags, the discount and the balances back from the order and empties the
        // payment rows, including a cash preset. The amount due itself is untouched.
        m.AutoDiscount = m.VipDiscFlag = m.VipSaveFlag = false;
        m.VipCardID = m.VipDiscount = 0;
        m.IntegralLastSumTo = m.BalanceMoney = m.LimitOverDrawMoney = 0;
        lblCard->hide();
        fillCardRows(false);
    }

    void fillCardRows(bool use)
    {
        rows->ClearAllRows();
        rows->LinkGrid()->ClearAllRows();
        rows->SetRowCount(11);
        cardRow = cashRow = 0;
        if (use) {
            const QString advance = ycb::SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
            const QString cash = ycb::SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
            // The overdraft counts as spendable. With 500 due, a balance of 300 and an overdraft
            // of 50, the card row gets 350 and cash 150. With 600 to spend the card row gets the
            // full 500 and the cash row 0, which recalc removes again.
            const double spendable = m.BalanceMoney + m.LimitOverDrawMoney;
            const auto put = [this](int row, const QString& id, double sum) {
                rows->SetCells(1, row, id);
                rows->LinkGrid()->SetCells(1, row, id);
                rows->SetCells(2, row, amountText(sum));
                rows->SetCells(3, row, ycb::GetLongNameByID(QStringLiteral("AAAAAAC"), id));
            };
            if (!advance.isEmpty()) {
                // The row is remembered because save reads the card's part from it at OK, after
                // the cashier may have changed the amount.
                cardRow = 1;
                put(1, advance, spendable >= m.CSumTo ? m.CSumTo : spendable);
            }
            if (!cash.isEmpty()) {
                cashRow = 2;
                put(2, cash, cardRow && spendable < m.CSumTo ? m.CSumTo - spendable : 0);
            }
        }
        recalc();
    }

    void loadCurrencies()
    {
        // The blank first entry carries the rate 0 and stands for no foreign currency. It is there
        // even when the list of rates cannot be loaded.
        cbxCurrency->addItem(QString(), 0.0);
        TClientDataSet* ds = LoadBasicInfo_QX(QStringLiteral("ChangeRateInfo"));
        if (!ds || !ds->Active())
            return;
        const TField* name = ds->FindField(QStringLiteral("外币名称"));
        const TField* rate = ds->FindField(QStringLiteral("汇率"));
        if (!name || !rate)
            return;
        for (ds->First(); !ds->Eof(); ds->Next())
            cbxCurrency->addItem(name->AsString(), ParseFloat(rate->AsString()));
    }

    void saveGuarded()
    {
        // A lost connection is a failure like any other: the dialog stays open and says so.
        try {
            // An exception must not leave a slot and travel through Qt's event loop, so this is
            // the last place where it can be turned into a message.
            save();
        } catch (const std::exception& e) {
            tellStep(QStringLiteral("收银失败：") + QString::fromUtf8(e.what()));
        }
    }

    void save()
    {
        // Amounts still in the edits are moved into row 1 before the checks, so what is sent
        // matches what is shown.
        takeTypedRow();
        // Each account is checked only if it has an amount: the customer's needs a client, the
        // internal one an expense subject. An order with neither amount still needs a cashier.
        if (!isZero(m.CSumTo) && m.ClientID.isEmpty()) {
            tellStep(QStringLiteral("请选择客户账往来单位！"));
            return;
        }
        if (!isZero(m.ISumTo) && expense->text().trimmed().isEmpty()) {
            tellStep(QStringLiteral("请选择内部账费用科目！"));
            return;
        }
        if (StepDialog::idOf(cashier).isEmpty()) {
            tellStep(QStringLiteral("请选择收银员！"));
            cashier->setFocus();
            return;
        }
        // All lines are collected before the first one is sent. Rows lacking an account or an
        // amount are passed over, and without a client there are no customer lines at all. The
        // internal amount makes one more line, against the expense subject.
        std::vector<std::tuple<QString, QString, double>> lines; // letter, account, amount
        if (!m.ClientID.isEmpty())
            for (int r = 1; r < rows->RowCount(); ++r) {
                const QString acc = rows->Cells(1, r).trimmed();
                const double sum = RoundByKind(3, ParseFloat(rows->Cells(2, r)));
                if (!acc.isEmpty() && !isZero(sum))
                    lines.emplace_back(QStringLiteral("C"), acc, sum);
            }
        if (!isZero(m.ISumTo))
            lines.emplace_back(QStringLiteral("I"), expenseAccount(), m.ISumTo);
        double customer = 0, internal = 0;
        bool first = true;
        for (const auto& [letter, acc, sum] : lines) {
            // The first line replaces what an earlier, unfinished cashier run left waiting.
            const int code = ResultCode(CallServer(
                10027, {GetUserID(), GetCompanyID(), 0, m_billId, first ? 1 : 0, 0, letter, nowText(), acc,
                        letter == QLatin1String("C") ? m.ClientID : QString(), StepDialog::idOf(cashier), sum, m_billType, 9, 0}));
            // A failure here leaves the lines already sent waiting on the server and the dialog
            // open. The next OK starts with the replacing flag set to 1 again, so those lines are
            // not counted twice.
            if (code == -1) {
                tellStep(QStringLiteral("数据库操作失败！"));
                return;
            }
            first = false;
            (letter == QLatin1String("C") ? customer : internal) += sum;
        }
        // The card pays what stands in its row at OK.
        const double cardSum = m.VipSaveFlag && cardRow ? RoundByKind(3, ParseFloat(rows->Cells(2, cardRow))) : 0.0;
        // The lines alone do not complete the payment; finish records it. When it is refused the
        // dialog stays open, and done stays false for the caller.
        if (!finish(customer, internal, cardSum))
            return;
        done = true;
        accept();
    }

    int m_billId, m_billType;
    // The caller's own record. Changes made to it, such as a card that was read in, remain there
    // even when the dialog is cancelled.
    TBillMasterRecord& m;
    TLineDisplay display; // cleared when the dialog goes
    QComboBox *cbxCurrency, *cbxInvoiceType;
    QLineEdit *edtCurrencySumTo, *cashier, *time, *invoiceNo, *account, *amount, *expense, *takenNow;
    QPushButton *btnAccount, *btnMultiAccount, *btnAliPay, *btnWeiXin, *btnCard, *btnExpense;
    // The subject picked last and its name; the two belong together and are compared with the
    // edit's text in expenseAccount.
    QString expenseId, expenseName;
    QLabel* lblCard;
    TStringExGrid* rows;
    // Both are 0 while no card is in use, which row 0 as the heading makes a value no payment row
    // can have.
    int cardRow = 0, cashRow = 0;
    QString onlineName;
};

// 收银操作框II: the customer account's settlement charges above the cashier of dialog I, the
// customer's due recomputed from them, and one server call that settles, takes the payment and
// releases the order.
class FreeBillOutDialog : public CashierDialog {
public:
    FreeBillOutDialog(int billId, int billType, TBillMasterRecord& master)
        : CashierDialog(billId, billType, master, QStringLiteral("收银操作框II"), "TfrmFreeBillOut_QX")
    {
        // Set after the base constructor, whose own recalculations have therefore only cleared
        // empty rows and not deleted them.
        deleteZeroRows = true;
        // Kept before the first recalculation, which replaces CSumTo by the amount due.
        const double openingTotal = m.CSumTo;
        edit("edtPartSumTo", QStringLiteral("零 件 费"), amountText(m.CPartSumTo), false);
        edit("edtRepairSumTo", QStringLiteral("工时金额"), amountText(m.CRepairSumTo), false);
        edit("edtMaterialSumTo", QStringLiteral("物 料 费"), amountText(m.CMaterialSumTo), false);
        edit("edtEntrustSumTo", QStringLiteral("外加工费"), amountText(m.CEntrustSumTo), false);
        edit("edtOutBuySumTo", QStringLiteral("外进货费"), amountText(m.COutBuySumTo), false);
        edit("edtOtherSumTo", QStringLiteral("其 他 费"), amountText(m.COtherSumTo), false);
        edit("edtSumTo", QStringLiteral("合计金额"), amountText(openingTotal), false);
        edit("edtPSumTo", QStringLiteral("保险账金额"), amountText(m.PSumTo), false);
        share = edit("edtPPercent", QStringLiteral("客户付 %"), RoundByKindText(4, m.CPayPPer));
        shareSum = edit("edtPShouldSumTo", QStringLiteral("应付保险款"), amountText(m.CPayPSumTo), false);
        inc = edit("edtIncSumTo", QStringLiteral("杂　　费"), amountText(m.IncSumTo));
        manageItem = new QComboBox(this);
        manageItem->setObjectName(QStringLiteral("edtManage"));
        manageItem->addItem(QString());
        for (const ManageCharge& c : manageCharges)
            manageItem->addItem(c.name);
        form->addRow(QStringLiteral("管 理 费"), manageItem);
        manage = edit("edtManageSumTo", QString(), amountText(m.ManageSumTo));
        deduction = edit("edtDeductionSumTo", QStringLiteral("折让金额"), amountText(m.DeductionSumTo));
        grandTotal = edit("edtTotalSumTo", QStringLiteral("总计金额"), QString(), false);
        edit("edtBookSumTo", QStringLiteral("减 定 金"), amountText(m.BookSumTo), false);
        // 打印 prints the dialog through the print menu; it is given no data of its own.
        auto* print = new QPushButton(QStringLiteral("打印"), this);
        print->setObjectName(QStringLiteral("btnPrint"));
        print->setMenu(new TPrintPopupMenu(this));
        form->addRow(QString(), print);
        // This dialog shows 0 until a currency with a rate is chosen, where the base dialog shows
        // the unconverted amount.
        edtCurrencySumTo->setText(amountText(0));
        for (QLineEdit* e : {share, inc, manage, deduction})
            connect(e, &QLineEdit::editingFinished, this, [this] { recalcSettlement(); });
        // A management-charge item proposes its amount; the totals follow when an edit is left.
        connect(manageItem, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i > 0 && i <= int(manageCharges.size()))
                manage->setText(amountText(ManageChargeOf(manageCharges[size_t(i - 1)], m)));
        });
        // From here on all the edits exist and can be read. Until then recalcSettlement returns at
        // once, as the pointers to them are not all set.
        ready = true;
        recalcSettlement();
    }

    void recalcSettlement()
    {
        if (!ready)
            return;
        double p = ParseFloat(share->text());
        if (p < 0 || p > 100) {
            share->setText(QStringLiteral("0"));
            p = 0;
        }
        const double insured = RoundByKind(3, m.PSumTo * p / 100);
        shareSum->setText(amountText(insured));
        // The entries go into the order record and not just into the edits, because finish sends
        // the record's values to the server.
        m.CPayPPer = p;
        m.CPayPSumTo = insured;
        m.IncSumTo = ParseFloat(inc->text());
        m.ManageSumTo = ParseFloat(manage->text());
        m.DeductionSumTo = ParseFloat(deduction->text());
        // The sum is rebuilt from its parts each time and never from CSumTo, so repeated calls add
        // nothing up. Charges of 1500, an insurance share of 200, sundries of 30 and a deduction
        // of 50 give a total of 1680; with a deposit of 300 the customer owes 1380.
        const double total = m.CPartSumTo + m.CRepairSumTo + m.CMaterialSumTo + m.CEntrustSumTo + m.COutBuySumTo +
                             m.COtherSumTo + m.CPayPSumTo + m.IncSumTo + m.ManageSumTo - m.DeductionSumTo;
        m.CSumTo = RoundByKind(3, total - m.BookSumTo);
        m.SumTo = m.CSumTo;
        grandTotal->setText(amountText(total));
        edtShould()->setText(amountText(m.CSumTo));
        // An amount due of 200 at a rate of 15 gives 30. With no currency chosen the rate is 0,
        // and so is the result.
        edtCurrencySumTo->setText(amountText(RoundByKind(3, m.CSumTo * rate / 100)));
        takenNow->setText(amount->text());
        btnCard->setEnabled(!isZero(m.CSumTo));
        display.ShowAmount(amountText(m.CSumTo), 2);
    }

protected:
    // A change in the payment rows refreshes the totals. There is no endless loop, since
    // recalcSettlement reads the amount edit but does not call recalc.
    void afterRecalc() override { recalcSettlement(); }

    // The chosen currency's rate, also 0; the totals follow only for a rate.
    void currencyChosen(int index) override
    {
        rate = cbxCurrency->itemData(index).toDouble();
        if (!isZero(rate))
            recalcSettlement();
    }

    // The card is debited before the server call and credited back when the call fails.
    bool finish(double customer, double internal, double cardSum) override
    {
        // The card's part is fixed in the record first: the debit, the server call, a possible
        // credit and the message to the member all have to use the same sum. The sign sets the
        // direction, minus for taking and plus for giving back.
        m.CVipPaySumTo = m.VipSaveFlag && cardRow ? cardSum : 0.0;
        if (m.VipSaveFlag)
            ycb::members::ApplyIcCardPayment(m.CardNo, -m.CVipPaySumTo);
        int code = -1;
        try {
            code = ResultCode(CallServer(
                10186, {GetUserID(), GetCompanyID(), m_billId, m_billType, m.CPayPSumTo, m.CPayPPer, m.IncSumTo,
                        m.ManageSumTo, m.DeductionSumTo, QString(), cbxCurrency->currentText(),
                        ParseFloat(edtCurrencySumTo->text()), StepDialog::idOf(cashier), time->text(), QString(), m.ClientID,
                        QString(), QString(), QString(), customer, 0, 0, internal, m.CVipPaySumTo,
                        cbxInvoiceType->currentText(), invoiceNo->text(), m.VipCardID, m.VipDiscFlag ? 1 : 0,
                        m.VipSaveFlag ? 1 : 0, m.VipDiscount, m.InMileage, 0}));
        } catch (...) {
            // The debit is undone before the exception travels on, and the bare throw hands it
            // unchanged to saveGuarded, which tells the user and keeps the dialog open.
            if (m.VipSaveFlag)
                ycb::members::ApplyIcCardPayment(m.CardNo, m.CVipPaySumTo);
            throw;
        }
        // An answer that refuses the step needs the same credit as an exception, because the card
        // was debited beforehand.
        if (!ShowBillResultMessageQX(code)) {
            if (m.VipSaveFlag)
                ycb::members::ApplyIcCardPayment(m.CardNo, m.CVipPaySumTo);
            return false;
        }
        // The member is notified only after the server has taken the payment, so a refused attempt
        // sends nothing.
        if (m.VipSaveFlag)
            SendMemberCardSms(2, QString::number(m.VipCardID), 1, 0, m.CVipPaySumTo, 0);
        return true;
    }

private:
    QLineEdit* edtShould() { return findChild<QLineEdit*>(QStringLiteral("edtShouldSumTo")); }

    // Loaded when the members are initialised, before the constructor body fills the combo box
    // from it. The handler finds an item by its position, so the list is constant for the dialog's
    // life.
    const std::vector<ManageCharge> manageCharges = repairstepdlg::loadManageCharges();
    QLineEdit *share, *shareSum, *inc, *manage, *deduction, *grandTotal;
    QComboBox* manageItem;
    // Rate of the chosen currency per hundred of the amount due; 0 means none chosen.
    double rate = 0;
    bool ready = false;
};

} // namespace repaircashier

void LoadPayerCharges_QX(int billId, TBillMasterRecord& m)
{
    // Four parallel arrays, one place per payer in the order C, I, W, P. That order has to match
    // the letters searched for further down, or charges would go to the wrong payer.
    double* repair[] = {&m.CRepairSumTo, &m.IRepairSumTo, &m.WRepairSumTo, &m.PRepairSumTo};
    double* part[] = {&m.CPartSumTo, &m.IPartSumTo, &m.WPartSumTo, &m.PPartSumTo};
    double* other[] = {&m.COtherSumTo, &m.IOtherSumTo, &m.WOtherSumTo, &m.POtherSumTo};
    double* total[] = {&m.CSumTo, &m.ISumTo, &m.WSumTo, &m.PSumTo};
    // The loop below adds to these sums, so they start from zero; a second call for the same order
    // would otherwise double them.
    for (int i = 0; i < 4; ++i)
        *repair[i] = *part[i] = *other[i] = 0;
    // Each source names a table of lines, the expression for a line's amount and the array it
    // feeds. Repair and part lines count with their discounted amount where there is one, the
    // third table with its plain amount.
    const struct {
        const char* table;
        const char* amount;
        double** bucket;
    } sources[] = {{"AAAABXQ", "ISNULL(L.DiscountSumTo, L.SumTo)", repair},
                   {"AAAABYC", "ISNULL(L.DiscountSumTo, L.SumTo)", part},
                   {"AAAABYG", "ISNULL(L.SumTo, 0)", other}};
    for (const auto& src : sources) {
        TClientDataSet ds;
        // The left join keeps lines whose account class is missing or unknown. They come back
        // under an empty code and are not lost from the total.
        if (PrepareSQLInto(ds, QStringLiteral("SELECT ISNULL(D.AccountCode, '') AS AccountCode, SUM(%1) AS Amount FROM %2 L "
                                              "LEFT JOIN AAAABXD D ON D.IndexID = L.AccountTypeID WHERE L.BillID = %3 "
                                              "GROUP BY ISNULL(D.AccountCode, '')")
                                   .arg(QString::fromLatin1(src.amount), QString::fromLatin1(src.table))
                                   .arg(billId)) < 0 ||
            !ds.Active())
            continue;
        // Adding is needed because several groups can belong to one payer. A group with an empty
        // code and 100 and a group "C" with 400 both go to place 0 and make 500. A letter that is
        // not found gives -1, which is raised to 0.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // A class without a payer letter is the customer's.
            const int payer = std::max<int>(0, int(QStringLiteral("CIWP").indexOf(ds.Fields(0).AsString().left(1).toUpper())));
            *src.bucket[payer] += ParseFloat(ds.Fields(1).AsString());
        }
    }
    for (int i = 0; i < 4; ++i)
        *total[i] = RoundByKind(3, *repair[i] + *part[i] + *other[i]);
    // Only the customer's total takes the insurance share, sundries, management charge, deduction
    // and deposit; the other three payers keep the bare sum of their lines.
    m.CSumTo = RoundByKind(3, m.CSumTo + m.CPayPSumTo + m.IncSumTo + m.ManageSumTo - m.DeductionSumTo - m.BookSumTo);
    m.SumTo = m.CSumTo;
}

bool ShowFreeBillOut(int billId, int billType, TBillMasterRecord& m)
{
    // Before completion the order has no charges by payer yet: they are read from its lines.
    if (m.BillStep < 3)
        LoadPayerCharges_QX(billId, m);
    // The charges have to be in the record by now, because the constructor copies them into its
    // fields and computes the amount due from them.
    repaircashier::FreeBillOutDialog d(billId, billType, m);
    ExecModal(d);
    return d.done;
}

bool ShowBillPay(int billId, int billType, TBillMasterRecord& m)
{
    repaircashier::CashierDialog d(billId, billType, m);
    // The constructor may already have refused the order's card. The dialog is then not shown at
    // all, and the caller sees the same result as after a cancel.
    if (!d.showFlag)
        return false;
    ExecModal(d);
    return d.done;
}

bool ShowBillOut(int billId, int billType, const TBillMasterRecord& m)
{
    StepDialog d(QStringLiteral("出厂操作框"));
    d.setObjectName(QStringLiteral("TfrmBillOut_QX"));
    d.edit("edtBillNumber", QStringLiteral("工作单号"), m.Number, false);
    d.edit("edtRepairStep", QStringLiteral("车辆进程"), m.RepairStep, false);
    // Proposes the mileage at arrival, which the user can raise to the present one. What is sent
    // is read from the edit at OK.
    QLineEdit* mileage = d.edit("edtOutMileage", QStringLiteral("出厂里程："), RoundByKindText(1, m.InMileage));
    QLineEdit* date = d.edit("edtOutDate", QStringLiteral("出厂日期："), nowText(), false);
    QLineEdit* outer = d.employee("edtOuter", QStringLiteral("操 作 员："), true);
    QLineEdit* tester = d.employee("edtOutTester", QStringLiteral("试 车 员："), false);
    QLineEdit* memo = d.edit("edtMemo", QStringLiteral("备注信息："), QString());
    bool done = false;
    QObject::connect(d.ok, &QPushButton::clicked, &d, [&] {
        // The operator is required. A test driver is not, and goes out as an empty id when none
        // was chosen.
        if (StepDialog::idOf(outer).isEmpty()) {
            tellStep(QStringLiteral("请选择操作员！"));
            return;
        }
        // The stored-value part is taken from the card medium now and given back when refused.
        if (m.VipSaveFlag)
            ycb::members::ApplyIcCardPayment(m.CardNo, -m.CVipPaySumTo);
        const int code = ResultCode(CallServer(10023, {GetUserID(), GetCompanyID(), billId, billType, date->text(),
                                                       ParseFloat(mileage->text()), StepDialog::idOf(outer),
                                                       StepDialog::idOf(tester), memo->text(), 0}));
        // A refusal puts the same sum back on the card before the dialog returns to the user. The
        // next OK debits it again, so each attempt starts from an undiminished card.
        if (!ShowBillResultMessageQX(code)) {
            if (m.VipSaveFlag)
                ycb::members::ApplyIcCardPayment(m.CardNo, m.CVipPaySumTo);
            return;
        }
        done = true;
        d.accept();
    });
    ExecModal(d);
    return done;
}

// The result is a position in the list as shown. With release offered, 0 is payment, 1 release and
// 2 leaving; without it, 0 is payment and 1 leaving. The caller has to read the number together
// with the value it passed in.
int ShowBillSettleSelect(bool releaseOffered)
{
    QDialog d;
    d.setObjectName(QStringLiteral("TfrmBillSettleSelect_QX"));
    d.setWindowTitle(QStringLiteral("请选择"));
    auto* box = new QVBoxLayout(&d);
    auto* group = new QGroupBox(QStringLiteral("结算完成，请选择"), &d);
    auto* inner = new QVBoxLayout(group);
    QList<QRadioButton*> items;
    QStringList captions = {QStringLiteral("(&1)收银"), QStringLiteral("(&2)出厂"), QStringLiteral("(&3)退出")};
    if (!releaseOffered)
        captions.removeAt(1);
    for (const QString& c : captions) {
        items << new QRadioButton(c, group);
        inner->addWidget(items.last());
    }
    // The first entry is preselected, so pressing OK at once means going on to payment.
    items.first()->setChecked(true);
    box->addWidget(group);
    auto* ok = new QPushButton(QStringLiteral("确定(&S)"), &d);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), &d);
    box->addWidget(ok);
    box->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    // Closing or cancelling the dialog counts as the last entry, which is leaving in both forms of
    // the list.
    if (ExecModal(d) != QDialog::Accepted)
        return int(items.size()) - 1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return int(items.size()) - 1;
}
