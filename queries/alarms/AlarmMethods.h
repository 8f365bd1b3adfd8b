/*
 * Names the numbers handed to CallServer as its first argument. They are a contract with the
 * server, so a value cannot be changed on this side alone.
 */
#pragma once
// The server methods of the alarm windows.
namespace alarmmethods {
enum : int {
    kSrvLoadBasicTreeList = 1127,
    kSrvLoadWarnLimits = 1126,
    kSrvSetWarnLimits = 1011,
    kSrvStockLimitAlarm = 1131,
    kSrvShelfLifeStock = 1123,
    kSrvSaveBillMaster = 1006,
    kSrvSaveBillLine = 1007,
    kSrvOverdueBills = 1164,
    kSrvPartnerLimitAlarm = 1143,
    kSrvDueOrders = 1198,
    kSrvPartnerDocExpiry = 30021,
    kSrvListMemos = 1234,
    kSrvCertificateExpiry = 3069,
    kSrvAlarmState = 1049,
};
} // namespace alarmmethods
