// The workshop's first job, by keys and clicks from the menus after the first day: the new set's
// account kinds are listed, a car series goes into 辅助资料, a mechanic, a vehicle with a lettered
// plate and a repair item with its hours per series are added; the car is received (接车登记),
// its order takes the item and a part of the first day's goods from warehouse 01, the item is
// dispatched, and the order is completed, settled and cashed; the completed cars and the
// lost-client analysis list it, the stock report shows the part gone and the cash account the
// money taken.
#include "NewcomerDriver.h"
#include "WeekStages.h"

#include "bills/journal/uFilterFnostrum.h"
#include "bills/journal/uQueryFareCourse.h"
#include "controls/edit/ExComboBox.h"
#include "masterdata/select/uSelectBasic.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/receivables/uQueryAccountSubject.h"
#include "repair/AuxData_QX.h"
#include "repair/BasicInfoCar_QX.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/BasicInfoRepair_QX.h"
#include "repair/InsureVisit_QX.h"
#include "repair/MaintBatch_QX.h"
#include "repair/RepairPicker_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairReception_QX.h"
#include "repair/queries/uQueryAllotQuantityStat_QX.h"
#include "repair/queries/uQueryBillStepCar_QX.h"
#include "repair/queries/uQueryRepairList_QX.h"
#include "repair/queries/uQueryWorkshopLists_QX.h"
#include "repair/queries/uSimpleSelectForm_QX.h"
#include "repair/tests/RepairMenuSteps.h"
#include "repair/workshop/BillManage_QX.h"
#include "repair/workshop/Bill_QP_StockChange.h"
#include "tests/support/MouseGestures.h"

#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace newcomer {

namespace {

using repairtest::pickRow;

// The record form of the list in front: its fields typed in order, Enter between them.
Script auxRecord(NewcomerDriver& d, const QStringList& values)
{
    return [&d, values](QDialog& dlg) {
        ASSERT_NO_FATAL_FAILURE(activate(dlg));
        for (const QString& v : values) {
            d.keys(v);
            d.key(Qt::Key_Return);
        }
        click(child<QPushButton>(dlg, "Ok_Button"));
    };
}

// 辅助资料 takes a car series; the vehicle and repair-item drop-downs offer it.
void carSeries(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_604"));
    auto* aux = d.lastWindow<TfrmSimpleBasicInfo>();
    ASSERT_TRUE(aux);
    QApplication::processEvents();
    ASSERT_EQ(aux->CurrentTable(), QStringLiteral("CarClassInfo"));
    d.scripts.push_back(auxRecord(d, {QStringLiteral("DZ"), QStringLiteral("大众")}));
    d.scripts.push_back(d.cancel());
    clickTool(*aux, aux->tbAdd);
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    ASSERT_EQ(aux->RecordCount(), 1);
    EXPECT_EQ(aux->MainGrid->GetGridCell(2, 1), QStringLiteral("大众"));
    aux->parentWidget()->close();
}

// A vehicle: the plate typed key by key, its series and the owner picked from the partners.
void vehicle(NewcomerDriver& d, const QString& plate)
{
    ASSERT_NO_FATAL_FAILURE(repairtest::addVehicle(d, plate, QStringLiteral("张先生"), [&d](TfrmBasicInfoCar_QX& f) {
        // Its series from the drop-down, which the order's hours follow: a double click on the
        // cell opens it, a double click on a row takes that row.
        ASSERT_NO_FATAL_FAILURE(typeCell(d, *f.BasicGrid1, 1, 16, QString()));
        auto* combo = qobject_cast<TExComboBox*>(QApplication::focusWidget());
        ASSERT_TRUE(combo) << "the cell's drop-down box takes the keys";
        testsupport::DoubleClick(combo, combo->rect().center());
        ASSERT_TRUE(combo->Dropped());
        TStringExGrid* rows = combo->GetDropGrid();
        const int name = rows->GetColByColName(combo->ColText);
        ASSERT_GE(name, 0);
        ASSERT_EQ(rows->Cells(name, 1), QStringLiteral("大众"));
        testsupport::DoubleClick(rows->viewport(), rows->CellRect(name, 1).center());
        EXPECT_FALSE(combo->Dropped());
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(f.BasicGrid1, 16), QStringLiteral("大众"));
    }));
}

