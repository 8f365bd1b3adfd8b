#include "repair/order/RepairStepDialogs_QX.h"
#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "members/cards/CardReader.h"
#include "members/cards/MemberCardData.h"
#include "repair/RepairResult_QX.h"
#include "repair/order/RepairMaster_QX.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace repairstepdlg {

constexpr int kTextLimit = 40;

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void tell(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

// A dialog of captioned edits with OK and cancel; the edits are found by their object names.
class StepDialog : public QDialog {
public:
    explicit StepDialog(const QString& caption)
    {
        setWindowTitle(caption);
        auto* box = new QVBoxLayout(this);
        form = new QFormLayout;
        box->addLayout(form);
        auto* buttons = new QHBoxLayout;
        ok = new QPushButton(QStringLiteral("确定(&S)"), this);
        ok->setObjectName(QStringLiteral("btnOK"));
        auto* cancel = new QPushButton(QStringLiteral("取消"), this);
        cancel->setObjectName(QStringLiteral("btnCancel"));
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        box->addLayout(buttons);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    QLineEdit* edit(const char* name, const QString& label, const QString& text, bool editable = true)
    {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(kTextLimit);
        e->setReadOnly(!editable);
        form->addRow(label, e);
        return e;
    }

    // An employee field: the id kept beside the shown name, filled by the employee picker.
    QLineEdit* employee(const char* name, const QString& label, bool operatorFirst)
    {
        auto* row = new QHBoxLayout;
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        auto* pick = new QToolButton(this);
        pick->setText(QStringLiteral("…"));
        row->addWidget(e);
        row->addWidget(pick);
        form->addRow(label, row);
        if (operatorFirst && GetUserID() != QLatin1String("00000")) {
            e->setText(GetUserName());
            e->setProperty("employeeId", GetUserID());
        }
        connect(pick, &QToolButton::clicked, this, [e] {
            ycb::TBaseArray picks;
            if (SelectBasic(QLatin1Char('E'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0x0001,
                            picks) &&
                !picks.isEmpty()) {
                e->setProperty("employeeId", picks.first().SelfID);
                e->setText(picks.first().LongName);
            }
        });
        return e;
    }

    static QString idOf(const QLineEdit* e) { return e->property("employeeId").toString(); }

    QFormLayout* form = nullptr;
    QPushButton* ok = nullptr;
};

QString amountText(double v)
{
    return RoundByKindText(3, v);
}

} // namespace repairstepdlg

using namespace repairstepdlg;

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
            tell(QStringLiteral("请选择总检负责人！"));
            return;
        }
        if (StepDialog::idOf(tester).isEmpty()) {
            tell(QStringLiteral("请选择试车员！"));
            return;
        }
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("本单项目是否全部完工？"), QStringLiteral("myyesno"),
                        answer, QStringLiteral("question"));
        const int allDone = answer == QLatin1String("myok") ? 1 : 0;
        const int code = ResultCode(CallServer(10019, {GetUserID(), GetCompanyID(), billId, date->text(),
                                                       StepDialog::idOf(chief), StepDialog::idOf(tester), allDone, 0}));
        if (!ShowBillResultMessageQX(code))
            return;
        done = true;
        d.accept();
    });
    ExecModal(d);
    return done;
}

