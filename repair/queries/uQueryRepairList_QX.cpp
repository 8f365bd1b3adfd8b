/*
 * Builds two follow-up windows whose condition widgets sit in a bar made by shared helpers. The
 * analyse action clears the grid, runs LoadData and fills the grid if that succeeds. In the
 * lost-client window the index of the chosen analysis type steers the work: SetupRangeEdits shapes
 * the edits for it, and GetPanelConditions reads them back by the same numbering, so the two have
 * to change together. The reminder window sends a day span, a picked car and its reminder kind.
 * The Show functions finish the fields before they show a form.
 */
#include "repair/queries/uQueryRepairList_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "core/util/NumberUtils.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QRadioButton>

namespace repairlistqx {

// The title panel's bar for the window's conditions, and its "分析" button in place of "查询".
QHBoxLayout* conditionBar(TfrmBaseSimpleQueryForm_QX& w, const std::function<void()>& analyse)
{
    // The flag is or-ed in, so options the window already has are kept.
    w.SimpleOptions |= sqoNoLoad;
    auto* bar = new QWidget(w.pnlTitle);
    bar->setObjectName(QStringLiteral("pnlConditions"));
    auto* lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    // Without a layout on the title panel the bar stays a plain child of it and is not arranged.
    if (w.pnlTitle->layout())
        w.pnlTitle->layout()->addWidget(bar);
    w.ToolItem(QStringLiteral("tbQuery"))->setVisible(false);
    QAction* a = w.ToolItem(QStringLiteral("tbAnalyse"));
    a->setVisible(true);
    // The window is the context object, so Qt drops the connection when the window is destroyed
    // and the callback's captured pointer is not used after that.
    QObject::connect(a, &QAction::triggered, &w, analyse);
    // Callers reach the bar itself through the layout's parentWidget().
    return lay;
}

// Every column shows the server's text.
void textColumns(TfrmBaseSimpleQueryForm_QX& w, std::initializer_list<std::pair<const char*, const char*>> columns)
{
    // One more than the pairs, because column 0 carries no field: the 13 pairs of the lost-client
    // list give 14 columns.
    w.ColumnCount = int(columns.size()) + 1;
    int i = 1;
    for (const auto& [caption, field] : columns)
        w.SetColumn(i++, QString::fromUtf8(caption), QString::fromLatin1(field));
}

TExComboBox* comboEdit(QWidget* parent, const char* name)
{
    auto* e = new TExComboBox(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace repairlistqx

// ---- lost clients

TfrmQueryRepairListNotInFact_QX::TfrmQueryRepairListNotInFact_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairListNotInFact_QX"));
    QHBoxLayout* lay = repairlistqx::conditionBar(*this, [this] { tbAnalyseClick(); });
    QWidget* bar = lay->parentWidget();
    Label1 = new QLabel(QStringLiteral("分析类型："), bar);
    ecbTermType = new QComboBox(bar);
    ecbTermType->setObjectName(QStringLiteral("ecbTermType"));
    // The position in this list is the type number used below: 0 days, 1 visits, 2 first visit, 3
    // warranty end, 4 mileage, 5 client level. Reordering the texts would change what is asked and
    // sent.
    ecbTermType->addItems({QStringLiteral("距今没来厂天数"), QStringLiteral("总共来厂次数"), QStringLiteral("首次来厂日"),
                           QStringLiteral("保修期限日"), QStringLiteral("上次进厂里程"), QStringLiteral("客户流动级别")});
    lbFrt = new QLabel(QStringLiteral("包    含："), bar);
    ecbBegin = repairlistqx::comboEdit(bar, "ecbBegin");
    lbGoto = new QLabel(QStringLiteral("至"), bar);
    ecbEnd = repairlistqx::comboEdit(bar, "ecbEnd");
    lbUnits = new QLabel(QStringLiteral("天"), bar);
    lbAddress = new QLabel(QStringLiteral("地址："), bar);
    ecbAddress = repairlistqx::comboEdit(bar, "ecbAddress");
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, ecbTermType, lbFrt, ecbBegin, lbGoto, ecbEnd, lbUnits, lbAddress, ecbAddress})
        lay->addWidget(w);
    lay->addStretch();
    // Connected last on purpose of order: filling the empty box already selects entry 0 and
    // signals a change, which would reach SetupRangeEdits before the edits exist.
    connect(ecbTermType, &QComboBox::currentIndexChanged, this, &TfrmQueryRepairListNotInFact_QX::ecbTermTypeChange);
}