// A repair item with its hours for the series, booked to 维修收入.
void repairItem(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_0201"));
    auto* items = d.lastWindow<TfrmBasicInfo_QX>();
    ASSERT_TRUE(items);
    d.scripts.push_back([&d](QDialog& dlg) {
        auto& f = static_cast<TfrmBasicInfoRepair_QX&>(dlg);
        ASSERT_NO_FATAL_FAILURE(activate(dlg));
        fill(f.edtItemNO, QStringLiteral("J01"));
        fill(f.edtItemName, QStringLiteral("换机油"));
        // The series from its drop-down: typing opens it on the matching rows, Enter takes one.
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*f.gridRepair, 3, 1));
        ASSERT_NO_FATAL_FAILURE(typeCell(d, *f.gridRepair, 1, 1, QStringLiteral("大")));
        d.key(Qt::Key_Return);
        EXPECT_EQ(f.gridRepair->GetGridCell(1, 1), QStringLiteral("大众"));
        ASSERT_NO_FATAL_FAILURE(typeCell(d, *f.gridRepair, 2, 1, QStringLiteral("1.5")));
        d.key(Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(typeCell(d, *f.gridRepair, 7, 1, QStringLiteral("80")));
        d.key(Qt::Key_Return);
        EXPECT_EQ(f.gridRepair->GetGridCell(2, 1), QStringLiteral("1.5"));
        // Priced by the hour (the series sets it so): the amount shows, hours × price.
        EXPECT_DOUBLE_EQ(ParseFloat(f.gridRepair->GetGridCell(8, 1)), 1.5 * 80) << f.gridRepair->GetGridCell(8, 1).toStdString();
        // The income account from its picker, opened by a double click on the field.
        d.scripts.push_front(pickRow(QStringLiteral("维修收入")));
        QTest::mouseDClick(f.edtAccountId, Qt::LeftButton);
        EXPECT_FALSE(f.AccountID.isEmpty());
        click(f.Ok_Button);
    });
    d.scripts.push_back(d.cancel());
    clickTool(*items, items->tbAdd);
    EXPECT_TRUE(d.scripts.empty()) << d.messages.join(u'|').toStdString();
    d.scripts.clear();
    ASSERT_EQ(items->RecordCount(), 1);
    items->parentWidget()->close();
}



} // namespace

QStringList readSet(NewcomerDriver& d, const QString& sql, const QString& set)
{
    QStringList rows;
    sqlite3* db = nullptr;
    const QByteArray path = QDir(d.home.path()).filePath(QStringLiteral("data/%1.db").arg(set)).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "the set's file did not open: " << path.constData();
        sqlite3_close(db);
        return rows;
    }
    // The server may hold the file's WAL lock for a moment (a checkpoint): wait for it rather
    // than read nothing.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cols;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            rows << cols.join(QLatin1Char('|'));
        }
        if (rc != SQLITE_DONE)
            ADD_FAILURE() << "reading the set: " << sqlite3_errmsg(db);
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

namespace {

// A list's menu item whose condition dialog comes first: its conditions taken as it offers them.
void menuWithConditions(NewcomerDriver& d, const char* item)
{
    d.scripts.push_back([](QDialog& dlg) {
        auto* conditions = qobject_cast<TfrmSimpleSelect_QX*>(&dlg);
        ASSERT_TRUE(conditions) << dlg.metaObject()->className();
        click(conditions->btnOk);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu(item));
    EXPECT_TRUE(d.scripts.empty()) << item;
    d.scripts.clear();
}

// A step dialog: each of its people buttons picks the mechanic, then 确定.
Script stepDialog(NewcomerDriver& d, const QString& title, const QString& person)
{
    return [&d, title, person](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), title);
        for (QToolButton* b : dlg.findChildren<QToolButton*>()) {
            if (!b->isEnabled() || !b->isVisible())
                continue;
            d.scripts.push_front(pickRow(person));
            click(b);
        }
        click(child<QPushButton>(dlg, "btnOK"));
    };
}

// The row-command menu of a grid row, opened by the right button, and its item clicked.
void rowCommand(TStringExGrid& g, int col, int row, const QString& item)
{
    const QRect r = g.CellRect(col, row);
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
    QContextMenuEvent e(QContextMenuEvent::Mouse, r.center(), g.viewport()->mapToGlobal(r.center()));
    QApplication::sendEvent(g.viewport(), &e);
    QApplication::processEvents();
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    ASSERT_TRUE(menu) << "no row-command menu";
    for (QAction* a : menu->actions())
        if (a->text() == item && a->isVisible()) {
            ASSERT_TRUE(a->isEnabled()) << item.toStdString();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            QApplication::processEvents();
            return;
        }
    menu->hide();
    ADD_FAILURE() << "no menu item " << item.toStdString();
}

