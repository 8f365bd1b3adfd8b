/*
 * Runs the barcode box as a small state machine: one code finds the goods, and a second one may
 * supply the serial number before the line goes to the bill. SubmitCode drives it, with
 * waitingSerial_ telling the stage and found_ carrying the goods from one Enter to the next.
 * Errors and completed entries lead back to the goods stage through waitForGoods. The serial
 * button goes round these stages and adds its pick directly. Lock and code type are read from the
 * client settings on opening and written back in done.
 */
#include "bills/entry/checks/uBillBarCodeInput.h"

#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillWareLookup.h"
#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillTypes.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace barcodebox {

const QString kIniSection = QStringLiteral("BillBarCodeInput");
const QString kNotFound = QStringLiteral("未找到指定商品，请重新输入！");
const QString kNotFoundSound = QStringLiteral("Sound/NotFindWare.wav");
constexpr int kLookupByCode = 1;
constexpr int kLookupByUdi = 6;

// Read from the session at each use, so the label and the message follow the word configured for
// serial numbers.
QString serialTerm() { return ycb::bills::BillGridSettings::FromSession().serialWord; }

void tell(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace barcodebox

TfrmBillBarCodeInput::TfrmBillBarCodeInput(TfrmBaseBillForm* form, int billType)
    : QDialog(form), form_(form), billType_(billType)
{
    using namespace barcodebox;
    setObjectName(QStringLiteral("frmBillBarCodeInput"));
    setWindowTitle(QStringLiteral("条码录入框"));
    auto* grid = new QGridLayout(this);

    edtQuantity = new TExEdit(this);
    edtQuantity->setObjectName(QStringLiteral("edtQuantity"));
    edtQuantity->SetEditType(etInteger);
    edtQuantity->SetAlignment(taRightJustify);
    edtQuantity->setText(QStringLiteral("1"));
    cbxLock = new QCheckBox(QStringLiteral("锁定数量不变"), this);
    cbxLock->setObjectName(QStringLiteral("cbxLock"));
    cbxLock->setToolTip(QStringLiteral("锁定数量不变"));
    auto* types = new QGroupBox(this);
    types->setObjectName(QStringLiteral("rgCodeType"));
    auto* typeRow = new QHBoxLayout(types);
    rgCodeType = new QButtonGroup(this);
    const QString typeNames[] = {QStringLiteral("模糊"), QStringLiteral("条码"), QStringLiteral("UDI码")};
    // The button ids 0, 1 and 2 are the TCodeType values and also what is saved under BarCodeType,
    // so reordering the names would change the meaning of stored settings.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(typeNames[i], types);
        rgCodeType->addButton(b, i);
        typeRow->addWidget(b);
    }
    lblBarCode = new QLabel(QStringLiteral("条码："), this);
    lblBarCode->setObjectName(QStringLiteral("lblBarCode"));
    edtBarCode = new QLineEdit(this);
    edtBarCode->setObjectName(QStringLiteral("edtBarCode"));
    sbWareSerial = new QPushButton(QStringLiteral("序列号(F4)"), this);
    sbWareSerial->setObjectName(QStringLiteral("sbWareSerial"));
    // Keeps the dialog from treating this as the button that Enter presses.
    sbWareSerial->setAutoDefault(false);

    grid->addWidget(new QLabel(QStringLiteral("数量："), this), 0, 0);
    grid->addWidget(edtQuantity, 0, 1);
    grid->addWidget(cbxLock, 0, 2);
    grid->addWidget(types, 1, 0, 1, 3);
    grid->addWidget(lblBarCode, 2, 0);
    grid->addWidget(edtBarCode, 2, 1);
    grid->addWidget(sbWareSerial, 2, 2);

    // Enter and the arrow keys are handled in eventFilter, which sees keys only of widgets
    // registered here.
    for (QWidget* w : {static_cast<QWidget*>(edtQuantity), static_cast<QWidget*>(edtBarCode)})
        w->installEventFilter(this);
    connect(sbWareSerial, &QPushButton::clicked, this, [this] { sbWareSerialClick(); });

    // Without a stored setting the quantity starts locked; any text other than True, in whatever
    // case, unlocks it.
    cbxLock->setChecked(ReadClientIni(QStringLiteral("QuantityLock"), QStringLiteral("True"), kIniSection)
                            .compare(QLatin1String("True"), Qt::CaseInsensitive)
                        == 0);
    // Text that is no number converts to 0, which is the fuzzy search.
    SetCodeType(ReadClientIni(QStringLiteral("BarCodeType"), QStringLiteral("0"), kIniSection).toInt());
}

