#include "queries/ledgers/uQueryDetailAccountBook.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/NumberText.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/QueryCellSource.h"
#include "forms/UnitDisplay.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "bills/framework/StockLinks.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QtEndian>
#include <QtGui/QColor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>

#include <bit>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

namespace ledgerbook {
namespace {

enum : int { kSrvDetailLedger = 1107, kSrvLedgerQuery = 1066, kLedgerRight = 496, kCostRight = 529 };
// The stock ledger's lines apart from its rows, as the server sends them: per row the quantity,
// reference quantity and amount as little-endian doubles (as the cells read), then a byte per
// row, 1 where its bill is red-reversed.
constexpr qsizetype kStockLineBytes = 3 * 8 + 1;
constexpr double kEps = 0.00001;
constexpr int kMinRows = 28;

bool positive(double v) { return v > kEps; }
bool negative(double v) { return v < -kEps; }
QString amountText(double v) { return RoundByKindText(3, v); }
QString qtyText(double v) { return RoundByKindText(1, v); }
QString priceText(double v) { return RoundByKindText(2, v); }

double littleEndianDouble(const char* p)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(p));
}

// A column of a layout: caption, number type ('c' amount, 'q' quantity, 'p' price, else text)
// and whether the footer sums it.
struct Col {
    const char* caption;
    char type = 't';
    bool sum = true;
};

void setColumns(TStringExGrid* grid, const std::vector<Col>& cols)
{
    QStringList names, captions;
    for (size_t i = 0; i < cols.size(); ++i) {
        names << QStringLiteral("Col%1").arg(i);
        captions << QString::fromUtf8(cols[i].caption);
    }
    grid->SetupGridCols(int(cols.size()), names, captions, {}, {}, {}, {}, {});
    for (size_t i = 0; i < cols.size(); ++i) {
        TGridCol* c = grid->GridCol(int(i));
        switch (cols[i].type) {
        case 'c':
            c->SetDataTypePro(dpCurrency);
            c->SetControlType(ctCurrency);
            break;
        case 'q': c->SetDataTypePro(dpQuantity); break;
        case 'p': c->SetDataTypePro(dpPrice); break;
        default: break;
        }
        c->ColSumFooter = cols[i].sum && cols[i].type != 't';
    }
    // The link grid holds a line's record number and what the walk needs besides: four columns,
    // not the ten it is made with, each a slot per row of a long ledger.
    if (TStringExGrid* link = grid->LinkGrid())
        if (link->ColCount() != 4)
            link->SetColCount(4);
}

// The fields of the lines by name, looked up once per fill rather than once per cell.
class LineFields {
public:
    explicit LineFields(const TClientDataSet& ds) : m_ds(ds) {}
    const TField* field(const char* name)
    {
        auto it = m_fields.find(name);
        if (it == m_fields.end())
            it = m_fields.insert(name, m_ds.Active() ? m_ds.FindField(QString::fromLatin1(name)) : nullptr);
        return *it;
    }

private:
    const TClientDataSet& m_ds;
    QHash<const char*, const TField*> m_fields;
};

// The all-goods stock ledger's cells made when first read. Source columns below kFirstNumber are
// text fields of the rows; from it on, the move's in and out quantities, the balances after it,
// its price, the average cost and the stock amount. A record is a line of the ledger.
class StockLedgerCellSource final : public TGridCellSource {
public:
    static constexpr int kFirstNumber = 1000;
    static constexpr int kRowNumber = 999; // the line's number, from 1
    // Lines between two balances kept: a line's balance is walked back from the next one kept,
    // by the same steps as the walk over all lines, so to the same bits.
    static constexpr int kBlock = 64;
    struct Balance {
        double q = 0, r = 0, amount = 0;
    };
    // A ledger that came in two parts: `rows` holds the first, and the first read of a line
    // beyond them takes the whole ledger's rows from `fetchWhole`, once, with every line's
    // amounts (into its argument) where only the first rows' came: the balances are then walked
    // again from `closing`.
    mutable std::shared_ptr<const wire::RowSet> rows;
    mutable std::function<std::shared_ptr<const wire::RowSet>(QByteArray* lines)> fetchWhole;
    // By loaded row: the quantity, reference quantity and amount as little-endian doubles.
    mutable QByteArray amounts;
    std::vector<int> records;   // each line's loaded row
    std::vector<double> prices; // each line's price, where the rows give one
    Balance closing;
    int amountFields[3] = {-1, -1, -1}; // the quantity's, reference quantity's and amount's
    // The lines past the first rows when their amounts are not here yet: how many carry each
    // quantity (0) and reference quantity (1), as the server counts them (stockledger::Rest).
    QByteArray laterCounts;

    int AddField(int field)
    {
        fields_.push_back(field);
        return int(fields_.size()) - 1;
    }
    int LineCount() const { return int(records.size()); }
    double Amount(int line, int i) const
    {
        const qsizetype at = qsizetype(records[size_t(line)]) * 24 + i * 8;
        return at + 8 <= amounts.size() ? littleEndianDouble(amounts.constData() + at) : 0.0;
    }

    // The balances from `from`, walked back once over the first `lines` lines (all of them
    // by default, from the closing ones; keeping the last line's of each block); returns the
    // quantity before the first line.
    double WalkBack(Balance from, int lines = -1) const
    {
        const int n = lines < 0 ? LineCount() : lines;
        walked_ = n;
        kept_.assign(size_t((n + kBlock - 1) / kBlock), Balance());
        for (int i = n - 1; i >= 0; --i) {
            if (i == n - 1 || i % kBlock == kBlock - 1)
                kept_[size_t(i / kBlock)] = from;
            from.q -= Amount(i, 0);
            from.r -= Amount(i, 1);
            from.amount -= Amount(i, 2);
        }
        return from.q;
    }
    Balance BalanceAt(int line) const
    {
        const int block = line / kBlock;
        if (size_t(block) >= kept_.size())
            return Balance(); // before the walk
        Balance b = kept_[size_t(block)];
        for (int j = std::min(walked_ - 1, (block + 1) * kBlock - 1); j > line; --j) {
            b.q -= Amount(j, 0);
            b.r -= Amount(j, 1);
            b.amount -= Amount(j, 2);
        }
        return b;
    }

    // The footer of in or out column `k` (0 to 3, as NumberText) as the grid adds up the texts of
    // its cells, without making them where a whole quantity is its own text; false when every
    // text is empty.
    bool QuantityTotal(int k, double* sum) const
    {
        gridnum::DecimalSum total;
        bool any = false;
        const auto add = [&](double v, qint64 lines) {
            if (positive(v) == (k >= 2))
                return;
            any = true;
            const double a = std::abs(v);
            if (a < 1e9 && a == std::floor(a))
                total.addWhole(qint64(a) * lines);
            else
                total.add(qtyText(a), lines);
        };
        for (int line = 0; line < walked_; ++line)
            add(Amount(line, k % 2), 1);
        for (qsizetype at = 0; walked_ < LineCount() && at + 16 <= laterCounts.size(); at += 16)
            if (qFromLittleEndian<quint32>(laterCounts.constData() + at + 12) == quint32(k % 2))
                add(littleEndianDouble(laterCounts.constData() + at), qFromLittleEndian<quint32>(laterCounts.constData() + at + 8));
        *sum = total.value();
        return any;
    }

    // The text of number column `k` of a line (0 in, 1 in (reference), 2 out, 3 out (reference),
    // 4 and 5 the balances, 6 the price, 7 the average cost, 8 the amount); empty where the move
    // writes none.
    QString NumberText(int k, int line) const
    {
        Reach(line);
        const double q = Amount(line, 0), r = Amount(line, 1);
        switch (k) {
        case 0: return positive(q) ? qtyText(std::abs(q)) : QString();
        case 1: return positive(r) ? qtyText(std::abs(r)) : QString();
        case 2: return positive(q) ? QString() : qtyText(std::abs(q));
        case 3: return positive(r) ? QString() : qtyText(std::abs(r));
        case 4: return qtyText(BalanceAt(line).q);
        case 5: return qtyText(BalanceAt(line).r);
        case 6: {
            // The unit price of the move when the rows leave it out.
            const double sum = Amount(line, 2);
            return priceText(!prices.empty() ? prices[size_t(line)] : std::abs(q) > kEps ? std::abs(sum / q) : 0.0);
        }
        case 7: {
            const Balance b = BalanceAt(line);
            return std::abs(b.q) > 0 ? priceText(b.amount / b.q) : QStringLiteral("0");
        }
        case 8: return amountText(BalanceAt(line).amount);
        default: return QString();
        }
    }

