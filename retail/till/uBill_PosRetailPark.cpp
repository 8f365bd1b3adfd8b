// Parked till bills: 挂单 stores the bill on the server in the parked state, nothing booked;
// 提单 takes one of the operator's parked bills back onto the till and removes it from the
// parked bills, so that no other till can take it up as well.
#include "retail/till/uBill_PosRetail.h"

#include "bills/framework/PostErrors.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "retail/till/TillCalls.h"
#include "retail/till/uQueryLoadRetailBill.h"

#include <QMessageBox>

void TfrmBillPosRetail::tbHangUpClick()
{
    if (EditMode == QLatin1Char('I') || !CheckRight(582, 1, true))
        return;
    if (ValidateRetailBill(QLatin1Char('A'))) {
        EditMode = QLatin1Char('E');
        return;
    }
    qint64 id = 0;
    if (!SaveRetailHangUp(true, id))
        return;
    MemberCard = StoredValueCard = false;
    VIPCardID = VIPDiscount = 0;
    const bool link = m_gridLink;
    m_gridLink = false;
    InitBill(BillType, 0, StateLetter, false);
    m_gridLink = link;
    Live = true;
    RecalcRetailTotals();
}

bool TfrmBillPosRetail::SaveRetailHangUp(bool report, qint64& billId)
{
    billId = 0;
    if (report && !CheckRetailBillNumber())
        return false;
    try {
        const qint64 id = sendMaster(BillType, -100, 4, 0);
        if (id <= 0) {
            if (report) {
                QString answer;
                ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("保存数据失败，请稍候重试！"), QStringLiteral("myok"), answer);
            }
            return false;
        }
        if (!sendLines(id, BillType, 4, QLatin1Char('R')))
            return false;
        // The server keeps the lines of a parked bill and books nothing.
        const int parked = ycb::retail::SrvCompleteRetailBill(BillType, id);
        if (parked < 0) {
            if (report)
                ycb::bills::ShowSaveRowError(QLatin1Char('R'), BillType, int(id), QString(), parked);
            else
                ycb::retail::SrvDeleteRetailBill(id);
            return false;
        }
        if (SysOption(13) && BillNumberNewBill == 0 && (BillNumberEffect == 1 || BillNumberEffect == 2) && OpenedBillID == 0)
            ycb::bills::SrvBillNumber(BillNumberPrefix, 4, BillType);
        billId = id;
        return true;
    } catch (const std::exception& e) {
        if (report) {
            QString answer;
            ShowMessageForm(QStringLiteral("保存错误"), QStringLiteral("在保存单据时发生下列错误，不能保存。\r错误类型：") + QString::fromUtf8(e.what()),
                            QStringLiteral("myok"), answer);
        }
        return false;
    }
}

void TfrmBillPosRetail::tbOpenClick()
{
    if (EditMode == QLatin1Char('I') || !CheckRight(582, 1, true))
        return;
    if (lastGoodsRow() > 0) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("系统提示"), QStringLiteral("提单前请先处理,本单据的数据！"), QMessageBox::Ok, this);
        ExecModal(box);
        return;
    }
    const qint64 id = ShowSuspendedRetailBills(QStringLiteral("G"), BillType);
    if (id <= 0)
        return;
    const bool link = m_gridLink;
    m_gridLink = false;
    InitBill(BillType, int(id), StateLetter, false);
    m_gridLink = link;
    // Whoever removes the parked bill first has it; a till that comes second lets it go.
    if (!DeleteParkedBill(id)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张挂单已被其他收银台提取！"), QStringLiteral("myok"), answer);
        m_gridLink = false;
        InitBill(BillType, 0, StateLetter, false);
        m_gridLink = link;
    }
    Live = true;
    RecalcRetailTotals();
    if (EditName->isEnabled())
        EditName->setFocus();
}