// checkedId is -1 while no button is checked; max turns that into ctFuzzy.
int TfrmBillBarCodeInput::CodeType() const { return std::max(0, rgCodeType->checkedId()); }

// A type without a button, such as 7 from an edited setting, falls back to fuzzy, so one button is
// checked afterwards.
void TfrmBillBarCodeInput::SetCodeType(int type)
{
    QAbstractButton* b = rgCodeType->button(type);
    (b ? b : rgCodeType->button(ctFuzzy))->setChecked(true);
}

// Returns the one shared player by reference, so assigning to it changes the sound for every box.
// It may be set empty, which is why callers test it first.
std::function<void(const QString& file)>& TfrmBillBarCodeInput::SoundPlayer()
{
    // No audio back end in this build: the system beep stands for the sound.
    static std::function<void(const QString&)> player = [](const QString&) { Beep(); };
    return player;
}

double TfrmBillBarCodeInput::quantity() const { return ParseFloat(edtQuantity->text()); }

// Resets only the stage and the label. found_ keeps its goods until findGoods clears it at the
// next lookup.
void TfrmBillBarCodeInput::waitForGoods()
{
    waitingSerial_ = false;
    lblBarCode->setText(QStringLiteral("条码："));
    // Taking over the dialog's palette removes the red text of the serial stage.
    lblBarCode->setPalette(palette());
    lblBarCode->setProperty("serialStage", false);
}

void TfrmBillBarCodeInput::notFound(bool sound)
{
    if (sound && SoundPlayer())
        SoundPlayer()(barcodebox::kNotFoundSound);
    barcodebox::tell(barcodebox::kNotFound);
}

// Fills found_ by one of three routes: direct code lookup, UDI lookup or the selection dialog. It
// returns true only when found_ holds at least one record, which SubmitCode relies on when it
// calls first().
bool TfrmBillBarCodeInput::findGoods(const QString& code)
{
    using namespace barcodebox;
    found_.clear();
    const QString industry = AppInfo().IndustryCode.trimmed().toUpper();
    const int type = CodeType();
    // Each of these conditions forces the direct lookup whatever button is checked: with option 77
    // on, even a code entered as UDI is looked up with mode 1.
    if (industry == QLatin1String("FZ") || industry == QLatin1String("MY") || SysOption(77) || type == ctBarCode)
        return ycb::bills::LoadWareIntoRow(billType_, QString(), code, QString(), kLookupByCode, found_) && !found_.isEmpty();
    if (type == ctUdi) {
        if (!ycb::bills::LoadWareIntoRow(billType_, QString(), code, QString(), kLookupByUdi, found_) || found_.isEmpty())
            return false;
        // The scanned code is kept with the goods, cut to 50 characters, so that it travels on to
        // the bill line.
        found_.first().HasUdiCode = true;
        found_.first().UdiCode = code.left(50);
        return true;
    }
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), QLatin1Char('1'), code, QStringLiteral("00000"), QString(), billType_, 0, picks)
        || picks.isEmpty())
        return false;
    // Only the first pick is used, since one entry stands for one line.
    found_ = {picks.first()};
    return true;
}

