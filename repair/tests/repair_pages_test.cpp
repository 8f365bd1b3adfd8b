// The reception and quick orders' 其它信息 page the user's way through the in-process server: the
// car-body marks set by right clicks, dragged and removed in edit state and nowhere else, saved
// with the order and read back, a refused mark stopping the save, and the car picture printed.
#include "RepairBillFixture.h"
#include "RepairOrderSeed.h"
#include "controls/edit/ExComboBox.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "forms/MessageForm.h"
#include "repair/order/RepairCarMarks_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairReception_QX.h"
#include "server/methods/repair/repair_order.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <map>

namespace repairpagestest {

using namespace repairtest;

class RepairPages : public RepairBillWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("pages")));
        installBillWindows();
    }

    // A stored order that saves as it is: a car, its plate, the in-mileage and the clerk.
    qint64 savableOrder(int billType)
    {
        ++orders;
        const QString clerk = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E0%1").arg(orders),
                                         QStringLiteral("技师%1").arg(orders));
        const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                                 {{QStringLiteral("SelfID"), QStringLiteral("CAR%1").arg(orders)},
                                                  {QStringLiteral("LongName"), QStringLiteral("沪A1234%1").arg(orders)}});
        return repairseed::addOrder(*db, billType,
                                    {{QStringLiteral("Number"), QStringLiteral("WX-M1")},
                                     {QStringLiteral("Date"), QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 08:00:00")},
                                     {QStringLiteral("PersonID"), clerk}, {QStringLiteral("Draft"), 2}},
                                    {{QStringLiteral("CarID"), car}, {QStringLiteral("BillStep"), 2},
                                     {QStringLiteral("InMileage"), 1000.0}});
    }

    static void rightClick(QWidget* w, const QPoint& at)
    {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
    }
    // A right click on the picture and the kind chosen from its menu; false when no menu opened.
    static bool addMark(TCarMarkPicture* p, const QPoint& at, int kind)
    {
        rightClick(p, at);
        const bool shown = p->KindMenu->isVisible();
        p->KindMenu->actions().at(kind)->trigger();
        p->KindMenu->hide();
        return shown;
    }
    static bool removeMark(TCarMarkPicture* p, TOtherImage* mark)
    {
        rightClick(mark, QPoint(2, 2));
        const bool shown = p->MarkMenu->isVisible();
        p->MarkMenu->actions().at(0)->trigger();
        p->MarkMenu->hide();
        return shown;
    }
    static void save(TfrmBill_QX_Repair* w, QStringList* messages = nullptr)
    {
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        if (messages)
            *messages = answers.texts();
    }
    // The stored marks as "kind@left,top", in their order.
    QStringList storedMarks(qint64 billId)
    {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT ImageType, ImageLeft, ImageTop FROM SRV_RepairCarMarks WHERE BillID = ? "
                                                   "ORDER BY BillDetailID"));
        q.bind(1, billId);
        while (q.step())
            out << QStringLiteral("%1@%2,%3").arg(q.integer(0)).arg(q.integer(1)).arg(q.integer(2));
        return out;
    }
    int orders = 0;

    static QStringList shownMarks(const TCarMarkPicture* p)
    {
        QStringList out;
        for (const TOtherImage* m : p->Marks())
            if (!m->isHidden())
                out << QStringLiteral("%1@%2,%3").arg(m->Kind).arg(m->x()).arg(m->y());
        return out;
    }
};

