// The serial, supervision code, batch, off-book and user report windows on the 100,000 posted
// lines, each opened as from its menu item: every purchased line carries one serial (90,000
// movements and live serials), every goods an off-book opening of one collection type, and a
// user report sums the purchase lines per goods. A serial list opens on its first rows with the
// count of the whole list, as the user sees it: the grid pulls the rest when a cell of it is read.
#include "bench/ReportsFixture.h"
#include "core/util/IniFile.h"
#include "queries/stock/StockPickers.h"
#include "queries/stock/uEditConditionInput.h"
#include "queries/stock/uEditWareBatTrack.h"
#include "queries/stock/uFilterQueryCondition.h"
#include "queries/stock/uQueryOutAccountStockChecked.h"
#include "queries/stock/uQuerySerialNo.h"
#include "queries/stock/uQueryStockReplace.h"
#include "queries/stock/uQueryWareBlockTrackpas.h"
#include "queries/stock/uQueryWareOrderNumber.h"
#include "queries/userreports/uQueryUserSelfDesign.h"
#include "server/store/Db.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>

#include <cstdio>

using namespace reportsbench;

namespace {

const QString kSerialBenchGoods = QStringLiteral("0000100001");

// The conditions from the first of the year, the filters and the batch goods as they come.
const bool serialAnswers = addDialogAnswer([](QDialog& d) {
    if (auto* c = dynamic_cast<TfrmEditConditionInput*>(&d)) {
        c->DT_Start->setDate(QDate(QDate::currentDate().year(), 1, 1));
        c->cbIn->setChecked(true);
        c->cbOut->setChecked(true);
        c->btnOK->click();
        return true;
    }
    if (auto* f = dynamic_cast<TfrmFilterQueryCondition*>(&d)) {
        f->B_OK->click();
        return true;
    }
    if (auto* b = dynamic_cast<TfrmEditWareBatTrack*>(&d)) {
        b->WarePick->Set(kSerialBenchGoods, QStringLiteral("商品0"));
        b->btnOk->click();
        return true;
    }
    return false;
});

// Serials, the collection type with its openings and the report file (written once; the
// fixture's file outlives a run).
bool setUpSerialData()
{
    Fixture& f = fixture();
    if (!f.ready())
        return false;
    QString error;
    auto db = store::Db::open(f.dbPath(), &error);
    // The full set brings its serials but no off-book stock: it gets the same collection type
    // with an opening of every goods.
    const QString serials = f.fullSet ? QString()
                                      : QStringLiteral(
                                            "DELETE FROM AAAAABP; DELETE FROM AAAAAEW;"
                                            "INSERT INTO AAAAABP(BillID, LineNumber, SerialNo, Tag, WareID, StockID, CompanyID, BillDate, BillType) "
                                            "SELECT BillID, BillDetailID, 'S' || BillDetailID, 1, WareID, StockID, CompanyID, Date, BillType FROM AAAAAAP;"
                                            "INSERT INTO AAAAAEW(SerialNo, WareID, StockID, CompanyID) SELECT 'S' || BillDetailID, WareID, StockID, CompanyID FROM AAAAAAP;");
    const bool ok =
        db
        && db->exec(QStringLiteral("BEGIN; DELETE FROM AAAAAEU; DELETE FROM AAAAADM WHERE SelfID = '00001';") + serials
                    + QStringLiteral(
                        "INSERT INTO AAAAADM(SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex, deleted) "
                        "VALUES('00001', '00000', 'T1', '代收货款', 0, 1, 0);"
                        "INSERT INTO AAAAAEU(WareID, ClientID, CompanyID, StockType, Quantity, ReferQuantity, SaveTag) "
                        "SELECT SelfID, '', '00001', '00001', 3, 0, '' FROM AAAAAFT WHERE IFNULL(NodeSum, 0) = 0 AND SelfID <> '00000';"
                        "COMMIT;"),
                    &error);
    if (!ok)
        fprintf(stderr, "serial set-up failed: %s\n", qPrintable(error));
    const QString folder = GetWorkstationFolder() + QStringLiteral("Design");
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("进货汇总.ini")));
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write("[算法]\nSQL0=SELECT WareID AS 商品, SUM(Quantity) AS 数量, SUM(SumTo) AS 金额 FROM AAAAAAP\n"
                                       "SQL1=GROUP BY WareID\n")
                                > 0;
    return ok && written;
}

