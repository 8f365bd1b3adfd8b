/*
 * Puts a member card on a repair order and takes it off again; the window's Master record and its
 * card panel are the shared state. A click gets the card number from the reader or an input box
 * and passes it to ReadMemberCard_QX, which clears the old card, loads the new one, settles the
 * car, has a discount checked by the server and fills the panel. When the read fails, the click
 * clears the card again.
 */
#include "repair/order/RepairMemberCard_QX.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/cards/CardReader.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberInputBox.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/BaseBillForm_QX.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

namespace repaircard {

// Both flags are set when a stored-value card was read with storedValue false, because
// ReadMemberCard_QX then adds the discount flag. With neither flag the text is empty.
QString cardModeText(const TBillMasterRecord& m)
{
    if (m.VipDiscFlag && m.VipSaveFlag)
        return QStringLiteral("折扣卡&储值卡");
    if (m.VipDiscFlag)
        return QStringLiteral("折扣卡");
    if (m.VipSaveFlag)
        return QStringLiteral("储值卡");
    return {};
}

// A missing column counts as no. Blanks around the text are ignored, so " 1 " is true, but "True"
// is false.
bool isOne(const TClientDataSet& ds, const char* field)
{
    const TField* f = ds.FindField(QString::fromLatin1(field));
    return f && f->AsString().trimmed() == QLatin1String("1");
}

double realOf(const TClientDataSet& ds, const char* field)
{
    const TField* f = ds.FindField(QString::fromLatin1(field));
    return f ? f->AsFloat() : 0.0;
}

} // namespace repaircard

using namespace repaircard;

// Also the first step of ReadMemberCard_QX, so the balance, discount and flags of a previous card
// are gone before the new one is looked up. InDate goes back to the server time that the window
// kept from its loading.
void ClearMemberCard_QX(TfrmBaseBillForm_QX* w)
{
    TBillMasterRecord& m = w->Master;
    m.Date = GetBusinessDateText();
    m.InDate = w->ServerTimeAtLoad.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m.AutoDiscount = m.VipDiscFlag = m.VipSaveFlag = false;
    m.VipCardID = 0;
    m.VipDiscount = 0;
    m.IntegralLastSumTo = 0;
    m.BalanceMoney = m.IntegralSumValue = m.LimitOverDrawMoney = 0;
    m.SetPerMoney = m.SetIntegral = m.SetBaseMoney = 0;
    for (QLabel* l : {w->edtCardNO, w->edtCardType, w->edtCardOdd, w->edtCardDis})
        if (l)
            l->clear();
    if (w->pnlCardInfo)
        w->pnlCardInfo->setVisible(false);
    w->SetBillReadOnly(w->ReadOnlyState);
}

