// The service status query: its three levels' statements over the posted sales bills (115),
// the service links and the posted service bills (179), the filter items of the first level,
// and the drill-down from level to level.
#include "bills/service/uQueryServiceComplexion.h"
#include "bills/service/uBill_ServiceCall.h"

#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>

namespace {

// `count` decides the data type in DefineColumns: true gives dpQuantity, false gives dpString.
struct StatusColumn {
    const char* caption;
    const char* field;
    bool count;
};

// Each field name must match a column name or alias selected by Statement for the same mode.
// FillGrid leaves the cell blank when the dataset has no such field.
const StatusColumn kClients[] = {{"客户名称", "LongName", false},      {"所在服务区", "AreaName", false},    {"允许免费次数", "ServeCount", true},
                           {"已免费服务数", "ServeDone", true},   {"剩余免费次数", "ResidualCount", true}, {"已收费服务数", "ServeCharge", true},
                           {"已服务总数", "SumServeCount", true}};
const StatusColumn kSales[] = {{"销售单号", "Number", false},     {"服务期限", "ServeTerm", false},  {"免费服务总数", "ServeCount", true},
                         {"已免费次数", "ServeDone", true}, {"已收费次数", "ServeCharge", true}, {"总服务次数", "SumServeCount", true}};
const StatusColumn kServices[] = {{"服务单号", "Number", false},    {"服务日期", "Date", false},         {"服务费", "Sumto", false},
                            {"客户问题", "ServeRequire", false}, {"处理方法", "ServeMethod", false}, {"客户意见", "CustomerIdea", false},
                            {"备注", "ServeMemo", false}};

// `item` is the index in CB_Condition. With 3 free services, 1 used and a term that ends today or
// later, item 1 matches, as 3 - 1 = 2 is above 0. With all 3 used it is item 3. An empty term
// counts as run out, items 2 and 4. Each piece starts with " and " and uses bare column names, so
// it can only follow a where clause over AAAAABG alone.
QString conditionOf(int item)
{
    const QString today = QuotedSql(GetBusinessDateText());
    switch (item) {
    case 1: return QStringLiteral(" and (ServeCount-ServeDone)>0 and ServeTerm<>'' and ServeTerm>=") + today;
    case 2: return QStringLiteral(" and (ServeCount-ServeDone)>0 and (ServeTerm='' or ServeTerm<") + today + QLatin1Char(')');
    case 3: return QStringLiteral(" and (ServeCount-ServeDone)<=0 and  ServeTerm<>'' and ServeTerm>=") + today;
    case 4: return QStringLiteral(" and (ServeCount-ServeDone)<=0 and (ServeTerm='' or ServeTerm<") + today + QLatin1Char(')');
    default: return {};
    }
}

} // namespace

TfrmQueryServiceComplexion::TfrmQueryServiceComplexion(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryServiceComplexion"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("服务情况查询"));
    QueryOptions = qoAskCondition;
    lblCondition = new QLabel(QStringLiteral("筛选条件"), pnlTitle);
    lblCondition->setObjectName(QStringLiteral("lblCondition"));
    CB_Condition = new QComboBox(pnlTitle);
    CB_Condition->setObjectName(QStringLiteral("CB_Condition"));
    CB_Condition->addItems({QStringLiteral("全部"), QStringLiteral("还有免费服务"), QStringLiteral("只达到免费期限"),
                            QStringLiteral("只达到免费次数"), QStringLiteral("期限次数都达到")});
    // The start index and the company list are both set before the signals are connected, so
    // neither triggers a load while the form is being built.
    CB_Condition->setCurrentIndex(1);
    if (QLayout* l = pnlTitle->layout()) {
        l->addWidget(lblCondition);
        l->addWidget(CB_Condition);
    }
    LoadCompanySelector(GetCompanyID());
    // The condition and the company are part of the SQL text, so a change needs a new query and
    // not just a refill of the grid.
    const auto reload = [this] {
        if (LoadData())
            FillGrid();
    };
    connect(CB_Condition, &QComboBox::currentIndexChanged, this, reload);
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, reload);
    struct Item {
        const char* name;
        const char* caption;
        void (TfrmQueryServiceComplexion::*slot)();
    };
    for (const Item& it : {Item{"tbDetail", "销售单", &TfrmQueryServiceComplexion::tbDetailClick},
                           Item{"tbList", "服务列表", &TfrmQueryServiceComplexion::tbListClick},
                           Item{"tbLog", "服务明细", &TfrmQueryServiceComplexion::tbLogClick}}) {
        QAction* a = ToolItem(QLatin1String(it.name));
        if (!a)
            continue;
        a->setText(QString::fromUtf8(it.caption));
        a->setMenu(nullptr);
        // With both the receiver and the slot null, every connection of triggered is removed,
        // whichever object it leads to. Only the slot connected next then answers the button.
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this, it.slot);
    }
}

