#include "queries/receivables/uQueryAccountWasteBook.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {
constexpr int kSrvMoneyJournal = 30035;

QString journalTitle(QChar kind) { return kind == QLatin1Char('F') ? QStringLiteral("付款流水报表") : QStringLiteral("收款流水报表"); }
} // namespace

TfrmQueryAccountWasteBook::TfrmQueryAccountWasteBook(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAccountWasteBook"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = qoAskCondition;
    UseToolItems(*this, {{"tbDetail", "查看单据", [this] { tbDetailClick(); }},
                         {"tbQuery", "查询", [this] { tbQueryClick(); }},
                         {"tbRefresh", nullptr, {}},
                         {"tbExit", "退出", [this] { close(); }}});
    auto* redCaption = new QLabel(QStringLiteral("红冲过滤："), pnlTitle);
    cbRed = new QComboBox(pnlTitle);
    cbRed->setObjectName(QStringLiteral("cbRed"));
    cbRed->addItems({QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")});
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(redCaption);
        row->addWidget(cbRed);
    }
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
    LoadCompanySelector(QString());
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    connect(cbRed, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
}

void TfrmQueryAccountWasteBook::DefineColumns()
{
    QueryTitle = journalTitle(Kind);
    lblCaption->setText(QueryTitle);
    static const char* const cols[][2] = {{"行号", ""},         {"单据编号", "Number"},    {"单据日期", "Date"},
                                          {"单据类型", "BillTypeName"}, {"往来单位", "ClientName"}, {"仓库", "StockName"},
                                          {"经手人", "PersonName"},  {"部门", "BranchName"},    {"科目编号", "CodeName"},
                                          {"科目名称", "LongName"},  {"", "SumTo"}};
    int n = 0;
    for (const auto& c : cols) {
        TQueryColumn& q = Columns[size_t(n++)];
        q = TQueryColumn{};
        q.ColCaption = QString::fromUtf8(c[0]);
        q.ColField = QLatin1String(c[1]);
    }
    Columns[10].ColCaption = Kind == QLatin1Char('F') ? QStringLiteral("付款金额") : QStringLiteral("收款金额");
    Columns[10].ColControlType = ctCurrency;
    DefColCount = n;
    LinkColCount = 5;
    for (QString& f : LinkField)
        f.clear();
    LinkField[1] = QStringLiteral("SelfID");
    LinkField[3] = QStringLiteral("BillID");
    LinkField[4] = QStringLiteral("BillType");
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryAccountWasteBook::AskQueryCondition()
{
    QPointer<TfrmQueryAccountWasteBook> self(this);
    QString from = StartDateText, to = EndDateText;
    if (!SelectDateRange(QStringLiteral("请选择要查询的日期段"), from, to, false)) {
        if (self)
            close();
        return false;
    }
    if (!self)
        return false;
    StartDateText = from;
    EndDateText = to;
    setWindowTitle(QueryTitle + QStringLiteral("【日期：") + from + QStringLiteral(" 至 ") + to + QStringLiteral("】"));
    if (!SelectQueryFilter(QLatin1Char('P'), QLatin1Char('B'), GoodsID, PartnerID, EmployeeID, DepartmentID, StockID, InStockID, 1)) {
        if (self)
            close();
        return false;
    }
    return bool(self);
}

bool TfrmQueryAccountWasteBook::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    TStockWaitCursor wait;
    QueryDataSet.Close();
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), QString(Kind), StartDateText, EndDateText, PartnerID, EmployeeID, StockID,
                            DepartmentID, cbRed->currentIndex() == 1 ? QStringLiteral("nored") : QStringLiteral("All"), 0};
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] { return ResultCode(CallServer(kSrvMoneyJournal, args)); });
    } catch (const std::exception&) {
        r = -1;
    }
    // Anything but 0 leaves the window empty without a message.
    return r == 0 && QueryDataSet.Active();
}

void TfrmQueryAccountWasteBook::AfterFillRow(int row, const QString&, double)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    // Looked up once per fill: the first row of a fill is row 1.
    if (row <= 1 || !m_redField)
        m_redField = QueryDataSet.FindField(QStringLiteral("OldAbolish"));
    const bool red = m_redField && m_redField->AsString().trimmed() == QLatin1String("T");
    MainGrid->SetRowFont(row, MainGrid->font(), red ? QColor(Qt::red) : QColor(Qt::black));
    if (link)
        link->SetCells(2, row, red ? QStringLiteral("是") : QStringLiteral("不是"));
}

void TfrmQueryAccountWasteBook::tbDetailClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1 || IsBlank(link->Cells(3, row)) || IsBlank(link->Cells(4, row)))
        return;
    ycb::bills::OpenBillProc(this, ParseInt(link->Cells(4, row)), ParseInt(link->Cells(3, row)), QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

void TfrmQueryAccountWasteBook::tbQueryClick()
{
    QPointer<TfrmQueryAccountWasteBook> self(this);
    if (AskQueryCondition() && self)
        PostRefresh();
}

TfrmQueryAccountWasteBook* ShowAccountWasteBook(int rightNo, QChar kind, const QString& focusId)
{
    if (kind != QLatin1Char('S') && kind != QLatin1Char('F'))
        return nullptr;
    QPointer<TfrmQueryAccountWasteBook> w = new TfrmQueryAccountWasteBook;
    w->Kind = kind;
    w->ShowQuery(rightNo, focusId, QString(), QStringLiteral("00000"));
    if (w && !w->isVisible()) {
        w->close();
        return nullptr;
    }
    return w;
}
