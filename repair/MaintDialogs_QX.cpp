/*
 * Edits one maintenance standard or one maintenance plan, with the controls laid out by FormGrid.
 * LoadRecord copies the list row ListRecNo into the controls and the id members, the pickers write
 * an id together with the text that shows it, and SaveRecord checks the input and sends everything
 * in one server call. Plan values without a control pass from LoadRecord to SaveRecord through
 * members. Mode 'R' blocks the pickers, and SetViewOnly locks the controls. PickCar_QX also serves
 * the batch plan dialog.
 */
#include "repair/MaintDialogs_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairResult_QX.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace maintqx {

// A form of label/control pairs, two pairs a row.
class FormGrid {
public:
    // The layout installs itself on area, which then owns it, so a FormGrid can be a local of a
    // constructor and go away once the controls are placed.
    explicit FormGrid(QWidget* area) : m_area(area), m_grid(new QGridLayout(area)) {}
    // Cells fill in the order of the calls: cell n goes to row n / 2, its label to column 0 or 2
    // and the control one column further. The sixth control is cell 5, so row 2, label in column
    // 2, control in column 3. A null caption leaves the label column empty but still uses up the
    // cell.
    template <class W>
    W* add(const char* name, const char* caption, W* w)
    {
        w->setObjectName(QString::fromLatin1(name));
        if (caption)
            m_grid->addWidget(new QLabel(QString::fromUtf8(caption), m_area), m_cell / 2, (m_cell % 2) * 2);
        m_grid->addWidget(w, m_cell / 2, (m_cell % 2) * 2 + 1);
        ++m_cell;
        return w;
    }
    TExEdit* edit(const char* name, const char* caption, int maxLength = 40, bool button = false)
    {
        auto* e = add(name, caption, new TExEdit(m_area));
        e->setMaxLength(maxLength);
        e->Button().SetVisible(button);
        return e;
    }
    QGridLayout* layout() const { return m_grid; }

private:
    QWidget* m_area;
    QGridLayout* m_grid;
    int m_cell = 0;
};

// A null field reads as an empty string, so the LoadRecord methods need no test of their own.
QString text(const TClientDataSet& ds, const char* name)
{
    const TField& f = ds.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? QString() : f.AsString();
}

bool warn(QWidget* focus, const QString& message)
{
    QString answer;
    ShowMessageForm(QStringLiteral("警告！"), message, QStringLiteral("myok"), answer);
    focus->setFocus();
    return false;
}

// Enter in a blank picker edit opens its picker; the button and a double click always do.
void wirePicker(QObject* owner, TExEdit* edit, std::function<void()> open)
{
    // open is copied into both handlers because they run after this call has returned. owner is
    // the context of the connection, so Qt drops it when the owner is destroyed.
    edit->OnButtonClick = [open](QObject*) { open(); };
    QObject::connect(edit, &QLineEdit::returnPressed, owner, [edit, open] {
        if (IsBlank(edit->text()))
            open();
    });
}

void makeReadOnly(std::initializer_list<TExEdit*> edits)
{
    for (TExEdit* e : edits) {
        e->setReadOnly(true);
        e->Button().SetEnabled(false);
    }
}

} // namespace maintqx

using namespace maintqx;

// ---- maintenance standard -------------------------------------------------------------------------

