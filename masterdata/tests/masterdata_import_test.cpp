// 导入 of the master-data lists driven as a user does: the button, the question, the file
// dialog, the closing message, against an in-process server; what the server stored is read
// back from the account set.
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/SheetImport.h"
#include "core/server/Calls.h"
#include "core/login/LoginContext.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/BasicInfoSimpleList.h"
#include "masterdata/MasterCalls.h"
#include "server/store/Db.h"
#include "tests/support/InProcessLogin.h"
#include "tests/support/SheetFile.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Each test signs in to a fresh in-process server, sends an import command through run(), then
// reads the stored rows back with scalar() or count(), so both the message boxes and the database
// get checked.
class MasterImport : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // A fatal failure inside startAndLogin only leaves that function; the macro makes SetUp
        // return as well, so no hook is installed without a login.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0031"), QStringLiteral("导入")));
        InstallMessageForms();
        // The hook overwrites both fields at every report, so after a run they hold the last
        // position and its maximum. The earlier hook is kept for TearDown.
        previousProgress = SetImportProgressHook([this](int at, int max) {
            progressMax = max;
            progressAt = at;
        });
    }
    void TearDown() override
    {
        // The installed lambda captures this fixture, so it has to be taken out before the fixture
        // is destroyed.
        SetImportProgressHook(previousProgress);
        stopClient();
    }

    // Runs the command with the file dialog answered by `file` (empty: cancelled) and the message
    // boxes by `answers`; the texts of the boxes shown.
    QStringList run(QAction* command, const QString& file, const QStringList& answers = {u("myok"), u("myok"), u("myok")})
    {
        // The count starts again with each run, so a test reads the dialogs of its latest command
        // only.
        fileDialogs = 0;
        // The hook is a local and answers dialogs for this one command. A dialog that gets no
        // file, or in which the file cannot be chosen, is rejected so that the modal loop ends
        // instead of waiting for a user.
        ScopedModalHook files([&](QDialog& d) {
            ++fileDialogs;
            if (file.isEmpty() || !testsupport::ChooseFileIn(d, file))
                d.reject();
        });
        ScopedMessageAnswers said(answers);
        // The texts are read as soon as trigger() returns, so this relies on the command finishing
        // its question, dialog and import within the call.
        command->trigger();
        return said.texts();
    }
    // The first list is the caption row and the others are data. A failed write is only recorded
    // as a test failure; the path is returned all the same.
    QString book(const QString& name, const QList<QStringList>& rows)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(testsupport::WriteSheetFile(path, rows));
        return path;
    }
    int count(const QString& sql) { return scalar(sql).toInt(); }

    TImportProgressHook previousProgress;
    // Starting at -1 tells a hook that was never called from one that reported 0.
    int progressAt = -1, progressMax = -1, fileDialogs = 0;
};

