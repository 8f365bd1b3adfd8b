#pragma once
// Where each gateway's address and merchant identifiers come from: system parameters of the
// account set (one place for every workstation, nothing kept in the workstation's ini files).
// The signing keys are not among them: they stay on the server, which signs (PaySignCalls).
// Nothing is built in; a gateway without its address counts as not configured.
#include <QtCore/QString>

namespace ycb::pay {

struct TAliPaySettings {
    QString appId;   // PAY_AliBaAppID
    QString gateway; // PAY_AliBaGateway, the full "/gateway.do" address
    bool configured() const { return !appId.isEmpty() && !gateway.isEmpty(); }
};

struct TWeiXinPaySettings {
    QString appId, mchId; // PAY_WeiXinAppID, PAY_WeiXinMchID
    QString apiBase;      // PAY_WeiXinApiUrl: scheme and host; the paths are fixed
    bool configured() const { return !appId.isEmpty() && !mchId.isEmpty() && !apiBase.isEmpty(); }
};

// One endpoint set of a KanLin server mode n (0..2): PAY_KanLinUrl<n>, PAY_KanLinAppID<n>.
// The base address ends in "/" and the operation name follows it.
struct TKanLinEndpoint {
    QString base, appId;
    bool configured() const { return !base.isEmpty() && !appId.isEmpty(); }
};

// QingKa of server mode n (0 production, 1 test): PAY_QingKaPayUrl<n> (ends in "/qcard_api/"),
// PAY_QingKaUserUrl<n>; the identifiers are the same for both modes.
struct TQingKaSettings {
    QString payBase, userInfoUrl;
    QString appCode, appId, userAppKey;
    bool configured() const { return !payBase.isEmpty() && !appCode.isEmpty() && !appId.isEmpty(); }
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
