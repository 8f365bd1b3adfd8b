// The service record lists: the columns of each kind, the load through the server, the solved
// filter, the flags shown as 是/否, and add, edit and delete of a record.
#include "bills/service/uQueryCallService.h"
#include "bills/service/ServiceRefusal.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolBar>

namespace servicerecords {

// The map is a function-local static, so it is built at the first call. A dialog may therefore
// register during static initialisation, whatever order the source files are initialised in.
QHash<QChar, TfrmQueryCallService::RecordDialog>& dialogs()
{
    static QHash<QChar, TfrmQueryCallService::RecordDialog> map;
    return map;
}

struct Column {
    const char* caption;
    const char* field;
};

// The entries stand in display order: entry i becomes grid column i + 1. Captions are decoded as
// UTF-8 and field names as Latin-1. A null caption marks the serial number column, whose wording
// DefineColumns takes from the system parameter SerialNoTerm.
const Column kComplaint[] = {
    {"编号", "CodeName"}, {"原上门服务单", "ServerBillNumber"}, {"开始时间", "AnswerTime"}, {"完成时间", "OverTime"},
    {"客户名称", "ClientName"}, {"客户地址", "CAddress"}, {"联系人", "CLinkMan"}, {"电话", "CTelephone"},
    {"商品名称", "WareName"}, {"规格", "WStandard"}, {"型号", "WWareType"}, {"数量", "WareQty"}, {"购买日期", "WareDate"},
    {nullptr, "WareSerial"}, {"客户问题", "Trouble"}, {"解决方法", "Resolvent"}, {"服务完成情况", "Approve"},
    {"客户意见或建议", "Opinion"}, {"备注", "Memo"}, {"服务人员", "ServiceName"}, {"记录人员", "OperationName"},
};
const Column kProblem[] = {
    {"原上门服务单", "ServerBillNumber"}, {"记录时间", "AnswerTime"}, {"修正时间", "OverTime"}, {"产品名称", "WareName"},
    {"测试问题", "Trouble"}, {"解决方法", "Resolvent"}, {"备注", "Memo"}, {"负责人员", "ServiceName"},
    {"记录人员", "OperationName"},
};
const Column kAfterSale[] = {
    {"编号", "Number"}, {"机器状态", "MachineStatus"}, {"送修单位", "SenderName"}, {"送修人电话", "SenderTel"},
    {"送修日期", "SendDate"}, {"客户姓名", "ClientName"}, {"联系电话", "ClientTel"}, {"购买日期", "BuyDate"},
    {"商品名称", "WareName"}, {"机器型号", "WareType"}, {nullptr, "SerialNo"}, {"检测", "ServiceType1"},
    {"保换", "ServiceType2"}, {"保修", "ServiceType3"}, {"非保", "ServiceType4"}, {"故障描述", "TroubleDescribe"},
    {"维修设备", "ReparieDevice"}, {"附件说明", "AddDescribe"}, {"所属单位", "OwnerName"}, {"所属电话", "OwnerTel"},
    {"接待人", "ReceiverName"}, {"检测结果", "CheckResult"}, {"新序列号", "NewSerialNo"}, {"维修记录", "RepaireList"},
    {"维修人", "RepairerName"}, {"更换配件", "ChangeDevice"}, {"维修日期", "RepairDate"}, {"材料费", "MaterialMoney"},
    {"人工费", "ManuallyMoney"}, {"合计", "SumTo"}, {"经手人3", "User3Name"}, {"备注", "Memo1"}, {"取机方式", "GetMethod"},
    {"取机日期", "GetDate"}, {"取机签字", "GetRemark"}, {"经手人4", "User4Name"}, {"备注2", "Memo2"}, {"收款金额", "GetMoney"},
};

// The default branch covers 'S' and any other kind, just as DefineColumns falls back to
// kAfterSale, so title and columns stay in step.
QString titleOf(QChar kind)
{
    switch (kind.unicode()) {
    case 'C': return QStringLiteral("投诉反馈记录");
    case 'B': return QStringLiteral("产品问题记录");
    default: return QStringLiteral("售后服务记录查询");
    }
}

void ask(const QString& caption, const QString& text, const QString& buttons, QString& answer)
{
    ShowMessageForm(caption, text, buttons, answer);
}

} // namespace servicerecords

using namespace servicerecords;

// Registering a kind again replaces its earlier dialog, because the map keeps one entry per kind.
void TfrmQueryCallService::RegisterRecordDialog(QChar kind, RecordDialog dialog)
{
    dialogs().insert(kind, std::move(dialog));
}

// For a kind without a registration, value() returns an empty function and adds nothing to the
// map. Callers test the result as a bool before they call it.
TfrmQueryCallService::RecordDialog TfrmQueryCallService::Dialog(QChar kind)
{
    return dialogs().value(kind);
}