TfrmBasicInfoMainDefault_QX::TfrmBasicInfoMainDefault_QX(QWidget* parent) : TfrmBaseEditForm_QX(parent)
{
    setObjectName(QStringLiteral("frmBasicInfoMainDefault_QX"));
    setWindowTitle(QStringLiteral("汽修基本信息--保养标准录入框"));
    EscapeAsks = false;
    FormGrid f(ClientArea());
    auto combo = [&](const char* name, const char* caption, const char* list, const char* column) {
        auto* c = f.add(name, caption, new TExComboBox(ClientArea()));
        c->setMaxLength(40);
        c->SetExStyle(ecsGrid);
        c->ColText = QString::fromUtf8(column);
        const QString listName = QString::fromLatin1(list);
        // Runs after the constructor has ended, so it holds copies and no references to locals.
        // Both combos load into the one m_lookup, which therefore has the rows of whichever loaded
        // last; each fetches its own list again here. If the load gives nothing, the combo is left
        // without a data set.
        c->OnBeforLoadData = [this, c, listName](QObject*) {
            TClientDataSet* data = LoadBasicInfo_QX(listName);
            m_lookup.SetData(data);
            c->SetDataSet(data ? &m_lookup : nullptr);
        };
        return c;
    };
    edtCarClass = combo("edtCarClass", "车    系", "CarClassInfo", "车系名称");
    cbAllFit = f.add("cbAllFit", nullptr, new QCheckBox(QStringLiteral("全适用标记"), ClientArea()));
    edtRepairCode = f.edit("edtRepairCode", "项目代码", 40, true);
    edtRepairName = f.edit("edtRepairName", "项目名称", 40, true);
    edtBreakMileage = f.edit("edtBreakMileage", "相隔里程");
    edtBreakTime = f.edit("edtBreakTime", "相隔时间");
    cbBreakTime = f.add("cbBreakTime", nullptr, new QComboBox(ClientArea()));
    // The order must match the factors in IntervalDays.
    cbBreakTime->addItems({QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("周"), QStringLiteral("天")});
    cbBreakTime->setCurrentIndex(3);
    edtSaledMonth = f.edit("edtSaledMonth", "售后月数");
    edtSaledMileage = f.edit("edtSaledMileage", "售后里程");
    edtFirstMileage = f.edit("edtFirstMileage", "首保里程");
    edtFirstDate = f.add("edtFirstDate", "首保时间", new TExComboBox(ClientArea()));
    edtFirstDate->SetExStyle(ecsDate);
    edtFirstDate->setMaxLength(10);
    edtFirstDate->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    edtSumTo = f.edit("edtSumTo", "工时金额");
    edtQuantity = f.edit("edtQuantity", "工    时");
    edtWorkType = combo("edtWorkType", "工    种", "WorkTypeInfo", "工种名称");
    cbIsPackage = f.add("cbIsPackage", nullptr, new QCheckBox(QStringLiteral("组合项目"), ClientArea()));
    edtMemo = f.edit("edtMemo", "备    注");
    // The start value 0 does not pass SaveRecord for 售后月数, and 相隔里程 and 相隔时间 cannot both stay at
    // 0.
    for (TExEdit* e : {edtBreakMileage, edtSaledMileage, edtFirstMileage, edtSumTo, edtQuantity, edtSaledMonth}) {
        e->SetEditType(etFloat);
        e->setText(QStringLiteral("0"));
    }
    edtBreakTime->SetEditType(etInteger);
    edtBreakTime->setText(QStringLiteral("0"));
    rgExeStandard = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    // The sixteen controls above take rows 0 to 7, so row 20 puts this choice below them. The
    // button ids 0 to 2 given in the loop are the ExeStandard values that are loaded and saved.
    f.layout()->addWidget(new QLabel(QStringLiteral("执行标准"), ClientArea()), 20, 0);
    f.layout()->addLayout(row, 20, 1, 1, 3);
    const char* standards[] = {"按里程", "按时间", "按先到为准"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(standards[i]), ClientArea());
        rgExeStandard->addButton(b, i);
        row->addWidget(b);
    }
    rgExeStandard->button(0)->setChecked(true);
    wirePicker(this, edtRepairCode, [this] { AllDblClick(); });
    wirePicker(this, edtRepairName, [this] { AllDblClick(); });
    resize(560, 360);
    FormCreate();
}

void TfrmBasicInfoMainDefault_QX::AllDblClick()
{
    // SetViewOnly leaves the Enter handler of wirePicker connected, so this test is what keeps the
    // picker closed in mode 'R' when the edit is blank.
    if (EditMode == QLatin1Char('R'))
        return;
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('J'), nullptr, 1, picks) || picks.isEmpty())
        return;
    RepairID = picks.front().IndexID;
    edtRepairCode->setText(picks.front().CodeName);
    edtRepairName->setText(picks.front().LongName);
}