void TfrmQueryRepairListNotInFact_QX::DefineColumns()
{
    Title = QStringLiteral("客户流失分析");
    repairlistqx::textColumns(*this, {{"车主", "ClientName"}, {"联系人", "Linkman"}, {"联系电话", "Telephone"},
                                      {"车牌号码", "LicensePlate"}, {"车型", "CarTypeName"}, {"地址", "Address"},
                                      {"没来厂天数", "NotInFactDays"}, {"上次入厂里程", "LastInMileage"},
                                      {"上次入厂日期", "LastInDate"}, {"保修期限日", "RepairEndDay"}, {"总来厂次数", "InFactCount"},
                                      {"首次入厂日期", "FirstInDate"}, {"客户流动级别", "frttype"}});
}

void TfrmQueryRepairListNotInFact_QX::SetupRangeEdits()
{
    const int type = ecbTermType->currentIndex();
    // The index is -1 when nothing is selected and would read before the start of the tables.
    if (type < 0)
        return;
    static const char* const labels[] = {"天数范围：", "来厂次数：", "来厂日期：", "保修期限：", "进厂里程：", "包    含："};
    static const char* const units[] = {"天", "次", "", "", "公里"};
    lbFrt->setText(QString::fromUtf8(labels[type]));
    // The units table has five entries, so type 5 must not index it. Its label is hidden for that
    // type anyway.
    if (type < 5)
        lbUnits->setText(QString::fromUtf8(units[type]));
    // A client level is a single value: type 5 keeps ecbBegin alone and hides the end of the
    // range.
    for (QWidget* w : std::initializer_list<QWidget*>{lbGoto, lbUnits, ecbEnd})
        w->setVisible(type < 5);
    const bool dates = type == 2 || type == 3;
    for (TExComboBox* e : {ecbBegin, ecbEnd}) {
        // Both edits are restyled and emptied at each change of type, so a mileage typed earlier
        // cannot remain as half a date.
        e->SetExStyle(dates ? ecsDate : ecsNone);
        e->setInputMask(dates ? QStringLiteral("9999-99-99") : QString());
        e->clear();
    }
    if (dates) {
        const QDate today = QDate::currentDate();
        // The default range covers the last ten days, for instance from the 5th to the 15th. The
        // text format has to fit the mask set above.
        ecbBegin->setText(today.addDays(-10).toString(QStringLiteral("yyyy-MM-dd")));
        ecbEnd->setText(today.toString(QStringLiteral("yyyy-MM-dd")));
    }
}

void TfrmQueryRepairListNotInFact_QX::ecbTermTypeChange() { SetupRangeEdits(); }

bool TfrmQueryRepairListNotInFact_QX::GetPanelConditions()
{
    // The address applies to all types, so it is read before the type is checked. Without a type
    // the other conditions keep their previous values.
    Address = ecbAddress->text();
    const int type = ecbTermType->currentIndex();
    if (type < 0)
        return true;
    const bool dates = type == 2 || type == 3;
    // Conditions that do not belong to the type are blanked, so nothing from an earlier analysis
    // is sent. Type 1 with 3 and 8 gives IntFrom 3, IntTo 8, empty dates and an empty level.
    DateFrom = dates ? ecbBegin->text() : QString();
    DateTo = dates ? ecbEnd->text() : QString();
    Level = type == 5 ? ecbBegin->text() : QString();
    // True for types 0, 1 and 4.
    const bool numbers = !dates && type != 5;
    IntFrom = numbers ? ParseInt(ecbBegin->text()) : 0;
    IntTo = numbers ? ParseInt(ecbEnd->text()) : 0;
    TermType = type;
    return true;
}

bool TfrmQueryRepairListNotInFact_QX::LoadData()
{
    // The panel is read at each load, so the query uses what the edits show at that moment.
    GetPanelConditions();
    return ShowBillResultMessageQX(
        CallRepairQuery(10163, {TermType, Address, IntFrom, IntTo, DateFrom, DateTo, Level}, QueryDataSet));
}

void TfrmQueryRepairListNotInFact_QX::tbAnalyseClick()
{
    // Clearing comes before the load, so a failed query leaves an empty grid instead of rows that
    // belong to other conditions.
    MainGrid->ClearAllRows();
    if (LoadData())
        FillGrid();
}

TfrmQueryRepairListNotInFact_QX* ShowRepairListNotInFact_QX(int rightNo)
{
    auto* w = new TfrmQueryRepairListNotInFact_QX;
    w->ecbTermType->setCurrentIndex(0);
    // Called directly because entry 0 is already current after the constructor, and setting the
    // same index again sends no change signal.
    w->SetupRangeEdits();
    return ShowSimpleQueryForm(w, rightNo);
}

