#include "bills/money/MoneyFormCommon.h"

#include "bills/framework/BaseBillForm.h"
#include "bills/trade/TradeCalls.h"
#include "core/forms/MessageForm.h"
#include "core/login/SysParams.h"
#include "core/login/Settings.h"

namespace ycb::bills::money {

void PrepareMoneyForm(TfrmBaseBillForm& form)
{
    for (const char* name : {"sbStandardGrid", "sbMoreSizeGrid", "sbMoreColorGrid", "sbColorSzieGrid"})
        if (QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
    const int capacity = GetSysParam(QStringLiteral("BillRowCount"), QStringLiteral("50")).toInt();
    form.RowCapacity = capacity > 0 ? capacity : 50;
    if (form.BillRows.size() < size_t(form.RowCapacity + 1))
        form.BillRows.resize(size_t(form.RowCapacity + 1));
    form.RowsAllocated = true;
}

DraftMaster CheckDraftMasterResult(TfrmBaseBillForm& form, int result)
{
    switch (form.AnswerDraftOverwrite(result)) {
    case TfrmBaseBillForm::DraftOverwrite::Stop:
        return DraftMaster::Stop;
    case TfrmBaseBillForm::DraftOverwrite::Retry:
        return DraftMaster::Retry;
    case TfrmBaseBillForm::DraftOverwrite::Proceed:
        break;
    }
    if (result < 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据保存失败，请稍候重试！"), QStringLiteral("myok"), answer);
        return DraftMaster::Stop;
    }
    return DraftMaster::Saved;
}

void CountSavedBillNumber(TfrmBaseBillForm& form, bool posted)
{
    const bool counts = posted ? form.PostedBillNumberCounts(false)
                               : SysOption(13) && form.BillNumberNewBill == 0 && form.BillNumberEffect == 2 && form.OpenedBillID == 0;
    if (counts)
        SrvBillNumber(form.BillNumberPrefix, 4, form.BillType);
}

} // namespace ycb::bills::money