void TfrmQueryServiceComplexion::DefineColumns()
{
    // Mode is clamped to 1 to 3 before it becomes an index, so mode 2 takes entry 1 and a value
    // out of range still stays inside the array.
    static const char* const kTitles[] = {"客户服务情况统计", "销售单服务情况", "服务单"};
    QueryTitle = QString::fromUtf8(kTitles[qBound(1, Mode, 3) - 1]);
    setWindowTitle(QueryTitle);
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    lblCondition->setVisible(Mode == 1);
    CB_Condition->setVisible(Mode == 1);
    // One row per mode, one column per button in the order of `names`: clients offer the sales
    // bills and the service list, sales bills only the service list, and service bills only the
    // detail.
    const bool visible[][3] = {{true, true, false}, {false, true, false}, {false, false, true}};
    const char* const names[] = {"tbDetail", "tbList", "tbLog"};
    for (int i = 0; i < 3; ++i)
        if (QAction* a = ToolItem(QLatin1String(names[i])))
            a->setVisible(visible[qBound(1, Mode, 3) - 1][i]);
    const StatusColumn* cols = Mode == 1 ? kClients : Mode == 2 ? kSales : kServices;
    const int n = Mode == 1 ? int(std::size(kClients)) : Mode == 2 ? int(std::size(kSales)) : int(std::size(kServices));
    Columns[0].ColCaption = QStringLiteral("行号");
    for (int i = 0; i < n; ++i) {
        TQueryColumn& c = Columns[size_t(i + 1)];
        c.ColCaption = QString::fromUtf8(cols[i].caption);
        c.ColField = QString::fromLatin1(cols[i].field);
        c.ColDataType = cols[i].count ? dpQuantity : dpString;
        // The test on i == 2 means the third entry of kServices, the fee. If that entry moves,
        // this index must move with it.
        c.ColControlType = Mode == 3 && i == 2 ? ctCurrency : ctDefault;
    }
    DefColCount = n + 1;
    LinkColCount = 1;
    TfrmBaseQueryForm::DefineColumns();
}

QString TfrmQueryServiceComplexion::Statement()
{
    // An empty company or "00000" becomes an empty prefix, and LIKE '%' then accepts any company
    // that is not null. "00001" becomes LIKE '00001%', which takes in that company and those whose
    // ID continues it, such as "0000100001".
    QString company = GetSelectedCompanyID();
    if (company.isEmpty() || company == QLatin1String("00000"))
        company.clear();
    const QString inCompany = QStringLiteral(" AND CompanyID LIKE ") + QuotedSql(company + QLatin1Char('%')) + QLatin1Char(' ');
    const QString posted = QStringLiteral(" and draft=2 AND OldAbolish <> 'T'");
    if (Mode == 1) {
        // The condition is kept in the member, not just used here, because tbDetailClick and
        // tbListClick hand it to the next level. That way the lower lists cover the same sales
        // bills as the sums.
        Condition = conditionOf(CB_Condition->currentIndex());
        // The remainder is cut off at 0 for each bill before summing, so an overused bill takes
        // nothing from another. Bills with 3 free and 5 used, and 4 free and 1 used, give 0 + 3 =
        // 3 and not 7 - 6 = 1. Company and condition sit in the inner select, so they pick bills
        // before the grouping. The client test comes after its closing bracket and applies to the
        // outer A.
        return QStringLiteral("select A.ClientID,B.LongName,C.LongName as AreaName,Sum(A.ServeCount) as ServeCount,Sum(A.ServeDone) as ServeDone,"
                              "Sum(Case When (A.ServeCount-A.ServeDone)<0 Then 0 Else (A.ServeCount-A.ServeDone) End) as ResidualCount,"
                              "Sum(A.SumServeCount) as SumServeCount,Sum(A.ServeCharge) as ServeCharge from AAAAABG A left join AAAAABY B "
                              "on A.ClientID=B.SelfID left join AAAAADR C on B.ServiceId=C.SelfID where A.BillID in (Select BillID From AAAAABG "
                              "Where BillType=115")
               + posted + inCompany + Condition + QLatin1Char(')')
               + (ClientID.trimmed().isEmpty() ? QString() : QStringLiteral(" and A.ClientID = ") + QuotedSql(ClientID))
               + QStringLiteral(" Group By A.ClientID,B.LongName,B.ServiceID,C.LongName");
    }
    if (Mode == 2)
        return QStringLiteral("Select BillID,Number,ServeTerm,ServeCount,ServeDone,SumServeCount,ServeCharge From AAAAABG Where BillType=115")
               + posted + QStringLiteral(" and ClientID=") + QuotedSql(ClientID) + inCompany + Condition;
    // One service bill can be linked to several of the selected sales bills; Distinct keeps it to
    // a single row. The company prefix is applied here to the service bill, and below once more to
    // the sales bills of a client.
    const QString services = QStringLiteral("Select Distinct B.BillID,B.Number,B.[Date],B.ServeRequire,B.ServeMethod,B.CustomerIdea,B.ServeMemo,"
                                            "B.Sumto from AAAAADT A join AAAAABG B on A.ServiceID=B.BillID where B.BillType=179 and B.Draft=2 "
                                            "AND B.OldAbolish <> 'T' AND B.CompanyID LIKE ")
                             + QuotedSql(company + QLatin1Char('%'));
    // A client selects through all of its sales bills that meet the condition of the level above.
    // Without a client the single bill in SellBillID decides, and ParseInt ensures that only a
    // number enters the statement.
    if (!ClientID.trimmed().isEmpty())
        return services + QStringLiteral(" and A.SellID in (Select BillID From AAAAABG Where BillType=115") + posted
               + QStringLiteral(" and ClientID=") + QuotedSql(ClientID) + inCompany + Condition + QLatin1Char(')');
    return services + QStringLiteral(" and A.SellID=") + QString::number(ParseInt(SellBillID));
}

