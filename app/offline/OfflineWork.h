#pragma once
// Offline work: the workstation's offline copy of the account set, held by a server of our own
// run in this process on a local file; filling it from the online server, the login on it, and
// sending the bills made there to the online server once it is reachable again.
#include <QtCore/QString>
#include <functional>

namespace ycb::offline {

// Installs the local offline server (on OfflineFolder()), the login on it, and the main window's
// 初始化离线数据 and upload; UninstallOfflineWork takes them back and ends the local server.
void InstallOfflineWork();
void UninstallOfflineWork();
// The folder of the local offline server: "offline" in the workstation folder.
QString OfflineFolder();

// Fills the offline copy (named DataModule1->OfflineDBName) from the online server: master
// data, settings and the operator's own row; bills made offline and not yet sent stay. Only while
// online with an operator logged in. False (with *error) when it could not be done.
bool DownloadOfflineData(QString* error = nullptr);

// While online with a filled copy (InitialOfflineData "True"): the copy's bill types (AAAAABQ,
// AAAACEH) and the operator's rows are read again from the server. Runs when a bill window or the
// till closes; true when they were refreshed.
bool RefreshOfflineBillTables();

struct TUploadOutcome {
    int sent = 0;    // booked on the server and marked sent here
    int failed = 0;  // the server could not post them: kept there as drafts
    int refused = 0; // the server refused the call; tried again next time
};
// Sends every bill of the offline copy not yet sent; the server books a bill once however often
// it comes. Reports the bills whose posting failed in one message.
TUploadOutcome UploadUnsentBills();

// After the bill was posted: the WeChat notice for the bill types that have one, when the
// system parameter IsWeiXinPublicMsg is on and WeiXinBillPushHost names the push service.
void PushBillToWeChat(qint64 billId, int billType);

// Drops the offline copy with the local server's whole folder (a later fill makes it again): 1
// dropped, 0 there was none, -1 it could not be removed.
int DropOfflineData();
// Tests: runs after the server answered an upload and before the bill is marked sent here.
void SetAfterUploadHook(std::function<void(qint64 localBillId)> hook);

} // namespace ycb::offline
