#include "queries/alarms/AlarmDialogs.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QPushButton* alarmButton(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* alarmEdit(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

void alarmSay(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

// ---- 修改报警上下限 -----------------------------------------------------------------------------

TfrmEditUpperAndLower::TfrmEditUpperAndLower(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditUpperAndLower"));
    setWindowTitle(QStringLiteral("修改报警上下限"));
    Edit1 = alarmEdit(this, "Edit1");
    Edit2 = alarmEdit(this, "Edit2");
    OkButton = alarmButton(this, QStringLiteral("确定"), "OkButton");
    BitBtn2 = alarmButton(this, QStringLiteral("取消"), "BitBtn2");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("上限报警量为："), Edit1);
    form->addRow(QStringLiteral("下限报警量为："), Edit2);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttonRow(OkButton, BitBtn2));
    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditUpperAndLower::OkClick()
{
    const double up = ParseFloat(Edit1->text()), down = ParseFloat(Edit2->text());
    if (up != 0 && down != 0 && down >= up) {
        alarmSay(QStringLiteral("提示信息"), QStringLiteral("库存上限必须大于库存下限!"));
        Edit1->setFocus();
        return;
    }
    Confirmed = true;
    accept();
}

bool EditUpperAndLower(const QString& caption, double& upper, double& lower)
{
    TfrmEditUpperAndLower dlg;
    if (!caption.isEmpty())
        dlg.setWindowTitle(caption);
    dlg.Edit1->setText(RoundByKindText(1, upper));
    dlg.Edit2->setText(RoundByKindText(1, lower));
    dlg.Edit1->setFocus();
    ExecModal(dlg);
    if (!dlg.Confirmed)
        return false;
    upper = ParseFloat(dlg.Edit1->text());
    lower = ParseFloat(dlg.Edit2->text());
    return true;
}

// ---- 修改调整数量 -------------------------------------------------------------------------------

TfrmEditModiQuantity::TfrmEditModiQuantity(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditModiQuantity"));
    setWindowTitle(QStringLiteral("修改调整数量"));
    Edit1 = alarmEdit(this, "Edit1");
    BitBtn1 = alarmButton(this, QStringLiteral("确定"), "BitBtn1");
    BitBtn2 = alarmButton(this, QStringLiteral("取消"), "BitBtn2");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("修改调整数量："), Edit1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttonRow(BitBtn1, BitBtn2));
    connect(Edit1, &QLineEdit::returnPressed, BitBtn1, qOverload<>(&QWidget::setFocus));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool EditAdjustQuantity(double& quantity)
{
    TfrmEditModiQuantity dlg;
    dlg.Edit1->setText(RoundByKindText(1, quantity));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dlg.move(dlg.x(), (screen->geometry().height() - dlg.sizeHint().height()) / 2 + 20);
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    quantity = ParseFloat(dlg.Edit1->text());
    return true;
}

// ---- 选择草稿单据类型 ----------------------------------------------------------------------------

TfrmFilterBillType::TfrmFilterBillType(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterBillType"));
    setWindowTitle(QStringLiteral("  选择草稿单据类型"));
    RadioButton1 = new QRadioButton(QStringLiteral("进货单"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("调拨单"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    BitBtn1 = alarmButton(this, QStringLiteral("确定"), "BitBtn1");
    BitBtn2 = alarmButton(this, QStringLiteral("取消"), "BitBtn2");
    auto* top = new QVBoxLayout(this);
    for (const char* line : {"系统可根据报警的结果产生一些单据，并放在草稿中，", "您可以在草稿中略作修改后即可以过账。这样极大地提高了",
                             "工作效率，请选择草稿单据类型："})
        top->addWidget(new QLabel(QString::fromUtf8(line), this));
    auto* radios = new QHBoxLayout;
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);
    top->addLayout(radios);
    top->addLayout(buttonRow(BitBtn1, BitBtn2));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool ChooseDraftKind(const QString& side, int& kind)
{
    TfrmFilterBillType dlg;
    const bool up = side.compare(QLatin1String("UP"), Qt::CaseInsensitive) == 0;
    (up ? dlg.RadioButton2 : dlg.RadioButton1)->setChecked(true);
    dlg.RadioButton1->setEnabled(!up);
    dlg.RadioButton2->setEnabled(!up);
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    kind = dlg.RadioButton1->isChecked() ? 1 : 2;
    return true;
}

// ---- 报警天数 -----------------------------------------------------------------------------------

TfrmEditWarnDate::TfrmEditWarnDate(int mode, QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditWarnDate"));
    setWindowTitle(QStringLiteral("报警天数"));
    edtPoliceDay = alarmEdit(this, "edtPoliceDay", mode == 3 ? QStringLiteral("10") : QStringLiteral("30"));
    edtPoliceDay->setEnabled(mode != 3);
    edtStock = alarmEdit(this, "edtStock");
    btnStock = alarmButton(this, QStringLiteral("..."), "btnStock");
    bbYes = alarmButton(this, QStringLiteral("确定"), "bbYes");
    bbCanecl = alarmButton(this, QStringLiteral("取消"), "bbCanecl");
    auto* form = new QFormLayout;
    auto* days = new QHBoxLayout;
    days->addWidget(edtPoliceDay);
    days->addWidget(new QLabel(QStringLiteral("天"), this));
    form->addRow(QStringLiteral("提前报警天数"), days);
    auto* stock = new QHBoxLayout;
    stock->addWidget(edtStock);
    stock->addWidget(btnStock);
    form->addRow(QStringLiteral("仓　　库"), stock);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttonRow(bbYes, bbCanecl));
    // A value above 10000 is reset while typing.
    connect(edtPoliceDay, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.toLongLong() > 10000)
            edtPoliceDay->setText(QStringLiteral("0"));
    });
    connect(edtPoliceDay, &QLineEdit::returnPressed, this, [this] { YesClick(); });
    connect(edtStock, &QLineEdit::returnPressed, this, [this] { PickStock(edtStock->text()); });
    connect(edtStock, &QLineEdit::editingFinished, this, [this] {
        if (edtStock->text().trimmed().isEmpty()) {
            StockID.clear();
            StockName.clear();
        } else {
            edtStock->setText(StockName);
        }
    });
    connect(btnStock, &QPushButton::clicked, this, [this] { PickStock(QString()); });
    connect(bbYes, &QPushButton::clicked, this, [this] { YesClick(); });
    connect(bbCanecl, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditWarnDate::PickStock(const QString& searchText)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('2'), searchText, QStringLiteral("00000"), QString(), 0, 17, picks)
        || picks.isEmpty())
        return;
    StockID = picks.first().SelfID;
    StockName = StockID == QLatin1String("00000") ? QStringLiteral("全部仓库") : picks.first().LongName;
    edtStock->setText(StockName);
}

