// Rules of the login context that need no server: result-code messages, rights, versions,
// branding, run-mode words and the workstation ini files.
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/server/Prompt.h"
#include "core/util/FileUtils.h"
#include "core/util/IniFile.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Turns the UTF-8 literals of the tables, many of them Chinese, into QString.
QString u(const char* s) { return QString::fromUtf8(s); }

struct Shown {
    QString caption, text, buttons, icon;
};

// Records every message and answers "myok".
struct PromptRecorder {
    // Declared before `scope`, so the list exists before the prompt can be called and outlives it
    // on destruction.
    QList<Shown> shown;
    // The lambda holds `this`, so a recorder must stay where it was created and not be copied.
    // Messages go to it while it is in scope, which is why the tests create it just before the
    // call they watch.
    ScopedMessagePrompt scope{[this](const QString& c, const QString& t, const QString& b, const QString& i,
                                     const QString&) {
        shown.append({c, t, b, i});
        return QStringLiteral("myok");
    }};
};

// Every row of the table, the shared texts, and the codes outside it.
TEST(ResultCodes, EachCodeHasItsTextAndAnswer)
{
    // The last group probes gaps between the table's ranges and both sides of its ends. The lowest
    // int is written as -2147483647 - 1 because 2147483648 does not fit an int before the minus is
    // applied.
    const struct { int code; const char* text; bool goOn; } rows[] = {
        {-1, "数据库未能查询到符合条件的记录！", false}, {-2, "数据库查询数据失败，请再试一次！", false},
        {-5, "该基本信息已经使用，不能删除或分类！", false}, {-8, "收付款金额不等！", false},
        {-11, "本期还没有开账！", false}, {-12, "不能在月结存日期之前进行结转损益！", false},
        {-101, "数据库查询数据失败，请再试一次！", false}, {-102, "数据库未能查询到符合条件的记录！", false},
        {-103, "数据库写入数据失败，请再试一次！", false}, {-104, "已经有单据过账，不能进行修改！", false},
        {-105, "已经开账，不能进行修改！", false}, {-106, "添加时数据已存在", false},
        {-107, "删除时数据不存在", false}, {-108, "初次使用，请先添加数据!", true},
        {-110, "有未完成的凭证！", false}, {-111, "计算当前的应收应付出错！", false},
        {-112, "所有的凭证已审核，不能再次审核！", false}, {-113, "审核与制单不能为同一人！", false},
        {-114, "反审核一张凭证时必须为同一人！", false}, {-115, "登账时凭证还末审核，请先审核！", false},
        {-116, "反审核时凭证已登账，请先反登账", false}, {-117, "会计科目有期初或当前的余额，不能添加或分类", false},
        {-118, "会计科目为系统行，不能添加或分类", false}, {-119, "对应的基本信息已经过账，不能添加或分类", false},
        {-120, "库存商品还有库存或借进借出，不能添加或分类", false},
        {-121, "往来单位还有应收应付余额，不能添加或分类", false}, {-122, "库存仓库还有商品，不能添加或分类", false},
        {-123, "发现未登账凭证！", false}, {-124, "本期已经进行过结转损益！", false}, {-125, "本期未结转损益！", false},
        {-126, "本月有单据，不能反结账！", false}, {-127, "还未开账，不能结账和反结账！", false},
        {-128, "该基本信息已被使用，不能再分类！", false}, {-132, "商品已经删除或分类！", false},
        {-133, "单位已经删除或分类！", false}, {-134, "科目已经删除或分类！", false},
        {-135, "仓库已经删除或分类！", false}, {-136, "你的权限不能查阅此类科目的明细！", false},
        {-137, "系统重建不能完成，请恢复账套重试！", false}, {-138, "你的期初资本不平，请把它作为实收资本处理！", false},
        {-139, "在本期已有记账凭证，不能反审核，请您先进行取消记账工作！", false},
        {-140, "已经开账了，不能再修改系统的成本算法！", false}, {-161, "凭证中不能借贷方都为0或都不为0！", false},
        {-162, "年结存时有未记账凭证！", false}, {-163, "年结存时有损益类科目余额不为0！", false},
        {-164, "本张凭证必须要出纳签字才能进行审核！", false}, {-165, "还未进行开账，不能结转损益！", false},
        {-166, "多栏账的科目必须选择类科目，即含有子科目！", false}, {-167, "反结账不能超出开账期号！", false},
        {-168, "没有损益发生，不能进行结转损益！", false}, {-169, "只能对当月的凭证进行记账和反记账！", false},
        {-170, "期初的收入和支出类不能有值！", false}, {-171, "期初资产和负债类、权益类不相等，不能开账！", false},
        {-172, "添加VIP卡数据时失败！", false}, {-173, "修改VIP卡数据时失败！", false},
        {-174, "删除VIP卡数据时失败！", false}, {-175, "年结存时出纳结存失败！", false},
        {-176, "年结存时固定资产结存失败！", false}, {-177, "科目已经分类，不能进行取数！请您手动进行调整！", false},
        {-178, "凭证已经被标记为审核出错误，不能进行审核、记账等凭证操作！", false},
        {-179, "已经到了本年年末，不能再进行月结存，请进行年结存！", false},
        {-180, "SQL语句超过系统定义的长度，请您减少一些选择项目再执行！", false},
        {-181, "凭证已经审核，不能再标记为出错！", false}, {-182, "凭证缺少往来单位，不能进行审核！", false},
        {-183, "科目设置为不进行部门核算、科目已被删除或者分类，未能进行查询！", false},
        {-184, "凭证辅助核算项目——“部门”所需数据未输入，不能进行审核！", false},
        {-185, "凭证辅助核算项目——“供应商”所需数据未输入，不能进行审核！", false},
        {-186, "凭证辅助核算项目——“个人往来”所需数据未输入，不能进行审核！", false},
        {-187, "凭证辅助核算项目——“客户”所需数据未输入，不能进行审核！", false},
        {-188, "录入的凭证日期比已经有的小！", false},
        {-189, "凭证辅助核算项目——“数量”所需数据未输入，不能进行审核！", false},
        {-190, "凭证辅助核算项目——“结算方式”所需数据未输入，不能进行审核！", false},
        {-200, "此记录为总部基本信息，不能进行此操作！", false},
        // Outside the table: the generic text with the code.
        {-3, "系统操作数据库失败，错误代码:-3", false}, {-201, "系统操作数据库失败，错误代码:-201", false},
        {-100, "系统操作数据库失败，错误代码:-100", false}, {-130, "系统操作数据库失败，错误代码:-130", false},
        {-199, "系统操作数据库失败，错误代码:-199", false},
        {-2147483647 - 1, "系统操作数据库失败，错误代码:-2147483648", false},
    };
    for (const auto& r : rows) {
        // A fresh recorder for each row, so the expected count is 1 and not a running total.
        PromptRecorder rec;
        EXPECT_EQ(ShowResultCodeMessage(r.code), r.goOn) << r.code;
        // Must be an ASSERT: the lines below read element 0, which does not exist if nothing was
        // shown.
        ASSERT_EQ(rec.shown.size(), 1) << r.code;
        EXPECT_EQ(rec.shown[0].text, u(r.text)) << r.code;
        EXPECT_EQ(rec.shown[0].caption, u("提示信息"));
        EXPECT_EQ(rec.shown[0].buttons, u("myok"));
        EXPECT_EQ(rec.shown[0].icon, QString());
    }
    // Every negative code from -1 to -200 shows exactly one message; only the 73 table rows have
    // their own text.
    int own = 0;
    for (int code = -1; code >= -200; --code) {
        // Code -109 has an empty text, which does not start with the generic words, so it would be
        // counted as a 74th row.
        if (code == -109)
            continue;
        if (!ResultCodeText(code).startsWith(u("系统操作数据库失败")))
            ++own;
    }
    EXPECT_EQ(own, 73);
}

