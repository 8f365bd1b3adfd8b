/*
 * Answers which trade profile is active, supplies the configurable terms and shows the common
 * refusals. The profile tests compare one trade code, read anew at each call, and the refusals end
 * in a message box whose answer is dropped.
 */
#include "queries/openings/OpeningShared.h"

#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/server/DataModule.h"

namespace ycb::openings {

namespace {
QString tradeCode()
{
    // Without a data module the code falls back to the program's own industry code, so the profile
    // tests also work then.
    return DataModule1 ? DataModule1->TradeCode : AppInfo().IndustryCode;
}
} // namespace

bool ColourSizeProfile()
{
    const QString t = tradeCode();
    return t == QLatin1String("FZ") || t == QLatin1String("MY");
}

bool ApparelProfile() { return tradeCode() == QLatin1String("FZ"); }

bool PharmacyProfile()
{
    const QString t = tradeCode();
    return t == QLatin1String("YY") || t == QLatin1String("YX");
}

QString PositionTerm() { return GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位")); }

QString SerialTerm() { return GetSysParam(QStringLiteral("SerialNoTerm"), QStringLiteral("序列号")); }

void TellOtherCompany()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"), answer);
}

void TellError(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

std::function<void(const QString&, const QString&)>& AccountMonthChart()
{
    // One function object for the whole program, returned by reference so that assigning to it
    // installs the chart. It is empty until then, and calling an empty std::function throws, so
    // test it first.
    static std::function<void(const QString&, const QString&)> open;
    return open;
}

void TellStockLineFailure(int code)
{
    // Codes without a text of their own show their number, for example -7. The import words the
    // same codes with the goods' name, so keep both lists in step.
    switch (code) {
    case -201: return TellError(QStringLiteral("仓库已经分类或删除，请检查！"));
    case -200: return TellError(QStringLiteral("商品已经分类或删除，请检查！"));
    case -130: return TellError(QStringLiteral("此种商品不可以使用参考数量功能！"));
    case -100: return TellError(QStringLiteral("期初建账已经完成，不能修改期初！"));
    case -52: return TellError(QStringLiteral("库存中已存在相同") + SerialTerm() + QStringLiteral("！"));
    case -3: return TellError(QStringLiteral("库存数量不能小于零！"));
    default: return TellError(QStringLiteral("系统操作数据库失败，错误代码") + QString::number(code));
    }
}

} // namespace ycb::openings
