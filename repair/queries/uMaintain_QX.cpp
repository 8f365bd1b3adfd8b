#include "repair/queries/uMaintain_QX.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/queries/uBasicInfoCaleMileage_QX.h"
#include "repair/queries/uMaintainAllCar_QX.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>

QDate PlanDay_QX(const QString& text) { return QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd")); }

bool IsInRemindWindow(int planType, const QDate& planDay, const QDate& day)
{
    static const char* const params[] = {"PlanMaintain_RemindDay", "PlanRepair_RemindDay", "PlanFirst_RemindDay",
                                         "PlanYear_RemindDay", "PlanOther_RemindDay"};
    const int remind = planType >= 0 && planType <= 4 ? ParseInt(GetSysParam(QString::fromLatin1(params[planType]), QString())) : 0;
    return planDay.isValid() && day == QDate::currentDate() && planDay.addDays(-remind) <= day && day <= planDay;
}

void HideQueryToolItems(TfrmBaseQueryForm& form)
{
    for (QAction* a : form.TBToolbar1->actions())
        a->setVisible(false);
}

QAction* AddReminderCommand(TfrmBaseQueryForm& form, const char* name, const char* caption)
{
    auto* a = new QAction(QString::fromUtf8(caption), &form);
    a->setObjectName(QString::fromLatin1(name));
    form.TBToolbar1->addAction(a);
    return a;
}

namespace maintainform {

const QColor kOpen(255, 0, 0);
const QColor kDone(0, 0, 255);
const QColor kBoth(0, 128, 64);

QLineEdit* readOnly(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

} // namespace maintainform

TfrmMaintain_QX::TfrmMaintain_QX(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmMaintain_QX"));
    setWindowTitle(QStringLiteral("保养提醒"));
    lblCaption->setText(QStringLiteral("保养提醒"));
    HideQueryToolItems(*this);
    const auto command = [this](const char* name, const char* caption) { return AddReminderCommand(*this, name, caption); };
    tbStandard = command("tbStandard", "保养标准");
    tbPlan = command("tbPlan", "计划生成");
    tbMileage = command("tbMileage", "预算里程");
    tbBooking = command("tbBooking", "预约提醒");
    tbRefresh2 = command("tbRefresh2", "刷新");
    tbExit2 = command("tbExit2", "退出");
    MainGrid->hide();

    auto* pane = new QWidget(SplitterTree);
    pane->setObjectName(QStringLiteral("pnlMaintain"));
    auto* grid = new QGridLayout(pane);
    edtCar = new TExEdit(pane);
    edtCar->setObjectName(QStringLiteral("edtCar"));
    edtCar->Button().SetVisible(true);
    edtOwner = maintainform::readOnly(pane, "edtOwner");
    edtCarType = maintainform::readOnly(pane, "edtCarType");
    edtPhone = maintainform::readOnly(pane, "edtPhone");
    edtLastIn = maintainform::readOnly(pane, "edtLastIn");
    edtMileage = maintainform::readOnly(pane, "edtMileage");
    edtFirstMileage = maintainform::readOnly(pane, "edtFirstMileage");
    edtBreakMileage = maintainform::readOnly(pane, "edtBreakMileage");
    rbAllItems = new QRadioButton(QStringLiteral("所有标准项目"), pane);
    rbAllItems->setObjectName(QStringLiteral("rbAllItems"));
    rbAllItems->setChecked(true);
    rbOneItem = new QRadioButton(QStringLiteral("指定项目"), pane);
    rbOneItem->setObjectName(QStringLiteral("rbOneItem"));
    cbItem = new QComboBox(pane);
    cbItem->setObjectName(QStringLiteral("cbItem"));
    cbItem->hide();
    int col = 0;
    for (const auto& [caption, widget] : {std::pair<const char*, QWidget*>{"车牌号", edtCar}, {"车主", edtOwner}, {"车型", edtCarType},
                                          {"电话", edtPhone}, {"最近入厂", edtLastIn}, {"里程", edtMileage}}) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), pane), col / 6, (col % 6) * 2);
        grid->addWidget(widget, col / 6, (col % 6) * 2 + 1);
        ++col;
    }
    grid->addWidget(rbAllItems, 1, 0, 1, 2);
    grid->addWidget(rbOneItem, 1, 2);
    grid->addWidget(cbItem, 1, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("首保里程"), pane), 1, 6);
    grid->addWidget(edtFirstMileage, 1, 7);
    grid->addWidget(new QLabel(QStringLiteral("相隔里程"), pane), 1, 8);
    grid->addWidget(edtBreakMileage, 1, 9);
    Calendar = new TPlannerCalendarGroup_QX(pane);
    grid->addWidget(Calendar, 2, 0, 1, 12);
    auto* legend = new QLabel(QStringLiteral("<span style='color:#ff0000'>●</span> 计划　<span style='color:#0000ff'>●</span> 实施　"
                                             "<span style='color:#008040'>●</span> 本日有计划和实施等多项项目"),
                              pane);
    legend->setObjectName(QStringLiteral("lblLegend"));
    grid->addWidget(legend, 3, 0, 1, 12);

    connect(tbStandard, &QAction::triggered, this, [this] {
        ShowBasicInfoList_QX(811, QLatin1Char('3'), QStringLiteral("00000"), MainMdiArea());
    });
    connect(tbPlan, &QAction::triggered, this, [this] { ShowBasicInfoList_QX(812, QLatin1Char('N'), QStringLiteral("00000"), MainMdiArea()); });
    connect(tbMileage, &QAction::triggered, this, [this] {
        WriteWorkLog(windowTitle(), tbMileage->text(), GetUserName() + tbMileage->text());
        ShowPlanMileage_QX();
    });
    connect(tbBooking, &QAction::triggered, this, [] { ShowBookingReminder_QX(); });
    connect(tbRefresh2, &QAction::triggered, this, &TfrmMaintain_QX::LoadMaintainPlans);
    connect(tbExit2, &QAction::triggered, this, &QWidget::close);
    edtCar->OnButtonClick = [this](QObject*) { PickCar(); };
    edtCar->installEventFilter(this);
    connect(rbOneItem, &QRadioButton::toggled, this, [this](bool on) {
        cbItem->setVisible(on);
        MarkMaintainCalendar();
    });
    connect(cbItem, &QComboBox::currentIndexChanged, this, [this] { MarkMaintainCalendar(); });
}

