#include "repair/queries/uMaintainAllCar_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "forms/MessageForm.h"
#include "repair/RepairResult_QX.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/uMaintain_QX.h"
#include "repair/queries/uQueryBillSingle_QX.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace bookingform {

const QColor kRed(255, 0, 0);
const char* const kColumns[] = {"行号", "车牌号", "车主", "车型", "电话", "手机", "项目名称", "是否预约", "预约人", "计划日期", "计划里程", "计划类型"};
const char* const kFields[] = {"", "cLongName", "mLongName", "CarTypeName", "Telephone", "MovePhone", "rLongName", "IsAppoint",
                               "pLongName", "PlanDate", "PlanMileage", ""};
const char* const kLinks[] = {"IndexID", "CarID", "RepairID", "StandMileage", "AppointerID", "ApplyDate", "ApplyMileage",
                              "ApplyBillID", "SumTo", "Quantity", "Memo", "PlanType"};

} // namespace bookingform

TfrmMaintainAllCar_QX::TfrmMaintainAllCar_QX(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmMaintainAllCar_QX"));
    setWindowTitle(QStringLiteral("预约提醒"));
    lblCaption->setText(QStringLiteral("预约提醒"));
    HideQueryToolItems(*this);
    const auto command = [this](const char* name, const char* caption) { return AddReminderCommand(*this, name, caption); };
    tbBook = command("tbBook", "预约");
    tbModify = command("tbModify", "修改");
    tbDelete = command("tbDelete", "删除");
    tbHistory = command("tbHistory", "历史");
    tbExit2 = command("tbExit2", "退出");
    // The calendar and its legend above the plans of the day.
    auto* top = new QWidget(this);
    auto* v = new QVBoxLayout(top);
    Calendar = new TPlannerCalendarGroup_QX(top);
    v->addWidget(Calendar);
    auto* legend = new QHBoxLayout;
    imgBooked = new QLabel(top);
    imgBooked->setObjectName(QStringLiteral("imgBooked"));
    imgNotBooked = new QLabel(top);
    imgNotBooked->setObjectName(QStringLiteral("imgNotBooked"));
    legend->addWidget(imgBooked);
    legend->addWidget(new QLabel(QStringLiteral("已预约"), top));
    legend->addWidget(imgNotBooked);
    legend->addWidget(new QLabel(QStringLiteral("未预约"), top));
    legend->addStretch(1);
    v->addLayout(legend);
    if (auto* root = qobject_cast<QVBoxLayout*>(layout()))
        root->insertWidget(root->indexOf(SplitterTree), top);
    connect(tbBook, &QAction::triggered, this, &TfrmMaintainAllCar_QX::tbBookClick);
    connect(tbModify, &QAction::triggered, this, &TfrmMaintainAllCar_QX::tbModifyClick);
    connect(tbDelete, &QAction::triggered, this, &TfrmMaintainAllCar_QX::tbDeleteClick);
    connect(tbHistory, &QAction::triggered, this, &TfrmMaintainAllCar_QX::tbHistoryClick);
    connect(tbExit2, &QAction::triggered, this, &QWidget::close);
    connect(Calendar, &TPlannerCalendarGroup_QX::SelectedDateChanged, this, [this](const QDate& d) {
        FillBookingDay(d.toString(QStringLiteral("yyyy-MM-dd")));
        UpdateBookingCommands(MainGrid->Row());
    });
    MainGrid->OnClick = [this](QObject*) {
        MainGridClick();
        UpdateBookingCommands(MainGrid->Row());
    };
}

void TfrmMaintainAllCar_QX::SetupBookingGrid()
{
    QStringList captions, names;
    for (int i = 0; i < 12; ++i) {
        captions << QString::fromUtf8(bookingform::kColumns[i]);
        names << (QString::fromLatin1(bookingform::kFields[i]).isEmpty() ? QStringLiteral("Col%1").arg(i)
                                                                         : QString::fromLatin1(bookingform::kFields[i]));
    }
    MainGrid->SetupGridCols(12, names, captions, {}, {}, {}, {}, {});
    MainGrid->SetDrawFooter(false);
    MainGrid->AutoColWidth = true;
    MainGrid->LinkGrid()->SetColCount(12);
    MainGrid->SetRowCount(28);
    MainGrid->LinkGrid()->SetRowCount(28);
}

