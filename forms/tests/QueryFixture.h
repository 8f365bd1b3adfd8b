/*
 * Prepares everything a query window needs to run for real: a seeded account set, a server reading
 * it, and a client data module connected to that server inside the same process. ServerSession
 * builds these in order of dependence and takes them down in reverse, so it must outlive the
 * windows that query through it. TfrmSampleStockQuery fills in the steps the base form leaves
 * open: columns, condition, loading, cell texts and opening a row. Its counters and list of
 * details let a test see which steps ran.
 */
#pragma once
// A real server on a temporary data folder, hosted in-process, with one account set whose goods
// table holds stock-like rows, and the client's data module logged in as "00000". Shared by the
// query window tests and the query window benchmark.
#include "forms/BaseQueryForm.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/NumberUtils.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "tests/support/NewSetCopy.h"
#include "wire/Channel.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <memory>

namespace queryfixture {

// Names the set both when it is copied into the data folder and when the client selects it, so the
// two cannot drift apart.
inline const QString kAccountSet = QStringLiteral("TovraQX0001");

// Goods: 00001 配件 {0000100001 机油, 0000100002 滤芯 {000010000200001 空气滤芯}}, 00002 轮胎,
// plus `extra` leaf goods under 00003 批量 when asked (the benchmark's 100,000 rows).
inline QString seedSql(int extra)
{
    // The root row '00000' already exists and is just updated. A SelfID is its parent's SelfID
    // plus five digits, which lets a prefix select a whole branch. NodeSum counts direct children,
    // so 0 marks goods and anything above a class; the root has 2, or 3 with the bulk class.
    QString sql = QStringLiteral(
        "UPDATE AAAAAFT SET NodeSum = %1, LongName = '商品资料' WHERE SelfID = '00000';"
        "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex, MinPackageQty, PriceRetail) VALUES "
        "('00001', '00000', 'C01', '配件', 2, 1, 0, 0),"
        "('0000100001', '00001', 'G001', '机油', 0, 2, 12, 35.5),"
        "('0000100002', '00001', 'C0102', '滤芯', 1, 2, 0, 0),"
        "('000010000200001', '0000100002', 'G002', '空气滤芯', 0, 3, 3, 48.25),"
        "('00002', '00000', 'G003', '轮胎', 0, 1, 7.5, 420);")
                      .arg(extra > 0 ? 3 : 2);
    // The last five digits of SelfID are i % 100000, so the ids stay distinct up to 100,000 rows;
    // row 100001 would repeat row 1. Row 1234 gets quantity 1234 % 97 = 70 and price 23.4. One arg
    // call fills the lowest marker, %1; a second one on this string could take the '%05d' and
    // '%06d' of printf for markers.
    if (extra > 0)
        sql += QStringLiteral("INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                              "VALUES ('00003', '00000', 'C03', '批量', %1, 1);").arg(extra) + QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex, MinPackageQty, PriceRetail) "
                   "SELECT '00003' || printf('%05d', i % 100000), '00003', 'B' || printf('%06d', i), '批量商品' || i, 0, 2, "
                   "i % 97, (i % 1000) / 10.0 FROM n;")
                   .arg(extra);
    return sql;
}

class ServerSession {
public:
    explicit ServerSession(int extraGoods = 0)
    {
        // Set before the server and the data module exist, so both start with the temporary folder
        // in place. The variable stays set after the session ends.
        qputenv("YCB_HOME", home.path().toUtf8());
        QString error;
        {
            // The block ends the life of db before the server opens the same folder. If the copy
            // or the seeding fails, seeded stays false and error keeps the reason.
            auto db = testsupport::CopyNewSet(data.path(), kAccountSet, QStringLiteral("测试账套"), &error);
            if (db)
                seeded = db->exec(seedSql(extraGoods), &error);
        }
        srv = std::make_unique<server::Server>(data.path());
        seedError = error;
        // The factory captures this and uses srv, so it must be cleared before srv goes away, as
        // the destructor does.
        SetEmbeddedServerFactory([this] { return srv->openInProcessSession(); });
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("本地计算机");
        {
            // A port nobody listens on, so that the connection falls back to the embedded server.
            QTcpServer probe;
            // Port 0 lets the system choose a free port. The probe closes at the end of the block,
            // and the number is then free again with nobody behind it.
            probe.listen(QHostAddress::LocalHost, 0);
            dm->ComConnect.Port = probe.serverPort();
        }
        SetAccountDBName(kAccountSet);
        LoginContext().UserID = QStringLiteral("00000");
        LoginContext().UserName = QStringLiteral("系统管理员");
        // The login is tried after a successful connection, and its result 0 means success.
        loggedIn = dm->Reconnect(false) && LoginOperator(QStringLiteral("00000"), QString()) == 0;
    }
    ~ServerSession()
    {
        // The client goes first, while its server still exists, then the factory and then the
        // server. The temporary folders are members and are removed after this body has run.
        dm.reset();
        SetEmbeddedServerFactory({});
        srv.reset();
    }
    // Tests must check this first, since the constructor reports failure through these flags
    // alone.
    bool ready() const { return seeded && loggedIn; }

