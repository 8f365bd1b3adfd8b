#include "queries/userreports/uQueryUserSelfDesign.h"

#include "bills/framework/BillPrintData.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "forms/DateRangeDialog.h"
#include "forms/DesignMenu.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/IniFile.h"
#include "core/util/TextUtils.h"
#include "queries/userreports/uFilterUserDesign.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kAbandoned = -99;
constexpr int kCostRight = 529;
constexpr int kSqlKeys = 51;

struct Filter {
    int bit;
    const char* key;
    const char* placeholder;
    const char* table; // where the value label's name comes from; null: the value itself
};
// In the order the values are substituted.
const Filter kFilters[] = {
    {ursPartner, "单位过滤", "@ClientID", "AAAAABY"},     {ursEmployee, "职员过滤", "@PersonID", "AAAAADG"},
    {ursDepartment, "部门过滤", "@BranchID", "AAAAABS"},  {ursStock, "仓库过滤", "@StockID", "AAAAAEO"},
    {ursGoods, "商品过滤", "@WareID", "AAAAAFT"},         {ursOperator, "操作员过滤", "@OperatorID", "AAAAADG"},
    {ursBillNumber, "单据编号过滤", "@BillNumber", nullptr},
};

} // namespace

TfrmQueryUserSelfDesign::~TfrmQueryUserSelfDesign() = default;

TfrmQueryUserSelfDesign::TfrmQueryUserSelfDesign(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryUserSelfDesign"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("用户自定义报表"));
    auto* labels = new QHBoxLayout;
    const auto label = [&](const QString& caption, const char* name) {
        auto* c = new QLabel(caption, pnlTitle);
        auto* l = new QLabel(pnlTitle);
        l->setObjectName(QString::fromLatin1(name));
        c->hide();
        l->hide();
        labels->addWidget(c);
        labels->addWidget(l);
        m_captions << c;
        return l;
    };
    lab_dw = label(QStringLiteral("单位"), "lab_dw");
    lab_zy = label(QStringLiteral("职员"), "lab_zy");
    lab_bm = label(QStringLiteral("部门"), "lab_bm");
    lab_ck = label(QStringLiteral("仓库"), "lab_ck");
    lab_sp = label(QStringLiteral("商品"), "lab_sp");
    lab_czy = label(QStringLiteral("　操作员"), "lab_czy");
    lab_bn = label(QStringLiteral("单据编号"), "lab_bn");
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, labels);
    QAction* query = ToolItem(QStringLiteral("tbQuery"));
    query->setText(QStringLiteral("查询"));
    query->setVisible(true);
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    connect(query, &QAction::triggered, this, &TfrmQueryUserSelfDesign::tbQueryClick);
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) {
        PrintPopupMenuBeforePrint(canPrint);
        if (!canPrint)
            return;
        m_pictureData = ycb::bills::PrintTableFromDataSet(QueryDataSet);
        PrintPopupMenu->PrintDataSets.push_back(TPrintDataSet{m_pictureData.get(), QStringLiteral("图片数据")});
    };
}

QString TfrmQueryUserSelfDesign::FileName() const
{
    QString path = GetWorkstationFolder() + Folder + QLatin1Char('/');
    if (!SubFolder.isEmpty())
        path += SubFolder + QLatin1Char('/');
    return QDir::cleanPath(path + QString(ReportName).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral(".ini"));
}

void TfrmQueryUserSelfDesign::LoadDefinition()
{
    Switches = 0;
    DateSwitch = false;
    setWindowTitle(ReportName);
    lblCaption->setText(ReportName);
    const QString file = FileName();
    QString sql;
    for (int n = 0; n < kSqlKeys; ++n)
        sql += ReadIniFileString(file, QStringLiteral("算法"), QStringLiteral("SQL") + QString::number(n), QString()) + QLatin1Char(' ');
    ReportSql = sql;
    SqlText = sql;
    const auto on = [&file](const char* key) {
        return ReadIniFileString(file, QStringLiteral("条件"), QString::fromUtf8(key), QStringLiteral("0")) == QLatin1String("1");
    };
    for (const Filter& f : kFilters)
        if (on(f.key))
            Switches |= f.bit;
    DateSwitch = on("日期过滤");
}