bool ShowBillSettle(int billId, const TBillMasterRecord& m)
{
    StepDialog d(QStringLiteral("结算操作框"));
    d.setObjectName(QStringLiteral("TfrmBillSettle_QX"));
    d.edit("edtBillNumber", QStringLiteral("工作单号"), m.Number, false);
    d.edit("edtRepairStep", QStringLiteral("车辆进程"), m.RepairStep, false);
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
    };
    recalc();
    for (QLineEdit* e : {share, inc, manage, deduction})
        QObject::connect(e, &QLineEdit::editingFinished, &d, recalc);
    bool done = false;
    QObject::connect(d.ok, &QPushButton::clicked, &d, [&] {
        recalc();
        if (StepDialog::idOf(settler).isEmpty()) {
            tell(QStringLiteral("请选择结算人！"));
            return;
        }
        const int code = ResultCode(CallServer(
            10021, {GetUserID(), GetCompanyID(), billId, 0, QString(), 0, QString(), ParseFloat(share->text()),
                    ParseFloat(shareSum->text()), ParseFloat(inc->text()), ParseFloat(manage->text()),
                    ParseFloat(deduction->text()), StepDialog::idOf(settler), time->text(), invoiceType->currentText(),
                    invoiceNo->text(), memo->text(), 0}));
        if (!ShowBillResultMessageQX(code))
            return;
        WriteWorkLog(QStringLiteral("结算操作框"), QStringLiteral("汽修单-结算"),
                     GetUserName() + QStringLiteral(" 单号：") + m.Number);
        done = true;
        d.accept();
    });
    ExecModal(d);
    return done;
}

bool ShowBillPay(int billId, int billType, TBillMasterRecord& m)
{
    StepDialog d(QStringLiteral("收银操作框I"));
    d.setObjectName(QStringLiteral("TfrmBillPay_QX"));
    d.edit("edtBillNumber", QStringLiteral("工作单号"), m.Number, false);
    d.edit("edtShouldSumTo", QStringLiteral("本币应收"), amountText(m.CSumTo), false);
    QLineEdit* cashier = d.employee("edtAccounter", QStringLiteral("收银人员"), true);
    QLineEdit* time = d.edit("edtAccountDate", QStringLiteral("收银时间"), nowText(), false);
    const QString cash = ycb::SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    const QString advance = ycb::SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    QLineEdit* account = d.edit("edtAccount", QStringLiteral("收款账户"), cash);
    QLineEdit* amount = d.edit("edtPaySumTo", QStringLiteral("收款金额"), amountText(m.CSumTo));
    QLineEdit* expense = d.edit("edtExpense", QStringLiteral("费用科目"), QString());
    QLineEdit* cardNo = d.edit("edtCardNo", QStringLiteral("储值卡"), m.CardNo);
    QLineEdit* cardAmount = d.edit("edtCardSumTo", QStringLiteral("储值卡金额"), QStringLiteral("0"));
    bool done = false;
    QObject::connect(d.ok, &QPushButton::clicked, &d, [&] {
        const double cardSum = RoundByKind(3, ParseFloat(cardAmount->text()));
        if (std::abs(m.CSumTo) > 0.00001 && m.ClientID.isEmpty()) {
            tell(QStringLiteral("请选择客户账往来单位！"));
            return;
        }
        if (std::abs(m.ISumTo) > 0.00001 && expense->text().trimmed().isEmpty()) {
            tell(QStringLiteral("请选择内部账费用科目！"));
            return;
        }
        if (StepDialog::idOf(cashier).isEmpty()) {
            tell(QStringLiteral("请选择收银员！"));
            return;
        }
        // A stored-value card pays its part through the advance-receipt account.
        if (cardSum > 0.00001) {
            TClientDataSet ds;
            if (!ycb::members::LoadMemberCard(ds, cardNo->text()) || ds.RecordCount() == 0) {
                tell(QStringLiteral("无此会员卡,请核实！"));
                return;
            }
            const TField* saveCard = ds.FindField(QStringLiteral("IsSaveCard"));
            if (!saveCard || saveCard->AsString().trimmed() != QLatin1String("1")) {
                tell(QStringLiteral("请使用储值卡！"));
                return;
            }
            m.VipCardID = int(ds.FieldByName(QStringLiteral("CardID")).AsInteger());
            m.CardNo = cardNo->text().trimmed();
            m.VipSaveFlag = true;
        }
        const auto line = [&](const QString& letter, const QString& acc, double sum) {
            return ResultCode(CallServer(10027, {GetUserID(), GetCompanyID(), 0, billId, 0, 0, letter, nowText(), acc,
                                                 letter == QLatin1String("C") ? m.ClientID : QString(),
                                                 StepDialog::idOf(cashier), sum, billType, 9, 0}));
        };
        double customer = 0, internal = 0;
        const double rest = RoundByKind(3, ParseFloat(amount->text()));
        if (!m.ClientID.isEmpty()) {
            for (const auto& [acc, sum] : {std::pair{advance, cardSum}, std::pair{account->text(), rest}}) {
                if (acc.isEmpty() || std::abs(sum) < 0.00001)
                    continue;
                if (line(QStringLiteral("C"), acc, sum) == -1) {
                    tell(QStringLiteral("数据库操作失败！"));
                    return;
                }
                customer += sum;
            }
        }
        if (std::abs(m.ISumTo) > 0.00001) {
            if (line(QStringLiteral("I"), expense->text(), m.ISumTo) == -1) {
                tell(QStringLiteral("数据库操作失败！"));
                return;
            }
            internal += m.ISumTo;
        }
        const int code = ResultCode(CallServer(
            10022, {GetUserID(), GetCompanyID(), billId, QString(), QString(), m.CSumTo, StepDialog::idOf(cashier),
                    time->text(), QString(), m.ClientID, QString(), QString(), QString(), customer, 0, 0, internal,
                    m.VipSaveFlag ? cardSum : 0.0, m.InvoiceType, m.InvoiceNo, m.VipCardID, m.VipDiscFlag ? 1 : 0,
                    m.VipSaveFlag ? 1 : 0, m.VipDiscount, 0}));
        if (!ShowBillResultMessageQX(code))
            return;
        WriteWorkLog(QStringLiteral("收银操作框I"), QStringLiteral("汽修单-收银"),
                     GetUserName() + QStringLiteral(" 单号：") + m.Number);
        done = true;
        d.accept();
    });
    ExecModal(d);
    return done;
}