// Marks set, dragged and removed on both order types survive the save and the next opening; in
// browse state neither menu opens and a drop moves nothing.
TEST_F(RepairPages, CarMarksAreSetMovedAndRemovedInEditStateAndKeptWithTheOrder)
{
    for (const int type : {251, 255}) {
        SCOPED_TRACE(type);
        const qint64 id = savableOrder(type);
        auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(type, int(id), QLatin1Char('E')));
        ASSERT_TRUE(w && w->CarPicture);
        TCarMarkPicture* p = w->CarPicture;
        {
            // A kind chosen in browse state (a menu left open) says so and adds nothing.
            ScopedMessageAnswers answers;
            EXPECT_FALSE(addMark(p, {40, 50}, 2));
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("只读状态不能编辑,请先设置为编辑状态！")});
        }
        EXPECT_TRUE(p->Marks().isEmpty());

        w->tbEdit->trigger();
        ASSERT_EQ(w->EditState, 1);
        EXPECT_TRUE(addMark(p, {40, 50}, 2));
        EXPECT_TRUE(addMark(p, {100, 60}, 0));
        EXPECT_TRUE(addMark(p, {200, 90}, 4));
        EXPECT_TRUE(w->GetGridModified(rgOtherInfo));
        ASSERT_EQ(p->Marks().size(), 3);
        // The scratch dragged by 10, 5; the mark of kind 其它 removed before it was ever stored.
        TOtherImage* scratch = p->Marks().at(1);
        QTest::mousePress(scratch, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseRelease(scratch, Qt::LeftButton, {}, QPoint(13, 8));
        EXPECT_TRUE(removeMark(p, p->Marks().at(2)));
        EXPECT_EQ(shownMarks(p), (QStringList{QStringLiteral("2@40,50"), QStringLiteral("0@113,68")}));
        QStringList messages;
        save(w, &messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->EditState, 0);
        EXPECT_EQ(storedMarks(id), (QStringList{QStringLiteral("2@40,50"), QStringLiteral("0@113,68")}));

        // Opened again: the stored marks; browse state changes nothing.
        w->close();
        delete w;
        w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(type, int(id), QLatin1Char('E')));
        ASSERT_TRUE(w && w->CarPicture);
        p = w->CarPicture;
        ASSERT_EQ(shownMarks(p), (QStringList{QStringLiteral("2@40,50"), QStringLiteral("0@113,68")}));
        {
            ScopedMessageAnswers answers;
            EXPECT_FALSE(removeMark(p, p->Marks().at(0)));
        }
        QTest::mousePress(p->Marks().at(1), Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseRelease(p->Marks().at(1), Qt::LeftButton, {}, QPoint(40, 40));
        EXPECT_EQ(shownMarks(p).size(), 2);
        EXPECT_EQ(shownMarks(p).at(1), QStringLiteral("0@113,68"));

        // A stored mark removed is gone after the save; a drop outside the picture moves nothing.
        w->tbEdit->trigger();
        EXPECT_TRUE(removeMark(p, p->Marks().at(0)));
        QTest::mousePress(p->Marks().at(1), Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseRelease(p->Marks().at(1), Qt::LeftButton, {}, QPoint(2000, 2000));
        save(w);
        EXPECT_EQ(storedMarks(id), QStringList{QStringLiteral("0@113,68")});
        // The reloaded order shows what is stored, once.
        EXPECT_EQ(shownMarks(p), QStringList{QStringLiteral("0@113,68")});
        EXPECT_EQ(p->Marks().size(), 1);
        w->close();
        delete w;
    }
}

// A mark the server refuses says so and stops the save; the stored order keeps its marks. The
// printed 其它信息 carries the car picture.
TEST_F(RepairPages, ARefusedMarkStopsTheSaveAndThePrintCarriesTheCarPicture)
{
    const qint64 id = savableOrder(251);
    repairseed::addLine(*db, server::repairorder::kCarMarks, id,
                        {{QStringLiteral("ImageType"), 1}, {QStringLiteral("ImageLeft"), 5}, {QStringLiteral("ImageTop"), 6}});
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w && w->CarPicture);
    ASSERT_EQ(shownMarks(w->CarPicture), QStringList{QStringLiteral("1@5,6")});

    bool canPrint = false;
    w->PrintPopupMenu->OnBeforePrint(nullptr, canPrint);
    ASSERT_TRUE(canPrint);
    ASSERT_FALSE(w->PrintPopupMenu->PrintDataSets.empty());
    const TPrintDataSet& other = w->PrintPopupMenu->PrintDataSets.front();
    EXPECT_EQ(other.Name, QStringLiteral("其它信息"));
    const QImage picture = QImage::fromData(other.DataSet->Value(0, QStringLiteral("车辆图片")).toByteArray(), "PNG");
    EXPECT_EQ(picture.size(), w->CarPicture->size());

    w->tbEdit->trigger();
    ASSERT_TRUE(addMark(w->CarPicture, {30, 30}, 3));
    w->CarPicture->Marks().last()->Kind = 9;
    QStringList messages;
    save(w, &messages);
    EXPECT_TRUE(messages.contains(QStringLiteral("数据库操作失败！"))) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->EditState, 1);
    EXPECT_EQ(storedMarks(id), QStringList{QStringLiteral("1@5,6")});
}

