// 询价单比价 as a user drives it from the menu: the suppliers' quotes that another workstation
// entered compared with the latest purchases, the lowest price chosen (ties to the earlier
// offer, the latest purchase first), an offer changed by a double click, goods ticked and one
// purchase order made per chosen supplier.
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "queries/statistics/uFilterSelectConsultBill.h"
#include "queries/statistics/uQueryConsultBillStat.h"
#include "server/schema/Schema.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace inquirycomparewin {

QString u(const char* s) { return QString::fromUtf8(s); }

class InquiryCompareWindow : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("比价")));
        md = posttest::seedAccountSet(*db, 3);
        for (const char* name : {"供应商丙", "供应商丁"}) {
            QString id;
            schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u(name)}}, &id);
            suppliers << id;
        }
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        // Bought goods 1 at 9 and goods 2 at 5; 丙 quotes 7, 5 and 0 (goods 3), 丁 quotes 7 and 6.
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 9, 90}, {md.goods[1], 10, 5, 50}}).code, 0);
        ASSERT_GT(inquiry(suppliers[0], {{md.goods[0], 6, 7, 42}, {md.goods[1], 2, 5, 10}, {md.goods[2], 1, 0, 0}}), 0);
        ASSERT_GT(inquiry(suppliers[1], {{md.goods[0], 3, 7, 21}, {md.goods[1], 4, 6, 24}}), 0);
        openMainWindow();
    }
    void TearDown() override
    {
        other.reset();
        stopWorkstation();
    }
    qint64 inquiry(const QString& supplier, const QList<posttest::GoodsLine>& lines)
    {
        const qint64 id = other->call(1006, other->masterArgs(105, 0, supplier, md.warehouse, 0)).last().toLongLong();
        for (const posttest::GoodsLine& g : lines)
            if (other->saveGoodsLine(id, 105, supplier, md.warehouse, g, nullptr, 7) < 0)
                return -1;
        return id;
    }
    static int rowOfGoods(TfrmBaseQueryForm& w, const QString& name) { return rowWith(w, 3, name); }
    static void doubleClick(TfrmQueryConsultBillStat& w, int col, int row)
    {
        w.MainGrid->SetRow(row);
        w.MainGrid->SetCol(col);
        w.MainGrid->OnDblClick(w.MainGrid);
    }

    posttest::MasterData md;
    QStringList suppliers;
    std::unique_ptr<posttest::BillClient> other;
};

TEST_F(InquiryCompareWindow, LowestPriceChosenAndOrdersMadePerSupplier)
{
    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterSelectConsultBill*>(&d)) {
            EXPECT_EQ(f->StartDate->date(), QDate::currentDate().addDays(-2));
            return f->cmdEnsure->click();
        }
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << msg->Text();
            return msg->OkBtn->click();
        }
        d.reject();
    });
    QPointer<TfrmQueryConsultBillStat> w = openItem<TfrmQueryConsultBillStat>("menu_bz_538");
    ASSERT_TRUE(w) << messages.join(u'|').toStdString();
    EXPECT_EQ(w->SupplierCount, 2);
    EXPECT_EQ(w->MainGrid->ColCount(), 15);
    EXPECT_EQ(w->BName_Label->text(), u("全部供应商"));
    const int g1 = rowOfGoods(*w, u("商品1")), g2 = rowOfGoods(*w, u("商品2")), g3 = rowOfGoods(*w, u("商品3"));
    ASSERT_GT(g1, 0);
    ASSERT_GT(g2, 0);
    ASSERT_GT(g3, 0);
    EXPECT_EQ(cell(*w, 9, g1), u("供应商乙"));
    // The lowest price: 丙 and 丁 both at 7 under the latest 9 gives 丙; 5 against the latest 5
    // keeps the latest purchase; prices all 0 keep the latest, which has no supplier.
    struct Choice {
        int row, offer;
        const char* qty;
    } choices[] = {{g1, 1, "6"}, {g2, 0, "2"}, {g3, 0, "1"}};
    for (const Choice& c : choices) {
        EXPECT_EQ(w->ChosenOffer(c.row), c.offer) << c.row;
        EXPECT_EQ(cell(*w, 8, c.row).toDouble(), QString::fromLatin1(c.qty).toDouble()) << c.row;
    }
    // 丁's cells choose 丁; a supplier cell priced 0 changes nothing.
    doubleClick(*w, 13, g1);
    EXPECT_EQ(w->ChosenOffer(g1), 2);
    EXPECT_EQ(cell(*w, 8, g1).toDouble(), 3.0);
    doubleClick(*w, 12, g3);
    EXPECT_EQ(w->ChosenOffer(g3), 0);

    // Nothing ticked: the message, nothing written.
    const auto orders = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillType = 111")).toInt(); };
    EXPECT_EQ(w->GenerateDrafts(111), 0);
    EXPECT_EQ(messages.last(), u("生成订货单成功！"));
    EXPECT_EQ(orders(), 0);
    // All three ticked: one order for 丁 (goods 1) and one for 乙 (goods 2); goods 3 has no supplier.
    for (int r : {g1, g2, g3})
        doubleClick(*w, 1, r);
    EXPECT_EQ(cell(*w, 1, g1), QStringLiteral("1"));
    w->ToolItem(QStringLiteral("tbCheck"))->trigger();
    EXPECT_EQ(orders(), 2);
    const auto line = [&](const QString& supplier, const char* field) {
        return scalar(QStringLiteral("SELECT L.%1 FROM AAAAAAX L JOIN AAAAABJ M ON M.BillID = L.BillID WHERE M.BillType = 111 AND M.ClientID = '%2'")
                          .arg(QLatin1String(field), supplier))
            .toDouble();
    };
    EXPECT_EQ(line(suppliers[1], "Quantity"), 3);
    EXPECT_EQ(line(suppliers[1], "Price"), 7);
    EXPECT_EQ(line(md.supplier, "Price"), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX L JOIN AAAAABJ M ON M.BillID = L.BillID WHERE M.BillType = 111")).toInt(), 2);
}

TEST_F(InquiryCompareWindow, NothingFoundClosesTheWindow)
{
    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterSelectConsultBill*>(&d)) {
            f->EditNumber->setText(QStringLiteral("NO-SUCH"));
            return f->cmdEnsure->click();
        }
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << msg->Text();
            return msg->OkBtn->click();
        }
        d.reject();
    });
    EXPECT_EQ(ShowInquiryPriceCompare(562, QString()), nullptr);
    EXPECT_EQ(messages, QStringList{u("数据库未能查询到符合条件的记录！")});
}

} // namespace inquirycomparewin