// ---- due reminders

TfrmQueryRepairListMaintain_QX::TfrmQueryRepairListMaintain_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryRepairListMaintain_QX"));
    QHBoxLayout* lay = repairlistqx::conditionBar(*this, [this] { tbAnalyseClick(); });
    QWidget* bar = lay->parentWidget();
    ToolItem(QStringLiteral("tbAnalyse"))->setText(QStringLiteral("列表分析"));
    lbDate = new QLabel(QStringLiteral("计划日期："), bar);
    rbRandomDay = new QRadioButton(QStringLiteral("任一日"), bar);
    rbRandomDay->setObjectName(QStringLiteral("rbRandomDay"));
    // The two radio buttons share the bar as parent, so Qt makes them exclude each other.
    rbRandomDay->setChecked(true);
    // The caption leaves room for the day count, which sits over its start.
    rbAreaDay = new QRadioButton(QStringLiteral("             天内"), bar);
    rbAreaDay->setObjectName(QStringLiteral("rbAreaDay"));
    // The edit is a child of the radio button and placed by hand, so it moves with the button and
    // takes no place in the layout.
    edtAreaDay = new TExEdit(rbAreaDay);
    edtAreaDay->setObjectName(QStringLiteral("edtAreaDay"));
    edtAreaDay->SetEditType(etInteger);
    edtAreaDay->setGeometry(20, 0, 40, rbAreaDay->sizeHint().height());
    lbLicensePlate = new QLabel(QStringLiteral("车 牌 号："), bar);
    ExcbLicensePlate = repairlistqx::comboEdit(bar, "ExcbLicensePlate");
    ExcbLicensePlate->Button().SetVisible(true);
    ExcbLicensePlate->OnButtonClick = [this](QObject*) { ExcbLicensePlateButtonClick(); };
    for (QWidget* w : std::initializer_list<QWidget*>{lbDate, rbRandomDay, rbAreaDay, lbLicensePlate, ExcbLicensePlate})
        lay->addWidget(w);
    lay->addStretch();
}

void TfrmQueryRepairListMaintain_QX::DefineColumns()
{
    // Kind 3 gets the inspection title; other kinds get the maintenance one.
    Title = ReminderKind == 3 ? QStringLiteral("年审提醒") : QStringLiteral("保养提醒车辆列表");
    repairlistqx::textColumns(*this, {{"识别号", "VINNumber"}, {"车牌号码", "LicensePlate"}, {"车型", "CarTypeName"},
                                      {"客户名称", "ClientName"}, {"联系人", "Linkman"}, {"电话号码", "Telephone"},
                                      {"手机", "MovePhone"}, {"地址", "Address"}, {"月行驶里程", "MileagePerMonth"},
                                      {"项目代码", "RepairCode"}, {"项目名称", "RepairName"}, {"计划类型", "PlanTypeName"},
                                      {"计划日期", "PlanDate"}, {"计划里程", "PlanMileage"}, {"本项目上次来厂日", "LastDate"},
                                      {"来厂里程", "LastMileage"}});
}

void TfrmQueryRepairListMaintain_QX::ExcbLicensePlateButtonClick()
{
    TBaseArray_QX picks;
    // A cancelled or empty pick leaves the earlier car in force.
    if (!SelectBasic_QX(QLatin1Char('Y'), nullptr, 1, picks, QString()) || picks.isEmpty())
        return;
    // CarName is what LoadData sends; the edit merely displays it.
    CarName = picks.first().LongName;
    ExcbLicensePlate->setText(CarName);
}

bool TfrmQueryRepairListMaintain_QX::LoadData()
{
    // The first value is 0 for any day and 1 for a span. With the span chosen and 7 entered the
    // query gets 1 and 7; for any day the count goes out as 0, whatever the edit holds.
    const int within = rbRandomDay->isChecked() ? 0 : 1;
    const int days = within ? ParseInt(edtAreaDay->text()) : 0;
    return ShowBillResultMessageQX(CallRepairListQuery(*this, 10162, {within, days, CarName, ReminderKind}));
}

void TfrmQueryRepairListMaintain_QX::tbAnalyseClick()
{
    MainGrid->ClearAllRows();
    if (LoadData())
        FillGrid();
}

TfrmQueryRepairListMaintain_QX* ShowRepairListMaintain_QX(int rightNo, int reminderKind)
{
    auto* w = new TfrmQueryRepairListMaintain_QX;
    w->CarName.clear();
    // Set before the form is shown, since both the title and the query depend on it.
    w->ReminderKind = reminderKind;
    return ShowSimpleQueryForm(w, rightNo);
}
