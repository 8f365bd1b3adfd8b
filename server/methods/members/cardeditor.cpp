// The member card editor's save (1027): a card issued, modified or reissued under a new number,
// checked here so that no client can store a card the editor would refuse. The stored value
// and points never move here; the issue transaction and the money bills carry them.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Method.h"
#include "server/posting/Numbers.h"
#include "server/posting/Posting.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Password.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <sqlite3.h>

#include <cmath>
#include <tuple>
#include <vector>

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
    double d = 0;
    if (!numbers::whyRefused(v, numbers::Kind::Amount, numbers::Sign::NotNegative, &d).isEmpty())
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

// The card of the editor's values under `typedNo` with the stripe's `typedCheckCode`: the new
// CardID, the saved one, or a refusal.
qint64 storeMemberCard(Call& c, const QString& typedNo, const QString& typedCheckCode)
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
    const QString checkCode = typedCheckCode.trimmed();
    if (checkCode.size() > 30)
        throw MethodError("malformed arguments: the check code longer than 30 characters");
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

    // The photo's bytes, or the address of a photo kept in cloud storage (stored as text).
    const QVariant sent = c.arg(vPicture);
    const bool photoAddress = sent.typeId() == QMetaType::QString;
    if (photoAddress && sent.toString().size() > 500)
        throw MethodError("malformed arguments: a photo address longer than 500 characters");
    const QVariant picture = sent.isNull() ? QVariant(QString()) : photoAddress ? sent : QVariant(sent.toByteArray());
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
    c.setResult(storeMemberCard(c, c.text(vCardNo), c.text(vCheckCode)));
}

// The batch's money arguments, after the card numbers.
enum BatchValue {
    bNumbers = vResult, bInitial, bGift, bDate, bShop, bDepartment, bPrefix, bDepositNumbers, bFeeNumbers, bPostCode, bPostGoods,
    bPostPartner, bPostAccount, bPostWarehouse, bResult
};

constexpr int kBillRefused = -6;

// One issue bill of a batch card: its master staged, its lines (orientation, account, amount)
// posted as the card editor's single issue posts them, inside the batch's transaction.
struct IssueBill {
    int type = 0;
    QString number, summary;
    double total = 0;
    QList<std::tuple<int, QString, double>> lines;
};

bills::Outcome postIssueBill(Call& c, const IssueBill& b, qint64 card, std::vector<qint64>& lineIds)
{
    sqlite3* h = c.handle();
    const QString partner = c.text(vPartner).trimmed();
    const QString employee = c.text(vEmployee).trimmed();
    if (!md::runQuiet(h, QStringLiteral("INSERT INTO AAAAABG(CompanyID, Date, Number, BillType, summary, ClientID, PayeeID, PersonID, "
                                        "IfCheck, projectid, VipCardID, VipSaveFlag, SumTo, ShopID, BillNumberPrefix, AuditingMan, Draft, "
                                        "DateTimes) VALUES(?,?,?,?,?,?,?,?,'1',?,?,?,?,?,'',?,3,?)"),
                      {c.text(vCompany), c.text(bDate).trimmed() + QStringLiteral(" 00:00:00"), b.number, b.type, b.summary, partner,
                       partner, employee, c.text(bDepartment).trimmed(), card, 1, b.total, c.text(bShop).trimmed(), c.userId(),
                       QDateTime::currentDateTime().toString(Qt::ISODate)}))
        throw MethodError("the issue bill could not be stored");
    bills::Stage stage;
    stage.dbPath = c.db()->path();
    stage.billId = sqlite3_last_insert_rowid(h);
    stage.owner = c.userId();
    stage.billType = b.type;
    stage.cardRight = 320;
    md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET StageID = BillID WHERE BillID = ?"), {stage.billId});
    const auto col = [](const char* name) { return bills::lineColumnIndex(QString::fromLatin1(name)); };
    for (const auto& [orientation, account, amount] : b.lines) {
        bills::Line l;
        l.detailId = lineIds.back();
        lineIds.pop_back();
        l.values = QVariantList(int(bills::lineColumns().size()));
        const std::pair<const char*, QVariant> values[] = {
            {"AccountID", account}, {"ClientID", partner}, {"PersonID", employee}, {"SumTo", amount}, {"Orientation", orientation},
            {"BillType", b.type}, {"CompanyID", c.text(vCompany)}, {"Date", c.text(bDate).trimmed()}, {"DiscountSumTo", amount},
            {"LineState", orientation == 1011 ? 1 : 2}, {"UnitRate", 1}, {"projectid", c.text(bDepartment).trimmed()}, {"GiftFlag", 1}};
        for (const auto& [name, value] : values)
            if (const int i = col(name); i >= 0)
                l.values[i] = value;
        stage.lines.push_back(l);
    }
    return bills::postStaged(*c.db(), stage, c.userId(), false);
}

