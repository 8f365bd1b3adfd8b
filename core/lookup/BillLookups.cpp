/*
 * Answers what bills need to know from the server: linked vouchers and fee bills, fiscal years,
 * system accounts, and whether a partner or goods item passes its certificate and scope checks.
 * Most functions build one SELECT, run it through the shared row helpers and copy values out in a
 * callback. Text IDs enter the SQL through QuotedSql. Several checks depend on the industry code,
 * system options and business date, so the login state has to be set up before them. Return senses
 * differ: true means expired in the partner checks but acceptable in the goods checks.
 */
#include "core/lookup/BillLookups.h"

#include "core/lookup/LookupCalls.h"
#include "core/lookup/LookupSql.h"
#include "core/lookup/RecordLookups.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/server/Prompt.h"
#include "core/util/TextUtils.h"
#include "core/util/DateUtils.h"

#include <QtCore/QStringList>

namespace ycb {

using lookup::fieldText;
using lookup::queryFirstRow;
using lookup::queryRows;

namespace {

// Only account sets with accounting keep the voucher table; elsewhere the guarded text yields
// nothing instead of an error.
const QString kVoucherGuard = QStringLiteral(
    "if exists (select * from sysobjects where id = object_id('AAAAAHR') and OBJECTPROPERTY(id, 'IsUserTable') = 1)\r");

// The first value of a guarded voucher query, read on a dataset of its own.
qint64 voucherValue(const QString& select)
{
    // A separate dataset on QueryProvider2 leaves the rows of other datasets alone. A failed call,
    // a negative prepare result, a closed dataset and an empty result all give 0, so callers
    // cannot tell an error from a missing voucher.
    TClientDataSet ds;
    ds.ProviderName = QStringLiteral("QueryProvider2");
    if (DataModule1)
        ds.RemoteServer = &DataModule1->ComConnect;
    try {
        if (PrepareSQLInto(ds, kVoucherGuard + select) < 0 || !ds.Active())
            return 0;
        ds.First();
        return ds.Eof() || ds.FieldCount() == 0 ? 0 : ds.Fields(0).AsInteger();
    } catch (const ServerCallError&) {
        return 0;
    }
}

// A date text of the partner record against the business date, both "YYYY-MM-DD".
bool isBeforeBusinessDate(const QString& dateText)
{
    // Year, month and day have fixed widths, so comparing the texts compares the dates. With a
    // business date of 2024-03-09, 2024-03-08 is before it and 2024-03-09 is not. A blank date
    // counts as no limit, and anything after ten characters, such as a time, is ignored.
    const QString day = dateText.trimmed().left(10);
    return !day.isEmpty() && day < GetBusinessDateText().left(10);
}

// The first two members are column names of the partner table, used both to build the SELECT and
// to read the row; the label goes into the message.
struct Certificate {
    const char* number;
    const char* date;
    const char16_t* label;
};

// The order matters: the first expired entry is the one reported. A further certificate needs just
// a row here, since the column list is built from this table.
const Certificate kCertificates[] = {
    {"LicenceNumber", "LicenceDate", u"许可证:"},
    {"EntrustNumber", "EntrustDate", u"委托书:"},
    {"GSPBookNumber", "GSPBookDate", u"GSP证书:"},
    {"OrganiseNumber", "OrganiseDate", u"组织机构代码证:"},
    {"ShopCardNumber", "ShopCardDate", u"营业执照:"},
    {"QualityNumber", "QualityDate", u"保证协议:"},
    {"GMPBookNumber", "GMPBookDate", u"GMP证书:"},
    {"NationTaxNumber", "NationTaxDate", u"国税登记证:"},
    {"LandTaxNumber", "LandTaxDate", u"地税登记证:"},
    {"ProdRecordNumber", "ProdRecordDate", u"生产企业备案凭证:"},
    {"RunRecordNumber", "RunRecordDate", u"经营企业备案凭证:"},
};

} // namespace

int GetBillVoucherNo(qint64 billId)
{
    // The bill's own row names its voucher in ABillID, and the join fetches the number from the
    // voucher table. Without a matching voucher the result is 0.
    return int(voucherValue(QStringLiteral("SELECT B.[VoucherNo] FROM AAAAABG A INNER JOIN AAAAAHR B ON A.[ABillID] = B.[BillID] "
                                           "WHERE A.[BillID] = %1 AND A.[cwFlag] = 1")
                                .arg(billId)));
}

qint64 GetBillVoucherID(qint64 billId)
{
    // Reads the link without joining the voucher table, so it can give an ID where
    // GetBillVoucherNo finds no voucher and gives 0.
    return voucherValue(
        QStringLiteral("SELECT [ABillID] FROM AAAAABG WHERE [BillID] = %1 AND [cwFlag] = 1").arg(billId));
}

bool FindLinkedFeeBill(qint64 billId, int& billType, qint64& feeBillId, QString& number)
{
    try {
        // The link is followed backwards: the fee bill holds this bill's ID in BackBillID. No
        // order is set, so with several matches the server decides which comes first. The output
        // arguments keep their old values when there is no row.
        return queryFirstRow(QStringLiteral("SELECT [BillType], [BillID], [Number] FROM AAAAABG "
                                            "WHERE [BillType] IN (173, 174) AND [BackBillID] = %1")
                                 .arg(billId),
                             [&](TClientDataSet& ds) {
                                 billType = int(ds.FieldByName(QStringLiteral("BillType")).AsInteger());
                                 feeBillId = ds.FieldByName(QStringLiteral("BillID")).AsInteger();
                                 number = ds.FieldByName(QStringLiteral("Number")).AsString();
                             });
    } catch (const ServerCallError&) {
        return false;
    }
}

QString GetFiscalYearList()
{
    QStringList lines;
    queryRows(QStringLiteral("SELECT DISTINCT [FiscalYear] FROM AAAAADF ORDER BY [FiscalYear]"),
              [&](TClientDataSet& ds) { lines << ds.Fields(0).AsString(); });
    // The current year may have no periods stored yet, so it is added after the sorted ones:
    // stored 2022 and 2023 with a parameter of 2024 give three lines. A year already listed is not
    // repeated.
    const QString current = GetSysParam(QStringLiteral("FiscalYear"), QString());
    if (!lines.contains(current))
        lines << current;
    if (lines.isEmpty())
        lines << QString::number(GetBusinessDate().year());
    QString text;
    // Every line ends with a line break, the last one included.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString GetAccountIDByName(const QString& roleKey)
{
    QString id;
    // The role is resolved for the current user and company. A negative result discards whatever
    // the call put into `id`.
    if (SrvGetAccountID(GetUserID(), GetCompanyID(), roleKey, id) < 0)
        return {};
    return id;
}

const QStringList& SystemAccountKeys()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. LoadSystemAccountIDs ignores names that are not listed here.
    static const QStringList keys{
        QStringLiteral("ACCOUNT_ROOT_OUTLAY_ID"),     QStringLiteral("ACCOUNT_ROOT_INCOME_ID"),
        QStringLiteral("ACCOUNT_ROOT_COST_ID"),       QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"),
        QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"),  QStringLiteral("ACCOUNT_ROOT_CAPITAL_ID"),
        QStringLiteral("ACCOUNT_BORROWIN_GOODS_ID"),  QStringLiteral("ACCOUNT_CASH_BANK_ID"),
        QStringLiteral("ACCOUNT_CASH_MONEY_ID"),      QStringLiteral("ACCOUNT_SHOULD_WAGE_ID"),
        QStringLiteral("ACCOUNT_ROOT_DEBT_ID"),       QStringLiteral("ACCOUNT_EXPENSE_SUM_ID"),
        QStringLiteral("ACCOUNT_FIXED_ASSET_ID"),     QStringLiteral("ACCOUNT_STOCK_GOODS_ID"),
        QStringLiteral("ACCOUNT_LENDOUT_GOODS_ID"),   QStringLiteral("ACCOUNT_MAINTAIN_INCOME_ID"),
        QStringLiteral("ACCOUNT_OTHER_INCOME_ID"),    QStringLiteral("ACCOUNT_ROOT_POWER_ID"),
        QStringLiteral("ACCOUNT_PREFERENTIAL_ID"),    QStringLiteral("ACCOUNT_GAIN_MARGIN_ID"),
        QStringLiteral("ACCOUNT_ENTRUST_IN_ID"),      QStringLiteral("ACCOUNT_SELL_COST_ID"),
        QStringLiteral("ACCOUNT_SELL_INCOME_ID"),     QStringLiteral("ACCOUNT_SENDOUT_GOODS_ID"),
        QStringLiteral("ACCOUNT_SERVER_INCOME_ID"),   QStringLiteral("ACCOUNT_ENTRUST_OUT_ID"),
        QStringLiteral("ACCOUNT_WAIT_EXPENSE_ID"),    QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"),
        QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"), QStringLiteral("ACCOUNT_CONVEY_CHARGE_ID"),
        QStringLiteral("ACCOUNT_ALIBA_ID"),           QStringLiteral("ACCOUNT_WEIXIN_ID"),
        QStringLiteral("ACCOUNT_BSTPAY_ID"),          QStringLiteral("ACCOUNT_CONLIN_PAY_ID"),
        QStringLiteral("ACCOUNT_WAIQINGKA_ID"),       QStringLiteral("ACCOUNT_CARD_DEDUCTION_ID"),
    };
    return keys;
}

void LoadSystemAccountIDs()
{
    // Pairs are collected first and applied after the whole query has succeeded, so a failure
    // halfway leaves the known account IDs as they were. A key without a row keeps its previous ID
    // too.
    QList<QPair<QString, QString>> found;
    const bool ok = queryRows(QStringLiteral("SELECT * FROM AAAAAAF"), [&](TClientDataSet& ds) {
        const QString key = fieldText(ds, QStringLiteral("LongName")).trimmed();
        if (SystemAccountKeys().contains(key))
            found.append({key, fieldText(ds, QStringLiteral("AccountID"))});
    });
    if (!ok)
        return;
    for (const auto& [key, id] : found)
        SetSystemAccountID(key, id);
}

bool IsClientLicenceExpired(const QString& clientId)
{
    if (clientId.isEmpty())
        return false;
    QString date;
    // A partner without a licence row counts as not expired, the same answer as for an empty ID.
    if (!queryFirstRow(QStringLiteral("SELECT [ValidDate] FROM AAAAACK WHERE [ClientID] = %1").arg(QuotedSql(clientId)),
                       [&](TClientDataSet& ds) { date = ds.Fields(0).AsString(); }))
        return false;
    return isBeforeBusinessDate(date);
}

bool CheckClientCertificates(const QString& clientId)
{
    if (clientId.isEmpty())
        return false;
    // The name is fetched for the message, then a number and a date for each of the eleven
    // certificates, 23 columns in all.
    QStringList columns{QStringLiteral("[LongName]")};
    for (const Certificate& c : kCertificates)
        columns << QStringLiteral("[%1]").arg(QLatin1String(c.number)) << QStringLiteral("[%1]").arg(QLatin1String(c.date));
    QString message;
    queryFirstRow(QStringLiteral("SELECT %1 FROM AAAAABY WHERE [SelfID] = %2").arg(columns.join(QStringLiteral(", ")), QuotedSql(clientId)),
                  [&](TClientDataSet& ds) {
                      for (const Certificate& c : kCertificates) {
                          const QString number = fieldText(ds, QLatin1String(c.number));
                          // An entry without a number is passed over whatever its date says, and
                          // one with a number but no date does not expire.
                          if (number.isEmpty() || !isBeforeBusinessDate(fieldText(ds, QLatin1String(c.date))))
                              continue;
                          message = fieldText(ds, QStringLiteral("LongName")) + QStringLiteral("的编号为[") +
                                    QString::fromUtf16(c.label) + number +
                                    QStringLiteral("]的证书已过期，请进单位基本资料中检查!");
                          // Leaves the callback alone; the function goes on to show the message
                          // for this first hit.
                          return;
                      }
                  });
    if (message.isEmpty())
        return false;
    // Shown after the query has finished, so the row callback never waits for the user.
    PromptMessage(QStringLiteral("提示"), message, QStringLiteral("myok"));
    return true;
}

bool IsClientProtocolExpired(const QString& clientId)
{
    if (clientId.isEmpty())
        return false;
    QString date;
    // MAX yields one row even when no partner matches, so getting a row does not prove that the
    // partner exists.
    queryFirstRow(QStringLiteral("SELECT MAX([ProtocolDate]) AS ProtocolDate FROM AAAAABY WHERE [SelfID] = %1").arg(QuotedSql(clientId)),
                  [&](TClientDataSet& ds) { date = ds.Fields(0).AsString(); });
    return isBeforeBusinessDate(date);
}

namespace {

bool gspProfile()
{
    // The checks below that ask this do so before any query, so account sets with other industry
    // codes cost no server call.
    const QString code = AppInfo().IndustryCode;
    return code == QLatin1String("YY") || code == QLatin1String("YX");
}

// The boolean of the one row `sql` gives; `fallback` when it gives none.
bool gspFlag(const QString& sql, bool fallback)
{
    // The fallback stands for a missing row only; a row holding 0 gives false whatever the
    // fallback is. Callers choose it by what an unknown ID should mean.
    bool flag = fallback;
    queryFirstRow(sql, [&](TClientDataSet& ds) { flag = ds.Fields(0).AsInteger() != 0; });
    return flag;
}

} // namespace

bool CheckWareCertificates(const QString& wareId)
{
    // True lets the goods through, so a switched-off check or an empty ID passes.
    if (!gspProfile() || !SysOption(204) || wareId.isEmpty())
        return true;
    static const struct {
        const char* number;
        const char* date;
        const char* message;
    } kWareCertificates[] = {
        {"RegNum", "RegNumDate", "该商品注册证有效期过期，请检查商品基本资料!"},
        {"PermitCode", "PermitCodeDate", "该商品批准文号效期过期，请检查商品基本资料!"},
        {"GMPNumber", "GMPNumberDate", "该商品GMP证书有效期过期，请检查商品基本资料!"},
    };
    QString expired;
    queryFirstRow(QStringLiteral("SELECT RegNum, PermitCode, GMPNumber, RegNumDate,PermitCodeDate,GMPNumberDate  FROM AAAAAFT "
                                 "where [SelfID]= %1")
                      .arg(QuotedSql(wareId)),
                  [&](TClientDataSet& ds) {
                      // Dates are compared as day numbers here, not as texts as in the partner
                      // checks. A certificate that ends today still passes.
                      const int today = DateTextToDay(QString(), true);
                      for (const auto& c : kWareCertificates) {
                          // Without a number the goods item holds no such certificate, and its
                          // date is not looked at.
                          if (ds.FieldByName(QLatin1String(c.number)).AsString().trimmed().isEmpty())
                              continue;
                          if (DateTextToDay(ds.FieldByName(QLatin1String(c.date)).AsString().trimmed().left(10), true) < today) {
                              expired = QString::fromUtf8(c.message);
                              return;
                          }
                      }
                  });
    if (expired.isEmpty())
        return true;
    PromptMessage(QStringLiteral("错误"), expired, QStringLiteral("myok"), QStringLiteral("stop"));
    return false;
}

bool IsRecipeSaleWare(const QString& wareId)
{
    // The conditions run from cheap to costly, and the query is sent last. Unknown goods count as
    // not needing a recipe.
    return gspProfile() && !wareId.isEmpty()
        && gspFlag(QStringLiteral("Select IsRecipeSale From AAAAAFT where [SelfID]= %1").arg(QuotedSql(wareId)), false);
}

bool IsPhysicianEmployee(const QString& employeeId)
{
    return gspProfile() && !employeeId.isEmpty()
        && gspFlag(QStringLiteral("Select IsImpleDoctor From AAAAADG where [SelfID]= %1").arg(QuotedSql(employeeId)), false);
}

bool IsRealNameWare(const QString& wareId)
{
    return gspProfile() && !wareId.isEmpty()
        && gspFlag(QStringLiteral("Select IsRealName From AAAAAFT where [SelfID]= %1").arg(QuotedSql(wareId)), false);
}

bool IsClientFirstCheckMissing(const QString& clientId, const QString& wareId)
{
    if (!gspProfile() || !SysOption(203) || clientId.isEmpty() || wareId.isEmpty())
        return false;
    // A checked partner settles the question at once. An unknown partner falls back to false and
    // so goes on to the goods query as unchecked.
    if (gspFlag(QStringLiteral("SELECT FirstCheck FROM AAAAABY where [SelfID]= %1").arg(QuotedSql(clientId)), false))
        return false;
    // Whether a row exists is the whole answer, so the callback does nothing. Goods with attribute
    // 00006 are exempt, and those with a null attribute do not match the inequality either.
    return queryFirstRow(QStringLiteral("SELECT SelfID FROM AAAAAFT where GspAttribID<>'00006' And [SelfID]= %1").arg(QuotedSql(wareId)),
                         [](TClientDataSet&) {});
}

bool IsWareFirstChecked(const QString& wareId)
{
    if (!gspProfile() || !SysOption(204) || wareId.isEmpty())
        return true;
    // The fallback is true, so unknown goods count as checked, the reverse of how
    // IsClientFirstCheckMissing treats an unknown partner.
    return gspFlag(QStringLiteral("SELECT FirstCheck FROM AAAAAFT where [SelfID]= %1").arg(QuotedSql(wareId)), true);
}

bool IsInSaleScope(const QString& manageClass, const QString& drugClassCode, const QString& scopeList)
{
    // The class may be written with the Roman numeral character or with a Latin I, so both
    // spellings are compared. Such goods pass without a look at the scope list.
    if (manageClass == QStringLiteral("Ⅰ类") || manageClass == QStringLiteral("I类"))
        return true;
    if (IsBlank(drugClassCode) || IsBlank(scopeList))
        return false;
    // Items are counted from 1, not from 0.
    const int count = CountTextItems(scopeList, u',');
    for (int i = 1; i <= count; ++i) {
        const QString item = GetTextItem(scopeList, i, u',').trimmed();
        // An item covers every code that begins with it: 0102 admits 010203 but not 01. Empty
        // items, as in "01,,02", are skipped because an empty prefix would match any code.
        if (!item.isEmpty() && drugClassCode.size() >= item.size() && drugClassCode.startsWith(item))
            return true;
    }
    return false;
}

bool HasClientDrugClass(const QString& clientId, const QString& drugClassId)
{
    if (clientId.isEmpty())
        return false;
    // A row for a class covers every class whose ID begins with it.
    return queryFirstRow(QStringLiteral("SELECT [DrugClassID] FROM AAAACHY WHERE [ClientID] = %1 AND LEN([DrugClassID]) > 0 "
                                        "AND [DrugClassID] = LEFT(%2, LEN([DrugClassID]))")
                             .arg(QuotedSql(clientId), QuotedSql(drugClassId)),
                         {});
}

int CheckDrugBusinessScope(const QString& clientId, const QString& wareId, int billType)
{
    const QString table = QStringLiteral("AAAAANW(%1)").arg(QuotedSql(GetUserID()));
    const QString code = GetFieldByID(table, wareId, QStringLiteral("DrugClassCode"));
    // Goods without a class code are outside this control and pass for any bill type.
    if (IsBlank(code))
        return 0;
    const QString manageClass = GetFieldByID(table, wareId, QStringLiteral("ManageClass"));
    const QString drugClassId = GetFieldByID(table, wareId, QStringLiteral("DrugClassID"));
    const auto in = [billType](std::initializer_list<int> types) {
        for (int t : types)
            if (t == billType)
                return true;
        return false;
    };
    // The company's own scope is tested first, so -1 wins when both tests would fail. The
    // parameter is fetched for these five bill types alone.
    if (in({106, 111, 112, 222, 223}) &&
        !IsInSaleScope(manageClass, code, GetCompanyParam(QStringLiteral("CO_SaleScope")).toString()))
        return -1;
    // Types 114 and 115 are tested against the partner but not against the company's scope, so
    // they can end in 0 or -2 and not in -1.
    if (in({106, 111, 112, 114, 115, 222, 223}) && !HasClientDrugClass(clientId, drugClassId))
        return -2;
    return 0;
}

} // namespace ycb
