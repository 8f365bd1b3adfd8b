#pragma once
// What the tests of the repair lists and statistics windows share: an auto-repair client on a
// new set whose order opener records each order a row opens, the menu targets by name, the
// newest window of a class, and the condition dialog as the user fills and confirms it.
#include "repair/tests/RepairClientFixture.h"

#include "bills/framework/BillOpener.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/RepairStatsMoreMenus.h"
#include "repair/queries/uQueryWorkshopLists_QX.h"
#include "repair/queries/uSimpleSelectForm_QX.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace repairtest {

// The lists that come in two parts ask for one row first while it stands.
struct OneFirstRow {
    int kept = RepairListFirstRows();
    OneFirstRow() { RepairListFirstRows() = 1; }
    ~OneFirstRow() { RepairListFirstRows() = kept; }
};

class RepairStatsWindowTest : public RepairClientTest {
protected:
    // Call from SetUp with ASSERT_NO_FATAL_FAILURE.
    void startStatsClient(const QString& set)
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startRepairClient(set));
        savedHooks = ycb::bills::OpenerHooks();
        ycb::bills::OpenerHooks().checkBillRight = [](int, int, bool) { return true; };
        ycb::bills::OpenerHooks().isOwnBill = [](int) { return true; };
        RegisterRepairBillOpener(251, [this](int type, int id, QChar action, const ycb::bills::BillChangeCallback&) {
            opened << QStringLiteral("%1 %2 %3").arg(type).arg(id).arg(action);
        });
    }
    void TearDown() override
    {
        ycb::bills::OpenerHooks() = savedHooks;
        RegisterRepairBillOpener(251, {});
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmBaseQueryForm*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        RepairClientTest::TearDown();
    }

    void runMenu(const char* target, const QStringList& args)
    {
        for (const auto& [name, open] : RepairStatsMoreMenuTargets())
            if (QByteArray(name) == target)
                return open(args);
        ADD_FAILURE() << "no target " << target;
    }
    template <class W>
    W* newest()
    {
        W* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<W*>(w); f && f->isVisible())
                found = f;
        return found;
    }
    // A posted repair order of `clerk` for the car, at `step`, come in `back` days ago at 8:00, with
    // the extension's further values `ext`; the bill's total is the customer's (CSumTo). Its id.
    qint64 addStatsOrder(const char* number, qint64 carId, int step, int back, const QString& clerk,
                         std::initializer_list<std::pair<const char*, QVariant>> ext)
    {
        const QString in = QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
        QVariantMap y{{QStringLiteral("CarID"), QString::number(carId)}, {QStringLiteral("BillStep"), step}, {QStringLiteral("InDate"), in}};
        for (const auto& [k, v] : ext)
            y.insert(QString::fromLatin1(k), v);
        return repairseed::addOrder(*db, 251,
                                    {{QStringLiteral("Number"), QString::fromLatin1(number)}, {QStringLiteral("PersonID"), clerk},
                                     {QStringLiteral("Draft"), 2}, {QStringLiteral("Date"), in},
                                     {QStringLiteral("SumTo"), y.value(QStringLiteral("CSumTo"), 0.0)}},
                                    y);
    }
    // The list `target` opened from its menu, its condition dialog confirmed as it comes where it
    // `asks` one (and every dialog it asked answered), with its title, column count, right and
    // 查看单据 as given; null when none opened.
    TfrmQueryWorkshopList_QX* openCheckedList(const char* target, const QStringList& args, bool asks, const QString& title,
                                              int columns, bool links)
    {
        if (asks)
            queueConditions();
        runMenu(target, args);
        EXPECT_TRUE(scripts.empty());
        scripts.clear();
        auto* list = newest<TfrmQueryWorkshopList_QX>();
        if (!list) {
            ADD_FAILURE() << "no list " << target;
            return nullptr;
        }
        EXPECT_EQ(list->windowTitle(), title);
        EXPECT_EQ(list->ColumnCount, columns);
        EXPECT_EQ(list->RightNo, args.last().toInt());
        EXPECT_EQ(list->ToolItem(QStringLiteral("tbEdit"))->isVisible(), links);
        return list;
    }
    // Confirms the condition dialog after `fill`.
    void queueConditions(std::function<void(TfrmSimpleSelect_QX&)> fill = {})
    {
        scripts.push_back(formScript<TfrmSimpleSelect_QX>([fill](TfrmSimpleSelect_QX& d) {
            if (fill)
                fill(d);
            d.btnOk->click();
        }));
    }

public:
    // The dialog's row of `caption`, chosen as a click chooses it; -1 when there is none.
    static int conditionRow(TfrmSimpleSelect_QX& d, const QString& caption)
    {
        for (int r = 1; r < d.MainGrid->RowCount(); ++r)
            if (d.MainGrid->GetGridCell(0, r) == caption) {
                d.MainGrid->SetRow(r);
                d.MainGridSelectCell(r);
                return r;
            }
        ADD_FAILURE() << "no condition " << caption.toStdString();
        return -1;
    }
    // A condition typed and left.
    static void typeCondition(TfrmSimpleSelect_QX& d, const QString& caption, const QString& text)
    {
        const int r = conditionRow(d, caption);
        if (r < 0)
            return;
        d.MainGrid->SetGridCell(1, r, text);
        d.MainGridEdited();
    }
    // A picker condition opened by a double-click; the queued script answers the picker.
    static void pickCondition(TfrmSimpleSelect_QX& d, const QString& caption)
    {
        if (conditionRow(d, caption) > 0)
            d.AllGridDblClick();
    }
    // The texts of a grid's column down to its first row without a number.
    static QStringList gridColumn(TStringExGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->RowCount() && !g->GetGridCell(0, r).isEmpty(); ++r)
            out << g->GetGridCell(col, r);
        return out;
    }

    // A list of two rows that came its first row alone (OneFirstRow) lists both, the second by
    // its number, and opens the second's order `second` from its row.
    void expectBothRowsOfTwo(TfrmBaseSimpleQueryForm_QX& w, qint64 second)
    {
        EXPECT_EQ(w.QueryDataSet.RecordCount(), 1);
        EXPECT_EQ(w.ListRows, 2);
        EXPECT_EQ(w.FilledRows, 2);
        EXPECT_EQ(gridColumn(w.MainGrid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        if (second <= 0)
            return;
        w.MainGrid->SetRow(2);
        w.MainGridDblClick();
        EXPECT_EQ(opened, QStringList{QStringLiteral("251 %1 E").arg(second)});
        opened.clear();
    }

protected:
    QTemporaryDir home;
    QStringList opened;
    ycb::bills::BillOpenerHooks savedHooks;
};

} // namespace repairtest
