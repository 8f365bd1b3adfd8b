#pragma once
// The administrator's tools: the about box, the work log, the SQL console, the factory reset
// page and the mapping of business kinds to accounting subjects.
#include <QtCore/QString>

class TfrmSystemWorkLog;
class TfrmQueryExeSQLDebug;
class TfrmuQueryAccountOppositeSetup;

// 关于信息: modal.
void ShowAbout();
// 系统日志查询 (right 568): asks for the period and lists it; null when cancelled or empty.
TfrmSystemWorkLog* ShowWorkLog(int rightNo, const QString& focus);
// 查询调试器: the super user's SQL console.
TfrmQueryExeSQLDebug* ShowSqlAnalyser();
// 恢复出厂设置: modal.
void ShowFactoryReset();
// 设置进销存科目表.
TfrmuQueryAccountOppositeSetup* ShowAccountMapping();
// 延期设定: the accounting standard 0..9, -1 when cancelled.
int SelectAccountMode();

// The tools' message box; answers "myok" or "mycancel".
QString AdminToolMessage(const QString& caption, const QString& text, const QString& buttons = QStringLiteral("myok"),
                         const QString& icon = QStringLiteral("info"));
// A text as an SQL string literal, embedded quotes doubled.
QString AdminSqlText(QString text);
// A file to open or save through a (hookable) file dialog; empty when cancelled.
QString AskToolFileName(bool save, const QString& current, const QString& filter);