bool ShowBillOut(int billId, int billType, const TBillMasterRecord& m)
{
    StepDialog d(QStringLiteral("出厂操作框"));
    d.setObjectName(QStringLiteral("TfrmBillOut_QX"));
    d.edit("edtBillNumber", QStringLiteral("工作单号"), m.Number, false);
    d.edit("edtRepairStep", QStringLiteral("车辆进程"), m.RepairStep, false);
    QLineEdit* mileage = d.edit("edtOutMileage", QStringLiteral("出厂里程："), RoundByKindText(1, m.InMileage));
    QLineEdit* date = d.edit("edtOutDate", QStringLiteral("出厂日期："), nowText(), false);
    QLineEdit* outer = d.employee("edtOuter", QStringLiteral("操 作 员："), true);
    QLineEdit* tester = d.employee("edtOutTester", QStringLiteral("试 车 员："), false);
    QLineEdit* memo = d.edit("edtMemo", QStringLiteral("备注信息："), QString());
    bool done = false;
    QObject::connect(d.ok, &QPushButton::clicked, &d, [&] {
        if (StepDialog::idOf(outer).isEmpty()) {
            tell(QStringLiteral("请选择操作员！"));
            return;
        }
        // The stored-value part is taken from the card medium now and given back when refused.
        if (m.VipSaveFlag)
            ycb::members::ApplyIcCardPayment(m.CardNo, -m.CVipPaySumTo);
        const int code = ResultCode(CallServer(10023, {GetUserID(), GetCompanyID(), billId, billType, date->text(),
                                                       ParseFloat(mileage->text()), StepDialog::idOf(outer),
                                                       StepDialog::idOf(tester), memo->text(), 0}));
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
    items.first()->setChecked(true);
    box->addWidget(group);
    auto* ok = new QPushButton(QStringLiteral("确定(&S)"), &d);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), &d);
    box->addWidget(ok);
    box->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    if (ExecModal(d) != QDialog::Accepted)
        return int(items.size()) - 1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return int(items.size()) - 1;
}