void TfrmMaintainAllCar_QX::DrawBookedLegend()
{
    QPixmap booked(22, 22);
    booked.fill(palette().color(QPalette::Button));
    {
        QPainter p(&booked);
        p.setBrush(bookingform::kRed);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(0, 21), QPoint(21, 21), QPoint(10, 0)}));
    }
    imgBooked->setPixmap(booked);
    QPixmap open(22, 22);
    open.fill(palette().color(QPalette::Button));
    {
        QPainter p(&open);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(bookingform::kRed);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(1, 1, 20, 20));
    }
    imgNotBooked->setPixmap(open);
}

void TfrmMaintainAllCar_QX::LoadBookingPlans()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BasicDataSet.Close();
    PullPrepared(BasicDataSet, QStringLiteral("BasicProvider"),
                 [] { return SrvRepairRecords(QLatin1Char('N'), 0, 4, QStringLiteral(" And ApplyBillID = 0 ")); });
    MarkBookingCalendar();
    FillBookingDay(Calendar->SelectedDate().toString(QStringLiteral("yyyy-MM-dd")));
    UpdateBookingCommands(MainGrid->Row());
    QApplication::restoreOverrideCursor();
}

void TfrmMaintainAllCar_QX::markPlan(const QDate& day, bool booked, const QString& text, bool onToday)
{
    TPlannerDateItem* item = nullptr;
    if (onToday) {
        for (TPlannerDateItem& it : Calendar->Items)
            if (it.Date == QDate::currentDate())
                item = &it;
    } else {
        item = Calendar->FindItem(day);
    }
    if (item) {
        if (booked)
            item->Triangle = true;
        item->Hint += QLatin1Char('\n') + text;
        return;
    }
    Calendar->AddItem(onToday ? QDate::currentDate() : day, bookingform::kRed, booked,
                      QStringLiteral("本日为:") + day.toString(QStringLiteral("yyyy-MM-dd")) + text);
}

void TfrmMaintainAllCar_QX::MarkBookingCalendar()
{
    Calendar->Items.clear();
    MainGrid->ClearAllRows();
    if (BasicDataSet.Active())
        for (BasicDataSet.First(); !BasicDataSet.Eof(); BasicDataSet.Next()) {
            const bool booked = BasicDataSet.FieldByName(QStringLiteral("IsAppoint")).AsInteger() == 1;
            const QDate day = PlanDay_QX(BasicDataSet.FieldByName(QStringLiteral("PlanDate")).AsString());
            if (!day.isValid())
                continue;
            const QString text = BasicDataSet.FieldByName(QStringLiteral("mLongName")).AsString() + QLatin1Char('/')
                                 + BasicDataSet.FieldByName(QStringLiteral("rLongName")).AsString() + QStringLiteral("/计划/")
                                 + (booked ? QStringLiteral("已约/") : QStringLiteral("未约/"));
            markPlan(day, booked, text, false);
            if (day != QDate::currentDate()
                && IsInRemindWindow(BasicDataSet.FieldByName(QStringLiteral("PlanType")).AsInteger(), day, QDate::currentDate()))
                markPlan(day, booked, text, true);
        }
    Calendar->Refresh();
}

void TfrmMaintainAllCar_QX::FillBookingDay(const QString& dateText)
{
    MainGrid->ClearAllRows();
    MainGrid->LinkGrid()->ClearAllRows();
    const QDate shown = PlanDay_QX(dateText);
    int r = 0;
    if (BasicDataSet.Active())
        for (BasicDataSet.First(); !BasicDataSet.Eof(); BasicDataSet.Next()) {
            const QDate day = PlanDay_QX(BasicDataSet.FieldByName(QStringLiteral("PlanDate")).AsString());
            if (!day.isValid()
                || (day != shown && !IsInRemindWindow(BasicDataSet.FieldByName(QStringLiteral("PlanType")).AsInteger(), day, shown)))
                continue;
            ++r;
            if (MainGrid->RowCount() <= r + 1) {
                MainGrid->SetRowCount(r + 2);
                MainGrid->LinkGrid()->SetRowCount(r + 2);
            }
            for (int c = 1; c <= 10; ++c) {
                QString text = BasicDataSet.FieldByName(QString::fromLatin1(bookingform::kFields[c])).AsString();
                if (c == 9)
                    text = text.left(10);
                MainGrid->SetGridCell(c, r, text);
            }
            MainGrid->SetGridCell(11, r, GetMaintainPlanTypeName(BasicDataSet.FieldByName(QStringLiteral("PlanType")).AsInteger()));
            for (int l = 0; l < 12; ++l)
                MainGrid->LinkGrid()->SetGridCell(l, r, BasicDataSet.FieldByName(QString::fromLatin1(bookingform::kLinks[l])).AsString());
        }
    MainGrid->SetRowCount(qMax(28, r + 2));
    MainGrid->LinkGrid()->SetRowCount(MainGrid->RowCount());
}

