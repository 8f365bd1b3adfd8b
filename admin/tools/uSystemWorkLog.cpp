#include "admin/tools/uSystemWorkLog.h"
#include "admin/tools/AdminTools.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <algorithm>

namespace worklog {
constexpr int kCols = 10;
constexpr int kClearRight = 574;
const char* const kFields[kCols - 1] = {"Operator", "Company", "ComputerName", "ComputerIP", "LoginDate",
                                        "DateTime", "ModuleName", "ModuleEvent", "WorkContent"};

int callWorkLog(const QString& user, const QString& letter, const QString& first, const QString& last)
{
    return ResultCode(CallServer(1324, {user, GetCompanyID(), letter, QString(), QString(), QString(), QString(),
                                        QString(), QString(), first, last, 0}));
}
} // namespace worklog


TfrmSystemWorkLog::TfrmSystemWorkLog(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmSystemWorkLog"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    FilterDataSet = &SQLDataSet;
    for (const char* name : {"tbDate", "tbDel", "tbRefresh", "tbExport", "tbPrint", "tbExit"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(true);
    ToolItem(QStringLiteral("tbDel"))->setText(QStringLiteral("全部删除"));
    // The base's delete step writes its log line first.
    connect(ToolItem(QStringLiteral("tbDel")), &QAction::triggered, this, &TfrmSystemWorkLog::tbDelClick);
    connect(ToolItem(QStringLiteral("tbDate")), &QAction::triggered, this, &TfrmSystemWorkLog::tbDateClick);
}

void TfrmSystemWorkLog::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    setWindowTitle(QStringLiteral("系统日志查询"));
    lblCaption->setText(QStringLiteral("系统日志查询"));
    const char* const captions[worklog::kCols] = {"行号", "操作员", "公司", "计算机", "计算机IP",
                                         "登陆日期", "操作时间", "功能", "事件", "工作内容"};
    QStringList names, caps;
    for (int i = 0; i < worklog::kCols; ++i) {
        names << QStringLiteral("C%1").arg(i);
        caps << QString::fromUtf8(captions[i]);
    }
    MainGrid->SetupGridCols(worklog::kCols, names, caps, {}, {}, {}, {}, {});
    // The column set-up leaves the fixed row-number column alone.
    MainGrid->GridCol(0)->SetCaption(caps.front());
    MainGrid->LoadColCustom(QString());
    ToolItem(QStringLiteral("tbDel"))->setEnabled(CheckRight(RightNo, 3, false));
}

bool TfrmSystemWorkLog::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    SQLDataSet.Close();
    SQLDataSet.Params.Clear();
    int code = -1;
    try {
        code = worklog::callWorkLog(QStringLiteral("00000"), QStringLiteral("Q"), StartDateText, EndDateText);
    } catch (const ServerError&) {
        code = -1;
    }
    if (code == -2) {
        AdminToolMessage(QStringLiteral("提示信息"), QStringLiteral("对不起，找不到符合条件的日志！"));
        return false;
    }
    if (code != 0) {
        AdminToolMessage(QStringLiteral("提示信息"), QStringLiteral("对不起，数据库操作失败，错误代码") + QString::number(code));
        return false;
    }
    AttachToServer(SQLDataSet);
    return SQLDataSet.pullFrom(QStringLiteral("QueryProvider2"));
}

bool TfrmSystemWorkLog::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    const int records = SQLDataSet.Active() ? SQLDataSet.RecordCount() : 0;
    MainGrid->SetRowCount(std::max(28, records + 2));
    int row = 0;
    if (records > 0) {
        TField* fields[worklog::kCols - 1];
        for (int i = 0; i < worklog::kCols - 1; ++i)
            fields[i] = &SQLDataSet.FieldByName(QLatin1String(worklog::kFields[i]));
        for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
            ++row;
            MainGrid->SetGridCell(0, row, QString::number(row));
            for (int i = 0; i < worklog::kCols - 1; ++i)
                MainGrid->SetGridCell(i + 1, row, fields[i]->AsString());
        }
    }
    if (row > 0)
        MainGrid->SetRow(1);
    MainGrid->EndUpdate();
    return row > 0;
}

void TfrmSystemWorkLog::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

void TfrmSystemWorkLog::tbDateClick()
{
    if (SelectDateRange(QStringLiteral("请输入统计时间段"), StartDateText, EndDateText, false))
        PostRefresh();
}

void TfrmSystemWorkLog::tbDelClick()
{
    if (CheckRight(worklog::kClearRight, 1, true)
        && AdminToolMessage(QStringLiteral("询问"), QStringLiteral("您确定要删除全部日志吗？"), QStringLiteral("myokcancel"),
                            QStringLiteral("question")) == QLatin1String("myok")) {
        int code = -1;
        try {
            code = worklog::callWorkLog(GetUserID(), QStringLiteral("D"), QString(), QString());
        } catch (const ServerError&) {
            code = -1;
        }
        if (code == -1)
            AdminToolMessage(QStringLiteral("提示信息"), QStringLiteral("对不起，删除操作失败！"));
        else if (code < 0)
            AdminToolMessage(QStringLiteral("提示信息"), QStringLiteral("对不起，数据库操作失败，错误代码") + QString::number(code));
    }
    SQLDataSet.Close();
    SQLDataSet.Params.Clear();
    PostRefresh();
}

TfrmSystemWorkLog* ShowWorkLog(int rightNo, const QString& focus)
{
    QPointer<TfrmSystemWorkLog> w = new TfrmSystemWorkLog;
    w->RightNo = rightNo;
    w->FocusText = focus;
    w->SetupQueryGrid();
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), w->StartDateText, w->EndDateText, false) || !w->LoadData()) {
        delete w.data();
        return nullptr;
    }
    w->ShowQueryData();
    w->ShowForm();
    return w;
}