void TfrmMaintain_QX::LoadMaintainPlans()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BasicDataSet.Close();
    PullPrepared(BasicDataSet, QStringLiteral("BasicProvider"), [this] {
        return SrvRepairRecords(QLatin1Char('N'), 0, 4, FCarID > 0 ? QStringLiteral(" And A.CarID = %1 ").arg(FCarID) : QString());
    });
    LoadCarHeader();
    MarkMaintainCalendar();
    QApplication::restoreOverrideCursor();
}

void TfrmMaintain_QX::LoadCarHeader()
{
    const QSignalBlocker block(cbItem);
    cbItem->clear();
    FItemIDs.clear();
    if (FCarID <= 0) {
        FCarClass.clear();
        for (QLineEdit* e : {edtOwner, edtCarType, edtPhone, edtLastIn, edtMileage})
            e->clear();
        return;
    }
    TCarInfoRecord car;
    if (LoadCarInfoRecord(FCarID, car)) {
        FCarClass = car.CarClassName;
        edtOwner->setText(car.cLongName);
        edtCarType->setText(car.CarTypeName);
        edtPhone->setText(car.Telephone);
        edtLastIn->setText(ReformatDateTimeText(car.LastInDate, QStringLiteral("YYYY-MM-DD")));
        edtMileage->setText(RoundByKindText(1, car.LastInMileage));
    }
    if (!BasicDataSet.Active())
        return;
    for (BasicDataSet.First(); !BasicDataSet.Eof(); BasicDataSet.Next()) {
        const QString id = BasicDataSet.FieldByName(QStringLiteral("RepairID")).AsString();
        if (FItemIDs.contains(id))
            continue;
        FItemIDs << id;
        cbItem->addItem(BasicDataSet.FieldByName(QStringLiteral("rLongName")).AsString());
    }
    cbItem->setCurrentIndex(FItemIDs.isEmpty() ? -1 : 0);
}