TEST_F(MasterImport, PartnersTakeTypePriceAndClassByCaption)
{
    TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
    ASSERT_TRUE(w.ShowBasicInfoData());
    ASSERT_TRUE(w.tbConversion->isVisible());
    // A class to put one row under by its code.
    const QString cls = book(u("cls.xlsx"), {{u("单位全名"), u("单位编号")}, {u("华东区"), u("H1")}});
    run(w.tbConversion, cls);
    // The server assigns the SelfID, so it is read back here to compare with the ParentID of the
    // imported partners.
    const QString east = scalar(u("SELECT SelfID FROM AAAAABY WHERE CodeName = 'H1'")).toString();
    ASSERT_FALSE(east.isEmpty());
    // 华东区 becomes a class once a partner goes under it: that is the import's first row here.
    const QString path = book(u("partners.xlsx"),
                              {{u("单位编号"), u("单位全名"), u("单位类型"), u("适用价格"), u("父类编号"), u("单位电话")},
                               {u("C1"), u("客户甲"), u("客户"), u("零 售 价"), u("H1"), u("021-1")},
                               {u("C2"), u("供应商乙"), u("供应商"), u("零售价"), QString(), QString()},
                               {u("C3"), u("门店丙"), u("加盟店"), u("预设售价6"), QString(), QString()},
                               {u("C4"), u("其他丁"), u("别的"), QString(), QString(), QString()}});
    const QStringList said = run(w.tbConversion, path);
    // Exactly two boxes are expected, the question and the closing message. The assertion also
    // stops the test before said[0] and said[1] are read from a shorter list.
    ASSERT_EQ(said.size(), 2) << said.join(u(" / ")).toStdString();
    EXPECT_TRUE(said[0].startsWith(u("该操作会从Excel文件中导入新的数据到当前基本信息中，")));
    EXPECT_EQ(said[1], u("导入数据完成，成功[4]条,失败[0]条!\r失败信息:\r"));
    // The sheet has five rows; the caption row is not counted, which leaves 4.
    EXPECT_EQ(progressMax, 4);
    EXPECT_EQ(progressAt, 4);
    // The texts are matched exactly. "零 售 价" with its blanks gives price mode 1 for C1, while
    // "零售价" without them gives 0 for C2. 预设售价6 gives 7, and the unknown type 别的 gives 0.
    const struct {
        const char* code;
        int type, price;
        bool underEast;
    } rows[] = {{"C1", 1, 1, true}, {"C2", 2, 0, false}, {"C3", 5, 7, false}, {"C4", 0, 0, false}};
    for (const auto& r : rows) {
        const QString where = u("FROM AAAAABY WHERE CodeName = '%1'").arg(u(r.code));
        EXPECT_EQ(scalar(u("SELECT isClient ") + where).toInt(), r.type) << r.code;
        EXPECT_EQ(scalar(u("SELECT ApplyPriceMode ") + where).toInt(), r.price) << r.code;
        // Comparing the equality with a flag checks both directions: C1 must be under 华东区 and the
        // other three must not be.
        EXPECT_EQ(scalar(u("SELECT ParentID ") + where).toString() == east, r.underEast) << r.code;
        // No column of the sheet supplies this value, so it has to be filled on the way to the
        // record.
        EXPECT_FALSE(scalar(u("SELECT Bopomofo ") + where).toString().isEmpty()) << r.code;
    }
    EXPECT_EQ(scalar(u("SELECT Telephone FROM AAAAABY WHERE CodeName = 'C1'")).toString(), u("021-1"));
    // The list shows the new rows of its class.
    EXPECT_GE(w.FilledRows(), 4);
}

TEST_F(MasterImport, TheLastRowsCodeDecidesTheClosingMessage)
{
    TfrmBasicInfo w(305, 'E', QStringLiteral("00000"), 0);
    ASSERT_TRUE(w.ShowBasicInfoData());
    // The stored counts add up, because all cases run against one account set: nothing from the
    // empty sheet, then E2 makes 1, then the first E3 makes 2. In the last case 李四 is stored
    // although the closing message is the refusal of 王五.
    const struct {
        const char* what;
        QList<QStringList> rows;
        QString message;
        int stored;
    } cases[] = {
        {"an empty sheet", {{u("职员编号"), u("职员全名")}}, u("导入数据完成，成功[0]条,失败[0]条!\r失败信息:\r"), 0},
        {"a refused row before a saved one",
         {{u("职员编号"), u("职员全名"), u("离职")}, {u("E1"), QString(), QString()}, {u("E2"), u("张三"), u("离职")}},
         u("导入数据完成，成功[1]条,失败[1]条!\r失败信息:|\r"), 1},
        {"a repeated code last",
         {{u("职员编号"), u("职员全名"), u("离职")}, {u("E3"), u("李四"), u("是")}, {u("E3"), u("王五"), QString()}},
         u("编号不能为空或相同或全名不能相同！"), 2},
    };
    for (const auto& c : cases) {
        const QStringList said = run(w.tbConversion, book(u("e.xlsx"), c.rows));
        EXPECT_EQ(said.value(1), c.message) << c.what;
        // The root record 00000 and rows marked as deleted are left out, so only imported
        // employees count.
        EXPECT_EQ(count(u("SELECT COUNT(*) FROM AAAAADG WHERE SelfID <> '00000' AND deleted = 0")), c.stored) << c.what;
    }
    EXPECT_EQ(scalar(u("SELECT Abdicate FROM AAAAADG WHERE CodeName = 'E2'")).toInt(), 1) << "exactly 离职";
    EXPECT_EQ(scalar(u("SELECT Abdicate FROM AAAAADG WHERE CodeName = 'E3'")).toInt(), 0) << "是 is not 离职";
}