void TfrmMaintainAllCar_QX::UpdateBookingCommands(int row)
{
    const bool plan = row > 0 && ParseInt(MainGrid->LinkGrid()->GetGridCell(0, row)) > 0;
    for (QAction* a : {tbDelete, tbModify, tbHistory, tbBook})
        a->setEnabled(plan);
    tbBook->setText(plan && MainGrid->GetGridCell(7, row).trimmed() == QLatin1String("1") ? QStringLiteral("反预约")
                                                                                         : QStringLiteral("预约"));
}

void TfrmMaintainAllCar_QX::tbBookClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (ParseInt(link->GetGridCell(0, row)) <= 0 || link->GetGridCell(1, row).trimmed().isEmpty())
        return;
    const bool unbook = MainGrid->GetGridCell(7, row).trimmed() == QLatin1String("1");
    MainGrid->SetGridCell(7, row, unbook ? QStringLiteral("0") : QStringLiteral("1"));
    link->SetGridCell(4, row, unbook ? QString() : GetUserID());
    QString applyDate = ReformatDateTimeText(link->GetGridCell(5, row), QStringLiteral("YYYY-MM-DD"));
    if (applyDate.trimmed().isEmpty())
        applyDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QVariantList args{GetUserID(),
                            GetCompanyID(),
                            ParseInt(link->GetGridCell(0, row)),
                            link->GetGridCell(1, row),
                            ParseInt(link->GetGridCell(2, row)),
                            ReformatDateTimeText(MainGrid->GetGridCell(9, row), QStringLiteral("YYYY-MM-DD")),
                            ParseFloat(MainGrid->GetGridCell(10, row)),
                            ParseFloat(link->GetGridCell(3, row)),
                            ParseInt(MainGrid->GetGridCell(7, row)),
                            link->GetGridCell(4, row),
                            applyDate,
                            ParseFloat(link->GetGridCell(6, row)),
                            ParseInt(link->GetGridCell(7, row)),
                            ParseFloat(link->GetGridCell(8, row)),
                            ParseFloat(link->GetGridCell(9, row)),
                            link->GetGridCell(10, row),
                            ParseInt(link->GetGridCell(11, row)),
                            0};
    try {
        CallServer(10034, args);
    } catch (const std::exception&) {
        // The booking's result is not judged; the reload shows what the server kept.
    }
    LoadBookingPlans();
}

void TfrmMaintainAllCar_QX::tbDeleteClick()
{
    WriteWorkLog(windowTitle(), tbDelete->text(), GetUserName() + tbDelete->text());
    const int id = ParseInt(MainGrid->LinkGrid()->GetGridCell(0, MainGrid->Row()));
    if (id <= 0)
        return;
    // A refused delete (no right, or the plan gone at another workstation) says why; the list is
    // read again either way.
    const int code = CallRepairQueryOnly(10001, {QStringLiteral("N"), id});
    if (const QString text = RepairDeleteRefusalText(code); !text.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
    }
    LoadBookingPlans();
}

void TfrmMaintainAllCar_QX::tbModifyClick()
{
    WriteWorkLog(windowTitle(), tbModify->text(), GetUserName() + tbModify->text());
    const int id = ParseInt(MainGrid->LinkGrid()->GetGridCell(0, MainGrid->Row()));
    if (id <= 0)
        return;
    OpenBasicInfoFromBill_QX(QLatin1Char('N'), id);
    LoadBookingPlans();
}

void TfrmMaintainAllCar_QX::tbHistoryClick()
{
    const int row = MainGrid->Row();
    const int car = ParseInt(MainGrid->LinkGrid()->GetGridCell(1, row));
    if (ParseInt(MainGrid->LinkGrid()->GetGridCell(0, row)) > 0 && car > 0)
        ShowCarRepairHistory(904, car);
}

void TfrmMaintainAllCar_QX::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmBaseQueryForm::keyPressEvent(e);
}

TfrmMaintainAllCar_QX* ShowBookingReminder_QX()
{
    auto* form = new TfrmMaintainAllCar_QX;
    const QDate today = QDate::currentDate();
    form->Calendar->SetStart(QDate(today.year(), today.month(), 1), 4, 4);
    form->Calendar->SetSelectedDate(today);
    form->DrawBookedLegend();
    form->SetupBookingGrid();
    form->LoadBookingPlans();
    form->ShowForm();
    return form;
}
