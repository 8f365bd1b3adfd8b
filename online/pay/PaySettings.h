#pragma once
// Where each gateway's address and credentials come from: system parameters of the account set
// (one place for every workstation, nothing kept in the workstation's ini files). No address or
// credential is built in; a gateway without its address counts as not configured.
#include <QtCore/QString>

namespace ycb::pay {

struct TAliPaySettings {
    QString appId;   // PAY_AliBaAppID
    QString gateway; // PAY_AliBaGateway, the full "/gateway.do" address
    QString keyFile; // rsa_private_key.pem of the workstation folder
    bool configured() const { return !appId.isEmpty() && !gateway.isEmpty(); }
};

struct TWeiXinPaySettings {
    QString appId, mchId, key; // PAY_WeiXinAppID, PAY_WeiXinMchID, PAY_WeiXinKeyID
    QString apiBase;           // PAY_WeiXinApiUrl: scheme and host; the paths are fixed
    bool configured() const { return !appId.isEmpty() && !mchId.isEmpty() && !key.isEmpty() && !apiBase.isEmpty(); }
};

// One endpoint set of a KanLin server mode n (0..2): PAY_KanLinUrl<n>, PAY_KanLinAppID<n>,
// PAY_KanLinAppKey<n>. The base address ends in "/" and the operation name follows it.
struct TKanLinEndpoint {
    QString base, appId, appKey;
    bool configured() const { return !base.isEmpty() && !appId.isEmpty() && !appKey.isEmpty(); }
};

// QingKa of server mode n (0 production, 1 test): PAY_QingKaPayUrl<n> (ends in "/qcard_api/"),
// PAY_QingKaUserUrl<n>; the credentials are the same for both modes.
struct TQingKaSettings {
    QString payBase, userInfoUrl;
    QString appCode, appId, signKey, userAppKey, userSecret;
    bool configured() const { return !payBase.isEmpty() && !appCode.isEmpty() && !appId.isEmpty() && !signKey.isEmpty(); }
};

TAliPaySettings LoadAliPaySettings();
TWeiXinPaySettings LoadWeiXinPaySettings();
TKanLinEndpoint LoadKanLinEndpoint(int serverMode);
TQingKaSettings LoadQingKaSettings(int serverMode);
// PAY_HttpTimeout in seconds (default 30), as milliseconds.
int PayTimeoutMs();

// The text shown when a gateway is not configured.
QString NotConfiguredText(const QString& gatewayName);

} // namespace ycb::pay