TEST(ResultCodes, SuccessAndSilentFailureShowNothing)
{
    // Silence has two meanings: 0 and positive codes let the caller go on, up to the largest int,
    // while -109 stops it without a message.
    const struct { int code; bool goOn; } cases[] = {{0, true}, {5, true}, {2147483647, true}, {-109, false}};
    for (const auto& c : cases) {
        PromptRecorder rec;
        EXPECT_EQ(ShowResultCodeMessage(c.code), c.goOn) << c.code;
        EXPECT_TRUE(rec.shown.isEmpty()) << c.code;
    }
}

// Runs rights checks against the global login context and industry code. The members copy both at
// construction, before a test changes them, and TearDown puts them back so that other tests see
// the original state.
struct RightsFixture : ::testing::Test {
    TLoginContext saved = LoginContext();
    QString savedIndustry = AppInfo().IndustryCode;
    int beeps = 0;
    // The handler refers to this fixture, so TearDown has to remove it before the fixture is
    // destroyed; a later beep would otherwise write to a dead counter.
    void SetUp() override { SetBeepHandler([this] { ++beeps; }); }
    void TearDown() override
    {
        LoginContext() = saved;
        AppInfo().IndustryCode = savedIndustry;
        SetBeepHandler({});
    }
    void login(const char* user, const QString& rights)
    {
        LoginContext().UserID = u(user);
        LoginContext().RightsText = rights;
    }
};