// The editor's 28 values (mode A; the fifth is not read), the card numbers one a line (each
// with its own check code after a tab where the stripes were written), the
// initial value, the gift, the business date, shop, department and workstation prefix, the
// deposit receipt numbers and the card fee bill numbers one a line, five var values of a bill
// post that failed, var result: the number of cards issued, or the first refusal (-6 a bill's
// post, its code and values set), in which case no card and no bill is issued.
void batchIssueMemberCards(Call& c)
{
    md::requireExactArgs(c, bResult + 1, "SrvBatchIssueMemberCards");
    c.requireOwnUser(vUser);
    if (c.text(vMode) != QLatin1String("A"))
        throw MethodError("malformed arguments: a batch issues new cards (mode A)");
    md::requireRight(c, 320, 1);
    const QStringList numbers = c.text(bNumbers).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (numbers.isEmpty() || numbers.size() > 10000)
        throw MethodError("malformed arguments: 1 to 10000 card numbers expected");
    const double initial = editorNumber(c, bInitial, "the initial value");
    const double gift = editorNumber(c, bGift, "the gift");
    const double fee = editorNumber(c, vFee, "the fee");
    const bool deposit = initial + gift > 0.00001;
    sqlite3* h = c.handle();
    const QStringList depositNumbers = c.text(bDepositNumbers).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList feeNumbers = c.text(bFeeNumbers).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if ((deposit && depositNumbers.size() != numbers.size()) || (fee > 0 && feeNumbers.size() != numbers.size()))
        throw MethodError("malformed arguments: a bill number for each card expected");
    if ((deposit || fee > 0) && !isoDate(c.text(bDate).trimmed()))
        throw MethodError("malformed arguments: the business date as YYYY-MM-DD expected");
    if (deposit && store::scalar(h, QStringLiteral("SELECT IFNULL(IsSaveCard, 0) FROM AAAAACZ WHERE MemberTypeID = ?"),
                                 {c.arg(vType).toLongLong()}).toInt() != 1)
        throw MethodError("malformed arguments: only a stored-value card carries an initial value");
    const QString cash = bills::systemAccount(h, QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    const QString income = bills::systemAccount(h, QStringLiteral("ACCOUNT_SERVER_INCOME_ID"));
    const QString preferential = bills::systemAccount(h, QStringLiteral("ACCOUNT_PREFERENTIAL_ID"));

    // Line IDs come from blocks reserved in transactions of their own, so all before the batch's.
    const int linesPerCard = (deposit ? (gift > 0 ? 2 : 1) : 0) + (fee > 0 ? 2 : 0);
    std::vector<qint64> lineIds;
    for (qsizetype i = 0; i < numbers.size() * linesPerCard; ++i) {
        const qint64 id = bills::nextLineId(*c.db());
        if (id < 0)
            throw MethodError("the account set is busy");
        lineIds.push_back(id);
    }
    store::Transaction tx(*c.db());
    if (!tx.active())
        throw MethodError("the account set is busy");
    const auto refuse = [&](qint64 code) {
        tx.rollback();
        c.setResult(code);
    };
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // A line is the number, or the number and its stripe's check code after a tab.
        const QString number = numbers[i].section(QLatin1Char('\t'), 0, 0);
        const qint64 card = storeMemberCard(c, number, numbers[i].contains(QLatin1Char('\t'))
                                                           ? numbers[i].section(QLatin1Char('\t'), 1)
                                                           : c.text(vCheckCode));
        if (card <= 0)
            return refuse(card);
        IssueBill receipt{171, depositNumbers.value(i), QStringLiteral("【储值卡发卡收款】"), initial, {{1001, cash, initial}}};
        if (gift > 0)
            receipt.lines.append({1011, preferential, gift});
        IssueBill feeBill{175, feeNumbers.value(i), QStringLiteral("【购卡费用】 卡号：") + number.trimmed(), fee,
                          {{1001, income, fee}, {1010, cash, fee}}};
        for (const IssueBill* b : {deposit ? &receipt : nullptr, fee > 0 ? &feeBill : nullptr}) {
            if (!b)
                continue;
            const bills::Outcome o = postIssueBill(c, *b, card, lineIds);
            if (o.code < 0) {
                c.set(bPostCode, o.code);
                c.set(bPostGoods, o.goods);
                c.set(bPostPartner, o.partner);
                c.set(bPostAccount, o.account);
                c.set(bPostWarehouse, o.warehouse);
                return refuse(kBillRefused);
            }
        }
        // The receipt's post wrote the card's issue row; it names the account and operator as
        // the issue transaction completes it.
        if (deposit && !md::runQuiet(h, QStringLiteral("UPDATE AAAAABV SET Type = 2, AccountName = ?, AuditingMan = ? WHERE CardID = ? "
                                                       "AND BillID = (SELECT MAX(BillID) FROM AAAAABG WHERE VipCardID = ? AND BillType = 171)"),
                                     {cash, c.userId(), card, card}))
            throw MethodError("the card log could not be written");
    }
    // The workstation's counters move on by the bills the batch numbered.
    for (const auto& [type, made] : {std::pair{171, deposit}, std::pair{175, fee > 0}})
        if (made && !md::runQuiet(h, QStringLiteral("UPDATE AAAACEH SET CountMax = CountMax + ? WHERE MachineNum = ? AND BillType = ?"),
                                  {numbers.size(), c.text(bPrefix), type}))
            throw MethodError("the bill counter could not be advanced");
    if (!tx.commit())
        throw MethodError("the batch could not be committed");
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

// The values of one imported sheet row, in the order the import sends them.
enum ImportValue {
    iCardNo = 0, iHandOut, iValid, iTypeName, iName, iIdentity, iTel, iBirth, iLunar, iIsLunar, iSex, iRank, iAddress,
    iMemo, iPartnerName, iBalance, iOverdraft, iEmployeeName, iFee, iPoints, iCarName, iCount
};

// Refusals of an imported row beyond the card save's own.
constexpr int kBalanceAfterOpening = -7;
constexpr int kNoSuchEmployee = -8;
constexpr int kNoSuchCar = -9;

// The ID of the record named `name` (null: the column was not in the sheet, none wanted), or
// null when no record has that name.
QVariant idByName(sqlite3* h, const QString& sql, const QVariant& name)
{
    if (name.isNull())
        return QString();
    return store::scalar(h, sql, {name.toString().trimmed()});
}

// Runs the handler registered for `disp` or `name` on `args`, inside the caller's transaction;
// its result code.
qint64 runNested(Call& c, int disp, const QString& name, QVariantList args)
{
    const MethodInfo* m = disp ? Registry::instance().byDisp(disp) : Registry::instance().byName(name);
    if (!m)
        throw MethodError("a method the import needs is not registered");
    Call nested(c.session(), args);
    m->handler(nested);
    return nested.result();
}

// One imported row: the card issued as the editor issues it, its initial points set, its
// opening balance and car. The new CardID, or a refusal.
qint64 importCardRow(Call& c, const QVariantList& row, bool booksOpen)
{
    if (row.size() != iCount)
        throw MethodError("malformed arguments: 21 values per imported card expected");
    sqlite3* h = c.handle();
    const QVariant type = row[iTypeName].isNull()
                              ? QVariant(-1)
                              : store::scalar(h, QStringLiteral("SELECT MemberTypeID FROM AAAAACZ WHERE MemberTypeName = ? LIMIT 1"),
                                              {row[iTypeName].toString().trimmed()});
    const QVariant partner = idByName(h, QStringLiteral("SELECT SelfID FROM AAAAABY WHERE LongName = ? LIMIT 1"), row[iPartnerName]);
    const QVariant employee = idByName(h, QStringLiteral("SELECT SelfID FROM AAAAADG WHERE LongName = ? LIMIT 1"), row[iEmployeeName]);
    if (!partner.isValid())
        return kNoSuchPartner;
    if (!employee.isValid())
        return kNoSuchEmployee;
    QVariantList values{c.userId(), c.text(1), QStringLiteral("A"), 0, row[iCardNo], row[iHandOut], row[iValid],
                        type.isValid() ? type : QVariant(-1), 0, row[iName], row[iIdentity], row[iTel], row[iBirth],
                        row[iLunar], row[iIsLunar], row[iSex], row[iRank], row[iAddress], row[iMemo], partner, 0,
                        row[iOverdraft], QStringLiteral("1"), QString(), QString(), employee, row[iFee], QVariant(), 0};
    Call save(c.session(), values);
    double balance = 0;
    {
        QVariantList one{row[iBalance]};
        Call b(c.session(), one);
        balance = editorNumber(b, 0, "the balance");
    }
    const qint64 card = storeMemberCard(save, row[iCardNo].toString(), QString());
    if (card <= 0)
        return card;
    if (balance > 1e-9) {
        // Stored value comes in without a bill only while the books are still being opened.
        if (booksOpen)
            return kBalanceAfterOpening;
        if (!md::runQuiet(h, QStringLiteral("UPDATE AAAAACW SET BalanceMoney = ? WHERE CardID = ?"), {balance, card}) ||
            !md::runQuiet(h, QStringLiteral("INSERT INTO AAAAABV(CardID, MemberTypeID, Type, CardNo, MemberTypeName, HolderName, ClientName, "
                                            "AuditingMan, DateTimes, SaveSumTo, LastSaveSumTo, NextSaveSumTo) "
                                            "SELECT W.CardID, W.MemberTypeID, 8, W.CardNo, IFNULL(T.MemberTypeName, ''), W.HolderName, "
                                            "IFNULL(Y.LongName, ''), ?, ?, ?, 0, ? FROM AAAAACW W LEFT JOIN AAAAACZ T ON T.MemberTypeID = W.MemberTypeID "
                                            "LEFT JOIN AAAAABY Y ON Y.SelfID = W.ClientID WHERE W.CardID = ?"),
                          {c.userId(), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), balance, balance, card}))
            throw MethodError("the card's opening balance could not be stored");
    }
    if (!row[iPoints].isNull() && std::abs(row[iPoints].toDouble()) > 1e-9) {
        const qint64 r = runNested(c, 1346, QString(),
                                   {c.userId(), c.text(1), QString(), 10, 0, 0, QString(), card, QString(), QString(), c.userId(),
                                    c.userId(), 0, 0, row[iPoints], 0, 0, QDate::currentDate().toString(Qt::ISODate), 1, QString(),
                                    QString(), QString(), 0});
        if (r < 0)
            return r;
    }
    if (!row[iCarName].isNull()) {
        const QVariant car = store::scalar(h, QStringLiteral("SELECT IndexID FROM AAAABZI WHERE LongName = ? LIMIT 1"),
                                           {row[iCarName].toString().trimmed()});
        if (!car.isValid())
            return kNoSuchCar;
        const qint64 r = runNested(c, 0, QStringLiteral("SrvLinkMemberCardCar"),
                                   {c.userId(), c.text(1), QStringLiteral("A"), card, QString::number(car.toLongLong()), QString(), 0});
        if (r < 0)
            return kNoSuchCar;
    }
    return card;
}