// 车间管理 ▸ 领料 for the order in the workshop: the issue starts with the part the order still
// needs; the warehouse and the salesperson typed, 审核 posts it, and the board's 领用配件 shows it.
void issueRequiredParts(NewcomerDriver& d, int orderId)
{
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_2006"));
    auto* board = d.lastWindow<TfrmBillManage_QX>();
    ASSERT_TRUE(board);
    QApplication::processEvents();
    ASSERT_EQ(board->BillID, orderId) << d.messages.join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(click(board->btnPartGet));
    auto* issue = d.lastWindow<TfrmBill_QP_StockChange>();
    ASSERT_TRUE(issue);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(issue->parentWidget()));
    EXPECT_EQ(issue->windowTitle(), QStringLiteral("汽配维修出库单"));
    EXPECT_EQ(issue->Cell(stcol::Code, 1), QStringLiteral("P01"));
    EXPECT_DOUBLE_EQ(ParseFloat(issue->Cell(stcol::Qty, 1)), 1);
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(issue->stock_edit, QStringLiteral("01")));
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(issue->HeadValue(QStringLiteral("Person")), QStringLiteral("E01")));
    EXPECT_EQ(issue->HeadValue(QStringLiteral("Person"))->text(), QStringLiteral("李师傅"));
    QWidget* button = nullptr;
    for (QObject* o : issue->tbSave->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != issue && !qobject_cast<QMenu*>(w))
            button = w;
    const int before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(click(button));
    EXPECT_EQ(d.messages.mid(before), QStringList());
    QApplication::processEvents();
    if (issue && issue->parentWidget())
        issue->parentWidget()->close();
    // The board shows the order's parts again: the one on the order and the one issued.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !board->PartGrid->GetGridCell(1, 2).isEmpty(); }, 10000));
    EXPECT_EQ(board->PartGrid->GetGridCell(1, 2), QStringLiteral("P01"));
    board->parentWidget()->close();
}

// 代办保险: a policy for the car with its people and insurer picked, then settled with the client;
// 维修回访规则: a rule of the service type; 过户: the car passes to another owner.
void insuranceVisitsAndTransfer(NewcomerDriver& d, const QString& plate)
{
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_0207"));
    auto* policies = d.lastWindow<TfrmBasicInfo_QX>();
    ASSERT_TRUE(policies);
    EXPECT_EQ(policies->RecordCount(), 0);
    const auto picked = [&d](TStringExGrid& g, int row, const QString& name) {
        d.scripts.push_front(pickRow(name));
        ASSERT_NO_FATAL_FAILURE(typeCell(d, g, 1, row, QString()));
        d.key(Qt::Key_Return);
        ASSERT_EQ(TfrmBasicInfoSheet_QX::Value(&g, row), name);
    };
    d.scripts.push_back([&d, plate, picked](QDialog& dlg) {
        auto& f = static_cast<TfrmBasicInfoInsure_QX&>(dlg);
        ASSERT_NO_FATAL_FAILURE(activate(dlg));
        ASSERT_NO_FATAL_FAILURE(typeCell(d, *f.Insure_Grid1, 1, 2, QStringLiteral("商业险")));
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*f.Insure_Grid1, 1, 1));
        EXPECT_EQ(f.Value(2), QStringLiteral("商业险"));
        // The car by a pick on its owner's row; its plate comes along.
        d.scripts.push_front(pickRow(plate));
        ASSERT_NO_FATAL_FAILURE(typeCell(d, *f.Insure_Grid1, 1, 3, QString()));
        d.key(Qt::Key_Return);
        EXPECT_EQ(f.Value(7), plate);
        ASSERT_NO_FATAL_FAILURE(picked(*f.Insure_Grid1, 5, QStringLiteral("张先生")));
        ASSERT_NO_FATAL_FAILURE(typeCell(d, *f.Insure_Grid2, 1, 1, QStringLiteral("950")));
        ASSERT_NO_FATAL_FAILURE(picked(*f.Insure_Grid2, 20, QStringLiteral("恒通配件")));
        EXPECT_EQ(TfrmBasicInfoSheet_QX::Value(f.Insure_Grid2, 13), QStringLiteral("950"));
        ASSERT_NO_FATAL_FAILURE(picked(*f.Insure_Grid3, 13, QStringLiteral("李师傅")));
        click(f.Ok_Button);
    });
    d.scripts.push_back(d.cancel());
    ASSERT_NO_FATAL_FAILURE(clickTool(*policies, policies->tbAdd));
    EXPECT_TRUE(d.scripts.empty()) << d.messages.join(u'|').toStdString();
    d.scripts.clear();
    ASSERT_EQ(policies->RecordCount(), 1);
    EXPECT_EQ(policies->Cell(QStringLiteral("CarPlateNo"), 1), plate);
    EXPECT_EQ(policies->Cell(QStringLiteral("InsureName"), 1), QStringLiteral("恒通配件"));
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*policies->MainGrid, 2, 1));
    ASSERT_NO_FATAL_FAILURE(clickTool(*policies, policies->tbAnalyse));
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT CCheckOutDate || '|' || InsureSumTo FROM AAAABZM")),
              QStringList{QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("|950.0")});
    policies->parentWidget()->close();

    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_6015"));
    auto* rules = d.lastWindow<TfrmBasicInfo_QX>();
    ASSERT_TRUE(rules);
    d.scripts.push_back([&d](QDialog& dlg) {
        auto& f = static_cast<TfrmBasicInfoBackVisitRule_QX&>(dlg);
        ASSERT_NO_FATAL_FAILURE(activate(dlg));
        ASSERT_NO_FATAL_FAILURE(typeCell(d, *f.ReturnVisit_Grid1, 1, 1, QStringLiteral("7")));
        ASSERT_NO_FATAL_FAILURE(typeCell(d, *f.ReturnVisit_Grid1, 1, 2, QStringLiteral("车况如何？")));
        ASSERT_NO_FATAL_FAILURE(typeCell(d, *f.ReturnVisit_Grid2, 1, 1, QStringLiteral("保养")));
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*f.ReturnVisit_Grid2, 1, 2));
        click(f.Ok_Button);
    });
    d.scripts.push_back(d.cancel());
    ASSERT_NO_FATAL_FAILURE(clickTool(*rules, rules->tbAdd));
    EXPECT_TRUE(d.scripts.empty()) << d.messages.join(u'|').toStdString();
    d.scripts.clear();
    ASSERT_EQ(rules->RecordCount(), 1);
    EXPECT_EQ(rules->Cell(QStringLiteral("VisitContent01"), 1), QStringLiteral("车况如何？"));
    rules->parentWidget()->close();

    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_0001"));
    auto* cars = d.lastWindow<TfrmBasicInfo_QX>();
    ASSERT_TRUE(cars);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*cars->MainGrid, 2, 1));
    d.scripts.push_back([&d, plate, picked](QDialog& dlg) {
        auto& f = static_cast<TfrmBasicInfoCarOwnerChange_QX&>(dlg);
        ASSERT_NO_FATAL_FAILURE(activate(dlg));
        EXPECT_EQ(f.Value(4), plate);
        ASSERT_NO_FATAL_FAILURE(picked(*f.MainGrid, 1, QStringLiteral("恒通配件")));
        // The date cell's editor offers today.
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*f.MainGrid, 1, 5));
        QApplication::processEvents();
        EXPECT_FALSE(f.Value(5).isEmpty());
        click(f.Ok_Button);
    });
    ASSERT_NO_FATAL_FAILURE(clickTool(*cars, cars->tbClient));
    EXPECT_TRUE(d.scripts.empty()) << d.messages.join(u'|').toStdString();
    d.scripts.clear();
    EXPECT_EQ(cars->Cell(QStringLiteral("cLongName"), 1), QStringLiteral("恒通配件"));
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT FSaleMasterName || '|' || FSaleMasterCert || '|' || FSaleDate FROM AAAABZI "
                                        "WHERE LongName = '%1'").arg(plate)),
              QStringList{QStringLiteral("张先生|") + plate + QLatin1Char('|') + QDate::currentDate().toString(Qt::ISODate)});
    cars->parentWidget()->close();
}