// Builds a rights text of `length` characters with '1' at the given positions. Positions count
// from 1, as in the rights rule, and must lie within 1 to `length`: rightsWith(10, {10}) gives
// nine '0' and a final '1'.
QString rightsWith(int length, std::initializer_list<int> grantedPositions, QChar fill = '0')
{
    QString r(length, fill);
    for (int p : grantedPositions)
        r[p - 1] = '1';
    return r;
}

TEST_F(RightsFixture, RightsTextRuleForAdminNormalAndEmpty)
{
    // Grants right 308 in way 1 (position 2157), right 112 in way 3 (position 787) and position
    // 10.
    const QString normal = rightsWith(5000, {308 * 7 + 1, 112 * 7 + 3, 10});
    // Blanks two neighbouring positions to show that a space grants at 4159 but not at 4158.
    QString blank4159 = normal;
    blank4159[4159 - 1] = ' ';
    blank4159[4158 - 1] = ' ';
    // User "00000" passes with an empty text or a position beyond its end. For other users, even
    // an unnamed one, the text decides, and positions of 0, below 0 or past the end are refused.
    // The text of 4158 blanks shows that the exception for 4159 needs the character to be there.
    const struct { const char* user; QString rights; int pos; bool granted; } cases[] = {
        {"00000", QString(), 1, true}, {"00000", QString(), 99999, true}, {"00000", u("000"), 2, true},
        {"00001", normal, 308 * 7 + 1, true}, {"00001", normal, 308 * 7 + 2, false},
        {"00001", normal, 112 * 7 + 3, true}, {"00001", normal, 10, true},
        {"00001", rightsWith(10, {10}), 11, false}, {"00001", rightsWith(10, {10}), 10, true},
        {"00001", QString(), 1, false}, {"00001", QString(), 4159, false},
        {"00001", blank4159, 4159, true}, {"00001", blank4159, 4158, false},
        {"00001", rightsWith(4158, {}, ' '), 4159, false}, {"00001", normal, 0, false},
        {"00001", normal, -5, false}, {"", normal, 10, true}, {"", QString(), 1, false},
    };
    for (const auto& c : cases) {
        login(c.user, c.rights);
        EXPECT_EQ(HasRightAt(c.pos), c.granted) << c.user << " len " << c.rights.size() << " pos " << c.pos;
        // The same rule is asked twice, through the global context and with the values passed in,
        // and the two must agree.
        EXPECT_EQ(RightsTextGrants(u(c.user), c.rights, c.pos), c.granted);
    }
}