// Turns the interval into days with fixed lengths: 2 月 gives 2 * 31 = 62, 3 周 gives 21, 1 年 gives
// 365. With no unit selected the number counts as days. Only the days are sent, so 2 月 shows as 62
// 天 when loaded again.
int TfrmBasicInfoMainDefault_QX::IntervalDays() const
{
    static const int factors[] = {365, 31, 7, 1};
    const int unit = cbBreakTime->currentIndex();
    return ParseInt(edtBreakTime->text()) * (unit >= 0 && unit < 4 ? factors[unit] : 1);
}

// ListDataSet must be set. The record is selected first because text() reads from the current one,
// and this moves the cursor of that data set itself, not of a copy.
bool TfrmBasicInfoMainDefault_QX::LoadRecord()
{
    TClientDataSet& ds = *ListDataSet;
    ds.SetRecNo(ListRecNo);
    edtCarClass->setText(text(ds, "CarClassName"));
    cbAllFit->setChecked(text(ds, "AllFit") == QLatin1String("1"));
    edtRepairCode->setText(text(ds, "rCodeName"));
    edtRepairName->setText(text(ds, "rLongName"));
    RepairID = ParseInt(text(ds, "RepairID"));
    edtBreakMileage->setText(text(ds, "BreakMileage"));
    edtBreakTime->setText(text(ds, "BreakTime"));
    cbBreakTime->setCurrentIndex(3); // the interval is kept in days
    edtSaledMonth->setText(text(ds, "SaledMonth"));
    edtSaledMileage->setText(text(ds, "SaledMileage"));
    edtFirstMileage->setText(text(ds, "FirstMileage"));
    edtFirstDate->setText(text(ds, "FirstDate"));
    edtSumTo->setText(text(ds, "SumTo"));
    edtQuantity->setText(text(ds, "Quantity"));
    edtWorkType->setText(text(ds, "WorkTypeName"));
    cbIsPackage->setChecked(text(ds, "IsPackage") == QLatin1String("1"));
    edtMemo->setText(text(ds, "Memo"));
    // button() returns null for an id outside 0 to 2; the choice made before then stays, which is
    // 按里程 in a new form.
    if (QAbstractButton* b = rgExeStandard->button(ParseInt(text(ds, "ExeStandard"))))
        b->setChecked(true);
    return true;
}

void TfrmBasicInfoMainDefault_QX::SetViewOnly()
{
    makeReadOnly({edtRepairCode, edtRepairName, edtBreakMileage, edtBreakTime, edtSaledMonth, edtSaledMileage,
                  edtFirstMileage, edtSumTo, edtQuantity, edtMemo});
    for (QWidget* w : std::initializer_list<QWidget*>{edtCarClass, edtWorkType, edtFirstDate, cbBreakTime, cbAllFit, cbIsPackage})
        w->setEnabled(false);
    for (QAbstractButton* b : rgExeStandard->buttons())
        b->setEnabled(false);
}