    QTemporaryDir home;
    QTemporaryDir data;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;
    bool seeded = false;
    bool loggedIn = false;
    QString seedError;
};

// A stock query window: code, name, quantity, price and an amount the window computes itself,
// with the goods SelfID as a system column; asks for a period first.
class TfrmSampleStockQuery : public TfrmBaseQueryForm {
public:
    explicit TfrmSampleStockQuery(QWidget* parent = nullptr) : TfrmBaseQueryForm(parent)
    {
        // The base form calls this handler for a cell; the lambda passes the call on to the
        // FormatCell of this class.
        OnFormatCell = [this](int col, int row, bool& handled, const QString& text, double rate, const QString& unit) {
            FormatCell(col, row, handled, text, rate, unit);
        };
    }
    int loads = 0;
    int fills = 0;
    QStringList details; // rows opened for detail
    bool withTree = true;
    bool askPeriod = true;

    void DefineColumns() override
    {
        QueryOptions = qoAskCondition | qoClassTree;
        QueryTitle = QStringLiteral("库存状况");
        // Counts column 0, the row number, together with columns 1 to 6 defined below.
        DefColCount = 7;
        auto col = [this](int i, const char* caption, const char* field, TDataTypePro type) {
            Columns[size_t(i)].ColCaption = QString::fromUtf8(caption);
            Columns[size_t(i)].ColField = QString::fromUtf8(field);
            Columns[size_t(i)].ColDataType = type;
        };
        col(1, "编码", "CodeName", dpString);
        col(2, "名称", "LongName", dpString);
        col(3, "数量|库存数量", "MinPackageQty", dpQuantity);
        col(4, "单价", "PriceRetail", dpPrice);
        // Without a field name the base writes nothing here; FormatCell supplies the text.
        col(5, "金额", "", dpCurrency);
        col(6, "商品ID", "SelfID", dpString);
        Columns[6].ColSystem = true;
        // Link columns hold hidden values for each grid row. CanOpenRow reads the record number
        // from column 0, and the tests read the SelfID from column 1.
        LinkColCount = 3;
        LinkField[0] = QStringLiteral("RecNo");
        LinkField[1] = QStringLiteral("SelfID");
        LinkField[2] = QStringLiteral("IndexID");
        TfrmBaseQueryForm::DefineColumns();
        if (withTree)
            LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    }
    bool AskQueryCondition() override
    {
        // False means the user cancelled, and the window then opens without loading.
        return !askPeriod || SelectDateRange(QStringLiteral("请输入统计时间段"), StartDateText, EndDateText, false);
    }
    bool LoadData() override
    {
        ++loads;
        TfrmBaseQueryForm::LoadData();
        // The SQL is prepared on the server and its rows are pulled into QueryDataSet; a negative
        // result is a failure. ParentID and NodeSum are selected for the filter, and ordering by
        // SelfID puts a class before what lies under it.
        const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider2"), [] {
            return SrvPrepareSQL(QStringLiteral(
                "SELECT SelfID, ParentID, NodeSum, CodeName, LongName, IndexID, MinPackageQty, PriceRetail "
                "FROM AAAAAFT WHERE SelfID <> '00000' AND deleted = 0 ORDER BY SelfID"));
        });
        return r >= 0;
    }
    int FillGrid() override
    {
        ++fills;
        // The amount column reads three fields per row: look them up once per fill.
        fNodeSum = QueryDataSet.FindField(QStringLiteral("NodeSum"));
        fQty = QueryDataSet.FindField(QStringLiteral("MinPackageQty"));
        fPrice = QueryDataSet.FindField(QStringLiteral("PriceRetail"));
        // Must come after the lookups, because the base fill calls FormatCell, which reads these
        // pointers.
        return TfrmBaseQueryForm::FillGrid();
    }
    void FormatCell(int col, int row, bool& handled, const QString&, double, const QString&);
    bool CanOpenRow() override;
    void OpenRowDetail() override { details << QueryDataSet.FieldByName(QStringLiteral("LongName")).AsString(); }

private:
    // Point into QueryDataSet and are not owned here. They are null until the first fill or when
    // the field is missing.
    TField* fNodeSum = nullptr;
    TField* fQty = nullptr;
    TField* fPrice = nullptr;
};

inline void TfrmSampleStockQuery::FormatCell(int col, int row, bool& handled, const QString&, double,
                                             const QString&)
{
    // Leaves class rows alone: only goods, with NodeSum 0, get an amount. A missing field also
    // ends here before it is used.
    if (col != 5 || !fNodeSum || !fQty || !fPrice || fNodeSum->AsInteger() != 0)
        return;
    const double amount = fQty->AsFloat() * fPrice->AsFloat();
    MainGrid->SetGridCell(5, row, RoundByKindText(dkAmount, amount));
    // Tells the base that the cell is written. The tyre row gives 7.5 * 420 = 3150.
    handled = true;
}

inline bool TfrmSampleStockQuery::CanOpenRow()
{
    // An empty row has empty link text, which toInt turns into 0, so it is refused below. Record
    // numbers start at 1.
    const int recNo = MainGrid->LinkGrid()->Cells(0, MainGrid->Row()).toInt();
    if (recNo <= 0)
        return false;
    // OpenRowDetail reads the current record, so the dataset has to be moved to the clicked row
    // first.
    QueryDataSet.SetRecNo(recNo);
    return true;
}

} // namespace queryfixture