TEST_F(RightsFixture, CheckRightAnswersAndMessages)
{
    // Long enough for right 1205 in way 6, which lies at 1205 * 7 + 6 = 8441.
    const QString rights = rightsWith(10500, {308 * 7 + 1, 1205 * 7 + 6});
    const struct {
        const char* user; const char* industry; int f; int k; bool granted; const char* caption; const char* text;
        const char* icon;
    } cases[] = {
        {"00001", "QX", 308, 1, true, "", "", ""},
        {"00001", "QX", 308, 2, false, "提示", "您没有使用此项功能的权限！", "info"},
        {"00001", "QX", 1205, 6, true, "", "", ""},
        {"00001", "QX", -1, 1, true, "", "", ""},
        {"00001", "QX", 0, 1, false, "错误", "此项功能只有超级用户才能使用！", "stop"},
        {"00000", "QX", 0, 1, true, "", "", ""},
        {"00000", "QX", -1, 1, true, "", "", ""},
        {"00000", "QX", 308, 1, true, "", "", ""},
        {"00000", "YY", 308, 1, false, "错误", "管理员没有此功能的权限，请正确设置好用户权限后再使用！", "stop"},
        {"00000", "YX", 574, 1, true, "", "", ""},
        {"00000", "YY", 0, 1, true, "", "", ""},
        {"00000", "YY", -1, 1, false, "错误", "管理员没有此功能的权限，请正确设置好用户权限后再使用！", "stop"},
    };
    for (const auto& c : cases) {
        // The super user gets an empty rights text, so a grant cannot come from it.
        login(c.user, c.user == QLatin1String("00000") ? QString() : rights);
        AppInfo().IndustryCode = u(c.industry);
        // The answer must not depend on `showMessage`; only the message and the beep do.
        for (bool show : {false, true}) {
            PromptRecorder rec;
            beeps = 0;
            EXPECT_EQ(CheckRight(c.f, c.k, show), c.granted) << c.user << " " << c.industry << " " << c.f;
            const bool expectMessage = show && !c.granted;
            ASSERT_EQ(rec.shown.size(), expectMessage ? 1 : 0) << c.f << " show " << show;
            // The beep and the message come together, once for each refusal shown and not at all
            // otherwise.
            EXPECT_EQ(beeps, expectMessage ? 1 : 0);
            if (expectMessage) {
                EXPECT_EQ(rec.shown[0].caption, u(c.caption));
                EXPECT_EQ(rec.shown[0].text, u(c.text));
                EXPECT_EQ(rec.shown[0].icon, u(c.icon));
                EXPECT_EQ(rec.shown[0].buttons, u("myok"));
            }
        }
    }
    // 591 is the last number of the list and 592 the first one past it.
    EXPECT_TRUE(IsSuperUserFunction(591));
    EXPECT_FALSE(IsSuperUserFunction(592));
}