TfrmQueryCallService::TfrmQueryCallService(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    // FormatCell is a plain method, not an override, so it takes effect only through this hook.
    OnFormatCell = [this](int col, int row, bool& handled, const QString& text, double rate, const QString& unitName) {
        FormatCell(col, row, handled, text, rate, unitName);
    };
    setObjectName(QStringLiteral("frmQueryCallService"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = qoAskCondition;
    lblFinish = new QLabel(QStringLiteral("过滤是否解决"), pnlTitle);
    lblFinish->setObjectName(QStringLiteral("lblFinish"));
    cbxFinish = new QComboBox(pnlTitle);
    cbxFinish->setObjectName(QStringLiteral("cbxFinish"));
    cbxFinish->addItems({QStringLiteral("全　部"), QStringLiteral("已解决"), QStringLiteral("未解决")});
    // The list starts on the unsolved records. The index is set before the signal is connected, so
    // this choice does not call FillGrid on a form that has loaded nothing yet.
    cbxFinish->setCurrentIndex(2);
    if (QLayout* l = pnlTitle->layout()) {
        l->addWidget(lblFinish);
        l->addWidget(cbxFinish);
    }
    // A change of the filter only refills the grid; it does not go through LoadData.
    connect(cbxFinish, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });
    struct Item {
        const char* name;
        void (TfrmQueryCallService::*slot)();
    };
    for (const Item& it : {Item{"tbAdd", &TfrmQueryCallService::tbAddClick}, Item{"tbEdit", &TfrmQueryCallService::tbEditClick},
                           Item{"tbDel", &TfrmQueryCallService::tbDelClick}}) {
        QAction* a = ToolItem(QLatin1String(it.name));
        if (!a)
            continue;
        a->setVisible(true);
        // Earlier connections from this action to this form are dropped first. Otherwise one click
        // would run the inherited handler as well as the slot connected below.
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, it.slot);
    }
    // Enter on the main keyboard and on the number pad both open the record. The key is passed by
    // reference and set to 0, so the caller gets no Enter back.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tbEditClick();
            key = 0;
        }
    };
}