bool serialDataReady() { return oncePerSet([] { return setUpSerialData(); }); }

template <typename Open>
void runSerialWindow(benchmark::State& state, Open open)
{
    if (!serialDataReady()) {
        state.SkipWithError("serial set-up failed");
        return;
    }
    runWindow(state, open);
}

template <typename W>
TfrmBaseQueryForm* newest()
{
    W* found = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<W*>(w); x && x->isVisible())
            found = x;
    return found;
}

} // namespace

// 库存序列号状况: the 90,000 serials in stock.
static void BM_StockSerials100k(benchmark::State& state)
{
    runSerialWindow(state, [] {
        ShowSerialNoStatus(454, 1, QString());
        return newest<TfrmQuerySerialNo>();
    });
}
YCB_REPORT_BENCHMARK(BM_StockSerials100k);

// 序列号跟踪查询: the year's 90,000 movements with their bills.
static void BM_SerialTracking100k(benchmark::State& state)
{
    runSerialWindow(state, [] {
        ShowSerialNoStatus(454, 2, QString());
        return newest<TfrmQuerySerialNo>();
    });
}
YCB_REPORT_BENCHMARK(BM_SerialTracking100k);

// 上传单据到监管网: the year's 90,000 codes not yet uploaded, each row checked.
static void BM_SupervisionCodes100k(benchmark::State& state)
{
    runSerialWindow(state, [] {
        ShowSerialNoStatus(454, 5, QString());
        return newest<TfrmQuerySerialNo>();
    });
}
YCB_REPORT_BENCHMARK(BM_SupervisionCodes100k);

// 商品序列号查询: every serial record of the company.
static void BM_GoodsSerialInquiry100k(benchmark::State& state)
{
    runSerialWindow(state, [] {
        ShowWareSerialNo(454, 2, QString());
        return newest<TfrmQueryWareOrderNumber>();
    });
}
YCB_REPORT_BENCHMARK(BM_GoodsSerialInquiry100k);

// 库存商品批次跟踪: the lines of one goods among the 100,000.
static void BM_BatchTracking100k(benchmark::State& state)
{
    runSerialWindow(state, [] {
        ShowWareBlockTrack(440, QString());
        return newest<TfrmQueryWareBlockTrack>();
    });
}
YCB_REPORT_BENCHMARK(BM_BatchTracking100k);

// 账外库存状况: 10,000 goods of one collection type with their classes, the root level shown.
static void BM_OffBookStock100k(benchmark::State& state)
{
    runSerialWindow(state, [] {
        ShowOffBookStock(448, QStringLiteral("REPLACE"), QString());
        return newest<TfrmQueryStockReplace>();
    });
}
YCB_REPORT_BENCHMARK(BM_OffBookStock100k);

// 库存列表 of the off-book stock: the check list of the whole stock.
static void BM_OffBookCheckList100k(benchmark::State& state)
{
    runSerialWindow(state, [] {
        ShowOffBookStockCheck(QString(), QString(), QStringLiteral("00001"), QString(), 9, QStringLiteral("00001"));
        return newest<TfrmQueryOutAccountStockChecked>();
    });
}
YCB_REPORT_BENCHMARK(BM_OffBookCheckList100k);

// A user report summing the 90,000 purchase lines per goods.
static void BM_UserReport100k(benchmark::State& state)
{
    runSerialWindow(state, [] {
        ShowUserDefinedReport(1200, QString(), QStringLiteral("进货汇总"), QStringLiteral("Design"));
        return newest<TfrmQueryUserSelfDesign>();
    });
}
YCB_REPORT_BENCHMARK(BM_UserReport100k);
