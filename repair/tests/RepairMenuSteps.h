#pragma once
// The auto-repair master data a user enters from the menu, shared by the end-to-end flows.
#include "repair/BasicInfoCar_QX.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/tests/RepairPick.h"
#include "tests/support/MenuSteps.h"

#include <QTabBar>
#include <QTabWidget>

namespace repairtest {

// A vehicle from 维修车辆: 增加, its plate typed key by key, what `more` types into the dialog, its
// owner picked on the owner's tab from the partners; saved, the next new vehicle cancelled, the
// list holds the car, and it is closed.
inline void addVehicle(uisteps::MenuSteps& d, const QString& plate, const QString& owner,
                       std::function<void(TfrmBasicInfoCar_QX&)> more = {})
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_0001"));
    auto* cars = d.lastWindow<TfrmBasicInfo_QX>();
    ASSERT_TRUE(cars);
    const int before = cars->RecordCount();
    d.scripts.push_back([&d, plate, owner, more](QDialog& dlg) {
        auto* car = qobject_cast<TfrmBasicInfoCar_QX*>(&dlg);
        ASSERT_TRUE(car) << dlg.metaObject()->className() << " " << dlg.windowTitle().toStdString();
        TfrmBasicInfoCar_QX& f = *car;
        ASSERT_NO_FATAL_FAILURE(uisteps::typeCell(d, *f.BasicGrid1, 1, 3, plate));
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(f.BasicGrid1, 3), plate);
        if (more)
            ASSERT_NO_FATAL_FAILURE(more(f));
        QTabBar* tabs = f.PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(f.PageControl1->indexOf(f.TabSheetClient)).center());
        QApplication::processEvents();
        EXPECT_GE(f.MasterManGrid1->GetColWidths(1), 150) << "the owner's values can be read";
        d.scripts.push_front(pickRow(owner));
        ASSERT_NO_FATAL_FAILURE(uisteps::typeCell(d, *f.MasterManGrid1, 1, 1, QString()));
        d.key(Qt::Key_Return);
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(f.MasterManGrid1, 2), owner);
        uisteps::click(f.Ok_Button);
    });
    d.scripts.push_back(d.cancel());
    uisteps::clickTool(*cars, cars->tbAdd);
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    ASSERT_EQ(cars->RecordCount(), before + 1);
    EXPECT_EQ(cars->Cell(QStringLiteral("LongName"), before + 1), plate);
    cars->parentWidget()->close();
}

} // namespace repairtest