bool TfrmBasicInfoMainDefault_QX::SaveRecord()
{
    if (IsBlank(edtCarClass->text()))
        return warn(edtCarClass, QStringLiteral("请选择车系！"));
    // Typing a code or name does not set RepairID; AllDblClick and LoadRecord do, so an item that
    // was never picked is refused.
    if (RepairID == 0)
        return warn(edtRepairCode, QStringLiteral("请选择维修项目！"));
    if (ParseInt(edtBreakMileage->text()) == 0 && ParseInt(edtBreakTime->text()) == 0)
        return warn(edtBreakMileage, QStringLiteral("相隔里程和相隔时间不能同时为空！"));
    if (ParseInt(edtSaledMonth->text()) == 0)
        return warn(edtSaledMonth, QStringLiteral("请输入售后月数！"));
    // checkedId() gives -1 when no button is checked, and qMax turns that into 0, the id of 按里程.
    // The interval goes out in days, whatever unit was chosen.
    const int code = ResultCode(CallServer(
        10037, {GetUserID(), GetCompanyID(), RecordID, edtCarClass->text(), RepairID, ParseFloat(edtBreakMileage->text()),
                IntervalDays(), ParseInt(edtSaledMonth->text()), ParseFloat(edtSaledMileage->text()),
                ParseFloat(edtFirstMileage->text()), edtFirstDate->text(), cbAllFit->isChecked() ? 1 : 0,
                ParseFloat(edtSumTo->text()), ParseFloat(edtQuantity->text()), edtWorkType->text(),
                cbIsPackage->isChecked() ? 1 : 0, qMax(0, rgExeStandard->checkedId()), edtMemo->text(), 0}));
    if (code == -1) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据库操作失败！"), QStringLiteral("myok"), answer);
    }
    // Zero and any positive code count as saved here, whereas the plan dialog accepts 0 alone.
    return code >= 0;
}

// ---- maintenance plan -----------------------------------------------------------------------------

TfrmBasicInfoMainPlan_QX::TfrmBasicInfoMainPlan_QX(QWidget* parent) : TfrmBaseEditForm_QX(parent)
{
    setObjectName(QStringLiteral("frmBasicInfoMainPlan_QX"));
    setWindowTitle(QStringLiteral("汽修基本信息--定期保养计划录入框"));
    EscapeAsks = false;
    FormGrid f(ClientArea());
    edtVinNumber = f.edit("edtVinNumber", "识 别 号", 40, true);
    edtRepairCode = f.edit("edtRepairCode", "项目代码", 40, true);
    edtRepairName = f.edit("edtRepairName", "项目名称", 40, true);
    dtpPlanDate = f.add("dtpPlanDate", "计划日期", new QDateEdit(QDate::currentDate(), ClientArea()));
    dtpPlanDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpPlanDate->setCalendarPopup(true);
    edtPlanMileage = f.edit("edtPlanMileage", "计划里程");
    edtPlanMileage->SetEditType(etFloat);
    edtPlanMileage->setText(QStringLiteral("0"));
    cbxPlanType = f.add("cbxPlanType", "计划类型", new QComboBox(ClientArea()));
    cbxPlanType->addItems({QStringLiteral("保养"), QStringLiteral("保修"), QStringLiteral("首保"), QStringLiteral("年审"),
                           QStringLiteral("其他")});
    // No type is preselected, so SaveRecord makes the user choose one.
    cbxPlanType->setCurrentIndex(-1);
    cbIsAppoint = f.add("cbIsAppoint", nullptr, new QCheckBox(QStringLiteral("是否预约"), ClientArea()));
    cbIsAppoint->setEnabled(false);
    wirePicker(this, edtVinNumber, [this] { PickCar(); });
    wirePicker(this, edtRepairCode, [this] { PickRepairItem(); });
    wirePicker(this, edtRepairName, [this] { PickRepairItem(); });
    resize(520, 240);
    FormCreate();
}

// On a cancelled or empty pick carId and edit keep their values and the result is false. Otherwise
// both change together: carId is what the dialogs save, the text only shows which car it is.
bool PickCar_QX(int& carId, TExEdit* edit)
{
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('Y'), nullptr, 1, picks) || picks.isEmpty())
        return false;
    carId = picks.front().IndexID;
    edit->setText(picks.front().LongName);
    return true;
}

void TfrmBasicInfoMainPlan_QX::PickCar()
{
    if (EditMode != QLatin1Char('R'))
        PickCar_QX(CarID, edtVinNumber);
}

void TfrmBasicInfoMainPlan_QX::PickRepairItem()
{
    if (EditMode == QLatin1Char('R'))
        return;
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('J'), nullptr, 1, picks) || picks.isEmpty())
        return;
    RepairID = picks.front().IndexID;
    edtRepairCode->setText(picks.front().CodeName);
    edtRepairName->setText(picks.front().LongName);
}