void TfrmBillBarCodeInput::SubmitCode()
{
    using namespace barcodebox;
    const QString code = edtBarCode->text().trimmed();
    // Remembered before the lookup because it later decides whether a serial stage may still
    // follow. Without it the serial entry would ask for a serial again.
    const bool wasWaitingGoods = !waitingSerial_;
    bool found = false;
    if (wasWaitingGoods) {
        found = findGoods(code);
    } else if (!found_.isEmpty()) {
        // In the second stage the text is not looked up but becomes the serial number, cut to 50
        // characters. An empty entry is accepted here and judged by the strict-serial test below.
        found_.first().SerialNo = code.left(50);
        found = true;
    }
    if (!found) {
        notFound(true);
        edtBarCode->clear();
        waitForGoods();
        return;
    }
    if (wasWaitingGoods && SysOption(78) && ycb::GetSerialNoMode(billType_) == ycb::snmEnterNew) {
        // The goods stay in found_ and nothing is added yet; the next Enter takes the serial
        // branch.
        waitingSerial_ = true;
        edtBarCode->clear();
        lblBarCode->setText(serialTerm() + QLatin1Char(':'));
        QPalette red = lblBarCode->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        lblBarCode->setPalette(red);
        lblBarCode->setProperty("serialStage", true);
        return;
    }
    const ycb::TBaseRecord& ware = found_.first();
    const int type = CodeType();
    // Goods with strict serials need one in fuzzy and barcode mode, whether it came with the
    // lookup or from the second stage. UDI entries are exempt from this test.
    if (ware.StrictSerial == 1 && ware.SerialNo.isEmpty() && (type == ctFuzzy || type == ctBarCode)) {
        if (SoundPlayer())
            SoundPlayer()(kNotFoundSound);
        tell(QStringLiteral("条码录入模式强制序列商品只能录入") + serialTerm() + QStringLiteral("！"));
        edtBarCode->clear();
        waitForGoods();
        return;
    }
    // If the bill refuses the line, code and quantity stay in their boxes, but the stage still
    // returns to goods. A quantity of 5 stays at 5 after a success only while the lock is checked.
    if (form_->AddWareToBill(form_->MainGrid, form_->BillRows, found_, quantity(), false, false, false, 0, ware.SerialNo,
                             false)) {
        if (!cbxLock->isChecked())
            edtQuantity->setText(QStringLiteral("1"));
        edtBarCode->clear();
    }
    waitForGoods();
}

void TfrmBillBarCodeInput::sbWareSerialClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('Q'), QLatin1Char('1'), edtBarCode->text(), QStringLiteral("00000"), QString(), billType_, 0,
                     picks)
        || picks.isEmpty()) {
        // Cancelling the selection ends here as well, with the message but without the sound.
        notFound(false);
        return;
    }
    if (form_->AddWareToBill(form_->MainGrid, form_->BillRows, picks, quantity(), false, false, false, 0,
                             picks.first().SerialNo, false)) {
        edtQuantity->setText(QStringLiteral("1"));
        edtBarCode->clear();
    }
}

// Enter in the quantity box moves on to the code box, and in the code box it submits. Returning
// true consumes the key, so neither the edit nor the dialog acts on it again.
bool TfrmBillBarCodeInput::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (barcodebox::isEnter(key)) {
        if (watched == edtBarCode)
            SubmitCode();
        else
            edtBarCode->setFocus();
        return true;
    }
    // With just two boxes, Up and Down both mean the other one.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        (watched == edtBarCode ? static_cast<QWidget*>(edtQuantity) : static_cast<QWidget*>(edtBarCode))->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBillBarCodeInput::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F3:
        close();
        return;
    case Qt::Key_F4:
        sbWareSerialClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TfrmBillBarCodeInput::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (form_) {
        // Lower-left corner of the bill window, just below its bottom edge.
        const QRect bill = form_->frameGeometry();
        // frameGeometry is relative to the parent for an embedded window, so it is mapped to the
        // screen; a top-level window already has screen coordinates.
        const QPoint topLeft = form_->parentWidget() ? form_->parentWidget()->mapToGlobal(bill.topLeft()) : bill.topLeft();
        // For a bill at y 100 with height 600 and a box 150 high, y is 100 + 600 + 23 - 150 = 573,
        // which puts the lower edge at 723, 23 pixels below the bill.
        move(topLeft.x() + 5, topLeft.y() + bill.height() + 23 - frameGeometry().height());
    }
    edtBarCode->setFocus();
}

// Closing by key or by the window frame ends in done, so the settings are saved here before the
// base class finishes the dialog.
void TfrmBillBarCodeInput::done(int result)
{
    WriteClientIni(QStringLiteral("QuantityLock"), cbxLock->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                   barcodebox::kIniSection);
    WriteClientIni(QStringLiteral("BarCodeType"), QString::number(CodeType()), barcodebox::kIniSection);
    QDialog::done(result);
}

void ShowBillBarCodeInput(TfrmBaseBillForm* form, int billType)
{
    TfrmBillBarCodeInput box(form, billType);
    ExecModal(box);
}