    QString CellText(int sourceCol, int record) const override
    {
        if (record < 0 || record >= LineCount() || sourceCol < 0)
            return QString();
        if (sourceCol == kRowNumber)
            return QString::number(record + 1);
        if (sourceCol >= kFirstNumber)
            return NumberText(sourceCol - kFirstNumber, record);
        Reach(record);
        const int row = records[size_t(record)];
        if (!rows || sourceCol >= int(fields_.size()) || row < 0 || row >= rows->size())
            return QString();
        // The line's row decoded whole: a column read a cell at a time keeps room for every row.
        return TField::ValueText(TClientDataSet::RowValue(rows->row(row), fields_[size_t(sourceCol)]));
    }

private:
    // The whole ledger taken in at the first read of a line this has not got.
    void Reach(int line) const
    {
        if (!fetchWhole || (line < walked_ && rows && records[size_t(line)] < rows->size()))
            return;
        QByteArray lines;
        std::shared_ptr<const wire::RowSet> whole = std::exchange(fetchWhole, {})(&lines);
        if (!whole)
            return;
        rows = std::move(whole);
        if (walked_ >= LineCount())
            return;
        if (lines.size() == qsizetype(rows->size()) * kStockLineBytes) {
            amounts = std::move(lines);
        } else {
            // Not sent apart: read from the rows, as a fill written at once reads them.
            amounts = QByteArray(qsizetype(rows->size()) * 24, '\0');
            for (int r = 0; r < rows->size(); ++r)
                for (int a = 0; a < 3; ++a)
                    if (amountFields[a] >= 0)
                        qToLittleEndian(std::bit_cast<quint64>(TClientDataSet::RowValue(rows->row(r), amountFields[a]).toDouble()),
                                        amounts.data() + qsizetype(r) * 24 + a * 8);
        }
        WalkBack(closing);
    }

    std::vector<int> fields_;
    mutable std::vector<Balance> kept_;
    mutable int walked_ = 0; // the lines the balances were walked over
};

// The backward walk: each row's balance cell gets the current value, which then steps back
// over the row's increase and decrease (and `extra`); returns the balance before the first row.
double walkBack(TStringExGrid* grid, int rows, double closing, int incCol, int decCol, int balCol,
                const std::function<double(int row)>& extra = {}, int roundKind = 3)
{
    double current = closing;
    for (int r = rows; r >= 1; --r) {
        grid->SetCells(balCol, r, RoundByKindText(roundKind, current));
        current = current - grid->Cells(incCol, r).toDouble() + grid->Cells(decCol, r).toDouble() + (extra ? extra(r) : 0.0);
    }
    return current;
}

} // namespace
} // namespace ledgerbook

using namespace ledgerbook;
using ycb::GetCodeNameByID;
using ycb::GetLongNameByID;
using ycb::IsClassRecord;
using ycb::MaskGridColumn;
using ycb::SystemAccountID;

