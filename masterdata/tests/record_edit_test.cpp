// The rights module of each kind letter and the mode in which a bill opens a master record.
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/RecordEdit.h"

#include <gtest/gtest.h>

namespace {

// The short name a full name proposes keeps four characters and never ends inside a number or a
// Latin word.
TEST(ShortName, FourCharactersWithoutCuttingAWord)
{
    // In 矿泉水550ml the fourth character falls inside 550ml, so the whole word is kept; in 可口可乐330ml
    // the cut falls just before the number, which is dropped. 机油4.5L装 shows that a decimal point
    // does not end a number, and Bosch 火花塞 that the blank after a word is not kept.
    const struct {
        const char *full, *shortName;
    } cases[] = {
        {"矿泉水550ml", "矿泉水550ml"}, {"可口可乐330ml", "可口可乐"}, {"红牛250ml罐装", "红牛250ml"},
        {"一号货架A区", "一号货架"}, {"刹车片", "刹车片"}, {"", ""}, {"Bosch 火花塞", "Bosch"}, {"机油4.5L装", "机油4.5L"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmMasterEditDialog::ShortNameOf(QString::fromUtf8(c.full)), QString::fromUtf8(c.shortName)) << c.full;
}

// Some letters share a module ('1' and 'L', '2' and 'S'). Letters without one give 0, and the
// lower-case 'p' shows that case matters.
TEST(BasicInfoRightModule, EveryKindHasItsModule)
{
    struct Case { char kind; int module; };
    const Case cases[] = {{'1', 332}, {'L', 332}, {'2', 333}, {'S', 333}, {'3', 338}, {'4', 601}, {'7', 341},
                          {'Z', 301}, {'A', 310}, {'B', 304}, {'C', 464}, {'D', 302}, {'E', 305}, {'F', 315},
                          {'G', 303}, {'K', 306}, {'M', 318}, {'O', 307}, {'P', 308}, {'R', 314}, {'T', 317},
                          {'U', 316}, {'X', 0},   {'8', 0},   {'p', 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BasicInfoRightModule(QChar(c.kind)), c.module) << c.kind;
}

TEST(OpenBasicInfoFromBill, ModifiesOnlyWhereWorkstationOptionAndRightAllow)
{
    QChar opened;
    // Stands in for the goods editor: it only notes the mode it was asked to open in, and returns
    // false.
    RegisterBasicInfoEditor('P', [&](const QString&, int, QChar op, const TRecordSavedEvent&, int, QString&, int,
                                     const QString&) {
        opened = op;
        return false;
    });
    QString canModifyGoods(8000, QLatin1Char('0'));
    // The rights text has seven characters per module, counted from zero: right 3 of module 308 is
    // at 308 * 7 + 3 - 1 = 2158.
    canModifyGoods[308 * 7 + 3 - 1] = QLatin1Char('1');
    struct Case {
        const char* what;
        QChar deploy;
        bool option;
        QString user, rights;
        QChar expected;
    };
    const Case cases[] = {
        {"administrator", 'd', true, QStringLiteral("00000"), QString(), 'M'},
        {"option off", 'd', false, QStringLiteral("00000"), QString(), 'R'},
        {"store workstation", 'm', true, QStringLiteral("00000"), QString(), 'R'},
        {"clerk with the modify right", 'd', true, QStringLiteral("00001"), canModifyGoods, 'M'},
        {"clerk without it", 'd', true, QStringLiteral("00001"), QString(8000, QLatin1Char('0')), 'R'},
    };
    const QChar deploy = AppInfo().DeployMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppInfo().DeployMode = c.deploy;
        SetSysOption(140, c.option);
        LoginContext().UserID = c.user;
        LoginContext().RightsText = c.rights;
        // Cleared for each case, so that a call which never reaches the editor fails instead of
        // passing on the previous mode.
        opened = QChar();
        OpenBasicInfoFromBill(nullptr, 'P', QStringLiteral("00001"));
        EXPECT_EQ(opened, c.expected);
    }
    // The settings and the login are shared by the whole program, so they are put back for later
    // tests.
    AppInfo().DeployMode = deploy;
    SetSysOption(140, false);
    LoginContext() = TLoginContext();
    // The registered lambda refers to the local `opened`, which ends with this test, so it must
    // not stay registered.
    RegisterBasicInfoEditor('P', {});
}

} // namespace
