// The member card editor's save (1027): a card issued, modified or reissued under a new number,
// checked here so that no client can store a card the editor would refuse. The stored value
// and points never move here; the issue transaction and the money bills carry them.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Method.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Password.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <sqlite3.h>

#include <cmath>

namespace server::cardeditor {

namespace {

// Value positions of SrvSaveMemberCard.
enum CardValue {
    vUser = 0, vCompany, vMode, vCardId, vCardNo, vHandOut, vValid, vType, vState, vName, vIdentity, vTel, vBirth,
    vLunar, vIsLunar, vSex, vRank, vAddress, vMemo, vPartner, vBalance, vOverdraft, vSaleKind, vPassword,
    vCheckCode, vEmployee, vFee, vPicture, vResult
};

// Results below 0, each a refusal that stores nothing.
constexpr int kNoSuchCard = -1;
constexpr int kNumberTaken = -2;
constexpr int kBadDates = -3;
constexpr int kNoSuchType = -4;
constexpr int kNoSuchPartner = -5;

QString editorText(Call& c, int pos, int most, const char* what)
{
    const QString t = c.text(pos).trimmed();
    if (t.size() > most)
        throw MethodError(QStringLiteral("malformed arguments: %1 longer than %2 characters").arg(QString::fromLatin1(what)).arg(most).toStdString());
    return t;
}

double editorNumber(Call& c, int pos, const char* what)
{
    const QVariant v = c.arg(pos);
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || d < 0)
        throw MethodError(QStringLiteral("malformed arguments: %1 is not a number of 0 or more").arg(QString::fromLatin1(what)).toStdString());
    return d;
}

// The password column for a typed `password`: the stored text sent back unchanged stays, a new
// one is stored hashed.
QString newPassword(const QString& password, const QString& stored)
{
    if (password.isEmpty() || password == stored)
        return password;
    if (password.size() > 30)
        throw MethodError("malformed arguments: the password longer than 30 characters");
    return store::hashPassword(password);
}

bool isoDate(const QString& t)
{
    return t.size() == 10 && QDate::fromString(t, Qt::ISODate).isValid();
}

// The card of the editor's values under `typedNo`: the new CardID, the saved one, or a refusal.
qint64 storeMemberCard(Call& c, const QString& typedNo)
{
    const QString mode = c.text(vMode);
    const QString cardNo = typedNo.trimmed();
    if (cardNo.isEmpty() || cardNo.size() > 18)
        throw MethodError("malformed arguments: a card number of 1 to 18 characters expected");
    const QString handOut = c.text(vHandOut).trimmed();
    const QString valid = c.text(vValid).trimmed();
    const QString birth = c.text(vBirth).trimmed();
    if (!isoDate(handOut) || !isoDate(valid) || (!birth.isEmpty() && !isoDate(birth)))
        throw MethodError("malformed arguments: dates as YYYY-MM-DD expected");
    bool ok = false;
    const int state = c.arg(vState).toInt(&ok);
    if (!ok || state < 0 || state > 2)
        throw MethodError("malformed arguments: card state 0, 1 or 2 expected");
    const QString name = editorText(c, vName, 66, "the holder name");
    const QString identity = editorText(c, vIdentity, 18, "the identity number");
    const QString tel = editorText(c, vTel, 66, "the telephone");
    const QString lunar = editorText(c, vLunar, 30, "the lunar birthday");
    const QString sex = editorText(c, vSex, 4, "the sex");
    const QString rank = editorText(c, vRank, 20, "the rank");
    const QString address = editorText(c, vAddress, 66, "the address");
    const QString memo = editorText(c, vMemo, 255, "the memo");
    const QString partner = editorText(c, vPartner, 20, "the partner");
    const QString saleKind = c.text(vSaleKind).trimmed();
    const QString password = c.text(vPassword).trimmed(); // checked once the stored one is known
    const QString checkCode = editorText(c, vCheckCode, 30, "the check code");
    const QString employee = editorText(c, vEmployee, 20, "the employee");
    const double overdraft = editorNumber(c, vOverdraft, "the overdraft");
    const double fee = editorNumber(c, vFee, "the fee");
    if (std::abs(editorNumber(c, vBalance, "the balance")) > 1e-9)
        throw MethodError("malformed arguments: a card's stored value moves only by its transactions");

    sqlite3* h = c.handle();
    if (handOut >= valid) {
        return kBadDates;
    }
    const qint64 type = c.arg(vType).toLongLong();
    if (store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAACZ WHERE MemberTypeID = ?"), {type}).toLongLong() == 0) {
        return kNoSuchType;
    }
    if (partner.isEmpty()
        || store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE SelfID = ?"), {partner}).toLongLong() == 0) {
        return kNoSuchPartner;
    }
    qint64 card = 0;
    if (mode != QLatin1String("A")) {
        card = store::scalar(h, QStringLiteral("SELECT CardID FROM %1 A WHERE CardID = ?")
                                    .arg(schema::tableFunctionSql(QStringLiteral("AAAACHV"), c.userId())),
                             {c.integer(vCardId)})
                   .toLongLong();
        if (card == 0) {
            return kNoSuchCard;
        }
    }
    // A number is never shared, whatever state its card is in: a reissue retires the old one.
    if (store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo = ? AND CardID <> ?"), {cardNo, card}).toLongLong() > 0) {
        return kNumberTaken;
    }

    const QVariant picture = c.arg(vPicture).isNull() ? QVariant(QString()) : QVariant(c.arg(vPicture).toByteArray());
    const QVariantList values = {cardNo, handOut, valid, type, mode == QLatin1String("B") ? 0 : state, name, identity, tel,
                                 birth.isEmpty() ? QVariant() : QVariant(birth), lunar, c.arg(vIsLunar).toInt() == 1 ? 1 : 0,
                                 sex == QStringLiteral("女") ? 1 : 0, rank, address, memo, partner, overdraft,
                                 saleKind == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"), checkCode, employee,
                                 fee, picture, c.userId(), QDateTime::currentSecsSinceEpoch()};
    const QString columns = QStringLiteral(
        "CardNo, HandOutDate, ValidDate, MemberTypeID, CardState, HolderName, HolderID, HolderTel, HolderBirth, HolderLunar, "
        "IsBirthLunar, HolderSex, HolderRank, HolderAdd, Memo, ClientID, LimitOverdrawMoney, DirectSell, CheckCode, PersonID, "
        "CardFareSumTo, UserImage, OperatorID, UpdateTimes");
    const QStringList names = columns.split(QStringLiteral(", "));
    if (mode == QLatin1String("A")) {
        QVariantList binds = values;
        binds << newPassword(password, QString());
        QStringList marks;
        for (int i = 0; i < binds.size(); ++i)
            marks << QStringLiteral("?");
        if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAACW(%1, PassWord) VALUES(%2)").arg(columns, marks.join(QLatin1Char(','))), binds))
            throw MethodError("the card could not be stored");
        card = sqlite3_last_insert_rowid(h);
    } else {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        QVariantList binds = values;
        const QString stored = store::scalar(h, QStringLiteral("SELECT IFNULL(PassWord, '') FROM AAAAACW WHERE CardID = ?"), {card}).toString();
        binds << newPassword(password, stored);
        binds << card;
        if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAACW SET %1, PassWord = ? WHERE CardID = ?").arg(sets.join(QStringLiteral(", "))), binds))
            throw MethodError("the card could not be stored");
    }
    return card;
}

void saveMemberCard(Call& c)
{
    md::requireExactArgs(c, vResult + 1, "SrvSaveMemberCard");
    c.requireOwnUser(vUser);
    const QString mode = c.text(vMode);
    if (mode != QLatin1String("A") && mode != QLatin1String("M") && mode != QLatin1String("B"))
        throw MethodError("malformed arguments: mode A, M or B expected");
    md::requireRight(c, mode == QLatin1String("A") ? 320 : 323, 1);
    c.setResult(storeMemberCard(c, c.text(vCardNo)));
}

// The editor's 28 values (mode A; the fifth is not read), the card numbers one a line, var
// result: the number of cards issued, or the first refusal, in which case no card is issued.
void batchIssueMemberCards(Call& c)
{
    md::requireExactArgs(c, vResult + 2, "SrvBatchIssueMemberCards");
    c.requireOwnUser(vUser);
    if (c.text(vMode) != QLatin1String("A"))
        throw MethodError("malformed arguments: a batch issues new cards (mode A)");
    md::requireRight(c, 320, 1);
    const QStringList numbers = c.text(vResult).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (numbers.isEmpty() || numbers.size() > 10000)
        throw MethodError("malformed arguments: 1 to 10000 card numbers expected");
    for (const QString& no : numbers) {
        const qint64 r = storeMemberCard(c, no);
        if (r <= 0) {
            c.setResult(r); // a negative result takes back the cards issued before
            return;
        }
    }
    c.setResult(numbers.size());
}

// User, company, card number, var result: the card recycled (stopped); -1 no card of this
// number in use in the operator's view, -2 the card still holds stored value.
void recycleMemberCard(Call& c)
{
    md::requireExactArgs(c, 4, "SrvRecycleMemberCard");
    c.requireOwnUser(0);
    md::requireRight(c, 331, 1);
    store::Stmt q(c.handle(), QStringLiteral("SELECT CardID, IFNULL(BalanceMoney, 0) FROM %1 A WHERE CardNo = ? AND IFNULL(CardState, 0) = 0")
                                  .arg(schema::tableFunctionSql(QStringLiteral("AAAACHV"), c.userId())));
    q.bind(1, c.text(2).trimmed());
    if (!q.step()) {
        c.setResult(-1);
        return;
    }
    const qint64 card = q.integer(0);
    if (std::abs(q.real(1)) > 1e-9) {
        c.setResult(-2);
        return;
    }
    q.reset();
    if (!md::runQuiet(c.handle(), QStringLiteral("UPDATE AAAAACW SET CardState = 1 WHERE CardID = ?"), {card}))
        throw MethodError("the card could not be recycled");
    c.setResult(0);
}

} // namespace

} // namespace server::cardeditor

namespace server {

void registerCardEditorMethods()
{
    Registry::instance().add({1027, QStringLiteral("SrvSaveMemberCard"), Access::Operator, Tx::Write, cardeditor::saveMemberCard});
    Registry::instance().add({0, QStringLiteral("SrvRecycleMemberCard"), Access::Operator, Tx::Write, cardeditor::recycleMemberCard});
    Registry::instance().add({0, QStringLiteral("SrvBatchIssueMemberCards"), Access::Operator, Tx::Write, cardeditor::batchIssueMemberCards});
}

} // namespace server
