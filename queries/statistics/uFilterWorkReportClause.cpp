/*
 * Asks for the conditions of a sales report in a modal dialog: a period whose form depends on
 * Kind, plus an optional partner, employee and warehouse. Kind 'Y' shows no period input, 'M' a
 * month box and 'D' a date. Each pick button goes through Pick, which stores id and name in the
 * dialog's fields, while btnOKClick turns the period input into DateText.
 * SelectSalePeriodCondition copies these fields out after the dialog is accepted.
 */
#include "queries/statistics/uFilterWorkReportClause.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/lookup/BaseRecord.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TfrmFilterWorkReportClause::TfrmFilterWorkReportClause(QChar kind, QWidget* parent) : TfrmBaseForm(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmFilterWorkReportClause"));
    setWindowTitle(QStringLiteral("销售年月日表条件"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("选择条件"), this);
    auto* grid = new QGridLayout(group);
    Label4 = new QLabel(QStringLiteral("日　期："), group);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), group);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    cbxMonth = new QComboBox(group);
    cbxMonth->setObjectName(QStringLiteral("cbxMonth"));
    // Editable, so the box can be blank or hold text outside the list, which is why btnOKClick
    // checks the range.
    cbxMonth->setEditable(true);
    for (int m = 1; m <= 12; ++m)
        cbxMonth->addItem(QString::number(m));
    grid->addWidget(Label4, 0, 0);
    // The date and the month box share one grid cell. The Kind branches below hide at least one of
    // them, so they never show together.
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(cbxMonth, 0, 1);
    // Capturing by reference is fine for this helper because it runs only inside the constructor.
    // The click handlers below outlive it and capture just this.
    const auto pick = [&](const char* name, const char* text, int row) {
        grid->addWidget(new QLabel(QString::fromUtf8(text), group), row, 0);
        auto* e = new TExEdit(group);
        e->setObjectName(QLatin1String(name));
        e->Button().SetVisible(true);
        grid->addWidget(e, row, 1);
        return e;
    };
    edtPickEdit1 = pick("edtPickEdit1", "单　位：", 1);
    edtPickEdit2 = pick("edtPickEdit2", "职　员：", 2);
    edtPickEdit3 = pick("edtPickEdit3", "仓　库：", 3);
    edtPickEdit1->OnButtonClick = [this](QObject*) { Pick(edtPickEdit1, QLatin1Char('B'), ClientID, ClientName); };
    edtPickEdit2->OnButtonClick = [this](QObject*) { Pick(edtPickEdit2, QLatin1Char('E'), EmployeeID, EmployeeName); };
    edtPickEdit3->OnButtonClick = [this](QObject*) { Pick(edtPickEdit3, QLatin1Char('K'), StockID, StockName); };
    root->addWidget(group);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmFilterWorkReportClause::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (kind == QLatin1Char('Y')) {
        Label4->hide();
        cbxMonth->hide();
        DateTimePicker1->hide();
    } else if (kind == QLatin1Char('M')) {
        Label4->setText(QStringLiteral("选月份"));
        // The month starts from the system parameter Period, or blank when that gives the empty
        // default.
        cbxMonth->setCurrentText(GetSysParam(QStringLiteral("Period"), QString()).trimmed());
        DateTimePicker1->hide();
    } else {
        Label4->setText(QStringLiteral("选日期"));
        cbxMonth->hide();
    }
    FormCreate();
}

// The references point at the id and name fields of one condition, so a single routine serves the
// three pick buttons. Both fields change together, and a cancelled or empty pick changes neither.
void TfrmFilterWorkReportClause::Pick(TExEdit* edit, QChar kind, QString& id, QString& name)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.empty())
        return;
    id = picks[0].SelfID;
    name = picks[0].LongName;
    edit->setText(name);
}

void TfrmFilterWorkReportClause::btnOKClick()
{
    if (Kind == QLatin1Char('M')) {
        const int m = ParseInt(cbxMonth->currentText().trimmed());
        // Month 0 or 13 is refused: the box is cleared and focused, and the return skips accept(),
        // so the dialog stays open for another try.
        if (m < 1 || m > 12) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请输入正确的会计月份！"), QStringLiteral("myok"), answer);
            cbxMonth->setCurrentText(QString());
            cbxMonth->setFocus();
            return;
        }
        // The period text differs by kind: month 7 becomes "7", while a day becomes an ISO date
        // such as "2024-03-05".
        DateText = QString::number(m);
    } else if (Kind == QLatin1Char('D')) {
        DateText = DateTimePicker1->date().toString(Qt::ISODate);
    } else {
        DateText.clear();
    }
    accept();
}

bool SelectSalePeriodCondition(QChar kind, QString& dateText, QString& clientId, QString& employeeId, QString& stockId,
                               QString& clientName, QString& employeeName, QString& stockName)
{
    TfrmFilterWorkReportClause dlg(kind);
    // On cancel the caller's variables keep their old values.
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    dateText = dlg.DateText;
    // A condition that was not picked comes out as an empty id and an empty name.
    clientId = dlg.ClientID;
    employeeId = dlg.EmployeeID;
    stockId = dlg.StockID;
    clientName = dlg.ClientName;
    employeeName = dlg.EmployeeName;
    stockName = dlg.StockName;
    return true;
}
