/*
 * Makes two checks on the money of a trading bill, with return values of opposite sense.
 * CheckReceivePayLimit asks the server for the partner's limit and two balance parts and opens
 * TfrmEditPayAndReceiveLimit when the bill reaches the limit; true means go on.
 * IsPreReceiveOverBalance compares the bill's advance with the partner's summed advance; true
 * there means the bill takes too much.
 */
#include "bills/trade/uEditPayAndReceiveLimit.h"

#include "bills/trade/TradeCalls.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmEditPayAndReceiveLimit::TfrmEditPayAndReceiveLimit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditPayAndReceiveLimit"));
    setWindowTitle(QStringLiteral("应收应付限制"));
    auto* v = new QVBoxLayout(this);
    // The header leaves these pointers unset, so they must all be filled here before use; the
    // order of the list is their order from top to bottom.
    for (QLabel** l : {&Label1, &Label2, &Label3, &Label4, &Label5}) {
        *l = new QLabel(this);
        v->addWidget(*l);
    }
    auto* h = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("允许过账"), this);
    BitBtn2 = new QPushButton(QStringLiteral("不允许过账"), this);
    h->addWidget(BitBtn1);
    h->addWidget(BitBtn2);
    v->addLayout(h);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        Allowed = true;
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        Allowed = false;
        reject();
    });
}

bool CheckReceivePayLimit(const QString& partnerId, const QString& partnerName, QChar side, double amount,
                          const QString&)
{
    if (amount <= 0)
        return true;
    double limit = 0, first = 0, second = 0;
    ycb::bills::SrvCheckCreditLimit(partnerId, side, limit, first, second);
    const double balance = first + second;
    // A limit of zero or less means no limit. Merely reaching it already counts: with limit 1000
    // and balance 800, an amount of 199 passes, while 200 opens the dialog with an excess of 0.
    if (!(limit > 0 && amount + balance >= limit))
        return true;
    const bool r = side == QLatin1Char('R');
    TfrmEditPayAndReceiveLimit dlg;
    auto amountText = [](double v) { return RoundByKindText(dkAmount, v); };
    dlg.Label1->setText((r ? QStringLiteral("客户：") : QStringLiteral("供应商：")) + partnerName);
    dlg.Label2->setText((r ? QStringLiteral("应收限额：") : QStringLiteral("应付限额：")) + amountText(limit));
    dlg.Label3->setText((r ? QStringLiteral("当前应收额：") : QStringLiteral("当前应付额：")) + amountText(balance));
    dlg.Label4->setText((r ? QStringLiteral("本次应收额：") : QStringLiteral("本次应付额：")) + amountText(amount));
    dlg.Label5->setText((r ? QStringLiteral("应收超额：") : QStringLiteral("应付超额："))
                        + amountText(amount + balance - limit));
    // With this option off the user can only refuse. Allowed starts as false and BitBtn1 alone
    // sets it, so closing the window also stops the posting.
    dlg.BitBtn1->setEnabled(SysOption(28));
    ExecModal(dlg);
    return dlg.Allowed;
}

bool IsPreReceiveOverBalance(const QString& partnerId, const QString& accountId, double amount)
{
    const QString advance = ycb::bills::TradeSystemAccounts().prepareReceive;
    if (amount <= 0 || accountId != advance)
        return false;
    TClientDataSet ds;
    const QString sql = QStringLiteral("SELECT ISNULL(SUM(PreReceiveSumTo), 0) FROM AAAAABW WHERE ClientID = %1")
                            .arg(ycb::bills::QuotedSql(partnerId));
    if (ycb::bills::PrepareTradeSQL(ds, sql) < 0 || ds.IsEmpty())
        return false;
    ds.First();
    const double balance = ds.Fields(0).AsFloat();
    // Using up the whole advance is still covered: with 500 left, 500 passes and 501 brings up the
    // message.
    if (amount <= balance)
        return false;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"),
                    QStringLiteral("单据的预收金额[") + RoundByKindText(dkAmount, amount) + QStringLiteral("]大于单位的预收余额[")
                        + RoundByKindText(dkAmount, balance) + QStringLiteral("]！"),
                    QStringLiteral("myok"), answer);
    return true;
}
