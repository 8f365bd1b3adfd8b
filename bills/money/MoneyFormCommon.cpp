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
    QString answer;
    if (form.BillState == QLatin1Char('B') && form.BillID > 0) {
        if (result == -5) {
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("该单据已经过账不能再保存草稿，请退出！"), QStringLiteral("myok"), answer);
            return DraftMaster::Stop;
        }
        if (result == -1) {
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("保存草稿失败,该单据可能已经删除,保存为新的草稿单？"), QStringLiteral("myyesno"),
                            answer, QStringLiteral("question"));
            if (answer != QLatin1String("myok"))
                return DraftMaster::Stop;
            form.BillID = 0;
            return DraftMaster::Retry;
        }
    }
    if (result < 0) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据保存失败，请稍候重试！"), QStringLiteral("myok"), answer);
        return DraftMaster::Stop;
    }
    return DraftMaster::Saved;
}

} // namespace ycb::bills::money