TEST_F(MasterImport, RefusedRightNoOrCancelStoreNothing)
{
    TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
    ASSERT_TRUE(w.ShowBasicInfoData());
    const QString path = book(u("p.xlsx"), {{u("单位全名")}, {u("甲")}});
    // No at the question: no file dialog.
    run(w.tbConversion, path, {u("mycancel")});
    // run() reset the count, so 0 shows that the refusal ended the command before the file dialog.
    EXPECT_EQ(fileDialogs, 0);
    // The file dialog cancelled.
    run(w.tbConversion, QString());
    EXPECT_EQ(fileDialogs, 1);
    // A file that is no workbook.
    const QString text = dir.filePath(u("not.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    // Closing writes the buffered text to disk before the import opens the file.
    f.close();
    EXPECT_TRUE(run(w.tbConversion, text).contains(u("不能读取该文件，请选择含有Sheet1的Excel文件！")));
    // Without right 569 the rights message and no question.
    LoginContext().UserID = QStringLiteral("00001");
    // The partner list test places a right at number * 7 + sub-right - 1. Right 569 therefore
    // starts at 3983, inside these 5000 characters, and reads as refused.
    LoginContext().RightsText = QString(5000, QLatin1Char('0'));
    const QStringList said = run(w.tbConversion, path);
    LoginContext().UserID = QStringLiteral("00000");
    EXPECT_EQ(fileDialogs, 0);
    // Some box must appear, and the next check makes sure it is not the import question.
    EXPECT_FALSE(said.isEmpty());
    EXPECT_FALSE(said.join(QString()).contains(u("该操作会从Excel文件")));
    // One check at the end covers all four attempts, since none of them may leave a partner
    // behind.
    EXPECT_EQ(count(u("SELECT COUNT(*) FROM AAAAABY WHERE SelfID <> '00000'")), 0);
}

TEST_F(MasterImport, GoodsRowsSaveMainRecordPricesAndAttributes)
{
    TfrmBasicInfo w(303, 'P', QStringLiteral("00000"), 0);
    ASSERT_TRUE(w.ShowBasicInfoData());
    // G1 has a line break in its name, G2 an unlisted costing text, and G3 repeats the barcode of
    // G1. Cells are matched to fields by caption, so each row must keep the order of the first.
    const QString path = book(
        u("goods.xlsx"),
        {{u("商品编号"), u("商品名称"), u("商品条码"), u("零售价"), u("最近进价"), u("证件编码"), u("成本算法"), u("提成类别"),
          u("提成金额"), u("是否积分"), u("保质期（天）")},
         {u("G1"), u("螺丝\n十字"), u("690001"), u("12.5"), u("8"), u("ZJ-1"), u("先进先出法"), u("定额"), u("5"), u("是"), u("30")},
         {u("G2"), u("螺母"), u("690002"), u("3"), QString(), QString(), u("乱写"), u("定率"), u("9"), u("否"), QString()},
         {u("G3"), u("垫片"), u("690001"), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString()}});
    const QStringList said = run(w.tbConversion, path);
    // The last row repeats a barcode: its code is the closing message.
    EXPECT_EQ(said.value(1), u("商品条码相同！"));
    // The line break in G1's name is dropped. G2 keeps costing mode 1 from G1 because 乱写 is not a
    // listed text. Its commission of 9 is not stored in SaleBounty under 定率, while the 5 of G1 is
    // stored under 定额.
    const struct {
        const char* code;
        const char* name;
        double retail;
        int costing, points;
        double commission;
        const char* factory;
    } rows[] = {{"G1", "螺丝十字", 12.5, 1, 1, 5, "ZJ-1"}, {"G2", "螺母", 3, 1, 0, 0, ""}};
    for (const auto& r : rows) {
        const QString where = u("FROM AAAAAFT WHERE CodeName = '%1'").arg(u(r.code));
        EXPECT_EQ(scalar(u("SELECT LongName ") + where).toString(), u(r.name)) << r.code;
        EXPECT_DOUBLE_EQ(scalar(u("SELECT PriceRetail ") + where).toDouble(), r.retail) << r.code;
        EXPECT_EQ(scalar(u("SELECT CostingMode ") + where).toInt(), r.costing) << r.code << " an unlisted text keeps the last";
        EXPECT_EQ(scalar(u("SELECT IsWareIntegral ") + where).toInt(), r.points) << r.code;
        EXPECT_DOUBLE_EQ(scalar(u("SELECT SaleBounty ") + where).toDouble(), r.commission) << r.code;
        // IFNULL lets G2 match the empty text whether the column holds null or an empty string.
        EXPECT_EQ(scalar(u("SELECT IFNULL(OCodeName, '') ") + where).toString(), u(r.factory)) << r.code;
    }
    EXPECT_EQ(scalar(u("SELECT UsefulLifeDay FROM AAAAAFT WHERE CodeName = 'G1'")).toInt(), 30);
    // The refused row leaves no goods record, while G1 and G2 before it stay saved.
    EXPECT_EQ(count(u("SELECT COUNT(*) FROM AAAAAFT WHERE CodeName = 'G3'")), 0);
}

TEST_F(MasterImport, CrmCustomersAndPositionsGoThroughTheirSaves)
{
    {
        TfrmBasicInfo w(464, 'C', QStringLiteral("00000"), 0);
        ASSERT_TRUE(w.ShowBasicInfoData());
        const QStringList said = run(w.tbConversion, book(u("crm.xlsx"), {{u("单位全名"), u("单位编号"), u("联系人")},
                                                                          {u("潜在客户甲"), u("K1"), u("老王")}}));
        EXPECT_EQ(said.value(1), u("导入数据完成，成功[1]条,失败[0]条!\r失败信息:\r"));
        EXPECT_EQ(scalar(u("SELECT Linkman FROM AAAAACG WHERE CodeName = 'K1'")).toString(), u("老王"));
    }
    {
        // A position belongs to a warehouse, named by its full name.
        QString stock;
        // The warehouse is saved directly through the server call, whose arguments go by position.
        // The call fills stock with the new record's ID, which is compared with the position's
        // StockID below.
        ASSERT_EQ(SrvSaveBasicRecord(1005, {QStringLiteral("00000"), QStringLiteral("00001"), QStringLiteral("QX"), 0,
                                            QStringLiteral("00000"), QStringLiteral("AAAAAEO"), u("总仓"), QString(), u("K1"), 1,
                                            QString(), QString(), QString(), QString(), QString(), 0, 0},
                                     stock),
                  0);
        TfrmBasicInfo w(306, 'O', QStringLiteral("00000"), 0);
        ASSERT_TRUE(w.ShowBasicInfoData());
        run(w.tbConversion, book(u("pos.xlsx"), {{u("货位编码"), u("货位全名"), u("货位简称"), u("所属仓库")},
                                                 {u("A-01"), u("一号架"), u("一号"), u("总仓")}}));
        EXPECT_EQ(scalar(u("SELECT ShortName FROM AAAAADI WHERE CodeName = 'A-01'")).toString(), u("一号"));
        // The sheet names the warehouse as 总仓, but the position must store its ID.
        EXPECT_EQ(scalar(u("SELECT StockID FROM AAAAADI WHERE CodeName = 'A-01'")).toString(), stock);
    }
}

TEST_F(MasterImport, SimpleListsFindTheirColumnsByTheGridsCaptions)
{
    // A case with an empty message expects success and checks one column of its last row. In the
    // second D case, 编号 and 名称 are not the grid's captions, so no code or name is found and the
    // row is refused.
    const struct {
        QChar kind;
        int module;
        QList<QStringList> rows;
        QString table, check;
        QVariant value;
        QString message;
    } cases[] = {
        {'D', 302, {{u("部门编号"), u("部门全名"), u("备注")}, {u("D1"), u("财务部"), u("二楼")}}, u("AAAAABS"), u("Memo"), u("二楼"), QString()},
        {'D', 302, {{u("编号"), u("名称")}, {u("X1"), u("无名")}}, u("AAAAABS"), QString(), {}, u("编号不能为空或相同或全名不能相同！")},
        {'R', 332, {{u("区域编号"), u("区域全名"), u("收费标准")}, {u("R1"), u("城东"), u("12.5")}}, u("AAAAADR"), u("SvrCharge"), 12.5, QString()},
        {'T', 332, {{u("代收代付编号"), u("代收代付全名"), u("允许负库存")}, {u("T1"), u("代收甲"), u("允许")}, {u("T2"), u("代收乙"), u("不允许")}},
         u("AAAAADM"), u("NEGATIVE"), 0, QString()},
    };
    for (const auto& c : cases) {
        TfrmBasicInfoSimpleList w(c.module, c.kind, QString());
        w.OpenList(); // an empty kind offers a first entry, which nobody answers
        ASSERT_TRUE(w.tbConversion->isEnabled());
        const QStringList said = run(w.tbConversion, book(u("simple.xlsx"), c.rows));
        if (c.message.isEmpty()) {
            // A successful import here shows one box only, unlike the TfrmBasicInfo lists, which
            // close with a second box giving the counts.
            EXPECT_EQ(said.size(), 1) << said.join(u("/")).toStdString();
            const QString code = c.rows.last().first();
            EXPECT_EQ(scalar(u("SELECT %1 FROM %2 WHERE CodeName = '%3'").arg(c.check, c.table, code)), c.value) << code.toStdString();
        } else {
            EXPECT_EQ(said.value(1), c.message);
        }
    }
    // The loop checks only the last row, T2, which must be 0. T1 is checked here, and the pair
    // shows that 不允许 is not taken for the 允许 it contains.
    EXPECT_EQ(scalar(u("SELECT NEGATIVE FROM AAAAADM WHERE CodeName = 'T1'")).toInt(), 1);
}

} // namespace

namespace {

// The drug data of a goods row (the pharmaceutical editions) go with its other saves in one call;
// a row refused by its main save stores none of them.
TEST_F(MasterImport, GoodsRowsOfOneCallSaveTheirDrugDataOrNothing)
{
    // Builds one goods row as four lists whose values go by position: 44 for the main record, 64
    // for prices, 43 for attributes and 35 for drug data. Each list is first filled to a length,
    // then single positions are overwritten, so the fill has to come first.
    const auto row = [](const QString& code, const QString& name, const QString& generic, int maintain) {
        QVariantList main{QStringLiteral("00000"), QStringLiteral("00001"), QStringLiteral("YY"), 0, QStringLiteral("00000"),
                          QStringLiteral("AAAAAFT"), name, QString(), code};
        while (main.size() < 42)
            main << 0;
        // These positions take text, so the numeric filler is replaced by an empty string.
        for (int i : {9, 10, 11, 12, 13, 14, 15, 23, 24, 25, 36, 37, 39})
            main[i] = QString();
        main[31] = QVariant();
        main << QString() << 0;
        QVariantList prices{QStringLiteral("00000"), QStringLiteral("00001"), QString(), 0};
        while (prices.size() < 62)
            prices << 0.0;
        prices << QString() << 0;
        QVariantList extra{QStringLiteral("00000"), QStringLiteral("00001"), QString(), QString(), QString(), QString()};
        while (extra.size() < 42)
            extra << 0;
        for (int i : {3, 4, 5, 9, 19, 30, 31})
            extra[i] = QString();
        for (int i = 32; i < 42; ++i)
            extra[i] = QString();
        extra << 0;
        QVariantList drug{QStringLiteral("00000"), QStringLiteral("00001"), QString(), QString(), QString(), generic};
        // The drug list is mostly text, so here the filler is an empty string and the numeric
        // positions are set afterwards.
        while (drug.size() < 34)
            drug << QString();
        for (int i : {8, 9, 10, 15, 17, 21, 22, 29})
            drug[i] = 0;
        drug[14] = maintain;
        drug[16] = -1;
        drug[33] = 0.0;
        drug << 0;
        return QVariant(QVariantList{main, prices, extra, drug});
    };
    // The server function is called directly, without a window. The second row repeats the code Y1
    // of the first, so the duplicate arises inside the same call.
    const QVariantList r = CallServerByName(QStringLiteral("SrvImportWareRows"),
                                            {QStringLiteral("00000"),
                                             QVariantList{row(u("Y1"), u("阿莫西林胶囊"), u("阿莫西林"), 1), row(u("Y1"), u("重复编号"), u("x"), 0),
                                                          row(u("Y3"), u("维生素C"), QString(), 7)},
                                             QVariantList(), 0});
    // The call as a whole succeeds even though two rows are refused; each row's outcome is in the
    // list at index 2, in the order of the rows.
    ASSERT_EQ(ResultCode(r), 0);
    const QVariantList codes = r.value(2).toList();
    ASSERT_EQ(codes.size(), 3);
    EXPECT_GE(codes[0].toInt(), 0);
    EXPECT_EQ(codes[1].toInt(), -4) << "a repeated code";
    EXPECT_EQ(codes[2].toInt(), -1) << "a maintenance type out of range refuses the drug data";
    // The drug table refers to the goods by SelfID, which the server assigned, so it is looked up
    // by code first.
    const QString y1 = scalar(u("SELECT SelfID FROM AAAAAFT WHERE CodeName = 'Y1'")).toString();
    EXPECT_EQ(scalar(u("SELECT GenericName FROM SRV_WareDrugInfo WHERE WareID = '%1'").arg(y1)).toString(), u("阿莫西林"));
    EXPECT_EQ(scalar(u("SELECT MaintainType FROM SRV_WareDrugInfo WHERE WareID = '%1'").arg(y1)).toInt(), 1);
    // The check goes by name because the refused row has the same code as the stored one.
    EXPECT_EQ(count(u("SELECT COUNT(*) FROM AAAAAFT WHERE LongName = '重复编号'")), 0);
    // The refused drug data leave the goods with its main record, prices and attributes.
    EXPECT_EQ(count(u("SELECT COUNT(*) FROM AAAAAFT WHERE CodeName = 'Y3'")), 1);
    EXPECT_EQ(count(u("SELECT COUNT(*) FROM SRV_WareDrugInfo w JOIN AAAAAFT g ON g.SelfID = w.WareID WHERE g.CodeName = 'Y3'")), 0);
}

} // namespace
