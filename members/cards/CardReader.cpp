/*
 * Identifies the member card in the workstation's reader and settles stored-value payments on it.
 * GlobalCardReader picks the device from the client ini whenever it is called, and VerifyIcCard is
 * the gate that ReadIcCardNo and ApplyIcCardPayment pass before they hand out a number or touch
 * the card. Holder, balance and overdraft come from the card's row in AAAAACW, which this code
 * reads but does not write; the write-back goes to the card's fields. Failures are returned as
 * false, in most cases after a message box.
 */
#include "members/cards/CardReader.h"

#include "members/cards/MemberCardData.h"

#include "core/forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

namespace ycb::members {

namespace {

void warn(const QString& text, const QString& caption = QStringLiteral("警告！"))
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

bool readNumber(const TCardReader& r, int field, double& out)
{
    QString text;
    if (!r.ReadField(field, text))
        return false;
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok;
}

struct TCardRow {
    qint64 cardId = 0;
    QString clientId;
    double balance = 0, overdraft = 0, spendTotal = 0;
    int usedCount = 0;
};

// Finds a row with CardState 0 alone, so a stopped card looks the same as an unknown one; a failed
// query also gives false and leaves the row at its defaults.
bool activeRow(const QString& cardNo, TCardRow& row)
{
    TClientDataSet q;
    if (!OpenMemberDataSet(q, QStringLiteral("SELECT CardID, ClientID, BalanceMoney, LimitOverdrawMoney, NowSumTo, UsedCount "
                                             "FROM AAAAACW WHERE CardNo = %1 AND CardState = 0")
                                  .arg(CardSqlText(cardNo))) ||
        q.RecordCount() == 0)
        return false;
    row.cardId = q.FieldByName(QStringLiteral("CardID")).AsInteger();
    row.clientId = q.FieldByName(QStringLiteral("ClientID")).AsString();
    row.balance = q.FieldByName(QStringLiteral("BalanceMoney")).AsFloat();
    row.overdraft = q.FieldByName(QStringLiteral("LimitOverdrawMoney")).AsFloat();
    row.spendTotal = q.FieldByName(QStringLiteral("NowSumTo")).AsFloat();
    row.usedCount = int(q.FieldByName(QStringLiteral("UsedCount")).AsInteger());
    return true;
}

} // namespace

bool TSimulatedCard::ReadField(int field, QString& value) const
{
    if (!present)
        return false;
    // An absent field reads as empty text and still succeeds; false means that there is no card.
    value = fields.value(field);
    return true;
}

bool TSimulatedCard::WriteField(int field, const QString& value)
{
    if (!present || failWrites)
        return false;
    fields.insert(field, value);
    return true;
}

TSimulatedCard& SimulatedCard()
{
    static TSimulatedCard card;
    return card;
}

TCardReader* GlobalCardReader()
{
    if (ReadClientIni(QStringLiteral("CardDeviceType"), QString(), QStringLiteral("ClientConfig"))
            .trimmed()
            .compare(QLatin1String("simulated"), Qt::CaseInsensitive) == 0)
        return &SimulatedCard();
    return nullptr;
}

bool ReadIcCardBalance(double& balance, double& overdraft)
{
    // Cleared first, and filled only after both fields have been read, so a readable balance with
    // an unreadable overdraft still returns 0 for both.
    balance = overdraft = 0;
    if (GetSysParam(QStringLiteral("MemberCardPassword"), QString()).trimmed().isEmpty()) {
        warn(QStringLiteral("IC卡设备密码不能为空，请先初始化！"));
        return false;
    }
    TCardReader* r = GlobalCardReader();
    if (!r || !r->Ready()) {
        warn(QStringLiteral("发卡设备或者IC卡没有就绪！！"));
        return false;
    }
    double b = 0, o = 0;
    if (!readNumber(*r, cfBalance, b) || !readNumber(*r, cfOverdraft, o))
        return false;
    balance = b;
    overdraft = o;
    return true;
}

bool VerifyIcCard(const QString& cardNo)
{
    if (!CanUseMemberCard(true))
        return false;
    // With no reader in use there is no card to compare, so the number passes without a look at
    // its row.
    if (!IsCardReaderEnabled(true))
        return true;
    try {
        if (GetSysParam(QStringLiteral("MemberCardPassword"), QString()).trimmed().isEmpty()) {
            warn(QStringLiteral("IC卡设备密码不能为空，请先初始化！"));
            return false;
        }
        const QString company = GetSysParam(QStringLiteral("MemberCardCompanyID"), QString()).trimmed();
        if (company.isEmpty()) {
            warn(QStringLiteral("发卡单位必须标示必须填写！！"));
            return false;
        }
        TClientDataSet q;
        if (!CheckMemberCardVisible(q, cardNo)) {
            warn(QStringLiteral("此卡已禁用或者停用！"));
            return false;
        }
        TCardReader* r = GlobalCardReader();
        if (!r || !r->Ready()) {
            warn(QStringLiteral("发卡设备或者IC卡没有就绪！！"));
            return false;
        }
        QString mark, number;
        r->ReadField(cfCompanyMark, mark);
        mark = mark.trimmed();
        // The empty test must stand beside contains, which is true for an empty string; a failed
        // read leaves the mark empty and ends here too.
        if (mark.isEmpty() || !company.contains(mark)) {
            warn(QStringLiteral("会员卡验证失败，请察看会员卡和对卡设备！！"));
            return false;
        }
        r->ReadField(cfCardNo, number);
        if (number.trimmed() != cardNo.trimmed()) {
            warn(QStringLiteral("输入的卡号与卡本身号码不符，请核对！"));
            return false;
        }
        TCardRow row;
        if (!activeRow(cardNo, row) || row.clientId.isEmpty()) {
            warn(QStringLiteral("持卡人身份验证失败，请核实！"));
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool ReadIcCardNo(QString& cardNo)
{
    TCardReader* r = GlobalCardReader();
    QString number;
    if (!r || !r->Ready() || !r->ReadField(cfCardNo, number))
        return false;
    number = number.trimmed();
    if (!VerifyIcCard(number))
        return false;
    cardNo = number;
    return true;
}

bool ApplyIcCardPayment(const QString& cardNo, double signedAmount)
{
    if (!VerifyIcCard(cardNo))
        return false;
    TCardRow row;
    // VerifyIcCard keeps its row to itself and skips the lookup without a reader, so the active
    // state is established here.
    if (!activeRow(cardNo, row)) {
        warn(QStringLiteral("会员卡") + cardNo + QStringLiteral("已被停用或删除！"));
        return false;
    }
    // The table's balance decides the cover, whichever medium holds the money.
    const double tableBalance = row.balance;
    TCardReader* r = IsCardReaderEnabled(false) ? GlobalCardReader() : nullptr;
    if (r) {
        double balance = 0, total = 0, count = 0;
        if (!r->Ready() || !readNumber(*r, cfBalance, balance) || !readNumber(*r, cfSpendTotal, total)) {
            warn(QStringLiteral("读取卡数据失败！！"));
            return false;
        }
        // An unreadable use count starts again from 0, while balance and total must be readable.
        if (!readNumber(*r, cfUsedCount, count))
            count = 0;
        row.balance = balance;
        row.spendTotal = total;
        row.usedCount = int(count);
    }
    // With 30 in the table and 10 of overdraft, -40 gives 0 and passes, -41 gives -1 and is
    // refused. The small tolerance keeps floating-point residue from refusing an exact payment.
    if (tableBalance + signedAmount + row.overdraft < -1e-9) {
        warn(QStringLiteral("储值卡余额不足！"), QStringLiteral("系统提示！"));
        return false;
    }
    if (!r)
        return true;
    row.balance += signedAmount;
    // A refund raises the balance alone. Paying 5 from balance 20, total 100 and count 3 writes
    // 15, 105 and 4.
    if (signedAmount < 0) {
        row.usedCount += 1;
        row.spendTotal += -signedAmount;
    }
    bool ok = true;
    if (r->KeepsCounts()) {
        ok = r->WriteField(cfUsedCount, RoundByKindText(3, row.usedCount)) &&
             r->WriteField(cfSpendTotal, RoundByKindText(3, row.spendTotal));
    }
    // The balance goes last, and a failed count or total stops the chain before it.
    ok = ok && r->WriteField(cfBalance, RoundByKindText(3, row.balance));
    if (!ok) {
        warn(QStringLiteral("保存卡数据失败！！"));
        return false;
    }
    return true;
}

} // namespace ycb::members