void TfrmQueryCallService::DefineColumns()
{
    QueryTitle = titleOf(Kind);
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    setWindowTitle(QueryTitle);
    // Table and length are chosen by the same tests on Kind and must change together: cols is a
    // bare pointer, so std::size can be taken only from the arrays themselves.
    const Column* cols = Kind == QLatin1Char('C') ? kComplaint : Kind == QLatin1Char('B') ? kProblem : kAfterSale;
    const int n = Kind == QLatin1Char('C') ? int(std::size(kComplaint)) : Kind == QLatin1Char('B') ? int(std::size(kProblem))
                                                                                                   : int(std::size(kAfterSale));
    Columns[0].ColCaption = QStringLiteral("序号");
    const QString serialWord = GetSysParam(QStringLiteral("SerialNoTerm"), QStringLiteral("序列号"));
    // Column 0 holds the row number, so the entries are shifted by one. With the nine entries of
    // kProblem, columns 1 to 9 are filled and DefColCount becomes 10.
    for (int i = 0; i < n; ++i) {
        Columns[size_t(i + 1)].ColCaption = cols[i].caption ? QString::fromUtf8(cols[i].caption) : serialWord;
        Columns[size_t(i + 1)].ColField = QString::fromLatin1(cols[i].field);
    }
    DefColCount = n + 1;
    // The count has to exceed the highest link index used, 22. Link column 21 must stay RecNo,
    // because CurrentRecordNo reads that column by its number.
    LinkColCount = 23;
    LinkField[20] = QStringLiteral("IndexID");
    LinkField[21] = QStringLiteral("RecNo");
    LinkField[22] = Kind == QLatin1Char('C') ? QStringLiteral("NodeSum") : Kind == QLatin1Char('B') ? QStringLiteral("ServerBillID") : QString();
    // The after-sale table has no OverTime column to tell solved from unsolved, so the filter is
    // hidden for 'S'. ApplyGridFilter makes the same exception.
    const bool solvedFilter = Kind != QLatin1Char('S');
    lblFinish->setVisible(solvedFilter);
    cbxFinish->setVisible(solvedFilter);
    // Adding and editing need a registered dialog. Deleting goes straight to the server, so tbDel
    // is left as it is.
    const bool editable = bool(Dialog(Kind));
    for (const char* name : {"tbAdd", "tbEdit"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setEnabled(editable);
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryCallService::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    // The lambda is the server call that prepares the rows for the provider, and PullPrepared is
    // given the dataset to fill. RefusedReply() is handed to OrRefused as the reply for a refused
    // call, and ResultCode turns either reply into the number tested below.
    const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [this] {
        return ResultCode(ycb::service::OrRefused([&] { return CallServer(1281, {GetUserID(), GetCompanyID(), QString(Kind), 0}); },
                                                  ycb::service::RefusedReply()));
    });
    // Any negative result shows the message and returns false, which tells a caller such as
    // tbDelClick to leave the grid as it is.
    if (r < 0) {
        QString answer;
        ask(windowTitle(), QStringLiteral("数据库未能查询到符合条件的记录！"), QStringLiteral("myok"), answer);
        return false;
    }
    if (QueryDataSet.Active())
        QueryDataSet.First();
    return true;
}

void TfrmQueryCallService::ApplyGridFilter()
{
    // The filter is rebuilt from empty on each call, so an earlier choice never lingers. A record
    // counts as solved when OverTime is not empty: index 1 keeps those, index 2 keeps the others
    // and index 0 adds no condition.
    BaseFilter.clear();
    if (Kind != QLatin1Char('S')) {
        if (cbxFinish->currentIndex() == 1)
            BaseFilter = QStringLiteral("OverTime <> ''");
        else if (cbxFinish->currentIndex() == 2)
            BaseFilter = QStringLiteral("OverTime = ''");
    }
    TfrmBaseQueryForm::ApplyGridFilter();
}

void TfrmQueryCallService::FormatCell(int col, int row, bool& handled, const QString& text, double rate, const QString& unitName)
{
    // The whole text must match, in any case: "True" becomes 是 and "false" becomes 否, in whatever
    // column it stands. For other text `handled` keeps the value the caller passed in.
    const bool yes = text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    if (yes || text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        MainGrid->SetGridCell(col, row, yes ? QStringLiteral("是") : QStringLiteral("否"));
        handled = true;
        return;
    }
}

int TfrmQueryCallService::CurrentRecordNo() const
{
    // The record number comes from the link grid because grid rows and dataset records can differ
    // once a filter hides records. Row 0 is the heading and gives 0.
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    return link && row > 0 ? ParseInt(link->Cells(21, row).trimmed()) : 0;
}

void TfrmQueryCallService::openDialog(int mode)
{
    // This test is needed although the buttons are disabled without a dialog, since Enter and
    // OpenRowDetail also lead here. The list is refreshed only when the dialog reports a save.
    const RecordDialog dialog = Dialog(Kind);
    if (dialog && dialog(mode, QueryDataSet))
        PostRefresh();
}

void TfrmQueryCallService::tbAddClick() { openDialog(1); }

void TfrmQueryCallService::tbEditClick()
{
    const int recNo = CurrentRecordNo();
    if (recNo >= 1) {
        // The dataset is moved first because the dialog edits the record it stands on. Without a
        // current record the dialog opens for a new one instead.
        QueryDataSet.SetRecNo(recNo);
        openDialog(2);
    } else {
        openDialog(1);
    }
}

void TfrmQueryCallService::OpenRowDetail() { tbEditClick(); }

void TfrmQueryCallService::tbDelClick()
{
    const int recNo = CurrentRecordNo();
    if (recNo <= 0)
        return;
    // IndexID is read from the current record, so the dataset must be on the chosen row before the
    // next line.
    QueryDataSet.SetRecNo(recNo);
    const qint64 id = QueryDataSet.FieldByName(QStringLiteral("IndexID")).AsInteger();
    QString answer;
    ask(QStringLiteral("提示信息"), QStringLiteral("数据删除后不能恢复，请确认删除！"), QStringLiteral("myokcancel"), answer);
    // Only "myok" goes on. The answer starts out empty, so a message closed without setting it
    // deletes nothing.
    if (answer != QLatin1String("myok"))
        return;
    const QVariantList done = ycb::service::OrRefused(
        [&] { return CallServer(1282, {GetUserID(), GetCompanyID(), QString(Kind), id, 0}); }, ycb::service::RefusedReply());
    if (ResultCode(done) < 0) {
        ask(QStringLiteral("提示信息"), QStringLiteral("数据库删除失败！"), QStringLiteral("myok"), answer);
        return;
    }
    // The dataset still holds the deleted record, so the list is loaded again before the grid is
    // refilled.
    if (LoadData())
        FillGrid();
}

TfrmQueryCallService* ShowCallServiceRecords(int rightNo, const QString& kind, const QString& partnerId)
{
    const QString k = kind.trimmed().toUpper();
    // The length test is needed besides contains(), which would also accept an empty text or "CB".
    // An input such as " c " has already become "C" here.
    if (k.size() != 1 || !QStringLiteral("CBS").contains(k))
        return nullptr;
    // The form deletes itself on close, which can happen inside ShowQuery. The QPointer then turns
    // null, the test below skips ShowForm, and the caller receives null.
    QPointer<TfrmQueryCallService> w = new TfrmQueryCallService;
    // Kind must be set before ShowQuery, since the columns, the server call and the filter all
    // depend on it.
    w->Kind = k[0];
    QString field;
    // Product problems have no partner field, so for 'B' the field stays empty, the partner is
    // dropped and the list opens without a partner filter.
    if (!partnerId.trimmed().isEmpty())
        field = w->Kind == QLatin1Char('C') ? QStringLiteral("ClientID") : w->Kind == QLatin1Char('S') ? QStringLiteral("SenderID") : QString();
    w->ShowQuery(rightNo, field.isEmpty() ? QString() : partnerId, field, QStringLiteral("00000"));
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