// 导入 on the accessories page brings the accessory list onto the order and shows it; 转下次提醒
// on the completion page makes the finding the car's next reminder.
TEST_F(RepairPages, ImportAndNextReminderButtonsRunTheServersOperations)
{
    const qint64 id = savableOrder(251);
    for (const auto& [code, name] : {std::pair{"F1", "备胎"}, std::pair{"F2", "千斤顶"}})
        repairseed::insertRow(*db, QStringLiteral("AAAAADX"),
                              {{QStringLiteral("TableName"), QStringLiteral("AdjunctInfo")},
                               {QStringLiteral("CodeName"), QString::fromUtf8(code)}, {QStringLiteral("LongName"), QString::fromUtf8(name)}});
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"), {{QStringLiteral("CodeName"), QStringLiteral("J07")},
                                                                             {QStringLiteral("LongName"), QStringLiteral("更换刹车片")}});
    repairseed::addLine(*db, server::repairorder::kCompletion, id,
                        {{QStringLiteral("RepairID"), item}, {QStringLiteral("AdviseDate"), QStringLiteral("2027-03-01")}});
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    QStringList messages;
    {
        ScopedMessageAnswers answers;
        w->findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
        w->findChild<QPushButton*>(QStringLiteral("btnConvertToMT"))->click();
        messages = answers.texts();
    }
    EXPECT_EQ(messages, (QStringList{QStringLiteral("导入成功！"), QStringLiteral("转换完成！")}));
    TStringExGrid* g = w->Grid(rgAccessories);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetGridCell(2, 1), QStringLiteral("备胎"));
    EXPECT_EQ(g->GetGridCell(2, 2), QStringLiteral("千斤顶"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZQ WHERE RepairID = %1 AND PlanDate = '2027-03-01'").arg(item)).toInt(), 1);
}

// The header fields of each order type: their kind of control, which of them a user may change
// in edit state, and what a stored order shows in them.
TEST_F(RepairPages, EachOrderTypesHeaderFieldsShowTheirValuesAndOnlyTheOwnOnesAreEditable)
{
    const QString owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("KH01"), QStringLiteral("王五"));
    const struct {
        int type;
        int tag;
        const char* control;
        bool editable;
        const char* shown;
    } cases[] = {
        {251, 1015, "TExComboBox", true, "3/4"},     {251, 1040, "TExComboBox", true, "女"},
        {251, 1022, "QCheckBox", true, "1"},         {251, 1023, "TExEdit", true, "旧件带走"},
        {252, 1015, "TExComboBox", true, "3/4"},     {252, 1079, "TExEdit", false, "KH01"},
        {252, 1080, "TExEdit", false, ""},           {252, 1071, "TExEdit", false, ""},
        {254, 1057, "TExEdit", true, "BA-1"},        {254, 1066, "TExEdit", true, "前保险杠"},
        {254, 1084, "TExComboBox", true, "已报案"},  {254, 1048, "TExEdit", true, ""},
        {254, 1073, "TExEdit", false, "1000"},       {254, 1075, "TExEdit", false, "20"},
        {254, 1050, "TExEdit", true, "2026-12-01"},  {254, 1051, "TExEdit", true, "800"},
        {253, 1053, "QDateTimeEdit", true, nullptr}, {253, 1043, "TExEdit", false, ""},
    };
    std::map<int, TfrmRepairOrder_QX*> windows;
    for (const int type : {251, 252, 253, 254}) {
        const qint64 id = savableOrder(type);
        db->exec(QStringLiteral("UPDATE AAAAABG SET ClientID = '%1' WHERE BillID = %2").arg(owner).arg(id));
        db->exec(QStringLiteral("UPDATE AAAABZI SET ClientID = '%1' WHERE IndexID = (SELECT CarID FROM AAAABYW WHERE STBillID = %2)")
                     .arg(owner).arg(id));
        db->exec(QStringLiteral("UPDATE AAAABYW SET CClientID = '%1', OilStatus = '3/4', SenderSex = '女', IsRecOldPart = 1, "
                                "RecOldPart = '旧件带走', WarnNo = 'BA-1', BreakSite = '前保险杠', InsureState = '已报案', "
                                "PSumTo = 1000, CPayPPer = 20, OverDate = '2026-12-01', ConfirmSumTo = 800 WHERE STBillID = %2")
                    .arg(owner).arg(id));
        windows[type] = OpenRepairBill(type, int(id), QLatin1Char('E'));
        ASSERT_TRUE(windows[type]) << type;
        windows[type]->SetBillReadOnly(false);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.tag);
        QWidget* control = windows[c.type]->HeaderControl(c.tag);
        ASSERT_TRUE(control);
        EXPECT_TRUE(control->inherits(c.control)) << control->metaObject()->className();
        EXPECT_EQ(control->isEnabled(), c.editable);
        if (c.shown)
            EXPECT_EQ(windows[c.type]->HeaderText(c.tag), QString::fromUtf8(c.shown));
    }
    auto* oil = qobject_cast<TExComboBox*>(windows[251]->HeaderControl(1015));
    ASSERT_TRUE(oil);
    EXPECT_EQ(oil->Items(), (QStringList{QStringLiteral("空"), QStringLiteral("1/4"), QStringLiteral("1/2"), QStringLiteral("3/4"),
                                         QStringLiteral("满")}));
}