// User, company, the sheet's rows (each the 21 values of ImportValue; a null name: the column
// was not in the sheet), var refused row (from 1, 0 none), var result: the number of cards
// issued, or the refusal of the first row that could not be, in which case no card is stored.
void importMemberCards(Call& c)
{
    md::requireExactArgs(c, 5, "SrvImportMemberCards");
    c.requireOwnUser(0);
    md::requireRight(c, 569, 1);
    md::requireRight(c, 320, 1);
    const QVariantList rows = c.list(2);
    if (rows.size() > 10000)
        throw MethodError("malformed arguments: at most 10000 cards at once");
    const bool booksOpen =
        store::scalar(c.handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'INIOVER'")).toString().trimmed() == QLatin1String("1");
    c.set(3, 0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        qint64 card = 0;
        try {
            card = importCardRow(c, rows[i].toList(), booksOpen);
        } catch (const MethodError& e) {
            c.set(3, qint64(i + 1));
            return c.refuse(-10, QString::fromUtf8(e.what()));
        }
        if (card <= 0) {
            c.set(3, qint64(i + 1));
            return c.setResult(card == 0 ? -1 : card);
        }
    }
    c.setResult(rows.size());
}

} // namespace

} // namespace server::cardeditor

namespace server {

void registerCardEditorMethods()
{
    Registry::instance().add({1027, QStringLiteral("SrvSaveMemberCard"), Access::Operator, Tx::Write, cardeditor::saveMemberCard});
    Registry::instance().add({0, QStringLiteral("SrvImportMemberCards"), Access::Operator, Tx::Write, cardeditor::importMemberCards});
    Registry::instance().add({0, QStringLiteral("SrvRecycleMemberCard"), Access::Operator, Tx::Write, cardeditor::recycleMemberCard});
    // Its own transaction: the bills' line IDs are reserved before it.
    Registry::instance().add({0, QStringLiteral("SrvBatchIssueMemberCards"), Access::Operator, Tx::None, cardeditor::batchIssueMemberCards});
}

} // namespace server