TfrmQueryDetailAccountBook::TfrmQueryDetailAccountBook(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryDetailAccountBook"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("明细账本"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbEdit", "查看单据", [this] { OpenLineBill(); }}, {"tbRefresh", nullptr, {}}});
    for (const char* name : {"tbFind", "tbFiltrate", "tbSetup", "tbSmall", "tbTree", "tbList"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(false);
    if (QAction* edit = ToolItem(QStringLiteral("tbEdit")))
        edit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
    cbxCompany->setVisible(false);
    lblCompany->setVisible(false);

    auto* row = new QWidget(pnlTitle);
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    const auto label = [&](const char* name) {
        auto* l = new QLabel(row);
        l->setObjectName(QLatin1String(name));
        lay->addWidget(l);
        return l;
    };
    ClientInfo_Label = label("ClientInfo_Label");
    Bname_Label = label("Bname_Label");
    Ktype_Label = label("Ktype_Label");
    Kname_Label = label("Kname_Label");
    SumTo_Label = label("SumTo_Label");
    Tname_Label = label("Tname_Label");
    WareCode_Label = label("WareCode_Label");
    WareCode_Label->setText(QStringLiteral("商品编号："));
    WareCode_Edit = new QLineEdit(row);
    WareCode_Edit->setObjectName(QStringLiteral("WareCode_Edit"));
    WareCode_Edit->setReadOnly(true);
    lay->addWidget(WareCode_Edit);
    Otype_Label = label("Otype_Label");
    Otype_Label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lay->addStretch();
    lblFiltrate = label("lblFiltrate");
    lblFiltrate->setText(QStringLiteral("预收类型"));
    cbxFiltrate = new QComboBox(row);
    cbxFiltrate->setObjectName(QStringLiteral("cbxFiltrate"));
    cbxFiltrate->addItems({QStringLiteral("全部"), QStringLiteral("储值预收"), QStringLiteral("预收账款")});
    lay->addWidget(cbxFiltrate);
    ComboBoxSet = new QComboBox(row);
    ComboBoxSet->setObjectName(QStringLiteral("ComboBoxSet"));
    ComboBoxSet->addItems({QStringLiteral("全部单据"), QStringLiteral("过滤红冲")});
    lay->addWidget(ComboBoxSet);
    chkAll = new QCheckBox(QStringLiteral("显示全部"), row);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->setChecked(true);
    lay->addWidget(chkAll);
    cbxManyUnits = new QCheckBox(QStringLiteral("多单位模式"), row);
    cbxManyUnits->setObjectName(QStringLiteral("cbxManyUnits"));
    cbxManyUnits->setVisible(false);
    lay->addWidget(cbxManyUnits);
    if (auto* box = pnlTitle->layout())
        box->addWidget(row);

    connect(ComboBoxSet, &QComboBox::activated, this, [this] { ApplyLineFilter(); });
    connect(cbxFiltrate, &QComboBox::activated, this, [this] { ApplyLineFilter(); });
    connect(chkAll, &QCheckBox::clicked, this, [this] {
        m_referenceRule = true;
        FillLines();
        MainGrid->LoadColCustom();
    });
    connect(cbxManyUnits, &QCheckBox::clicked, this, [this] {
        if (Request.Kind.isNull() || Request.Kind == QLatin1Char(' '))
            return;
        m_referenceRule = true;
        FillLines();
        MainGrid->LoadColCustom();
    });
    OnGridKeys(*MainGrid, [this] { OpenLineBill(); }, [this] { close(); });
    AttachToServer(MemoDataSet).ProviderName = QStringLiteral("MemoProvider");
}

bool TfrmQueryDetailAccountBook::LoadLines()
{
    MemoDataSet.Close();
    const TLedgerRequest& q = Request;
    // The stock ledger asks for the stock at the period end with its lines: the server sums it in
    // the same pass over the journal, else it is asked for on its own (1066). It asks for the
    // lines' amounts and red flags apart from the rows too, so that a long ledger's fill reads
    // no cell of them, and, filled when first read, for its first rows alone with what the fill
    // needs of the later lines: the rest come whole when a line beyond them is read.
    const bool stock = q.Kind == QLatin1Char('P');
    m_hasStockClosing = false;
    m_stockLines.clear();
    m_stockAfter.clear();
    m_stockRed.clear();
    m_stockCounts.clear();
    m_stockWhole = {};
    ListRows = -1;
    PullWholeList = {};
    QVariantList args{GetUserID(), q.CompanyID, QString(q.Kind), QString::number(q.Value), q.AccountID, q.GoodsID,
                      q.PartnerID, q.EmployeeID, q.StockID, q.PositionID, q.DepartmentID, q.Selector1, q.Selector2,
                      PeriodFrom, PeriodTo};
    constexpr int kFirstRowsArg = 19, kFirstRestArg = 20;
    if (stock)
        args << QVariant() << QVariant() << QVariant() << QVariant() << 0 << QVariant() << QVariant() << QVariant();
    args << 0;
    const auto call = [args, stock](int firstRows) {
        QVariantList a = args;
        if (stock)
            a[kFirstRowsArg] = firstRows;
        return CallServer(kSrvDetailLedger, a);
    };
    const auto first = [&] {
        const QVariantList out = call(stock && LazyCells ? QueryListFirstRows() : 0);
        // A number in each (the wire may carry a whole one as an integer), else left as sent.
        const auto given = [&](int i) {
            const int t = out.value(15 + i).typeId();
            return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int;
        };
        if (stock && out.size() == args.size() && given(0) && given(1) && given(2)) {
            m_hasStockClosing = true;
            m_stockClosing = {out.value(15).toDouble(), out.value(16).toDouble(), out.value(17).toDouble()};
        }
        const auto bytes = [&](int i) { return stock && out.size() == args.size() && out.value(i).typeId() == QMetaType::QByteArray; };
        if (bytes(18))
            m_stockLines = out.value(18).toByteArray();
        if (bytes(kFirstRestArg) && bytes(kFirstRestArg + 1) && bytes(kFirstRestArg + 2)) {
            m_stockAfter = out.value(kFirstRestArg).toByteArray();
            m_stockRed = out.value(kFirstRestArg + 1).toByteArray();
            m_stockCounts = out.value(kFirstRestArg + 2).toByteArray();
        }
        return ResultCode(out);
    };
    int whole = -1;
    QVariantList sums;
    const int r = stock && LazyCells ? PullFirstRows(MemoDataSet, QStringLiteral("MemoProvider"), first, QueryListFirstRows(), &whole, &sums)
                                     : PullPrepared(MemoDataSet, QStringLiteral("MemoProvider"), first);
    if (r < 0) {
        ShowResultCodeMessage(r);
        return false;
    }
    if (MemoDataSet.Active() && whole > MemoDataSet.RecordCount()) {
        ListRows = whole;
        m_stockWhole = [call](TClientDataSet& into, QByteArray* lines) {
            QVariantList out;
            const bool ok = WholeListPull(QStringLiteral("MemoProvider"), [&](int firstRows) {
                out = call(firstRows);
                return ResultCode(out);
            })(into);
            *lines = ok && out.value(18).typeId() == QMetaType::QByteArray ? out.value(18).toByteArray() : QByteArray();
            return ok;
        };
        PullWholeList = [this, pull = m_stockWhole](TClientDataSet& into) {
            QByteArray lines;
            const bool ok = pull(into, &lines);
            m_stockLines = ok && lines.size() == qsizetype(into.Rows()->size()) * kStockLineBytes ? lines : QByteArray();
            m_stockAfter.clear();
            m_stockRed.clear();
            m_stockCounts.clear();
            return ok;
        };
    } else {
        m_stockAfter.clear();
    }
    // Amounts that are not one per line are not used: the fill reads the cells instead, of the
    // whole ledger. In part, they are the first rows' with what the server sent of the later ones
    // (the stock after the first rows), or every line's.
    const qsizetype lines = !MemoDataSet.Active()       ? -1
                            : m_stockAfter.size() == 24 ? MemoDataSet.Rows()->size()
                            : ListRows > 0              ? ListRows
                                                        : MemoDataSet.Rows()->size();
    if (!MemoDataSet.Active() || m_stockLines.size() != lines * kStockLineBytes) {
        m_stockLines.clear();
        m_stockAfter.clear();
        TakeWholeList(MemoDataSet);
    }
    return MemoDataSet.Active();
}

TfrmQueryDetailAccountBook::Closing TfrmQueryDetailAccountBook::ClosingBalance(const QString& word, const QString& account,
                                                                              bool withPartner) const
{
    const TLedgerRequest& q = Request;
    const QVariantList out = CallServer(kSrvLedgerQuery, {GetUserID(), q.CompanyID, word, account, q.GoodsID,
                                                          withPartner ? q.PartnerID : QString(), q.EmployeeID,
                                                          q.StockID, q.PositionID, PeriodTo, 0.0, 0.0, 0.0});
    return {out.value(10).toDouble(), out.value(11).toDouble(), out.value(12).toDouble()};
}

void TfrmQueryDetailAccountBook::FillLines()
{
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    // Only the stock ledger made when first read over the unfiltered lines lists lines it has
    // not got, from the amounts and red flags of every line that came apart (a price per line is
    // in the rows alone): any other fill takes the whole ledger first. The load keeps a ledger
    // in part only with those of every line.
    if (ListRows > MemoDataSet.RecordCount() &&
        (!LazyCells || Request.Kind != QLatin1Char('P') || MemoDataSet.Filtered() || MemoDataSet.FindField(QStringLiteral("PRICE"))))
        TakeWholeList(MemoDataSet);
    ReleaseColSums();
    g->ClearAllRows();
    if (link) {
        link->ClearAllRows();
        link->SetCellSource(nullptr);
        link->SetColumnSource(1, -1);
    }
    // Columns rebuilt from one hold no cells made on demand until a kind asks for them.
    g->SetCellSource(nullptr);
    g->SetColCount(1);
    g->SetDrawFooter(true);
    const QString receive = SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
    const QString payable = SystemAccountID(QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
    const QString preReceive = SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    const QString prePayable = SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"));
    const QChar kind = Request.Kind;
    LineFields fields(MemoDataSet);
    const auto fieldText = [&fields](const TClientDataSet&, const char* name) {
        const TField* f = fields.field(name);
        return f ? f->AsString() : QString();
    };
    const auto fieldReal = [&fields](const TClientDataSet&, const char* name) {
        const TField* f = fields.field(name);
        return f ? f->AsFloat() : 0.0;
    };
    for (QLabel* l : {ClientInfo_Label, Bname_Label, Ktype_Label, Kname_Label, SumTo_Label, Tname_Label, Otype_Label, WareCode_Label})
        l->setVisible(false);
    WareCode_Edit->setVisible(false);
    const auto showMain = [this](const QString& caption, const QString& name) {
        ClientInfo_Label->setText(caption);
        Bname_Label->setText(name);
        ClientInfo_Label->setVisible(true);
        Bname_Label->setVisible(true);
    };
    const auto showBefore = [this](const QString& caption, double value) {
        SumTo_Label->setText(caption);
        Tname_Label->setText(amountText(value));
        SumTo_Label->setVisible(true);
        Tname_Label->setVisible(true);
    };
    // The goods movement and order layouts: the partner when one is given, else the goods.
    const auto showGoodsCode = [this] {
        WareCode_Edit->setText(GetCodeNameByID(QStringLiteral("AAAAAFT"), Request.GoodsID));
        WareCode_Label->setVisible(true);
        WareCode_Edit->setVisible(true);
    };
    const auto showGoodsOrPartner = [&] {
        if (!Request.PartnerID.isEmpty()) {
            showMain(QStringLiteral("单位名称："), GetLongNameByID(QStringLiteral("AAAAABY"), Request.PartnerID));
        } else {
            showMain(QStringLiteral("商品名称："), GetLongNameByID(QStringLiteral("AAAAAFT"), Request.GoodsID));
            showGoodsCode();
        }
    };
    const bool partnerClass = !Request.PartnerID.isEmpty() && IsClassRecord(QStringLiteral("AAAAABY"), Request.PartnerID);
    const auto classNotice = [this] {
        if (!isVisible())
            StockReportMessage(QStringLiteral("提示"), QStringLiteral("本明细显示的是合计账本, 请注意!"), QStringLiteral("info"));
    };
    // Every visible line of MemoDataSet in order; `write` fills a row, false skips the line.
    // With `sourced` the row number, date and bill number are made when read, not written, and
    // so is the link grid's record number: a sourced fill writes every line, so that is the row.
    // `redByRow`, when given, holds each loaded row's red flag.
    int rows = 0;
    const auto eachLine = [&](const std::function<bool(int row)>& write, bool sourced = false, const char* redByRow = nullptr) {
        if (!MemoDataSet.Active())
            return;
        // Room for the rows at once: grown row by row, a ledger of all goods copies every column
        // several times over.
        const int count = qMax(kMinRows, qMax(ListRows, MemoDataSet.RecordCount()) + 2);
        g->Store().ReserveRows(count);
        if (link)
            link->Store().ReserveRows(count);
        g->SetRowCount(count);
        if (link)
            link->SetRowCount(g->RowCount());
        const TField* date = fields.field("DATE");
        const TField* number = fields.field("NUMBER");
        const TField* abolished = fields.field("OldAbolish");
        // The red reversal is the bill's: a line of the same bill as the one before has its
        // flag, read (as a text) once per bill, not once per line, in the long stock ledgers.
        const TField* billId = sourced ? fields.field("BillID") : nullptr;
        bool haveBill = false, billRed = false;
        qint64 lastBill = 0;
        const auto red = [&] {
            if (redByRow)
                return redByRow[MemoDataSet.CurrentRow()] != 0;
            if (!abolished)
                return false;
            static const QVariant none;
            const QVariant& b = billId ? billId->Value() : none;
            const bool integral = b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Int;
            if (integral && haveBill && b.toLongLong() == lastBill)
                return billRed;
            billRed = abolished->AsString() == QLatin1String("T");
            haveBill = integral;
            lastBill = integral ? b.toLongLong() : 0;
            return billRed;
        };
        for (MemoDataSet.First(); !MemoDataSet.Eof(); MemoDataSet.Next()) {
            const int row = rows + 1;
            if (!sourced) {
                g->SetCells(1, row, date ? date->AsString() : QString());
                g->SetCells(2, row, number ? number->AsString() : QString());
            }
            if (!write(row)) {
                g->ClearRow(row);
                continue;
            }
            ++rows;
            if (!sourced)
                g->SetCells(0, row, QString::number(row));
            if (red())
                g->SetRowFont(row, g->font(), Qt::red);
            if (link && !sourced)
                link->SetCells(1, row, QString::number(MemoDataSet.RecNo()));
        }
    };
    // The employee line of the title panel; its caption only with a name.
    const auto showEmployee = [this] {
        const QString employee = GetLongNameByID(QStringLiteral("AAAAADG"), Request.EmployeeID);
        Ktype_Label->setText(QStringLiteral("经手人:"));
        Kname_Label->setText(employee);
        Ktype_Label->setVisible(!employee.isEmpty());
        Kname_Label->setVisible(true);
    };
    // The collections of a partner (its employee column) or of an employee (its partner column).
    const auto fillCollections = [&](bool byEmployee) {
        setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {byEmployee ? "往来单位" : "职员名称"}, {"收款信息|收款账户"},
                       {"收款信息|收款金额", 'c'}, {"单据类型"}});
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "Memo"));
            g->SetCells(4, row, fieldText(MemoDataSet, byEmployee ? "BLongName" : "ELongName"));
            g->SetCells(5, row, fieldText(MemoDataSet, "ALongName"));
            g->SetCells(6, row, amountText(fieldReal(MemoDataSet, "SumTo")));
            g->SetCells(7, row, fieldText(MemoDataSet, "VLongName"));
            return true;
        });
    };
    QString title;
    switch (kind.toLatin1()) {
    case 'A': {
        title = QStringLiteral("记账科目明细账");
        setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"变动金额|增加金额", 'c'}, {"变动金额|减少金额", 'c'}, {"变动金额|余额", 'c', false}});
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "Memo"));
            const double s = fieldReal(MemoDataSet, "SumTo");
            if (positive(s))
                g->SetCells(4, row, amountText(s));
            else
                g->SetCells(5, row, amountText(-s));
            return true;
        });
        const double before = walkBack(g, rows, ClosingBalance(QStringLiteral("Account"), Request.AccountID).d3, 4, 5, 6);
        showMain(QStringLiteral("账户名称："), GetLongNameByID(QStringLiteral("AAAAAAC"), Request.AccountID));
        showBefore(QStringLiteral("此前余额："), before);
        break;
    }
    case '5':
        title = QStringLiteral("分类记账科目明细账");
        setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"账户名称"}, {"摘要"}, {"变动金额|增加金额", 'c'}, {"变动金额|减少金额", 'c'}});
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "LongName"));
            g->SetCells(4, row, fieldText(MemoDataSet, "Memo"));
            const double s = fieldReal(MemoDataSet, "SumTo");
            if (positive(s))
                g->SetCells(5, row, amountText(s));
            else
                g->SetCells(6, row, amountText(-s));
            return true;
        });
        break;
    case 'B': {
        const bool receivables = Request.AccountID == receive, payables = Request.AccountID == payable;
        const bool advances = Request.AccountID == preReceive || Request.AccountID == prePayable;
        if (receivables || payables) {
            title = receivables ? QStringLiteral("应收明细账本") : QStringLiteral("应付明细账本");
            const int off = partnerClass ? 1 : 0;  // the class layout has 客户名称 at 3
            if (partnerClass) {
                classNotice();
                setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"客户名称"}, {"摘要"}, {"金额|增加金额", 'c'}, {"金额|减少金额", 'c'},
                               {"金额|优惠金额", 'c'}, {"金额|运输费用", 'c'}});
            } else {
                setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"金额|增加金额", 'c'}, {"金额|减少金额", 'c'}, {"金额|优惠金额", 'c'},
                               {"金额|运输费用", 'c'}, {receivables ? "金额|应收余额" : "金额|应付余额", 'c', false}});
            }
            const bool all = chkAll->isChecked();
            eachLine([&](int row) {
                double a = fieldReal(MemoDataSet, "SumToA"), b = fieldReal(MemoDataSet, "SumToB");
                const double c = fieldReal(MemoDataSet, "SumToC"), d = fieldReal(MemoDataSet, "SumToD");
                if (all) {
                    if ((a > 0 && b > 0) || (a < 0 && b < 0)) {
                        a += b;
                        b = 0;
                    }
                } else {
                    if (std::abs(a + b + c + d) < kEps)
                        return false;
                    a += b;
                    b = 0;
                }
                if (partnerClass)
                    g->SetCells(3, row, fieldText(MemoDataSet, "BLongName"));
                g->SetCells(3 + off, row, fieldText(MemoDataSet, "Memo"));
                const int inc = 4 + off, dec = 5 + off;
                g->SetCells(inc, row, amountText(0));
                g->SetCells(dec, row, amountText(0));
                for (double v : {a, b}) {
                    if (positive(v))
                        g->SetCells(inc, row, amountText(g->Cells(inc, row).toDouble() + v));
                    else if (negative(v))
                        g->SetCells(dec, row, amountText(g->Cells(dec, row).toDouble() - v));
                }
                g->SetCells(6 + off, row, amountText(std::abs(c)));
                g->SetCells(7 + off, row, amountText(std::abs(d)));
                if (link) {
                    link->SetCells(2, row, amountText(c));
                    link->SetCells(3, row, fieldText(MemoDataSet, "BillType"));
                }
                return true;
            });
            if (!partnerClass) {
                const double net = ClosingBalance(QStringLiteral("Client"), receive).d1;
                // Receipts, payments and collections settle a discount that already moved the balance.
                const auto discount = [link](int r) {
                    if (!link)
                        return 0.0;
                    const int t = link->Cells(3, r).toInt();
                    return (t == 171 || t == 172 || t == 180) ? 0.0 : -link->Cells(2, r).toDouble();
                };
                const double before = walkBack(g, rows, payables ? -net : net, 4, 5, 8, discount);
                showMain(QStringLiteral("往来单位："), GetLongNameByID(QStringLiteral("AAAAABY"), Request.PartnerID));
                showBefore(QStringLiteral("此前余额："), before);
            }
        } else if (advances) {
            const bool received = Request.AccountID == preReceive;
            title = received ? QStringLiteral("预收明细账本") : QStringLiteral("预付明细账本");
            const int off = partnerClass ? 1 : 0;
            if (partnerClass) {
                classNotice();
                setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"客户名称"}, {"摘要"}, {"金额|增加金额", 'c'}, {"金额|减少金额", 'c'}});
            } else {
                setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"金额|增加金额", 'c'}, {"金额|减少金额", 'c'},
                               {received ? "金额|预收余额" : "金额|预付余额", 'c', false}});
            }
            const bool all = chkAll->isChecked();
            eachLine([&](int row) {
                const double s = fieldReal(MemoDataSet, "SumTo");
                if (!all && std::abs(s) < kEps)
                    return false;
                if (partnerClass)
                    g->SetCells(3, row, fieldText(MemoDataSet, "BLongName"));
                g->SetCells(3 + off, row, fieldText(MemoDataSet, "Memo"));
                g->SetCells(4 + off, row, amountText(positive(s) ? s : 0));
                g->SetCells(5 + off, row, amountText(negative(s) ? -s : 0));
                if (link)
                    link->SetCells(3, row, fieldText(MemoDataSet, "BillType"));
                return true;
            });
            if (!partnerClass) {
                const double net = ClosingBalance(QStringLiteral("Client"), preReceive).d2;
                const double before = walkBack(g, rows, received ? net : -net, 4, 5, 6);
                showMain(QStringLiteral("往来单位："), GetLongNameByID(QStringLiteral("AAAAABY"), Request.PartnerID));
                showBefore(QStringLiteral("此前余额："), before);
            }
        } else {
            title = QStringLiteral("往来单位回款明细账");
            fillCollections(false);
            showMain(QStringLiteral("往来单位:"), GetLongNameByID(QStringLiteral("AAAAABY"), Request.PartnerID));
            showEmployee();
        }
        break;
    }
    case 'E': {
        if (Request.AccountID == QLatin1String("9999999999")) {
            title = QStringLiteral("职员回款明细账");
            fillCollections(true);
            showMain(QStringLiteral("往来单位:"), GetLongNameByID(QStringLiteral("AAAAABY"), Request.PartnerID));
            showEmployee();
            break;
        }
        title = QStringLiteral("职员应收应付明细账");
        setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"应收应付|应收款", 'c'}, {"应收应付|应付款", 'c'}, {"应收应付|余额", 'c', false}});
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "Memo"));
            const double s = fieldReal(MemoDataSet, "SumTo");
            const bool onReceive = fieldText(MemoDataSet, "AccountID") == receive;
            const bool toReceive = onReceive ? positive(s) : !positive(s);
            g->SetCells(toReceive ? 4 : 5, row, amountText(std::abs(s)));
            return true;
        });
        const double before = walkBack(g, rows, ClosingBalance(QStringLiteral("Person"), receive).d3, 4, 5, 6);
        showMain(QStringLiteral("往来单位:"), GetLongNameByID(QStringLiteral("AAAAABY"), Request.PartnerID));
        showEmployee();
        showBefore(QStringLiteral("此前余额:"), before);
        break;
    }
    case 'C':
    case 'W':
    case 'R': {
        // Consignment: C and W lower the balance with a positive amount, R raises it.
        const bool byGoods = kind != QLatin1Char('C'), in = kind == QLatin1Char('R');
        const int off = byGoods ? 1 : 0;
        std::vector<Col> cols{{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}};
        if (byGoods)
            cols.push_back({"商品名称"});
        for (Col c : std::initializer_list<Col>{{"金额|增加金额", 'c'}, {"金额|减少金额", 'c'}, {"金额|余额", 'c', false}})
            cols.push_back(c);
        setColumns(g, cols);
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "Memo"));
            if (byGoods)
                g->SetCells(4, row, GetLongNameByID(QStringLiteral("AAAAAFT"), fieldText(MemoDataSet, "WareID")));
            const double v = fieldReal(MemoDataSet, "SumTo");
            g->SetCells((positive(v) == in ? 4 : 5) + off, row, amountText(positive(v) ? v : -v));
            return true;
        });
        const QString word = kind == QLatin1Char('C') ? QStringLiteral("Send") : in ? QStringLiteral("ShouTuo") : QStringLiteral("WeiTuo");
        const double before = walkBack(g, rows, ClosingBalance(word, Request.AccountID).d1, 4 + off, 5 + off, 6 + off);
        showMain(QStringLiteral("单位名称："), GetLongNameByID(QStringLiteral("AAAAABY"), Request.PartnerID));
        showBefore(QStringLiteral("此前余额："), before);
        break;
    }
    case 'N': {
        title = QStringLiteral("受托结算关系");
        setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"金额|结算金额", 'c'}, {"金额|原单对应金额", 'c'}});
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "Memo"));
            const double v = fieldReal(MemoDataSet, "SumTo");
            if (positive(v))
                g->SetCells(5, row, amountText(v));
            else
                g->SetCells(4, row, amountText(-v));
            const int type = fieldText(MemoDataSet, "BillType").toInt();
            if (type == 156)
                g->SetRowColor(row, QColor(0xE8, 0xFF, 0xEC));
            else if (type == 157)
                g->SetRowColor(row, QColor(0xFF, 0xFF, 0xE1));
            return true;
        });
        showMain(QStringLiteral("单位名称："), GetLongNameByID(QStringLiteral("AAAAABY"), Request.PartnerID));
        Otype_Label->setText(QStringLiteral("浅绿色：代表结算单据  浅黄色：代表退货单据  白色：代表原单据"));
        Otype_Label->setVisible(true);
        break;
    }
    case 'F':
    case 'H':
    case 'J':
    case 'M': {
        const char k = kind.toLatin1();
        title = QString::fromUtf8(k == 'F' ? "单位优惠明细账本" : k == 'H' ? "仓库优惠明细账本" : k == 'J' ? "部门优惠明细账本" : "职员优惠明细账本");
        const char* nameField = k == 'F' ? "ClientNAME" : k == 'H' ? "KTYPENAME" : k == 'J' ? "DEPTNAME" : "ETYPENAME";
        setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"全名"}, {"金额|含税金额", 'c'}, {"金额|优惠金额", 'c'}, {"金额|应收金额", 'c'}});
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "SUMMARY"));
            g->SetCells(4, row, fieldText(MemoDataSet, nameField));
            g->SetCells(5, row, amountText(fieldReal(MemoDataSet, "TaxAtion")));
            g->SetCells(6, row, amountText(fieldReal(MemoDataSet, "SPSumTo")));
            g->SetCells(7, row, amountText(fieldReal(MemoDataSet, "RECEIVESumTo")));
            return true;
        });
        break;
    }
    case 'g': {
        if (!Request.EmployeeID.isEmpty() && IsClassRecord(QStringLiteral("AAAAADG"), Request.EmployeeID))
            classNotice();
        setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"费用名称"}, {"职员名称"}, {"费用数据|金额", 'c'}, {"费用数据|合计金额", 'c', false}});
        double total = 0;
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "Memo"));
            g->SetCells(4, row, fieldText(MemoDataSet, "ALongName"));
            g->SetCells(5, row, fieldText(MemoDataSet, "ELongName"));
            const double v = fieldReal(MemoDataSet, "SumTo");
            total += v;
            g->SetCells(6, row, amountText(v));
            g->SetCells(7, row, amountText(total));
            return true;
        });
        break;
    }
    case 'P': {
        title = QStringLiteral("库存商品明细账");
        setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"往来单位"}, {"说明"}, {"摘要"}, {"商品编号"}, {"商品名称"}, {"规格"}, {"型号"},
                       {"基本单位"}, {"仓库"}, {"经手人"}, {"库存数量|入库量", 'q'}, {"库存数量|入库量（参考）", 'q'}, {"库存数量|出库量", 'q'},
                       {"库存数量|出库量（参考）", 'q'}, {"库存数量|库存余量", 'p', false}, {"库存数量|库存余量（参考）", 'q', false}, {"商品单价", 'p', false},
                       {"成本均价", 'p', false}, {"库存金额", 'c', false}, {"批号"}, {"生产日期"}, {"保质期"}, {"明细备注"}});
        // A ledger of all goods fills a row per stock move: the fields are found once, empty
        // texts are not written, and the walk steps back over the moves, not over their texts.
        std::vector<const TField*> texts;
        for (const char* f : {"ClientName", "BillMemo", "Summary", "PCodeName", "PLongName", "Standard", "WareType", "UnitName0", "StockName",
                              "PersonName", "BlockNumber", "ProduceDate", "OverdueDate", "DetailMemo"})
            texts.push_back(fields.field(f));
        const TField* fq = fields.field("Quantity");
        const TField* fr = fields.field("ReferQuantity");
        const TField* fp = fields.field("PRICE");
        const TField* fs = fields.field("SumTo");
        // The lines beyond the first rows, when only those came, are listed from what came apart.
        const int loaded = MemoDataSet.Active() ? int(MemoDataSet.Rows()->size()) : 0;
        const bool parted = ListRows > loaded;
        // Every column is made when first read: the texts from the rows as the fill saw them,
        // the quantities and balances from the moves and the sums walked back once.
        const bool lazy = LazyCells;
        auto source = std::make_shared<StockLedgerCellSource>();
        source->rows = MemoDataSet.Rows();
        source->records.reserve(size_t(MemoDataSet.RecordCount()));
        g->SetCellSource(lazy ? source : nullptr);
        if (lazy) {
            for (size_t i = 0; i < texts.size(); ++i)
                if (texts[i])
                    g->SetColumnSource(int(i < 10 ? 3 + i : 12 + i), source->AddField(texts[i]->Index()));
            for (int col = 13; col <= 21; ++col)
                g->SetColumnSource(col, StockLedgerCellSource::kFirstNumber + col - 13);
            g->SetColumnSource(0, StockLedgerCellSource::kRowNumber);
            for (const auto& [col, name] : {std::pair{1, "DATE"}, std::pair{2, "NUMBER"}})
                if (const TField* f = fields.field(name))
                    g->SetColumnSource(col, source->AddField(f->Index()));
        }
        // The amounts and red flags that came apart from the rows, by loaded row: the fill then
        // decodes no cell of the rows. A fill written at once reads the amounts from the cells.
        // A ledger still in part is made when first read and has them (above), of every line or
        // of its first rows with what came of the later lines.
        const bool later = parted && m_stockAfter.size() == 3 * 8;
        const bool apart =
            lazy && !m_stockLines.isEmpty() && m_stockLines.size() == qsizetype(parted && !later ? ListRows : loaded) * kStockLineBytes;
        const char* redByRow = apart ? m_stockLines.constData() + m_stockLines.size() / kStockLineBytes * 24 : nullptr;
        if (apart)
            source->amounts = m_stockLines;
        else if (source->rows)
            source->amounts = QByteArray(source->rows->size() * 24, '\0');
        eachLine([&](int row) {
            const int line = int(source->records.size());
            source->records.push_back(MemoDataSet.CurrentRow());
            if (!apart) {
                char* a = source->amounts.data() + qsizetype(MemoDataSet.CurrentRow()) * 24;
                for (const TField* f : {fq, fr, fs}) {
                    qToLittleEndian(std::bit_cast<quint64>(f ? f->AsFloat() : 0.0), a);
                    a += 8;
                }
            }
            if (fp)
                source->prices.push_back(fp->AsFloat());
            if (lazy)
                return true;
            for (size_t i = 0; i < texts.size(); ++i)
                if (texts[i])
                    if (const QString t = texts[i]->AsString(); !t.isEmpty())
                        g->SetCells(int(i < 10 ? 3 + i : 12 + i), row, t);
            for (int col : {13, 14, 15, 16, 19})
                if (const QString t = source->NumberText(col - 13, line); !t.isEmpty())
                    g->SetCells(col, row, t);
            return true;
        }, lazy, redByRow);
        if (parted) {
            Q_ASSERT(apart);
            for (int r = loaded; r < ListRows; ++r) {
                source->records.push_back(r);
                ++rows;
                if (!later && redByRow[r])
                    g->SetRowFont(rows, g->font(), Qt::red);
            }
            // The later red lines as runs of line numbers (from 0).
            for (qsizetype at = 0; later && at + 8 <= m_stockRed.size(); at += 8) {
                const int from = int(qFromLittleEndian<quint32>(m_stockRed.constData() + at));
                const int n = int(qFromLittleEndian<quint32>(m_stockRed.constData() + at + 4));
                for (int line = std::max(from, loaded); line < std::min<qint64>(qint64(from) + n, ListRows); ++line)
                    g->SetRowFont(line + 1, g->font(), Qt::red);
            }
            if (later)
                source->laterCounts = m_stockCounts;
            for (int a = 0; a < 3; ++a)
                if (const TField* f = (a == 0 ? fq : a == 1 ? fr : fs))
                    source->amountFields[a] = f->Index();
        }
        if (lazy) {
            // Line i is row i + 1; the link grid's record number is made from it too.
            std::vector<int> records(static_cast<size_t>(rows));
            std::iota(records.begin(), records.end(), 0);
            g->SetRowRecords(1, records);
            if (link) {
                link->SetCellSource(source);
                link->SetColumnSource(1, StockLedgerCellSource::kRowNumber);
                link->SetRowRecords(1, records);
            }
        }
        const Closing c = m_hasStockClosing ? m_stockClosing : ClosingBalance(QStringLiteral("Ware"), Request.AccountID);
        source->closing = {c.d1, c.d2, c.d3};
        // In part without the later lines' amounts, the first rows' balances walk back from the
        // stock after them, which the server walked back to from the closing stock.
        const auto after = [&](int i) { return littleEndianDouble(m_stockAfter.constData() + i * 8); };
        const double qty = later ? source->WalkBack({after(0), after(1), after(2)}, loaded) : source->WalkBack(source->closing);
        if (parted)
            source->fetchWhole = [pull = m_stockWhole](QByteArray* lines) -> std::shared_ptr<const wire::RowSet> {
                TClientDataSet all;
                return pull && pull(all, lines) ? all.Rows() : nullptr;
            };
        // The footers of lines not yet fetched: what their cells would add up to.
        for (int k = 0; parted && k < 4; ++k) {
            double sum = 0;
            const bool any = source->QuantityTotal(k, &sum);
            FixColSum(13 + k, sum);
            if (!any)
                g->GridCol(13 + k)->ColSumValue.clear();
        }
        if (!lazy)
            for (int r = 1; r <= rows; ++r)
                for (int col : {17, 18, 20, 21})
                    g->SetCells(col, r, source->NumberText(col - 13, r - 1));
        if (!CheckRight(kCostRight, 1, false))
            for (int col : {19, 20, 21})
                MaskGridColumn(*g, col, 1);
        showMain(QStringLiteral("商品名称："), GetLongNameByID(QStringLiteral("AAAAAFT"), Request.GoodsID));
        showGoodsCode();
        Ktype_Label->setText(QStringLiteral("仓库名称："));
        Kname_Label->setText(GetLongNameByID(QStringLiteral("AAAAAEO"), Request.StockID));
        Ktype_Label->setVisible(true);
        Kname_Label->setVisible(true);
        const double before = rows > 0 ? g->Cells(17, 1).toDouble() + g->Cells(15, 1).toDouble() - g->Cells(13, 1).toDouble() : qty;
        showBefore(QStringLiteral("此前余额："), before);
        break;
    }
    case '0':
    case '2':
    case 'I':
    case 'Q':
    case 'S':
    case 'Y': {
        const char k = kind.toLatin1();
        const bool purchases = k == 'I';
        title = QString::fromUtf8(k == '0' ? "销售亏损明细账" : k == '2' ? "商品库存变动明细账" : k == 'I' ? "商品进货明细账"
                                  : k == 'Q' ? "商品零售明细账" : k == 'S' ? "商品销售明细账" : "代收货款明细账");
        if (!Request.GoodsID.isEmpty() && IsClassRecord(QStringLiteral("AAAAAFT"), Request.GoodsID))
            classNotice();
        cbxManyUnits->setVisible(true);
        const bool many = cbxManyUnits->isChecked();
        const char* group = k == '2' ? "变动数据|" : k == 'I' ? "进货数据|" : k == 'Q' ? "零售数据|" : "销售数据|";
        static const char* const salesWords[7] = {"退货入库", "退货入库（参考）", "销售出库", "销售出库（参考）", "销售单价", "退货金额", "销售金额"};
        static const char* const purchaseWords[7] = {"退货出库", "退货出库（参考）", "进货入库", "进货入库（参考）", "进货单价", "退货金额", "进货金额"};
        static const char* const changeWords[7] = {"入库数量", "入库数量（参考）", "出库数量", "出库数量（参考）", "成本单价", "入库金额", "出库金额"};
        const char* const* words = purchases ? purchaseWords : k == '2' ? changeWords : salesWords;
        std::vector<QByteArray> captions;
        for (int i = 0; i < 7; ++i)
            captions.push_back(QByteArray(group) + words[i]);
        const char types[7] = {'q', 'q', 'q', 'q', 'p', 'c', 'c'};
        std::vector<Col> cols{{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"商品编号"}, {"商品名称"}, {"规格"}, {"型号"},
                              {many ? "多单位" : "基本单位"}, {"仓库"}, {"客户名称"}, {"批号"}, {"有效期"}};
        for (int i = 0; i < 7; ++i)
            cols.push_back({captions[size_t(i)].constData(), types[i], i != 4});
        setColumns(g, cols);
        // Lines in their own units add up unit by unit in the two quantity columns.
        std::map<int, TUnitTotals> unitTotals;
        const auto putQty = [&](int col, int row, double q) {
            g->SetCells(col, row, qtyText(q));
            if (!many)
                return;
            const double u = fieldReal(MemoDataSet, "UnitQuantity"), base = fieldReal(MemoDataSet, "Quantity");
            unitTotals[col].Add(fieldText(MemoDataSet, "UnitName"), std::abs(u) > kEps ? std::abs(base / u) : 1, q);
        };
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "Memo"));
            int col = 4;
            for (const char* f : {"PCodeName", "PLongName", "Standard", "WareType"})
                g->SetCells(col++, row, fieldText(MemoDataSet, f));
            g->SetCells(8, row, fieldText(MemoDataSet, many ? "UnitName" : "UnitName0"));
            g->SetCells(9, row, fieldText(MemoDataSet, "KLongName"));
            g->SetCells(10, row, fieldText(MemoDataSet, "BLongName"));
            g->SetCells(11, row, fieldText(MemoDataSet, "BlockNumber"));
            g->SetCells(12, row, fieldText(MemoDataSet, "OverdueDate"));
            const double q = fieldReal(MemoDataSet, many ? "UnitQuantity" : "Quantity"), r = fieldReal(MemoDataSet, "ReferQuantity");
            const double a = fieldReal(MemoDataSet, "SumTo");
            if (k == 'Q') {
                // Retail lines keep their signs; a return line goes under 退货 as it is.
                const bool back = fieldText(MemoDataSet, "BillType").toInt() == 118;
                putQty(back ? 13 : 15, row, q);
                g->SetCells(back ? 14 : 16, row, qtyText(r));
                g->SetCells(back ? 18 : 19, row, qtyText(a));
            } else {
                // A purchase line counts in with a positive quantity; a sale line out with a negative one.
                const int qIn = purchases ? 15 : 13, qOut = purchases ? 13 : 15;
                const int aIn = purchases ? 19 : 18, aOut = purchases ? 18 : 19;
                putQty(positive(q) ? qIn : qOut, row, positive(q) ? q : -q);
                g->SetCells(positive(r) ? qIn + 1 : qOut + 1, row, qtyText(positive(r) ? r : -r));
                g->SetCells(positive(q) ? aIn : aOut, row, qtyText(positive(q) ? a : -a));
            }
            g->SetCells(17, row, priceText(std::abs(q) > kEps ? std::abs(a / q) : std::abs(a)));
            return true;
        });
        for (const auto& [col, totals] : unitTotals)
            FixColSumText(col, totals.Text());
        if (purchases && !CheckRight(kCostRight, 1, false))
            MaskGridColumn(*g, 17, 1);
        showGoodsOrPartner();
        break;
    }
    case 'Z': {
        // The order family by the bill type in the value: group word and the first three words.
        struct OrderWords {
            int type;
            const char *title, *group, *price, *qty, *refer, *amount;
        };
        static const OrderWords orderWords[] = {
            {105, "进货询价明细账", "询价数据", "询价进价", "询价数量", "参考询价数量", "询价金额"},
            {106, "进货计划明细账", "计划数据", "计划进价", "计划数量", "参考计划数量", "计划金额"},
            {107, "销售报价明细账", "报价数据", "报价进价", "报价数量", "参考报价数量", "报价金额"},
            {111, "进货订货明细账", "订货数据", "订货进价", "订货数量", "参考订货数量", "订货金额"},
            {114, "销售订货明细账", "订货数据", "订货进价", "订货数量", "参考订货数量", "订货金额"},
            {220, "配送计划明细账", "计划数据", "计划进价", "计划数量", "参考计划数量", "计划金额"},
            {221, "门店请货明细账", "请货数据", "请货进价", "请货数量", "参考请货数量", "请货金额"},
        };
        const OrderWords* words = nullptr;
        for (const OrderWords& o : orderWords)
            if (o.type == Request.Value)
                words = &o;
        if (words)
            title = QString::fromUtf8(words->title);
        if (!Request.GoodsID.isEmpty() && IsClassRecord(QStringLiteral("AAAAAFT"), Request.GoodsID))
            classNotice();
        std::vector<QByteArray> captions;
        for (const char* w : {words ? words->price : "", words ? words->qty : "", words ? words->refer : "", "发货数量", "参考发货数量",
                              "未发货数量", "参考未发货数量", words ? words->amount : "", "发货金额", "未发货金额"})
            captions.push_back(words ? QByteArray(words->group) + '|' + w : QByteArray());
        std::vector<Col> cols{{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"商品编号"}, {"商品名称"}, {"规格"}, {"型号"}, {"仓库"}, {"客户名称"}};
        for (int i = 0; i < 10; ++i)
            cols.push_back({captions[size_t(i)].constData(), i == 0 ? 'p' : i <= 6 ? 'q' : 'c', i != 0});
        setColumns(g, cols);
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "Memo"));
            int col = 4;
            for (const char* f : {"PCodeName", "PLongName", "Standard", "WareType", "KLongName", "BLongName"})
                g->SetCells(col++, row, fieldText(MemoDataSet, f));
            g->SetCells(10, row, priceText(fieldReal(MemoDataSet, "Price")));
            col = 11;
            for (const char* f : {"Quantity1", "ReferQuantity1", "Quantity2", "ReferQuantity2", "Quantity3", "ReferQuantity3"})
                g->SetCells(col++, row, qtyText(fieldReal(MemoDataSet, f)));
            for (const char* f : {"SumTo1", "SumTo2", "SumTo3"})
                g->SetCells(col++, row, amountText(fieldReal(MemoDataSet, f)));
            return true;
        });
        if (!CheckRight(kCostRight, 1, false))
            MaskGridColumn(*g, 10, 1);
        showGoodsOrPartner();
        break;
    }
    case 'L':
    case 'X': {
        const bool lend = kind == QLatin1Char('L');
        title = lend ? QStringLiteral("借进借出商品明细账") : QStringLiteral("维修商品明细账");
        setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"往来单位"}, {"商品编号"}, {"商品名称"}, {"数量|增加数量", 'q'},
                       {"数量|增加数量（参考）", 'q'}, {"数量|减少数量", 'q'}, {"数量|减少数量（参考）", 'q'}, {"数量|库存余量", 'q', false},
                       {"数量|库存余量（参考）", 'q', false}});
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "Memo"));
            g->SetCells(4, row, fieldText(MemoDataSet, "BLongName"));
            g->SetCells(5, row, fieldText(MemoDataSet, "PCodeName"));
            g->SetCells(6, row, fieldText(MemoDataSet, "PLongName"));
            const double q = fieldReal(MemoDataSet, "Quantity"), r = fieldReal(MemoDataSet, "ReferQuantity");
            g->SetCells(positive(q) ? 7 : 9, row, qtyText(std::abs(q)));
            g->SetCells(positive(r) ? 8 : 10, row, qtyText(std::abs(r)));
            return true;
        });
        const Closing c = ClosingBalance(lend ? QStringLiteral("BorrowLend") : QStringLiteral("Maintain"),
                                         SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID")), lend);
        const double before = walkBack(g, rows, c.d1, 7, 9, 11, {}, 1);
        walkBack(g, rows, c.d2, 8, 10, 12, {}, 1);
        showBefore(QStringLiteral("此前库存："), before);
        break;
    }
    case 'D':
        setColumns(g, {{"行号"}, {"日期"}, {"单据编号"}, {"摘要"}, {"部门名称"}, {"销售数据|销售数量", 'q'}, {"销售数据|销售数量（参考）", 'q'},
                       {"销售数据|销售金额", 'c'}});
        eachLine([&](int row) {
            g->SetCells(3, row, fieldText(MemoDataSet, "Memo"));
            g->SetCells(4, row, fieldText(MemoDataSet, "LongName"));
            g->SetCells(5, row, qtyText(fieldReal(MemoDataSet, "Quantity")));
            g->SetCells(6, row, qtyText(fieldReal(MemoDataSet, "ReferQuantity")));
            g->SetCells(7, row, amountText(fieldReal(MemoDataSet, "SumTo")));
            return true;
        });
        break;
    default:
        break;
    }
    if (g->RowCount() < kMinRows)
        g->SetRowCount(kMinRows);
    g->SetRowCount(qMax(kMinRows, rows + 2));
    // The discount and settlement-relation kinds keep the window's caption and title only the label.
    const bool labelOnly = QStringLiteral("FHJMN").contains(kind);
    if (!title.isEmpty() && !labelOnly && windowTitle() == QStringLiteral("明细账本"))
        setWindowTitle(title);
    const QString caption = windowTitle();
    if (labelOnly && !title.isEmpty())
        lblCaption->setText(title);
    else
        lblCaption->setText(caption.contains(QStringLiteral("【")) ? caption.section(QStringLiteral("【"), 0, 0) : caption);
    if (m_referenceRule && !SysOption(24)) {
        // From the right: a hidden column moves to the end, which would skip its neighbour.
        for (int col = g->ColCount() - 1; col >= 0; --col)
            if (g->GridCol(col)->Caption().contains(QStringLiteral("参考"))) {
                g->GridCol(col)->IsSystemID = true;
                g->HideCol(col);
            }
        m_referenceRule = false;
    }
    g->InvalidateTotals();
    g->update();
}