// 旧件回收, its remark and the oil level typed into a reception order are kept by its save.
TEST_F(RepairPages, TheOldPartsTickItsRemarkAndTheOilLevelAreSavedWithTheOrder)
{
    const qint64 id = savableOrder(251);
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    auto* tick = qobject_cast<QCheckBox*>(w->HeaderControl(1022));
    auto* remark = qobject_cast<TExEdit*>(w->HeaderControl(1023));
    auto* oil = qobject_cast<TExEdit*>(w->HeaderControl(1015));
    ASSERT_TRUE(tick && remark && oil);
    // Browse state: a tick changes nothing in the record.
    tick->setChecked(true);
    EXPECT_EQ(w->Master.IsRecOldPart, 0);
    tick->setChecked(false);
    w->tbEdit->trigger();
    ASSERT_EQ(w->EditState, 1);
    tick->setChecked(true);
    EXPECT_EQ(w->Master.IsRecOldPart, 1);
    for (const auto& [edit, text] : {std::pair{remark, QStringLiteral("客户带走")}, std::pair{oil, QStringLiteral("1/2")}}) {
        w->AllEditEnter(edit);
        edit->setText(text);
        w->AllEditExit(edit);
    }
    save(w);
    EXPECT_EQ(w->EditState, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsRecOldPart || '|' || RecOldPart || '|' || OilStatus FROM AAAABYW WHERE STBillID = %1")
                         .arg(id))
                  .toString(),
              QStringLiteral("1|客户带走|1/2"));
    EXPECT_TRUE(tick->isChecked());
    EXPECT_EQ(w->HeaderText(1015), QStringLiteral("1/2"));
}

} // namespace repairpagestest
