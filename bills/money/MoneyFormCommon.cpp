#include "bills/money/MoneyFormCommon.h"

#include "bills/framework/BaseBillForm.h"
#include "core/forms/MessageForm.h"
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

} // namespace ycb::bills::money
