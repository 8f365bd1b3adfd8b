/*
 * Builds the small tables that printouts take their fields from: receivables, accounts, client,
 * contact, licence and card type data. Each builder adds its fields first and then fills in rows
 * from a server call, a grid or a query. When the source yields nothing, the caller still gets a
 * table with all its fields and no rows, never null. The client, contact and licence sets share
 * one path, copyBasicRow, driven by column lists that pair a printed field with its source column.
 */
#include "forms/gridutil/PrintDataSets.h"

#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintTypes.h"
#include "core/lookup/LookupCalls.h"
#include "core/lookup/LookupSql.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"

namespace ycb {

namespace {

// One entry of a column list: the field name in the print table, its text size, and the column of
// the loaded master row that fills it. The same list must be given to addTextFields and
// copyBasicRow, since the second sets values by the names the first created.
struct Column {
    const char16_t* field;
    int size;
    const char* source;
};

// The fields of the contact sets in their order; the money fields follow separately.
const Column kClientColumns[] = {
    {u"单位编号", 100, "CodeName"},   {u"单位全名", 200, "LongName"},     {u"单位简名", 100, "ShortName"},
    {u"联系人", 100, "Linkman"},      {u"单位电话", 100, "Telephone"},    {u"单位传真", 100, "Faxes"},
    {u"单位邮编", 100, "Postalcode"}, {u"地区", 100, "AreaName"},         {u"税号", 100, "TaxNumber"},
    {u"电子邮件", 100, "EMail"},      {u"主页", 100, "HTTP"},             {u"开户行及账号", 100, "BankACount"},
    {u"单位地址", 200, "Address"},    {u"单位备注", 100, "Memo"},
};

// Differs from the client list in having the mobile phone but neither area nor tax number.
const Column kContactColumns[] = {
    {u"单位编号", 100, "CodeName"},   {u"单位全名", 200, "LongName"},   {u"单位简名", 100, "ShortName"},
    {u"联系人", 100, "Linkman"},      {u"单位电话", 100, "Telephone"},  {u"单位传真", 100, "Faxes"},
    {u"单位邮编", 100, "Postalcode"}, {u"移动电话", 100, "MovePhone"},  {u"电子邮件", 100, "EMail"},
    {u"主页", 100, "HTTP"},           {u"开户行及账号", 100, "BankACount"}, {u"单位地址", 200, "Address"},
    {u"单位备注", 100, "Memo"},
};

// Numbers and their validity dates alternate. The dates are text fields too, so they print just as
// the data set renders them.
const Column kLicenceColumns[] = {
    {u"单位编号", 100, "CodeName"},           {u"单位名称", 100, "LongName"},
    {u"许可证编号", 100, "LicenceNumber"},     {u"许可证有效期", 100, "LicenceDate"},
    {u"委托书编号", 100, "EntrustNumber"},     {u"委托书有效期", 100, "EntrustDate"},
    {u"GSP证书编号", 100, "GSPBookNumber"},    {u"GSP证书有效期", 100, "GSPBookDate"},
    {u"组织机构代码证", 100, "OrganiseNumber"}, {u"代码证有效期", 100, "OrganiseDate"},
    {u"营业执照号", 100, "ShopCardNumber"},     {u"营业执照有效期", 100, "ShopCardDate"},
    {u"质量保证协议号", 100, "QualityNumber"},  {u"保证协议有效期", 100, "QualityDate"},
    {u"GMP证书编号", 100, "GMPBookNumber"},    {u"GMP证书有效期", 100, "GMPBookDate"},
    {u"国税登记证", 100, "NationTaxNumber"},    {u"国税登记有效期", 100, "NationTaxDate"},
    {u"地税登记证", 100, "LandTaxNumber"},      {u"地税登记有效期", 100, "LandTaxDate"},
    {u"生产企业备案凭证", 100, "ProdRecordNumber"}, {u"生产企业备案有效期", 100, "ProdRecordDate"},
    {u"经营企业备案凭证", 100, "RunRecordNumber"}, {u"经营企业备案有效期", 100, "RunRecordDate"},
};

QString name(const char16_t* text)
{
    return QString::fromUtf16(text);
}

template <size_t N>
void addTextFields(TPrintTable& t, const Column (&columns)[N])
{
    for (const Column& c : columns)
        t.AddField(name(c.field), TPrintFieldType::Text, c.size);
}

// Null when the row has no such column or holds nothing there.
QVariant columnValue(const TClientDataSet& ds, const char* column)
{
    // A missing column, a null and an empty text all come back as an invalid variant, so callers
    // need a single isValid test for "no value".
    const TField* f = ds.FindField(QLatin1String(column));
    if (!f || f->IsNull())
        return {};
    const QString s = f->AsString();
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Loads one master record (1103) into BasicDataSet and copies the columns into a new row.
// The operator of the session asks: the server binds rights to it, so no other ID is sent.
template <size_t N>
bool copyBasicRow(TPrintTable& t, QChar kind, const QString& id, const Column (&columns)[N],
                  const std::function<void(TClientDataSet&, int)>& more = {})
{
    // False means that no row could be loaded. A load that succeeds but finds no record returns
    // true and leaves the table empty.
    if (!DataModule1)
        return false;
    // This data set belongs to the data module and is not a local copy: loading replaces what it
    // held, and it is closed on both paths after the load. Values must therefore be copied out
    // before the function returns.
    TClientDataSet& ds = DataModule1->BasicDataSet;
    const int code = SrvLoadBasicRow(GetUserID(), GetCompanyID(), kind, id, ds);
    if (code < 0 || !ds.Active()) {
        ds.Close();
        return false;
    }
    ds.First();
    // Only the first record is taken, so the table gets at most one row.
    if (!ds.Eof()) {
        const int row = t.AppendRecord();
        for (const Column& c : columns) {
            const QVariant v = columnValue(ds, c.source);
            // An absent value is stored as an empty text, so these fields are set in every copied
            // row.
            t.SetValue(row, name(c.field), v.isValid() ? QVariant(v.toString()) : QVariant(QString()));
        }
        // The callback runs while the data set is still open and after the listed columns are
        // filled, so it can read further source columns and add to the same row.
        if (more)
            more(ds, row);
    }
    ds.Close();
    return true;
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("是") : QStringLiteral("否");
}

} // namespace

std::unique_ptr<TPrintTable> CreateReceivablePrintSet(const QString& clientId, int billType, qint64 billId,
                                                      double billReceivable, double billBalance)
{
    auto t = std::make_unique<TPrintTable>();
    // The order is binding: the values below are written by position, so a field added or moved
    // here needs the same change in that array and in the loop's bound.
    const char16_t* fields[] = {u"本单应收", u"本单余额", u"此前应收", u"总应收款", u"前单应收", u"前单回款", u"前单退货", u"预计收款"};
    for (const char16_t* f : fields)
        t->AddField(name(f), TPrintFieldType::Float);
    TClientReceivables v;
    // The bill's own two figures go into the structure before the call, and all eight values are
    // read back from it afterwards.
    v.billReceivable = billReceivable;
    v.billBalance = billBalance;
    if (SrvGetClientReceivables(GetUserID(), GetCompanyID(), billType, billId, clientId, v) < 0)
        return t;
    const double values[] = {v.billReceivable, v.billBalance, v.before, v.total,
                             v.previousBill, v.previousReceived, v.previousReturned, v.expected};
    const int row = t->AppendRecord();
    for (int i = 0; i < 8; ++i)
        t->SetValue(row, i, values[i]);
    return t;
}

std::unique_ptr<TPrintTable> CreateAccountPrintSet(const TStringExGrid& grid)
{
    auto t = std::make_unique<TPrintTable>();
    t->AddField(QStringLiteral("账户名称"), TPrintFieldType::Text, 100);
    t->AddField(QStringLiteral("账户金额"), TPrintFieldType::Float);
    // Turns design indexes into the grid's present positions. A negative result means the grid
    // lacks the column: without the account or amount column no rows are made, while a missing
    // name column only leaves the name empty.
    const int accountCol = grid.GetColByColIndex(1);
    const int amountCol = grid.GetColByColIndex(2);
    const int nameCol = grid.GetColByColIndex(3);
    if (accountCol < 0 || amountCol < 0)
        return t;
    // Row 0 is passed over; data rows start at 1.
    for (int r = 1; r < grid.RowCount(); ++r) {
        if (grid.GetCells(accountCol, r).trimmed().isEmpty())
            continue;
        const double amount = ParseFloat(grid.GetCells(amountCol, r));
        // Rows with a zero amount are left out, but negative amounts are kept. The test sees the
        // amount before rounding.
        if (amount == 0)
            continue;
        const int row = t->AppendRecord();
        t->SetValue(row, 0, nameCol >= 0 ? grid.GetCells(nameCol, r) : QString());
        t->SetValue(row, 1, RoundToDigits(4, amount));
    }
    return t;
}

std::unique_ptr<TPrintTable> CreateClientPrintSet(const QString& clientId)
{
    auto t = std::make_unique<TPrintTable>();
    addTextFields(*t, kClientColumns);
    t->AddField(QStringLiteral("应收款"), TPrintFieldType::Float);
    t->AddField(QStringLiteral("应付款"), TPrintFieldType::Float);
    t->AddField(QStringLiteral("应收应付"), TPrintFieldType::Float);
    // The callback adds the money fields, which are not in the column list because they are
    // numbers. It runs inside this call, so capturing the table by reference holds. The call's
    // result is not needed: after a failed load the table simply has no rows.
    copyBasicRow(*t, u'B', clientId, kClientColumns, [&](TClientDataSet& ds, int row) {
        const QVariant receive = columnValue(ds, "ReceiveSumTo");
        const QVariant payable = columnValue(ds, "PayableSumTo");
        if (receive.isValid())
            t->SetValue(row, QStringLiteral("应收款"), ParseFloat(receive.toString()));
        if (payable.isValid())
            t->SetValue(row, QStringLiteral("应付款"), ParseFloat(payable.toString()));
        // The difference is set only when both sides have a value: 500 receivable and 120 payable
        // give 380, while 500 with no payable leaves this field unset instead of showing 500.
        if (receive.isValid() && payable.isValid())
            t->SetValue(row, QStringLiteral("应收应付"),
                        RoundToDigits(4, ParseFloat(receive.toString()) - ParseFloat(payable.toString())));
    });
    return t;
}

std::unique_ptr<TPrintTable> CreateClientContactPrintSet(const QString& carrierId)
{
    auto t = std::make_unique<TPrintTable>();
    addTextFields(*t, kContactColumns);
    copyBasicRow(*t, u'F', carrierId, kContactColumns);
    return t;
}

std::unique_ptr<TPrintTable> CreateClientLicencePrintSet(const QString& clientId)
{
    auto t = std::make_unique<TPrintTable>();
    addTextFields(*t, kLicenceColumns);
    // Reads the same kind of master row as the client set, only through a different column list.
    copyBasicRow(*t, u'B', clientId, kLicenceColumns);
    return t;
}

std::unique_ptr<TPrintTable> CreateCardTypePrintSet(int cardTypeId)
{
    const QString& industry = AppInfo().IndustryCode;
    // This flag guards the three extra fields both where they are declared and where they are
    // filled. The two places must stay in step, because the values are set by field name.
    const bool repair = industry == QLatin1String("QX") || industry == QLatin1String("QP");
    auto t = std::make_unique<TPrintTable>();
    t->AddField(QStringLiteral("卡类型全名"), TPrintFieldType::Text, 20);
    t->AddField(QStringLiteral("折扣比率"), TPrintFieldType::Float);
    t->AddField(QStringLiteral("自动折扣"), TPrintFieldType::Text, 2);
    t->AddField(QStringLiteral("扩展设置"), TPrintFieldType::Text, 2);
    t->AddField(QStringLiteral("最高消费额"), TPrintFieldType::Float);
    t->AddField(QStringLiteral("最多使用次数"), TPrintFieldType::Float);
    t->AddField(QStringLiteral("自定义时段"), TPrintFieldType::Text, 20);
    t->AddField(QStringLiteral("自定义时段起"), TPrintFieldType::Text, 10);
    t->AddField(QStringLiteral("自定义时段止"), TPrintFieldType::Text, 10);
    t->AddField(QStringLiteral("使用储值卡"), TPrintFieldType::Text, 2);
    t->AddField(QStringLiteral("备注"), TPrintFieldType::Text, 255);
    if (repair) {
        t->AddField(QStringLiteral("会员套餐"), TPrintFieldType::Text, 50);
        t->AddField(QStringLiteral("工种优惠"), TPrintFieldType::Text, 50);
        t->AddField(QStringLiteral("项目优惠"), TPrintFieldType::Text, 50);
    }
    // The row is appended inside the callback, so the table stays empty unless the query hands
    // over a record.
    lookup::queryFirstRow(QStringLiteral("SELECT * FROM AAAACZ WHERE MemberTypeID = %1").arg(cardTypeId), [&](TClientDataSet& ds) {
        const auto s = [&](const char* column) { return lookup::fieldText(ds, QLatin1String(column)); };
        // The integer fields of the printout hold whole numbers.
        const auto whole = [&](const char* column) { return double(qint64(ParseFloat(s(column)))); };
        // The position in this list is the stored code, so the order must not change: 0 gives
        // "不受限", 2 gives "每季" and 4 gives "自定义".
        static const char16_t* const periods[] = {u"不受限", u"每月", u"每季", u"每年", u"自定义"};
        const int period = ParseInt(s("LimitPeriodTime"));
        const int row = t->AppendRecord();
        t->SetValue(row, QStringLiteral("卡类型全名"), s("MemberTypeName"));
        t->SetValue(row, QStringLiteral("折扣比率"), whole("Discount"));
        // Compared as a number, so "1" and "1.0" both count as yes. The extension setting below is
        // compared as text, where only exactly "1" does.
        t->SetValue(row, QStringLiteral("自动折扣"), yesNo(ParseFloat(s("AutoDiscount")) == 1));
        t->SetValue(row, QStringLiteral("扩展设置"), yesNo(s("Extend") == QLatin1String("1")));
        t->SetValue(row, QStringLiteral("最高消费额"), whole("LimitSumTo"));
        t->SetValue(row, QStringLiteral("最多使用次数"), whole("LimitCount"));
        // A code outside 0 to 4 prints as empty text and never indexes past the list. The test for
        // an empty column keeps a card type without a period from being printed as one of the
        // listed periods, whatever number the blank parses to.
        t->SetValue(row, QStringLiteral("自定义时段"), period >= 0 && period <= 4 && !s("LimitPeriodTime").isEmpty()
                                                          ? name(periods[period]) : QString());
        t->SetValue(row, QStringLiteral("自定义时段起"), s("LimitUserBegin"));
        t->SetValue(row, QStringLiteral("自定义时段止"), s("LimitUserEnd"));
        t->SetValue(row, QStringLiteral("使用储值卡"), yesNo(ParseFloat(s("IsSaveCard")) == 1));
        t->SetValue(row, QStringLiteral("备注"), s("Memo"));
        if (repair) {
            t->SetValue(row, QStringLiteral("会员套餐"), s("MemberPreferentialName"));
            t->SetValue(row, QStringLiteral("工种优惠"), s("WorkTypePreferentialName"));
            t->SetValue(row, QStringLiteral("项目优惠"), s("RepairPreferentialName"));
        }
    });
    return t;
}

} // namespace ycb