// 打印 of the cashed order, whichever page is in front: the PDF holds its item and both parts
// issued to it at their prices, and every value its item and parts grids show, each whole.
void printOrder(NewcomerDriver& d, TfrmBill_QX_Repair& order, double labour, double partPrice, double issuedPrice)
{
    const int before = int(d.pdfs.size());
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(clickTool(order, order.tbPrint));
    ASSERT_TRUE(QTest::qWaitFor([&] { return int(d.pdfs.size()) > before && QFile::exists(d.pdfs.last()); }, 20000))
        << "no PDF came: " << d.messages.join(u'|').toStdString();
    const QString text = pdfText(d.pdfs.last());
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const auto hasNumber = [&words](double v) {
        return std::any_of(words.begin(), words.end(), [v](const QString& w) {
            bool ok = false;
            const double n = w.toDouble(&ok);
            return ok && std::abs(n - v) < 1e-9;
        });
    };
    for (const QString& w : {QStringLiteral("J01"), QStringLiteral("换机油"), QStringLiteral("P01"), QStringLiteral("机油滤清器")})
        EXPECT_TRUE(words.contains(w)) << "the order's print lacks " << w.toStdString() << ":\n" << text.toStdString();
    for (double v : {labour, partPrice, issuedPrice})
        EXPECT_TRUE(hasNumber(v)) << "the order's print lacks " << v << ":\n" << text.toStdString();
    int values = 0;
    for (TStringExGrid* g : {order.Grid(rgRepairItems), order.Grid(rgIssuedParts)})
        for (int r = 1; r < g->RowCount() && !g->GetGridCell(1, r).isEmpty(); ++r)
            for (int c = 1; c < g->ColCount(); ++c) {
                const QString v = g->Cells(c, r).trimmed();
                if (v.isEmpty() || g->GetColWidths(c) <= 0 || v.contains(QLatin1Char(' ')))
                    continue;
                ++values;
                EXPECT_TRUE(words.contains(v)) << "the order's print cut or lacks " << v.toStdString() << " (" << g->objectName().toStdString()
                                               << " row " << r << ", column " << c << ")";
            }
    EXPECT_GT(values, 8);
    // Under the items and under the parts stand the totals their footers show: the labour of
    // the item and the two parts' amounts.
    QProcess layout;
    layout.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), d.pdfs.last(), QStringLiteral("-")});
    ASSERT_TRUE(layout.waitForFinished(30000));
    std::vector<std::vector<double>> totals;
    for (const QString& line : QString::fromUtf8(layout.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QStringLiteral("合")))
            continue;
        totals.emplace_back();
        for (const QString& w : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double n = w.toDouble(&ok);
            if (ok)
                totals.back().push_back(n);
        }
    }
    const auto onALine = [&totals](double v) {
        return std::any_of(totals.begin(), totals.end(), [v](const std::vector<double>& line) {
            return std::any_of(line.begin(), line.end(), [v](double n) { return std::abs(n - v) < 1e-9; });
        });
    };
    ASSERT_EQ(totals.size(), 2u) << "a totals line under the items and one under the parts:\n" << text.toStdString();
    EXPECT_TRUE(onALine(labour)) << "the items' total labour " << labour << ":\n" << text.toStdString();
    EXPECT_TRUE(onALine(partPrice + issuedPrice)) << "the parts' total " << partPrice + issuedPrice;
}

} // namespace