bool TfrmBasicInfoMainPlan_QX::LoadRecord()
{
    TClientDataSet& ds = *ListDataSet;
    ds.SetRecNo(ListRecNo);
    edtVinNumber->setText(text(ds, "VinNumber"));
    CarID = ParseInt(text(ds, "CarID"));
    edtRepairCode->setText(text(ds, "rCodeName"));
    edtRepairName->setText(text(ds, "rLongName"));
    RepairID = ParseInt(text(ds, "RepairID"));
    dtpPlanDate->setDate(StrToDateTimeOrNow(text(ds, "PlanDate")).date());
    edtPlanMileage->setText(text(ds, "PlanMileage"));
    const int type = ParseInt(text(ds, "PlanType"));
    // A type outside the list leaves the combo unset, and SaveRecord then asks for one. With five
    // entries, 3 selects 年审, while 5, the code the batch dialog sends for 全部, gives -1.
    cbxPlanType->setCurrentIndex(type >= 0 && type < cbxPlanType->count() ? type : -1);
    // Apart from the appointment flag these have no control; they are held so that SaveRecord can
    // send them back as they were. With RecordID 0 the row's values are not taken over and the
    // members keep what they had.
    if (RecordID != 0) {
        cbIsAppoint->setChecked(text(ds, "IsAppoint") == QLatin1String("1"));
        StandMileage = ParseFloat(text(ds, "StandMileage"));
        ApplyMileage = ParseFloat(text(ds, "ApplyMileage"));
        ApplyBillID = ParseInt(text(ds, "ApplyBillID"));
        SumTo = ParseFloat(text(ds, "SumTo"));
        Quantity = ParseFloat(text(ds, "Quantity"));
        AppointerID = text(ds, "AppointerID");
        ApplyDate = text(ds, "ApplyDate");
        Memo = text(ds, "Memo");
    }
    return true;
}

void TfrmBasicInfoMainPlan_QX::SetViewOnly()
{
    makeReadOnly({edtVinNumber, edtRepairCode, edtRepairName, edtPlanMileage});
    for (QWidget* w : std::initializer_list<QWidget*>{dtpPlanDate, cbxPlanType, cbIsAppoint})
        w->setEnabled(false);
}

bool TfrmBasicInfoMainPlan_QX::SaveRecord()
{
    if (CarID == 0)
        return warn(edtVinNumber, QStringLiteral("请选择车辆！"));
    if (RepairID == 0)
        return warn(edtRepairCode, QStringLiteral("请选择维修项目！"));
    // The chosen day counts from midnight, so today is refused at any hour and tomorrow is the
    // earliest: at 10:00 on the 15th, the 15th means 00:00, which is not later, while the 16th
    // passes. The test also applies when an existing plan is edited.
    if (QDateTime(dtpPlanDate->date(), QTime(0, 0)) <= QDateTime::currentDateTime())
        return warn(dtpPlanDate, QStringLiteral("计划日期必须大于当前日期！"));
    if (cbxPlanType->currentIndex() < 0)
        return warn(cbxPlanType, QStringLiteral("请选择计划类型！"));
    const int code = ResultCode(CallServer(
        10034, {GetUserID(), GetCompanyID(), RecordID, QString::number(CarID), RepairID,
                dtpPlanDate->date().toString(QStringLiteral("yyyy-MM-dd")), ParseFloat(edtPlanMileage->text()),
                StandMileage, cbIsAppoint->isChecked() ? 1 : 0, AppointerID, ApplyDate, ApplyMileage, ApplyBillID, SumTo,
                Quantity, Memo, cbxPlanType->currentIndex(), 0}));
    // The message call stands first so that it runs for any code, 0 included; the plan counts as
    // saved only if it returns true and the code is 0.
    return ShowBillResultMessageQX(code) && code == 0;
}

bool ShowMaintStandardEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoMainDefault_QX>(recNo, copyFlag, mode, dataSet);
}

bool ShowMaintPlanEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoMainPlan_QX>(recNo, copyFlag, mode, dataSet);
}