void TfrmEditWarnDate::YesClick()
{
    bool ok = false;
    if (edtPoliceDay->text().trimmed().toInt(&ok) <= 0 || !ok) {
        QApplication::beep();
        alarmSay(QStringLiteral("错误！"), QStringLiteral("请输入大于零的整数！"), QStringLiteral("stop"));
        return;
    }
    Confirmed = true;
    accept();
}

bool EditWarnDays(int mode, QString& stockId, QString& stockName, int& days)
{
    TfrmEditWarnDate dlg(mode);
    dlg.StockID = stockId;
    dlg.StockName = stockName;
    dlg.edtStock->setText(stockName);
    dlg.edtStock->setFocus();
    ExecModal(dlg);
    if (!dlg.Confirmed)
        return false;
    stockId = dlg.StockID;
    stockName = dlg.StockName;
    days = dlg.edtPoliceDay->text().trimmed().toInt();
    return true;
}

// ---- 延期设定 -----------------------------------------------------------------------------------

TfrmEditSetDelayDate::TfrmEditSetDelayDate(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditSetDelayDate"));
    setWindowTitle(QStringLiteral("延期设定"));
    rbDelay = new QRadioButton(QStringLiteral("延期(&D)"), this);
    rbDelay->setObjectName(QStringLiteral("rbDelay"));
    rbDelayTo = new QRadioButton(QStringLiteral("延期到(&T)"), this);
    rbDelayTo->setObjectName(QStringLiteral("rbDelayTo"));
    edtDayNum = alarmEdit(this, "edtDayNum", QStringLiteral("0"));
    dtpDelayTo = new QDateEdit(QDate::currentDate(), this);
    dtpDelayTo->setObjectName(QStringLiteral("dtpDelayTo"));
    dtpDelayTo->setCalendarPopup(true);
    btnOK = alarmButton(this, QStringLiteral("确定"), "btnOK");
    btnOK->setDefault(true);
    btnCancel = alarmButton(this, QStringLiteral("取消"), "btnCancel");
    auto* top = new QVBoxLayout(this);
    auto* r1 = new QHBoxLayout;
    r1->addWidget(rbDelay);
    r1->addWidget(edtDayNum);
    r1->addWidget(new QLabel(QStringLiteral("天"), this));
    auto* r2 = new QHBoxLayout;
    r2->addWidget(rbDelayTo);
    r2->addWidget(dtpDelayTo);
    top->addLayout(r1);
    top->addLayout(r2);
    top->addLayout(buttonRow(btnOK, btnCancel));
    rbDelay->setChecked(true);
    connect(rbDelay, &QRadioButton::clicked, this, [this] {
        UpdateControls();
        edtDayNum->setFocus();
        edtDayNum->selectAll();
    });
    connect(rbDelayTo, &QRadioButton::clicked, this, [this] {
        UpdateControls();
        dtpDelayTo->setFocus();
    });
    connect(edtDayNum, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Confirmed = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateControls();
}

void TfrmEditSetDelayDate::UpdateControls()
{
    edtDayNum->setEnabled(rbDelay->isChecked());
    dtpDelayTo->setEnabled(rbDelayTo->isChecked());
    btnOK->setEnabled(!(rbDelay->isChecked() && edtDayNum->text().isEmpty()));
}

QString TfrmEditSetDelayDate::GetDelayDate(const QString& baseDate) const
{
    const QDate base = QDate::fromString(baseDate.left(10), Qt::ISODate);
    if (!base.isValid())
        return {};
    return (rbDelay->isChecked() ? base.addDays(edtDayNum->text().trimmed().toInt()) : dtpDelayTo->date()).toString(Qt::ISODate);
}