void TfrmQueryDetailAccountBook::ApplyLineFilter()
{
    QString filter = QStringLiteral(" 1=1 ");
    if (cbxFiltrate->currentIndex() == 1)
        filter += QStringLiteral(" AND IsSaveCard = 1");
    else if (cbxFiltrate->currentIndex() == 2)
        filter += QStringLiteral(" AND IsSaveCard <> 1");
    if (ComboBoxSet->currentIndex() == 1)
        filter += QStringLiteral(" AND OldAbolish=") + QStringLiteral("'") + QStringLiteral("F") + QStringLiteral("'");
    m_referenceRule = true;
    // The filter is the dataset's: over the whole ledger.
    if (ListRows > MemoDataSet.RecordCount())
        TakeWholeList(MemoDataSet);
    if (MemoDataSet.Active()) {
        MemoDataSet.SetFilter(filter);
        MemoDataSet.SetFiltered(true);
    }
    FillLines();
    MainGrid->LoadColCustom();
}

void TfrmQueryDetailAccountBook::OpenLineBill()
{
    const int row = MainGrid->Row();
    if (row <= 0 || MainGrid->Cells(0, row).trimmed().isEmpty())
        return;
    const TStringExGrid* link = MainGrid->LinkGrid();
    bool ok = false;
    const int rec = link ? link->Cells(1, row).toInt(&ok) : 0;
    if (!ok || rec <= 0 || !MemoDataSet.Active())
        return;
    if (rec > MemoDataSet.RecordCount() && ListRows > MemoDataSet.RecordCount())
        TakeWholeList(MemoDataSet);
    MemoDataSet.SetRecNo(rec);
    const TField* type = MemoDataSet.FindField(QStringLiteral("BILLTYPE"));
    const TField* id = MemoDataSet.FindField(QStringLiteral("BillID"));
    if (!type || !id)
        return;
    const int billType = int(type->AsInteger());
    const int billId = int(id->AsInteger());
    if (ycb::bills::OpenBillProc)
        ycb::bills::OpenBillProc(static_cast<QObject*>(MainMdiArea()), billType, billId, QChar(QLatin1Char(' ')), QChar(QLatin1Char('I')), 0, ycb::bills::BillChangeCallback{});
}