int TfrmQueryUserSelfDesign::PrepareRun()
{
    if (ReportSql.trimmed().isEmpty())
        return kAbandoned;
    if (DateSwitch) {
        QString start = StartDateText, end = EndDateText;
        if (!SelectDateRange(QStringLiteral("请选择报表日期段"), start, end, false))
            return kAbandoned;
        StartDateText = start;
        EndDateText = end;
    }
    if (!AskUserReportFilter(Switches, PartnerID, EmployeeID, DepartmentID, StockID, GoodsID, OperatorID, BillNumber))
        return kAbandoned;
    const QString* values[] = {&PartnerID, &EmployeeID, &DepartmentID, &StockID, &GoodsID, &OperatorID, &BillNumber};
    QLabel* labels[] = {lab_dw, lab_zy, lab_bm, lab_ck, lab_sp, lab_czy, lab_bn};
    Names.clear();
    Values.clear();
    for (int i = 0; i < 7; ++i) {
        const Filter& f = kFilters[i];
        if (!(Switches & f.bit))
            continue;
        // The server puts each value in quotes; a placeholder of a switch that is off stays.
        Names << QString::fromLatin1(f.placeholder);
        Values << *values[i];
        labels[i]->setText(f.table ? ycb::GetLongNameByID(QString::fromLatin1(f.table), *values[i]) : *values[i]);
        labels[i]->show();
        m_captions[i]->show();
    }
    if (DateSwitch) {
        Names << QStringLiteral("@StartDate") << QStringLiteral("@EndDate");
        Values << StartDateText << EndDateText;
        setWindowTitle(windowTitle() + QStringLiteral("【日期:") + StartDateText + QStringLiteral("至") + EndDateText + QStringLiteral("】"));
    }
    SqlText = ReportSql;
    for (int i = 0; i < Names.size(); ++i)
        SqlText.replace(Names[i], QuotedSql(Values[i]));
    return 0;
}

int TfrmQueryUserSelfDesign::RunQuery()
{
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    QueryDataSet.SetFilter(QString());
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider2"), [&] {
            return ResultCode(CallServerByName(QStringLiteral("SrvUserReportQuery"), {GetUserID(), ReportSql, Names, Values, 0}));
        });
    } catch (const std::exception&) {
        // A failed pull leaves the dataset closed.
        QueryDataSet.Close();
    }
    return r;
}

bool TfrmQueryUserSelfDesign::AskQueryCondition()
{
    LoadDefinition();
    return PrepareRun() != kAbandoned;
}

void TfrmQueryUserSelfDesign::DefineColumns()
{
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    QueryTitle = ReportName;
    const int fields = QueryDataSet.Active() ? QueryDataSet.FieldCount() : 0;
    DefColCount = qMin(kMaxQueryColumns, fields + 1);
    ClearColumnDef(0);
    Columns[0].ColCaption = QStringLiteral("行号");
    const bool costs = CheckRight(kCostRight, 1, false);
    for (int i = 1; i < DefColCount; ++i) {
        ClearColumnDef(i);
        TQueryColumn& c = Columns[size_t(i)];
        const QString name = QueryDataSet.Fields(i - 1).FieldName();
        c.ColCaption = name;
        c.ColField = name;
        if (name.contains(QStringLiteral("数量")))
            c.ColDataType = dpQuantity;
        else if (name.contains(QStringLiteral("单价")))
            c.ColDataType = dpPrice;
        else if (name.contains(QStringLiteral("金额")) || name.contains(QStringLiteral("应收")) || name.contains(QStringLiteral("应付"))
                 || name.contains(QStringLiteral("利润")))
            c.ColControlType = ctCurrency;
        c.ColMasked = !costs && (name.contains(QStringLiteral("成本")) || name.contains(QStringLiteral("库存金额")));
        if (QueryDataSet.Fields(i - 1).DataType() == wire::FieldType::Blob)
            c.ColField.clear();
    }
    LinkColCount = 0;
    LazyCells = false;
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryUserSelfDesign::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    RunQuery();
    if (!QueryDataSet.Active())
        return true; // the grid stays as it was
    DefineColumns();
    BuildGrid();
    return true;
}

void TfrmQueryUserSelfDesign::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    if (!QueryDataSet.Active())
        return;
    int row = 1;
    for (QueryDataSet.First(); !QueryDataSet.Eof() && row < MainGrid->RowCount(); QueryDataSet.Next(), ++row)
        for (int i = 1; i < DefColCount; ++i)
            if (QueryDataSet.Fields(i - 1).DataType() == wire::FieldType::Blob && !QueryDataSet.Fields(i - 1).IsNull())
                MainGrid->SetGridCell(i, row, QStringLiteral("图片"));
}

void TfrmQueryUserSelfDesign::RefreshMessage()
{
    if (ReportSql.trimmed().isEmpty())
        return;
    LoadData();
    FillGrid();
}

void TfrmQueryUserSelfDesign::tbQueryClick()
{
    LoadDefinition();
    if (PrepareRun() == kAbandoned)
        return;
    LoadData();
    FillGrid();
}

TfrmQueryUserSelfDesign* ShowUserDefinedReport(int rightNo, const QString& subFolder, const QString& reportName, const QString& folder)
{
    QPointer<TfrmQueryUserSelfDesign> w = new TfrmQueryUserSelfDesign;
    w->SubFolder = subFolder;
    w->ReportName = reportName;
    w->Folder = folder;
    w->ShowQuery(rightNo, QString(), QString(), QStringLiteral("00000"));
    // An abandoned run on opening closes the window.
    if (w && !w->isVisible()) {
        w->close();
        return nullptr;
    }
    return w;
}