bool ReadMemberCard_QX(TfrmBaseBillForm_QX* w, const QString& cardNo, bool storedValue)
{
    ClearMemberCard_QX(w);
    TClientDataSet ds;
    if (!ycb::members::LoadMemberCard(ds, cardNo) || ds.RecordCount() == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("系统提示"), QStringLiteral("无此会员卡,请核实！"), QStringLiteral("myok"), answer);
        return false;
    }
    TBillMasterRecord& m = w->Master;
    if (w->edtCardNO)
        w->edtCardNO->setText(cardNo);
    // The one required column: FieldByName raises the dataset's error when it is missing, while
    // the numbers, the flags and the card number below fall back to 0, false and the given number.
    m.VipCardID = int(ds.FieldByName(QStringLiteral("CardID")).AsInteger());
    m.CardNo = ds.FindField(QStringLiteral("CardNO")) ? ds.FieldByName(QStringLiteral("CardNO")).AsString() : cardNo;
    m.MemberTypeID = int(realOf(ds, "MemberTypeID"));
    if (const TField* f = ds.FindField(QStringLiteral("MemberTypeName")))
        m.MemberTypeName = f->AsString();
    m.AutoDiscount = isOne(ds, "AutoDiscount");
    m.IntegralLastSumTo = realOf(ds, "IntegralLastSumTo");
    m.VipDiscount = int(realOf(ds, "Discount"));
    m.VipSaveFlag = isOne(ds, "IsSaveCard");
    m.VipDiscFlag = !m.VipSaveFlag;
    m.SetPerMoney = realOf(ds, "SetPerMoney");
    m.SetIntegral = realOf(ds, "SetIntegral");
    m.SetBaseMoney = realOf(ds, "SetBaseMoney");
    m.BalanceMoney = realOf(ds, "BalanceMoney");
    m.IntegralSumValue = realOf(ds, "IntegralSumValue");
    m.Date = GetBusinessDateText();
    m.InDate = w->ServerTimeAtLoad.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    const int carId = int(realOf(ds, "CarID"));
    // A card tied to a car brings that car along. Otherwise the user picks one, and giving up
    // returns false with the card's fields already filled, which is why MemberCardClick_QX clears
    // them.
    if (carId != 0) {
        m.CarID = carId;
        w->LoadCarInfo(carId);
    } else {
        TBaseArray_QX cars;
        if (!SelectBasic_QX(QLatin1Char('Y'), nullptr, 1, cars) || cars.isEmpty())
            return false;
        if (!w->CheckCarInFactory(int(cars.front().IndexID)))
            w->LoadCarInfo(int(cars.front().IndexID));
    }

    // Only a stored-value card read with storedValue true skips the discount check.
    if (m.VipDiscFlag || !storedValue) {
        m.VipDiscFlag = true;
        if (w->OpenMode != QLatin1Char('I')) {
            const QVariantList r =
                CallServer(1072, {GetUserID(), GetCompanyID(), 0.0, 0, m.VipCardID, m.VipDiscount, 0.0, 0});
            const int code = ResultCode(r);
            // Only codes below -40 stop here: -41 shows the message, -40 goes on. The card stays
            // on the order either way, so the result is still true.
            if (code < -40) {
                QApplication::beep();
                ycb::members::ShowMemberCardCheckError(code, QStringLiteral(",请修改折扣后再审核!"),
                                                       r.size() > 6 ? r[6].toDouble() : 0.0);
                return true;
            }
        }
    }
    // Has to come before 0 is turned into 100: a card with Discount 0 leaves 0 in
    // CardDiscountSaved, while the record holds 100 and the panel shows 100%. With 85 both hold
    // 85.
    w->CardDiscountSaved = m.VipDiscount;
    if (m.VipDiscount == 0)
        m.VipDiscount = 100;
    if (w->pnlCardInfo)
        w->pnlCardInfo->setVisible(true);
    if (w->edtCardDis)
        w->edtCardDis->setText(QString::number(m.VipDiscount) + QStringLiteral("%"));
    if (w->edtCardType)
        w->edtCardType->setText(cardModeText(m));
    if (w->edtCardOdd)
        w->edtCardOdd->setText(RoundByKindText(3, m.BalanceMoney));
    w->SetBillReadOnly(w->ReadOnlyState);
    return true;
}

void MemberCardClick_QX(TfrmBaseBillForm_QX* w, bool storedValue)
{
    if (w->EditState != 1)
        return;
    if (w->HasBillContent()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("录入数据后，不能再刷打折卡，请先刷会员卡！"), QStringLiteral("myok"),
                        answer);
        return;
    }
    if (!ycb::members::CanUseMemberCard(true))
        return;
    QString number;
    if (ycb::members::IsCardReaderEnabled(true)) {
        if (!ycb::members::ReadIcCardNo(number))
            return;
    } else if (storedValue) {
        if (!ycb::members::ShowMemberInputBox(4, 1, QStringLiteral("储值卡号录入"),
                                              QStringLiteral("使用储值卡后，不能再编辑商品数据，请输入储值卡号："), number))
            return;
    } else if (!ycb::members::ShowMemberInputBox(4, 0, QStringLiteral("会员卡号录入"), QStringLiteral("请输入会员卡号："),
                                                 number)) {
        return;
    }
    // An empty number changes nothing and leaves the present card; a number whose read fails takes
    // the card off.
    if (!number.trimmed().isEmpty() && !ReadMemberCard_QX(w, number.trimmed(), storedValue))
        ClearMemberCard_QX(w);
}

// Makes no server call, so Master has to be loaded first. With no bill id or no card id the panel
// is left as it is.
void ShowMemberCardPanel_QX(TfrmBaseBillForm_QX* w)
{
    const TBillMasterRecord& m = w->Master;
    if (w->BillID == 0 || m.VipCardID == 0)
        return;
    if (w->pnlCardInfo)
        w->pnlCardInfo->setVisible(true);
    if (w->edtCardNO)
        w->edtCardNO->setText(m.CardNo);
    if (w->edtCardType && !cardModeText(m).isEmpty())
        w->edtCardType->setText(cardModeText(m));
    if (w->edtCardDis)
        w->edtCardDis->setText(QString::number(m.VipDiscount) + QStringLiteral("%"));
    if (w->edtCardOdd)
        w->edtCardOdd->setText(RoundByKindText(3, m.BalanceMoney));
    if (w->edtMemberType)
        w->edtMemberType->setText(m.MemberTypeName);
    if (w->edtCardIntegral)
        w->edtCardIntegral->setText(RoundByKindText(3, m.IntegralSumValue));
}