void TfrmQueryDetailAccountBook::OpenRow() { OpenLineBill(); }

void TfrmQueryDetailAccountBook::RefreshMessage()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (LoadLines()) {
        m_referenceRule = true;
        FillLines();
        MainGrid->LoadColCustom();
    }
    QApplication::restoreOverrideCursor();
}

void TfrmQueryDetailAccountBook::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        close();
        return;
    }
    TfrmBaseQueryForm::keyPressEvent(e);
}

void TfrmQueryDetailAccountBook::closeEvent(QCloseEvent* e)
{
    TfrmBaseQueryForm::closeEvent(e);
    if (e->isAccepted() && !Request.Kind.isNull())
        SetSysParam(QStringLiteral("ManyUnits_DetailBook_") + Request.Kind, cbxManyUnits->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                    QString());
}

TfrmQueryDetailAccountBook* ShowDetailAccountBook(const TLedgerRequest& request)
{
    if (!CheckRight(kLedgerRight, 1, true))
        return nullptr;
    QPointer<TfrmQueryDetailAccountBook> w = new TfrmQueryDetailAccountBook;
    w->Request = request;
    w->RightNo = request.RightNo;
    w->cbxManyUnits->setChecked(FetchSysParam(QStringLiteral("ManyUnits_DetailBook_") + request.Kind).toString() == QLatin1String("True"));
    w->ComboBoxSet->setCurrentIndex(0);
    w->chkAll->setVisible(request.Kind == QLatin1Char('B'));
    const bool preReceipts = request.Kind == QLatin1Char('B') && request.AccountID == SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    w->lblFiltrate->setVisible(preReceipts);
    w->cbxFiltrate->setVisible(preReceipts);
    w->cbxFiltrate->setCurrentIndex(0);
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), w->PeriodFrom, w->PeriodTo, false)) {
        delete w;
        return nullptr;
    }
    w->StartDateText = w->PeriodFrom;
    if (request.Kind == QLatin1Char('N'))
        w->MainGrid->ZebraColor = QColor(0xF9, 0xF9, 0xF9);
    w->EndDateText = w->PeriodTo;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = w->LoadLines();
    if (loaded) {
        w->FillLines();
        w->MainGrid->LoadColCustom();
        QApplication::processEvents();
    }
    QApplication::restoreOverrideCursor();
    if (!loaded) {
        delete w;
        return nullptr;
    }
    w->ShowForm();
    return w;
}

void InstallDetailLedgers()
{
    StockReportLinks().ShowDetailAccountBook = [](int right, QChar kind, const QString& account, const QString& goods,
                                                  const QString& stock, const QString& period, const QString& position,
                                                  const QString& company) {
        TLedgerRequest q;
        q.RightNo = right;
        q.Kind = kind;
        q.AccountID = account;
        q.GoodsID = goods;
        q.StockID = stock;
        q.PositionID = position;
        q.Selector2 = period.isEmpty() ? QStringLiteral("00000") : period;
        q.CompanyID = company;
        ShowDetailAccountBook(q);
    };
}