void TfrmMaintain_QX::LoadStandardMileages()
{
    const int i = cbItem->currentIndex();
    if (FCarID > 0 && rbOneItem->isChecked() && i >= 0 && i < FItemIDs.size() && !cbItem->currentText().isEmpty()) {
        QString carClass = FCarClass;
        carClass.replace(QLatin1Char('\''), QStringLiteral("''"));
        TClientDataSet standards;
        const int code = PullPrepared(standards, QStringLiteral("BasicProvider"), [&] {
            return SrvRepairRecords(QLatin1Char('3'), 0, 1,
                                    QStringLiteral(" AND A.CarClassName = '%1' AND A.RepairID = %2").arg(carClass, FItemIDs[i]));
        });
        if (ShowBillResultMessageQX(code) && standards.Active() && standards.RecordCount() > 0) {
            standards.First();
            edtFirstMileage->setText(standards.FieldByName(QStringLiteral("FirstMileage")).AsString());
            edtBreakMileage->setText(standards.FieldByName(QStringLiteral("BreakMileage")).AsString());
            return;
        }
    }
    edtFirstMileage->clear();
    edtBreakMileage->clear();
}

void TfrmMaintain_QX::MarkMaintainCalendar()
{
    Calendar->Items.clear();
    LoadStandardMileages();
    const int i = cbItem->currentIndex();
    const bool oneItem = FCarID > 0 && rbOneItem->isChecked() && i >= 0 && i < FItemIDs.size();
    if (BasicDataSet.Active())
        for (BasicDataSet.First(); !BasicDataSet.Eof(); BasicDataSet.Next()) {
            if (oneItem && BasicDataSet.FieldByName(QStringLiteral("RepairID")).AsString() != FItemIDs[i])
                continue;
            const bool open = BasicDataSet.FieldByName(QStringLiteral("ApplyBillID")).AsInteger() == 0;
            const bool booked = BasicDataSet.FieldByName(QStringLiteral("IsAppoint")).AsInteger() == 1;
            const QDate day = PlanDay_QX(BasicDataSet.FieldByName(QStringLiteral("PlanDate")).AsString());
            if (!day.isValid())
                continue;
            const QString text = BasicDataSet.FieldByName(QStringLiteral("mLongName")).AsString() + QLatin1Char('/')
                                 + BasicDataSet.FieldByName(QStringLiteral("rLongName")).AsString() + QLatin1Char('/')
                                 + (open ? QStringLiteral("计划/") : QStringLiteral("实施/"))
                                 + (booked ? QStringLiteral("已约/") : QStringLiteral("未约/"));
            if (TPlannerDateItem* item = Calendar->FindItem(day)) {
                if ((open && item->Color == maintainform::kDone) || (!open && item->Color == maintainform::kOpen))
                    item->Color = maintainform::kBoth;
                item->Hint += QLatin1Char('\n') + text;
            } else {
                Calendar->AddItem(day, open ? maintainform::kOpen : maintainform::kDone, false,
                                  QStringLiteral("本日为:") + day.toString(QStringLiteral("yyyy-MM-dd")) + text);
            }
        }
    Calendar->Refresh();
}

void TfrmMaintain_QX::PickCar()
{
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('Y'), nullptr, 1, picks) || picks.isEmpty())
        return;
    FCarID = picks.front().IndexID;
    edtCar->setText(picks.front().LongName);
    FCarText = edtCar->text();
    LoadMaintainPlans();
}

void TfrmMaintain_QX::edtCarEnter() { FCarText = edtCar->text(); }

void TfrmMaintain_QX::edtCarExit()
{
    // A plate typed over the chosen car lets the car go: all cars again.
    if (edtCar->text() == FCarText)
        return;
    FCarID = 0;
    edtCar->clear();
    FCarText.clear();
    LoadMaintainPlans();
}

bool TfrmMaintain_QX::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtCar) {
        if (e->type() == QEvent::FocusIn)
            edtCarEnter();
        else if (e->type() == QEvent::FocusOut)
            edtCarExit();
        else if (e->type() == QEvent::MouseButtonDblClick)
            PickCar();
    }
    return TfrmBaseQueryForm::eventFilter(watched, e);
}

void TfrmMaintain_QX::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    TfrmBaseQueryForm::keyPressEvent(e);
}

TfrmMaintain_QX* ShowMaintainReminder_QX()
{
    auto* form = new TfrmMaintain_QX;
    form->Calendar->SetStart(QDate(QDate::currentDate().year(), 1, 1), 8, 4);
    form->Calendar->SetSelectedDate(QDate::currentDate());
    form->LoadMaintainPlans();
    form->ShowForm();
    return form;
}
