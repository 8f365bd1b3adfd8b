#pragma once
// What the opening windows share: the profile tests, the position and serial-number terms, and
// the refusals they all give in the same words.
#include <QtCore/QString>

#include <functional>

namespace ycb::openings {

// The colour/size profiles "FZ" and "MY"; the apparel profile "FZ" alone; the pharmacy
// profiles "YY" and "YX".
bool ColourSizeProfile();
bool ApparelProfile();
bool PharmacyProfile();
QString PositionTerm();
QString SerialTerm();
// "不可以操作其他公司资料，请选择本公司再试！"
void TellOtherCompany();
// The refusal of a stock line (1032) by its code, as the opening stock list tells it.
void TellStockLineFailure(int code);
// A stop box with caption "错误".
void TellError(const QString& text);
// The month chart of an account (图形界面比较框) that 图形比较 opens, installed by the program:
// (account ID, company ID).
std::function<void(const QString&, const QString&)>& AccountMonthChart();

} // namespace ycb::openings
