/*
 * Keeps the single login context of the process and answers questions about the operator, company,
 * shop and rights from it. LoadUserCompany fills the shop and company part through server queries
 * that carry the user ID, so the operator must be set first. Rights are tested against a text with
 * one character per right.
 */
#include "core/login/LoginContext.h"

#include "core/login/AppInfo.h"
#include "core/login/CoreCalls.h"
#include "core/login/Settings.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"

namespace {
constexpr int kBlankGrantPosition = 4159;
}

TLoginContext& LoginContext()
{
    static TLoginContext context;
    return context;
}

// Company, shop and phone stay. With the ID and the rights text both empty, HasRightAt refuses
// every position until a new operator is set.
void ClearLoginOperator()
{
    auto& c = LoginContext();
    c.UserID.clear();
    c.UserName.clear();
    c.UserCodeName.clear();
    c.RightsText.clear();
}

QString GetUserID() { return LoginContext().UserID; }
QString GetUserName() { return LoginContext().UserName; }
QString GetCompanyID() { return LoginContext().CompanyID; }
QString GetCompanyName() { return LoginContext().CompanyName; }
QString GetShopID() { return LoginContext().ShopID; }
QString GetHQCompanyID() { return LoginContext().HQCompanyID; }
bool IsSuperUser() { return LoginContext().UserID == QLatin1String("00000"); }

namespace {
QString& accountCaption()
{
    static QString caption;
    return caption;
}
} // namespace

QString GetAccountDBCaption() { return accountCaption(); }
void SetAccountDBCaption(const QString& caption) { accountCaption() = caption; }

bool RightsTextGrants(const QString& userId, const QString& rightsText, int position)
{
    // Tested before the text, so this user passes even with an empty rights text or a position out
    // of range.
    if (userId == QLatin1String("00000"))
        return true;
    // Guards the index below: for the text "101", positions 1 to 3 are read and 0 or 4 is refused.
    if (position < 1 || position > rightsText.size())
        return false;
    const QChar c = rightsText[position - 1];
    if (position == kBlankGrantPosition && c == ' ')
        return true;
    return c == '1';
}

bool HasRightAt(int position)
{
    const auto& c = LoginContext();
    return RightsTextGrants(c.UserID, c.RightsText, position);
}

namespace {

// Runs one 1091 read and returns its first row's columns, or false on a negative result.
bool readFirstRow(const QString& table, QString* selfId, QString* longName)
{
    TClientDataSet& ds = DataModule1->BasicDataSet;
    const int result = SrvQueryBasicTable(GetUserID(), GetCompanyID(), table, ds);
    if (result < 0 || !ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    if (selfId)
        if (TField* f = ds.FindField(QStringLiteral("SelfID")))
            *selfId = f->AsString();
    if (longName)
        if (TField* f = ds.FindField(QStringLiteral("LongName")))
            *longName = f->AsString();
    return true;
}

} // namespace

void LoadUserCompany()
{
    auto& c = LoginContext();
    const QChar mode = AppInfo().DeployMode;
    // Modes 'j' and 'm' take the shop from "ShopID", the others from "CenterID".
    c.ShopID = GetSysParam(mode == 'j' || mode == 'm' ? QStringLiteral("ShopID") : QStringLiteral("CenterID"), QString());
    // The user ID comes from the operator list; quoted so that it can never leave its literal.
    const QString user = QuotedSql(GetUserID());
    if (!c.ShopID.isEmpty()) {
        QString name;
        if (readFirstRow(" AAAAAMR(" + user + ") Where SelfID = " + QuotedSql(c.ShopID), nullptr, &name))
            c.ShopName = name;
    } else {
        c.ShopName.clear();
    }
    QString hqName;
    {
        QString id, name;
        // Read before the operator's own company because its ID and name are the fallback further
        // down.
        if (readFirstRow(" AAAAAMT(" + user + ") Where IsHeadQuarter = 1", &id, &name)) {
            c.HQCompanyID = id;
            hqName = name;
        }
    }
    QString id, name;
    // The inner SELECT finds the operator's company; the outer read returns it only if it is among
    // the companies listed for this user.
    if (readFirstRow(" AAAAAMT(" + user + ") Where SelfID = (SELECT CompanyID FROM AAAAADG WHERE SelfID =" + user + ")",
                     &id, &name)) {
        c.CompanyID = id;
        c.CompanyName = name;
    } else {
        c.CompanyID = c.HQCompanyID;
        c.CompanyName = hqName;
    }
    // Nothing needs the shared dataset any more, as the names and IDs have been copied into the
    // context.
    DataModule1->BasicDataSet.Close();
}