bool TfrmQueryServiceComplexion::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    // Statement is called on every load, so it picks up the current choices of condition and
    // company.
    PrepareSQLInto(QueryDataSet, Statement());
    return true;
}

int TfrmQueryServiceComplexion::FillGrid()
{
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    const int records = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    // The grid keeps at least 28 rows, heading included: 5 records give 28 rows, 40 records give
    // 41. The link grid gets the same count so that a row number means the same record in both.
    MainGrid->SetRowCount(qMax(28, records + 1));
    if (link) {
        link->ClearAllRows();
        link->SetRowCount(MainGrid->RowCount());
    }
    if (records == 0)
        return 0;
    // The hidden link is what the next level needs: the client in mode 1, otherwise the bill ID,
    // of a sales bill in mode 2 and of a service bill in mode 3.
    const char* const linkField = Mode == 1 ? "ClientID" : "BillID";
    int row = 1;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next(), ++row) {
        MainGrid->SetCells(0, row, QString::number(row));
        // DefColCount includes the row number column, which is filled above, so the fields start
        // at 1.
        for (int c = 1; c < DefColCount; ++c) {
            const TField* f = QueryDataSet.FindField(Columns[size_t(c)].ColField);
            MainGrid->SetCells(c, row, f ? f->AsString() : QString());
        }
        if (link)
            link->SetCells(0, row, FieldText(QueryDataSet, linkField));
    }
    return records;
}

QString TfrmQueryServiceComplexion::CurrentLink() const
{
    // Row 0 is the heading, so it yields an empty text just like a form without a link grid. The
    // slots treat empty as nothing selected.
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    return link && row > 0 ? link->Cells(0, row).trimmed() : QString();
}

void TfrmQueryServiceComplexion::tbDetailClick()
{
    const QString client = CurrentLink();
    if (Mode == 1 && !client.isEmpty())
        ShowServiceComplexion(2, Condition, client);
}

void TfrmQueryServiceComplexion::tbListClick()
{
    const QString id = CurrentLink();
    if (id.isEmpty())
        return;
    // From a client row the link goes in as the client. From a sales bill row the client is passed
    // empty on purpose, since Statement looks at SellBillID only when there is no client.
    if (Mode == 1)
        ShowServiceComplexion(3, Condition, id);
    else if (Mode == 2)
        ShowServiceComplexion(3, Condition, QString(), id);
}

void TfrmQueryServiceComplexion::tbLogClick()
{
    const QString id = CurrentLink();
    // The mode is tested because only in mode 3 does the link hold the ID of a service bill.
    if (Mode == 3 && !id.isEmpty())
        OpenServiceCallBill(179, ParseInt(id));
}

void TfrmQueryServiceComplexion::OpenRow()
{
    if (Mode == 3)
        tbLogClick();
    else if (Mode == 2)
        tbListClick();
}

TfrmQueryServiceComplexion* ShowServiceComplexion(int mode, const QString& condition, const QString& clientId, const QString& sellBillId)
{
    QPointer<TfrmQueryServiceComplexion> w = new TfrmQueryServiceComplexion;
    // All four values must be in place before ShowQuery, because title, columns and statement are
    // derived from them. In mode 1 a passed condition is dropped, as Statement builds its own from
    // the combo box.
    w->Mode = qBound(1, mode, 3);
    w->Condition = w->Mode == 1 ? QString() : condition;
    w->ClientID = clientId.trimmed();
    w->SellBillID = sellBillId.trimmed();
    w->ShowQuery(0, QString(), QString(), QStringLiteral("00000"));
    // The form deletes itself on close, so the QPointer may have become null during ShowQuery;
    // null is then returned.
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