TEST(Versions, DatabaseNewerThanProgram)
{
    // The parts compare as whole numbers, not as a decimal fraction: "9.6" is older than "9.55"
    // because 6 is less than 55, and "9.100" is newer than "9.99". Equal versions are not newer,
    // and a database text without a readable number never counts as newer.
    const struct { const char* db; const char* program; bool newer; } cases[] = {
        {"QX9.56", "QX9.55", true}, {"QX9.55", "QX9.55", false}, {"QX10.01", "QX9.55", true},
        {"QX8.60", "QX9.55", false}, {"QX9.6", "QX9.55", false}, {"QX9", "QX9.55", false},
        {"QX9", "QX8.99", true}, {"QX9.100", "QX9.99", true}, {"QXabc", "QX9.55", false}, {"", "QX9.55", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDbVersionNewer(u(c.db), u(c.program)), c.newer) << c.db << " vs " << c.program;
    EXPECT_FALSE(IsDbVersionNewer(u("QX9.55")));
    // Spells out the program's own version, so it has to change together with it.
    EXPECT_EQ(GetBuildText(), u("Build 9.55"));
}

// Gives each test an empty workstation folder and restores the product, brand and login globals
// afterwards. The copies are made when the fixture is constructed, before SetUp redirects
// YCB_HOME.
struct HomeFixture : ::testing::Test {
    QTemporaryDir home;
    QByteArray savedHome = qgetenv("YCB_HOME");
    TAppInfo savedInfo = AppInfo();
    TBrandValues savedBrand = Brand();
    TLoginContext savedLogin = LoginContext();
    void SetUp() override { qputenv("YCB_HOME", home.path().toUtf8()); }
    void TearDown() override
    {
        AppInfo() = savedInfo;
        Brand() = savedBrand;
        LoginContext() = savedLogin;
        // An unset and an empty variable look alike here; both go back to the home of the whole
        // test run.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }
};

TEST_F(HomeFixture, BrandingFromTheProgramFileName)
{
    // The folder and ".exe" are dropped and the letter case is kept, which gives the ini name its
    // spelling.
    ApplyBrandingFor(u("/opt/x/NuboClientQX.exe"));
    EXPECT_EQ(Brand().ClientIniName, u("NuboClientQX.dat"));
    EXPECT_EQ(Brand().BrandWord, u("拓瓦"));
    EXPECT_EQ(Brand().ServerProgramName, u("TovraServer"));
    EXPECT_EQ(GetClientIniPath(), GetWorkstationFolder() + u("NuboClientQX.dat"));

    // An OEM file without SetupOption.ini has empty brand texts.
    ApplyBrandingFor(u("tovoemclient.exe"));
    EXPECT_EQ(Brand().BrandWord, QString());
    EXPECT_EQ(Brand().ServerProgramName, u("TovOemServer"));
    EXPECT_EQ(Brand().ClientIniName, u("tovoemclient.dat"));

    // Written after the OEM check above, which needs the file to be absent. The branding is then
    // applied again, because the expected brand text is read from this file.
    TIniFile(GetWorkstationFolder() + u("SetupOption.ini")).WriteString(u("Company"), u("Brand"), u("某品牌"));
    ApplyBrandingFor(u("TovOemClient"));
    EXPECT_EQ(Brand().BrandWord, u("某品牌"));
    EXPECT_EQ(Brand().ClientIniName, u("TovOemClient.dat"));
    // The OEM brand word does not change the prefix, so the table and picture names built from it
    // stay those of the main brand.
    EXPECT_EQ(Brand().BrandPrefix, u("Tovra"));
    EXPECT_EQ(GetAccountSetTable(), u("TovraDataBaseQX"));
    EXPECT_EQ(GetPictureFileName(u("Client"), u(".ico")), u("TovraClientQX.ico"));
}

TEST_F(HomeFixture, RunModeWordsAndTitle)
{
    // The cloud flag outweighs the deploy mode: with 'Y', modes 'd' and 'x' share one word and 's'
    // has its own. An unknown mode such as 'z' gives an empty word. The last two rows show that
    // modes 'd' and 'w' have other words in the pharmacy profiles than in "QX".
    const struct { char cloud; char mode; const char* industry; const char* word; } cases[] = {
        {'Y', 's', "QX", "云收银"}, {'Y', 'd', "QX", "拓瓦云"}, {'Y', 'x', "QX", "拓瓦云"},
        {'N', 'd', "QX", "单机版"}, {'N', 'w', "QX", "网络版"}, {'N', 'o', "QX", "远程版"},
        {'N', 'e', "QX", "WEB版"}, {'N', 'c', "QX", "查询版"}, {'N', 'm', "QX", "门店版"},
        {'N', 'j', "QX", "加盟版"}, {'N', 'b', "QX", "批发版"}, {'N', 'p', "QX", "POS零售版"},
        {'N', 's', "QX", "收银版"}, {'N', 'l', "QX", "离线专用"}, {'N', 'z', "QX", ""},
        {'N', 'd', "YY", "单体版"}, {'N', 'w', "YX", "配送版"},
    };
    for (const auto& c : cases) {
        AppInfo().CloudFlag = QChar(c.cloud);
        AppInfo().DeployMode = QChar(c.mode);
        AppInfo().IndustryCode = u(c.industry);
        EXPECT_EQ(GetRunModeName(), u(c.word)) << c.cloud << c.mode << c.industry;
    }
    // The loop leaves industry "YX" behind, which would give mode 'w' its pharmacy word; the reset
    // brings back the defaults the expected titles rely on.
    AppInfo() = TAppInfo();
    AppInfo().ProductTitle = u("拓瓦驿车宝");
    AppInfo().DeployMode = 'w';
    EXPECT_EQ(GetAppTitle(), u("《拓瓦驿车宝》网络版(Build 9.55)"));
    // A title kept in the trade ini file takes the place of ProductTitle, while run mode and build
    // stay in the text.
    WriteTradeIni(u("SoftTitle"), u("我的修理厂"), u("ClientConfig"));
    EXPECT_EQ(GetAppTitle(), u("《我的修理厂》网络版(Build 9.55)"));
}

TEST_F(HomeFixture, MachineTagFollowsTheCloudPhone)
{
    // With the flag at 'N' a phone is set all the same, to show that it does not get into the tag.
    AppInfo().CloudFlag = 'N';
    LoginContext().LoginPhone = u("13900000000");
    EXPECT_EQ(GetMachineCode(), GetWorkstationIdCode());
    EXPECT_EQ(GetMachineTag(), u("QX_") + GetWorkstationIdCode() + u("_"));
    AppInfo().CloudFlag = 'Y';
    const QString first = GetMachineTag();
    // In cloud mode the phone stands between the industry prefix and the workstation code, so one
    // machine has a different tag for each phone.
    EXPECT_EQ(first, u("QX_13900000000") + GetWorkstationIdCode() + u("_"));
    LoginContext().LoginPhone = u("13911111111");
    EXPECT_NE(GetMachineTag(), first);
}

TEST_F(HomeFixture, WorkstationIniFilesRoundTrip)
{
    // The branding sets the client ini's file name, so it must come before the first read or write
    // of that file.
    ApplyBrandingFor(u("yichebao"));
    // Nothing has been written yet, so the default comes back.
    EXPECT_EQ(ReadClientIni(u("SERVERNAME"), u("本地计算机"), u("ClientConfig")), u("本地计算机"));
    WriteClientIni(u("SERVERNAME"), u("10.0.0.5:212"), u("ClientConfig"));
    WriteLabelIni(u("Label3"), u("车牌号"), u("EditLabelConfig"));
    // Section and key are written in one letter case and read in another; both must match
    // regardless of case. The empty default makes sure the value really comes from the file.
    EXPECT_EQ(ReadClientIni(u("servername"), QString(), u("clientconfig")), u("10.0.0.5:212"));
    EXPECT_EQ(ReadLabelIni(u("label3"), QString(), u("EditLabelConfig")), u("车牌号"));
    // Checks the files on disk as well, so a value that was merely remembered in memory would not
    // pass.
    EXPECT_TRUE(QFile::exists(GetWorkstationFolder() + u("yichebao.dat")));
    EXPECT_TRUE(QFile::exists(GetWorkstationFolder() + u("WinLabel.Dat")));
    // The trade ini is a separate file that this test does not write, so the default is expected.
    // The title stored by the run-mode test must not show up here.
    EXPECT_EQ(ReadTradeIni(u("SoftTitle"), u("d"), u("ClientConfig")), u("d"));
}

} // namespace
