#pragma once
// Who is working, for which company and shop: the values every server call, bill header,
// work-log line and rights test needs. Set by the login and operator switching.
#include <QtCore/QChar>
#include <QtCore/QString>

struct TLoginContext {
    QString UserID;
    QString UserName;
    QString UserCodeName;
    QString RightsText;
    int RetailPriceLevel = 0;
    int SalePriceLevel = 0;
    QString ShopID;
    QString ShopName;
    QString HQCompanyID;
    QString CompanyID;
    QString CompanyName;
    // The phone number a cloud login entered; empty otherwise.
    QString LoginPhone;
};

// The process's login context.
TLoginContext& LoginContext();
// Empties the operator part before a new login.
void ClearLoginOperator();

QString GetUserID();
QString GetUserName();
QString GetCompanyID();
QString GetCompanyName();
QString GetShopID();
QString GetHQCompanyID();
bool IsSuperUser(); // the system administrator "00000"
// The display name of the account set logged into (empty before the first login).
QString GetAccountDBCaption();
void SetAccountDBCaption(const QString& caption);

// The rights-text rule: "1" at 1-based `position` grants, anything else and any position past
// the end refuses; position 4159 also grants on a blank; "00000" is granted everything.
bool RightsTextGrants(const QString& userId, const QString& rightsText, int position);
bool HasRightAt(int position);

// Shop, head office and the operator's company from the server (1091 on BasicProvider).
void LoadUserCompany();