void WeekRepair(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    // The account kinds the settlement books to are there in a new set.
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_0204"));
    auto* kinds = d.lastWindow<TfrmBasicInfo_QX>();
    ASSERT_TRUE(kinds);
    EXPECT_EQ(kinds->RecordCount(), 4);
    kinds->parentWidget()->close();

    ASSERT_NO_FATAL_FAILURE(carSeries(d));
    // The mechanic who receives and repairs the car.
    ASSERT_NO_FATAL_FAILURE(d.addRecords("menu_bz_12", {d.saveRecord({{"EditFull", QStringLiteral("李师傅")},
                                                                     {"EditCode", QStringLiteral("E01")}})}));
    const QString plate = QStringLiteral("粤B12345");
    const double hours = 1.5, hourPrice = 80, partPrice = 30, neededPrice = 45;
    ASSERT_NO_FATAL_FAILURE(vehicle(d, plate));
    ASSERT_NO_FATAL_FAILURE(repairItem(d));

    // 接车登记: the car by its plate, the mileage and the receiver.
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_200A"));
    auto* order = d.lastWindow<TfrmBill_QX_Repair>();
    ASSERT_TRUE(order);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(order->parentWidget()));
    ASSERT_EQ(order->EditState, 1);
    const auto header = [&](int tag, const QString& text, bool enter) {
        auto* e = qobject_cast<QLineEdit*>(order->HeaderControl(tag));
        ASSERT_TRUE(e) << tag;
        ASSERT_NO_FATAL_FAILURE(activate(*d.main));
        fill(e, text);
        if (enter)
            QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
    };
    ASSERT_NO_FATAL_FAILURE(header(1002, plate, true));
    ASSERT_GT(order->Master.CarID, 0) << d.messages.join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(header(1013, QStringLiteral("12000"), false));
    d.scripts.push_back(pickRow(QStringLiteral("李师傅")));
    ASSERT_NO_FATAL_FAILURE(header(1018, QStringLiteral("李师傅"), true));
    EXPECT_FALSE(order->Master.PersonID.isEmpty());
    d.scripts.clear();

    // The repair item and a part of warehouse 01.
    TStringExGrid* itemGrid = order->Grid(rgRepairItems);
    TStringExGrid* partGrid = order->Grid(rgIssuedParts);
    ASSERT_TRUE(itemGrid && partGrid);
    const auto showPage = [&](TStringExGrid* g) {
        QTabBar* tabs = order->PageDetail->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(order->PageDetail->indexOf(g->parentWidget())).center());
        QApplication::processEvents();
    };
    showPage(itemGrid);
    ASSERT_NO_FATAL_FAILURE(typeCell(d, *itemGrid, itemGrid->GetColByColIndex(1), 1, QStringLiteral("J01")));
    d.key(Qt::Key_Return);
    EXPECT_EQ(itemGrid->GetGridCell(2, 1), QStringLiteral("换机油")) << d.messages.join(u'|').toStdString();
    EXPECT_EQ(itemGrid->GetGridCell(4, 1), QStringLiteral("客户")) << "the customer's account kind came with the item";
    showPage(partGrid);
    d.scripts.push_back(pickRow(QStringLiteral("主仓库")));
    ASSERT_NO_FATAL_FAILURE(typeCell(d, *partGrid, partGrid->GetColByColIndex(5), 1, QString()));
    d.key(Qt::Key_Return);
    d.scripts.clear();
    ASSERT_NO_FATAL_FAILURE(typeCell(d, *partGrid, partGrid->GetColByColIndex(1), 1, QStringLiteral("P01")));
    d.key(Qt::Key_Return);
    EXPECT_EQ(partGrid->GetGridCell(2, 1), QStringLiteral("机油滤清器"));
    ASSERT_NO_FATAL_FAILURE(typeCell(d, *partGrid, partGrid->GetColByColIndex(14), 1, QStringLiteral("1")));
    d.key(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(typeCell(d, *partGrid, partGrid->GetColByColIndex(15), 1, QStringLiteral("30")));
    d.key(Qt::Key_Return);
    // The job needs two filters at its price: the one on the order, and one for the workshop to issue.
    TStringExGrid* needGrid = order->Grid(rgRequiredParts);
    ASSERT_TRUE(needGrid);
    showPage(needGrid);
    ASSERT_NO_FATAL_FAILURE(typeCell(d, *needGrid, needGrid->GetColByColIndex(1), 1, QStringLiteral("P01")));
    d.key(Qt::Key_Return);
    EXPECT_EQ(needGrid->GetGridCell(2, 1), QStringLiteral("机油滤清器"));
    ASSERT_NO_FATAL_FAILURE(typeCell(d, *needGrid, needGrid->GetColByColIndex(10), 1, QStringLiteral("2")));
    d.key(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(typeCell(d, *needGrid, needGrid->GetColByColIndex(11), 1, QString::number(neededPrice)));
    d.key(Qt::Key_Return);

    // Saved as a work order.
    d.scripts.push_back([](QDialog& dlg) {
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("确定(&S)"))
                click(b);
    });
    int before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickTool(*order, order->tbSave));
    EXPECT_EQ(d.messages.mid(before), QStringList());
    d.scripts.clear();
    ASSERT_GT(order->BillID, 0);
    EXPECT_EQ(order->EditState, 0);
    EXPECT_EQ(order->GetBillStatus(), 2);

    // Dispatched: the item goes to the mechanic through 维修派工, and the order is saved again.
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(clickTool(*order, order->tbEdit));
    ASSERT_EQ(order->EditState, 1);
    showPage(itemGrid);
    d.scripts.push_back([&d](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("维修派工"));
        d.scripts.push_front(pickRow(QStringLiteral("李师傅")));
        auto* worker = child<QLineEdit>(dlg, "edtWork1");
        ASSERT_TRUE(worker);
        QTest::mouseDClick(worker, Qt::LeftButton);
        EXPECT_EQ(worker->text(), QStringLiteral("李师傅"));
        click(child<QPushButton>(dlg, "btnOK"));
    });
    ASSERT_NO_FATAL_FAILURE(rowCommand(*itemGrid, itemGrid->GetColByColIndex(2), 1, QStringLiteral("维修派工")));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickTool(*order, order->tbSave));
    EXPECT_EQ(d.messages.mid(before), QStringList());
    EXPECT_EQ(order->EditState, 0);

    // 车间管理 ▸ 领料: the issue for the order comes with the part it needs and is posted.
    ASSERT_NO_FATAL_FAILURE(issueRequiredParts(d, order->BillID));

    // Completed, settled and paid in cash, each by its dialog.
    d.scripts.push_back(stepDialog(d, QStringLiteral("完工资料"), QStringLiteral("李师傅")));
    before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickTool(*order, order->tbOver));
    EXPECT_EQ(d.messages.mid(before), (QStringList{QStringLiteral("本单项目是否全部完工？"), QStringLiteral("工单完工成功！")}));
    EXPECT_EQ(order->GetBillStatus(), 3);
    // 完工结算 lists the completed car with what it comes to before it is settled.
    {
        ASSERT_NO_FATAL_FAILURE(activate(*d.main));
        ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_200C"));
        auto* toSettle = d.lastWindow<TfrmQueryBillStepCar_QX>();
        ASSERT_TRUE(toSettle);
        QApplication::processEvents();
        int row = 0;
        for (int r = 1; r < toSettle->MainGrid->RowCount() && row == 0; ++r)
            if (toSettle->MainGrid->GetGridCell(1, r) == order->Master.Number)
                row = r;
        ASSERT_GT(row, 0) << order->Master.Number.toStdString();
        const auto shown = [&](int col) { return ParseFloat(toSettle->MainGrid->GetGridCell(col, row)); };
        EXPECT_DOUBLE_EQ(shown(15), hours * hourPrice) << "合计工时金额";
        EXPECT_DOUBLE_EQ(shown(17), partPrice + neededPrice) << "合计零件费";
        EXPECT_DOUBLE_EQ(shown(13), hours * hourPrice + partPrice + neededPrice) << "合计总金额";
        toSettle->parentWidget()->close();
        d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(order->parentWidget()));
    }
    QString shownParts, shownTotal;
    d.scripts.push_back([&d, &shownParts, &shownTotal](QDialog& dlg) {
        if (auto* e = dlg.findChild<QLineEdit*>(QStringLiteral("edtPartSumTo")))
            shownParts = e->text();
        if (auto* e = dlg.findChild<QLineEdit*>(QStringLiteral("edtSumTo")))
            shownTotal = e->text();
        stepDialog(d, QStringLiteral("结算操作框"), QStringLiteral("李师傅"))(dlg);
    });
    d.scripts.push_back([](QDialog& dlg) {
        for (QRadioButton* r : dlg.findChildren<QRadioButton*>())
            if (r->text() == QStringLiteral("(&3)退出"))
                click(r);
        click(child<QPushButton>(dlg, "btnOK"));
    });
    before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickTool(*order, order->tbSettle));
    EXPECT_EQ(d.messages.mid(before), QStringList());
    ASSERT_EQ(order->GetBillStatus(), 5);
    // The customer pays the hours of the series, the part on the order and the part issued.
    const double parts = partPrice + neededPrice;
    EXPECT_DOUBLE_EQ(ParseFloat(shownParts), parts) << shownParts.toStdString();
    EXPECT_DOUBLE_EQ(ParseFloat(shownTotal), hours * hourPrice + parts) << shownTotal.toStdString();
    const double due = order->Master.CSumTo;
    EXPECT_NEAR(due, hours * hourPrice + parts, 1e-6) << "the hours of the series and the parts";
    d.scripts.push_back(stepDialog(d, QStringLiteral("收银操作框I"), QStringLiteral("李师傅")));
    // Not released yet.
    d.answers.insert(QStringLiteral("收银完成,现在出厂吗？"), QStringLiteral("mycancel"));
    ASSERT_NO_FATAL_FAILURE(clickTool(*order, order->tbPay));
    EXPECT_EQ(order->GetBillStatus(), 7) << d.messages.join(u'|').toStdString();
    d.scripts.clear();
    ASSERT_NO_FATAL_FAILURE(printOrder(d, *order, hours * hourPrice, partPrice, neededPrice));
    // The order's window goes once closed; its number stays for the journal below.
    const qint64 billId = order->BillID;
    const QString orderNumber = order->Master.Number;
    order->parentWidget()->close();

    // 经营历程 names the order as the workshop does.
    d.scripts.push_back([](QDialog& dlg) {
        auto* filter = qobject_cast<TfrmFilterFnostrum*>(&dlg);
        ASSERT_TRUE(filter) << dlg.metaObject()->className();
        click(filter->btnOk);
    });
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_27"));
    d.scripts.clear();
    auto* journal = d.lastWindow<TfrmQueryFareCourse>();
    ASSERT_TRUE(journal);
    QStringList journalTypes;
    for (int r = 1; r < journal->MainGrid->RowCount(); ++r)
        if (journal->MainGrid->GetGridCell(3, r) == orderNumber)
            journalTypes << journal->MainGrid->GetGridCell(4, r);
    EXPECT_FALSE(journalTypes.isEmpty()) << orderNumber.toStdString();
    for (const QString& t : journalTypes)
        EXPECT_EQ(t, QStringLiteral("汽修接车单"));
    journal->parentWidget()->close();

    // The workshop's lists find the order: among the completed cars, and its car come today once
    // in the lost-client analysis.
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(menuWithConditions(d, "menu_qx_5102"));
    auto* completed = d.lastWindow<TfrmQueryCheckOver_QX>();
    ASSERT_TRUE(completed);
    QApplication::processEvents();
    EXPECT_EQ(completed->MainGrid->GetGridCell(2, 1), plate) << d.messages.join(u'|').toStdString();
    EXPECT_TRUE(completed->MainGrid->GetGridCell(2, 2).isEmpty());
    completed->parentWidget()->close();
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_6013"));
    auto* lost = d.lastWindow<TfrmQueryRepairListNotInFact_QX>();
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->MainGrid->GetGridCell(4, 1).isEmpty()) << "nothing before the analysis";
    ASSERT_NO_FATAL_FAILURE(clickTool(*lost, lost->ToolItem(QStringLiteral("tbAnalyse"))));
    EXPECT_EQ(lost->MainGrid->GetGridCell(4, 1), plate) << d.messages.join(u'|').toStdString();
    EXPECT_EQ(lost->MainGrid->GetGridCell(7, 1), QStringLiteral("0"));
    EXPECT_EQ(lost->MainGrid->GetGridCell(11, 1), QStringLiteral("1"));
    lost->parentWidget()->close();

    // The part left the stock: 6 after the first day, one issued.
    ASSERT_NO_FATAL_FAILURE(activate(*d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_50"));
    auto* report = d.lastWindow<TfrmQueryStockWare>();
    ASSERT_TRUE(report);
    QHash<QString, double> stock;
    for (const TStockStatusRow& r : StockStatusRows(*report))
        if (!r.IsClass)
            stock.insert(r.Cell(swName), r.Quantity());
    EXPECT_EQ(stock.value(QStringLiteral("机油滤清器"), -1), 4) << "6 after the first day, one on the order, one issued";
    EXPECT_EQ(stock.value(QStringLiteral("刹车片"), -1), 14);

    // 单车利润统计: the order's parts at what the customer paid for them and at their cost, the
    // first day's purchase price of the two filters.
    const double partsCost = 2 * 8.0;
    ASSERT_NO_FATAL_FAILURE(menuWithConditions(d, "menu_qx_5218"));
    auto* gain = d.lastWindow<TfrmQueryEachBillGainStat_QX>();
    ASSERT_TRUE(gain);
    QApplication::processEvents();
    int gainRow = 0;
    for (int r = 1; r < gain->MainGrid->RowCount() && gainRow == 0; ++r)
        if (gain->MainGrid->GetGridCell(2, r) == plate)
            gainRow = r;
    ASSERT_GT(gainRow, 0) << d.messages.join(u'|').toStdString();
    const auto gainCell = [&](int col) { return ParseFloat(gain->MainGrid->GetGridCell(col, gainRow)); };
    EXPECT_DOUBLE_EQ(gainCell(11), parts) << "零件费";
    EXPECT_DOUBLE_EQ(gainCell(17), due) << "合计金额";
    EXPECT_DOUBLE_EQ(gainCell(18), partsCost) << "零件成本";
    EXPECT_DOUBLE_EQ(gainCell(19), parts - partsCost) << "零件利润";
    EXPECT_DOUBLE_EQ(gainCell(22), due - partsCost) << "总利润";
    gain->parentWidget()->close();

    // Each step's journal balances: every account in its natural sign (assets and expenses
    // debit, the others credit) sums to nothing.
    const QStringList steps = readSet(d, QStringLiteral(
        "SELECT Orientation, ROUND(SUM(CASE WHEN SUBSTR(AccountID, 1, 5) IN ('00001', '00004', '00006') THEN SumTo "
        "ELSE -SumTo END), 2), COUNT(*) FROM AAAAAAN WHERE BillID = %1 GROUP BY Orientation ORDER BY Orientation").arg(billId));
    EXPECT_EQ(steps.size(), 3) << steps.join(u' ').toStdString() << ": the part's issue, the settlement, the cashier";
    for (const QString& step : steps)
        EXPECT_DOUBLE_EQ(step.section(QLatin1Char('|'), 1, 1).toDouble(), 0) << "unbalanced step " << step.toStdString();

    // The cash account's ledger shows what the cashier took.
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_35"));
    auto* money = d.lastWindow<TfrmQueryAccountSubject>();
    ASSERT_TRUE(money);
    QApplication::processEvents();
    int cashRow = 0;
    for (int r = 1; r < money->MainGrid->RowCount() && cashRow == 0; ++r)
        if (money->MainGrid->GetGridCell(2, r).trimmed() == QStringLiteral("现金"))
            cashRow = r;
    ASSERT_GT(cashRow, 0);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*money->MainGrid, 2, cashRow));
    // The period the ledger covers, as it offers it: today is in it.
    d.scripts.push_back([](QDialog& dlg) {
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("确定(&O)"))
                click(b);
    });
    ASSERT_NO_FATAL_FAILURE(clickTool(*money, money->ToolItem(QStringLiteral("tbDetail"))));
    d.scripts.clear();
    auto* ledger = d.lastWindow<TfrmQueryDetailAccountBook>();
    ASSERT_TRUE(ledger);
    QApplication::processEvents();
    bool taken = false;
    for (int r = 1; r < ledger->MainGrid->RowCount() && !taken; ++r)
        for (int c = 1; c < ledger->MainGrid->ColCount() && !taken; ++c)
            taken = ParseFloat(ledger->MainGrid->GetGridCell(c, r)) == due && !IsBlank(ledger->MainGrid->GetGridCell(c, r));
    EXPECT_TRUE(taken) << "the cash ledger holds the " << due << " taken";

    ASSERT_NO_FATAL_FAILURE(insuranceVisitsAndTransfer(d, plate));
}

} // namespace newcomer
