// The stock queries of the week: the batch tracking of the brake pads from its menu item, its
// period confirmed and the goods typed and picked by keys, lists the purchase and the sale of the
// first day with their quantities and the stock left in the warehouse; the off-book stock, with
// no collection type made yet, says so and opens nothing.
#include "NewcomerDriver.h"
#include "WeekStages.h"

#include "controls/edit/ExEdit.h"
#include "forms/DateRangeDialog.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/uEditWareBatTrack.h"
#include "queries/stock/uQueryStockReplace.h"
#include "queries/stock/uQueryWareBlockTrackpas.h"

namespace newcomer {

void WeekStock(NewcomerDriver& d)
{
    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmSelectDateWindow&>(dialog).btnOK); });
    d.scripts.push_back([](QDialog& dialog) {
        auto* filter = qobject_cast<TfrmEditWareBatTrack*>(&dialog);
        ASSERT_TRUE(filter) << dialog.metaObject()->className();
        // The code typed and Enter: the one goods of that code is taken without a list.
        fill(filter->peProduct, QStringLiteral("P02"));
        QTest::keyClick(filter->peProduct, Qt::Key_Return);
        EXPECT_EQ(filter->peProduct->text(), QStringLiteral("刹车片"));
        click(filter->btnOk);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_238"));
    auto* track = d.lastWindow<TfrmQueryWareBlockTrack>();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->lblWare->text(), QStringLiteral("刹车片"));
    QStringList numbers, quantities;
    for (int r = 1; r < track->MainGrid->RowCount() && !track->MainGrid->GetGridCell(0, r).isEmpty(); ++r) {
        numbers << track->MainGrid->GetGridCell(2, r);
        quantities << QString::number(ParseFloat(track->MainGrid->GetGridCell(6, r)));
    }
    EXPECT_TRUE(quantities.contains(QStringLiteral("20"))) << quantities.join(u' ').toStdString();
    EXPECT_TRUE(quantities.contains(QStringLiteral("6"))) << quantities.join(u' ').toStdString();
    for (const QString& n : numbers)
        EXPECT_FALSE(n.trimmed().isEmpty());
    EXPECT_FALSE(track->lblStock->text().isEmpty());
    EXPECT_GT(ParseFloat(track->lblQuantity->text()), 0);
    track->parentWidget()->close();

    const int before = int(d.messages.size());
    const int windows = int(d.main->MdiArea()->subWindowList().size());
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_199"));
    EXPECT_EQ(d.messages.mid(before), QStringList{QStringLiteral("代收代付类型未建立，请先建立类型再查询！")});
    EXPECT_EQ(int(d.main->MdiArea()->subWindowList().size()), windows);
}

} // namespace newcomer
