// The partner list walked as a user does, against an in-process server logged in as "00000":
// a class with two partners, an edit, a move to another class, a merge and a delete; after each
// step the grid and the server agree.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/AppInfo.h"
#include "core/login/SysParams.h"
#include "server/store/Password.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "masterdata/BasicInfoList.h"
#include "server/store/Db.h"
#include "masterdata/tests/DialogScripts.h"
#include "masterdata/tests/TillBills.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QDir>
#include <QScopeGuard>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <gtest/gtest.h>

namespace {

const QString kSet = QStringLiteral("TovraQX0009");

class PartnerList : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet, QStringLiteral("主数据")));
        InstallMessageForms();
        dialogs = std::make_unique<ScopedModalHook>([this](QDialog& d) { RunNextScript(scripts, d); });
    }
    void TearDown() override
    {
        dialogs.reset();
        stopClient();
    }

    // A partner dialog script: types the given fields and saves.
    void expectPartnerDialog(const QMap<QString, QString>& fields)
    {
        scripts.push_back([this, fields](QDialog& d) {
            titles << d.windowTitle();
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                auto* e = d.findChild<QLineEdit*>(it.key());
                ASSERT_TRUE(e) << it.key().toStdString();
                e->setText(it.value());
            }
            d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click();
        });
    }

    // The grid's entries (SelfID -> full name) against the server's live children of the class.
    void expectListMatchesServer(TfrmBasicInfo& w)
    {
        QMap<QString, QString> grid, server;
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (!w.LinkCell(0, r).isEmpty())
                grid.insert(w.LinkCell(1, r), w.Cell(2, r));
        store::Stmt s(db->handle(), QStringLiteral("SELECT SelfID, LongName FROM AAAAABY WHERE ParentID = ? AND deleted = 0 "
                                                   "AND SelfID <> '00000'"));
        s.bind(1, w.CurrentClass());
        while (s.step())
            server.insert(s.text(0), s.text(1));
        EXPECT_EQ(grid, server) << "class " << w.CurrentClass().toStdString();
    }

    int rowOf(TfrmBasicInfo& w, const QString& name)
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (w.Cell(2, r) == name)
                return r;
        return -1;
    }

    std::unique_ptr<ScopedModalHook> dialogs;
    DialogScriptQueue scripts;
    QStringList titles;
};

TEST_F(PartnerList, AddClassifyEditMoveMergeAndDelete)
{
    TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
    ASSERT_TRUE(w.ShowBasicInfoData());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("基本信息-往来单位"));
    EXPECT_EQ(w.MainGrid->ColCount(), 27);
    EXPECT_EQ(w.FilledRows(), 0);

    // An empty list: 增加 is a first entry; the dialog does not open again after it.
    expectPartnerDialog({{QStringLiteral("LongNameEdit"), QStringLiteral("华东区")}, {QStringLiteral("CodeNameEdit"), QStringLiteral("H1")}});
    w.tbAddClick();
    EXPECT_EQ(titles.value(0), QStringLiteral("基本信息--往来单位录入框"));
    ASSERT_EQ(w.FilledRows(), 1);
    expectListMatchesServer(w);
    const QString east = w.LinkCell(1, 1);

    // 分类 makes it a class with a first partner under it.
    ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok"),
                                  QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
    w.SelectRow(1);
    expectPartnerDialog({{QStringLiteral("LongNameEdit"), QStringLiteral("上海甲")}, {QStringLiteral("CodeNameEdit"), QStringLiteral("S1")}});
    w.tbClassClick();
    EXPECT_EQ(w.CurrentClass(), east);
    expectListMatchesServer(w);
    ASSERT_EQ(w.FilledRows(), 1);

    // 增加 on that partner adds a sibling, then the next dialog is cancelled.
    w.SelectRow(1);
    expectPartnerDialog({{QStringLiteral("LongNameEdit"), QStringLiteral("上海乙")}, {QStringLiteral("CodeNameEdit"), QStringLiteral("S2")}});
    w.tbAddClick();
    EXPECT_EQ(w.FilledRows(), 2);
    expectListMatchesServer(w);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NodeSum FROM AAAAABY WHERE SelfID = '%1'").arg(east)).toInt(), 2);

    // 修改 writes the row in place and the server keeps it.
    const int yi = rowOf(w, QStringLiteral("上海乙"));
    ASSERT_GT(yi, 0);
    w.SelectRow(yi);
    expectPartnerDialog({{QStringLiteral("TelEdit"), QStringLiteral("021-5555")}});
    w.tbEditClick();
    EXPECT_EQ(w.Cell(8, yi), QStringLiteral("021-5555"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Telephone FROM AAAAABY WHERE LongName = '上海乙'")).toString(),
              QStringLiteral("021-5555"));

    // A second class at the top with one partner.
    w.SelectClass(QStringLiteral("00000"));
    w.SelectRow(1);
    expectPartnerDialog({{QStringLiteral("LongNameEdit"), QStringLiteral("华北区")}, {QStringLiteral("CodeNameEdit"), QStringLiteral("N1")}});
    w.tbAddClick();
    const int northRow = rowOf(w, QStringLiteral("华北区"));
    ASSERT_GT(northRow, 0);
    const QString north = w.LinkCell(1, northRow);
    w.SelectRow(northRow);
    expectPartnerDialog({{QStringLiteral("LongNameEdit"), QStringLiteral("北京丙")}, {QStringLiteral("CodeNameEdit"), QStringLiteral("B1")}});
    w.tbClassClick();
    EXPECT_EQ(w.CurrentClass(), north);
    expectListMatchesServer(w);
    // A click on 华东区 in the tree lists its partners.
    {
        QTreeWidgetItem* node = w.TreeView->findItems(QStringLiteral("华东区"), Qt::MatchRecursive).value(0);
        ASSERT_TRUE(node);
        w.TreeView->scrollToItem(node);
        QTest::mouseClick(w.TreeView->viewport(), Qt::LeftButton, {}, w.TreeView->visualItemRect(node).center());
        EXPECT_EQ(w.CurrentClass(), east);
        EXPECT_GT(rowOf(w, QStringLiteral("上海乙")), 0);
        expectListMatchesServer(w);
    }

    // Cut 上海乙 from 华东区 and paste it into 华北区 through the tree.
    w.SelectClass(east);
    w.SelectRow(rowOf(w, QStringLiteral("上海乙")));
    w.tbCutClick();
    ASSERT_TRUE(w.tbPaste->isEnabled());
    w.TreeView->setCurrentItem(w.TreeView->findItems(QStringLiteral("华北区"), Qt::MatchRecursive).value(0));
    w.tbPasteClick();
    expectListMatchesServer(w);
    EXPECT_EQ(rowOf(w, QStringLiteral("上海乙")), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentID FROM AAAAABY WHERE LongName = '上海乙'")).toString(), north);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NodeSum FROM AAAAABY WHERE SelfID = '%1'").arg(north)).toInt(), 2);

    // Merge 北京丙 into 上海乙.
    w.SelectClass(north);
    w.SelectRow(rowOf(w, QStringLiteral("北京丙")));
    w.tbBalanceClick();
    w.SelectRow(rowOf(w, QStringLiteral("上海乙")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.texts().contains(QStringLiteral("合并基本信息成功！"))) << answers.texts().join(u'|').toStdString();
    expectListMatchesServer(w);
    EXPECT_EQ(w.FilledRows(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT deleted FROM AAAAABY WHERE LongName = '北京丙'")).toInt(), 1);

    // Delete the last partner of 华北区: the list goes up to the class above.
    w.SelectRow(rowOf(w, QStringLiteral("上海乙")));
    w.tbDelClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT deleted FROM AAAAABY WHERE LongName = '上海乙'")).toInt(), 1);
    EXPECT_EQ(w.CurrentClass(), QStringLiteral("00000"));
    expectListMatchesServer(w);
    EXPECT_TRUE(scripts.empty());
}

TEST_F(PartnerList, RefusedSavesKeepTheDialogOpenWithTheServersMessage)
{
    db->exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeIndex) VALUES('00001', '00000', "
                            "'A1', '甲', 1)"));
    db->exec(QStringLiteral("UPDATE AAAAABY SET NodeSum = 1 WHERE SelfID = '00000'"));
    TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
    ASSERT_TRUE(w.ShowBasicInfoData());
    ScopedMessageAnswers answers;
    struct Case {
        QString name, code, receivable, payable, message;
        QString credit = QStringLiteral("0");
    };
    const QList<Case> cases{
        {QStringLiteral("往来单位"), QStringLiteral("X1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("全名不能为往来单位!")},
        {QStringLiteral(" "), QStringLiteral("X1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("全名不能为空！")},
        {QStringLiteral("乙"), QStringLiteral("A1"), QStringLiteral("0"), QStringLiteral("0"),
         QStringLiteral("保存失败！\n编号“A1”已被“A1 甲”使用，请换一个编号！")},
        {QStringLiteral("丙"), QStringLiteral("X2"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("[应收款]和[应付款]不能同时为非零值！")},
        {QStringLiteral("丁"), QStringLiteral("X3"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("[应收款]和[应付款]不能为负数！")},
        // The server refuses a number the record cannot hold and names the box it was typed into.
        {QStringLiteral("戊"), QStringLiteral("X4"), QStringLiteral("0"), QStringLiteral("0"),
         QStringLiteral("保存失败！\n应收款上限：超出允许的范围（绝对值不超过99999999.9999）"), QStringLiteral("12345678901234")},
    };
    for (const Case& c : cases) {
        bool stayedOpen = false;
        QString creditLeft;
        scripts.push_back([&](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("LongNameEdit"))->setText(c.name);
            d.findChild<QLineEdit*>(QStringLiteral("CodeNameEdit"))->setText(c.code);
            d.findChild<QLineEdit*>(QStringLiteral("ArSumToEdit"))->setText(c.receivable);
            d.findChild<QLineEdit*>(QStringLiteral("ApSumToEdit"))->setText(c.payable);
            d.findChild<QLineEdit*>(QStringLiteral("Editcredit"))->setText(c.credit);
            d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click();
            stayedOpen = d.isVisible();
            creditLeft = d.findChild<QLineEdit*>(QStringLiteral("Editcredit"))->text();
            d.reject();
        });
        w.SelectRow(1);
        w.tbAddClick();
        EXPECT_TRUE(stayedOpen) << c.message.toStdString();
        EXPECT_EQ(creditLeft, c.credit);
        EXPECT_EQ(answers.texts().value(answers.texts().size() - 1), c.message);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE SelfID <> '00000'")).toInt(), 1);
    EXPECT_EQ(w.FilledRows(), 1);
}

// After a save the row's commands are on, and the row opens as a user opens it: a double click or
// Enter on a record opens it for a change, a double click on an empty row adds one.
TEST_F(PartnerList, ASavedRowHasItsCommandsAndOpensByDoubleClickOrEnter)
{
    TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
    ASSERT_TRUE(w.ShowBasicInfoData());
    w.resize(1000, 600);
    w.show();
    QApplication::setActiveWindow(&w);
    expectPartnerDialog({{QStringLiteral("LongNameEdit"), QStringLiteral("甲")}, {QStringLiteral("CodeNameEdit"), QStringLiteral("A1")}});
    w.tbAddClick();
    ASSERT_EQ(w.FilledRows(), 1);
    for (QAction* a : {w.tbEdit, w.tbDel, w.tbCommit, w.tbCopyAdd})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    TStringExGrid* grid = w.MainGrid;
    const auto at = [grid](int row) { return grid->CellRect(2, row).center(); };
    // A double click as the mouse gives it: a press and release, then the double click
    // (QTest's double click on a widget sends the last event only).
    const auto doubleClick = [grid](QPoint p) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
    };
    const struct {
        const char* what;
        std::function<void()> open;
        QString nameShown; // the record's name in the dialog: empty for a new one
    } cases[] = {
        {"double click on an empty row", [&] { doubleClick(at(2)); }, QString()},
        {"double click on the record", [&] { doubleClick(at(1)); }, QStringLiteral("甲")},
        {"Enter on the record",
         [&] {
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(1));
             QTest::keyClick(grid, Qt::Key_Return);
         },
         QStringLiteral("甲")},
    };
    for (const auto& c : cases) {
        QStringList names;
        scripts.push_back([&names](QDialog& d) {
            names << d.findChild<QLineEdit*>(QStringLiteral("LongNameEdit"))->text();
            d.findChild<QPushButton*>(QStringLiteral("Cancel_Button"))->click();
        });
        c.open();
        EXPECT_EQ(names, QStringList{c.nameShown}) << c.what;
        scripts.clear();
    }
    EXPECT_EQ(w.FilledRows(), 1) << "nothing was saved";
}

// The goods list of an operator without the price rights: every sale and member price reads
// "...", and without right 529 the latest purchase price too; the market price stays. Without
// option 50, preset prices 4 to 6 are system columns, hidden.
// A partner whose advance holds till money not yet settled says how much in its 预收 cell, as
// the repair cashier says it beside the advance; a partner without such money shows the figure
// alone.
TEST_F(PartnerList, ThePartnersAdvanceNamesTheUnsettledTillMoneyInIt)
{
    QString buyer, other;
    ASSERT_GT(schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                                    {{QStringLiteral("LongName"), QStringLiteral("零售客户")}, {QStringLiteral("CodeName"), QStringLiteral("L1")}}, &buyer),
              0);
    ASSERT_GT(schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                                    {{QStringLiteral("LongName"), QStringLiteral("批发客户")}, {QStringLiteral("CodeName"), QStringLiteral("P1")}}, &other),
              0);
    const double open = tillbills::seedTillBills(*db, buyer);
    TfrmBasicInfo w(304, 'B', QStringLiteral("00000"), 0);
    ASSERT_TRUE(w.ShowBasicInfoData());
    ASSERT_EQ(w.MainGrid->GridCol(w.MainGrid->GetColByColIndex(18))->Caption(), QStringLiteral("预收金额"));
    const int withTill = rowOf(w, QStringLiteral("零售客户")), without = rowOf(w, QStringLiteral("批发客户"));
    ASSERT_GT(withTill, 0);
    ASSERT_GT(without, 0);
    EXPECT_TRUE(w.Cell(18, withTill).endsWith(QStringLiteral("（含未结存零售单 %1 元）").arg(open))) << w.Cell(18, withTill).toStdString();
    EXPECT_FALSE(w.Cell(18, without).contains(QStringLiteral("含"))) << w.Cell(18, without).toStdString();
}

TEST_F(PartnerList, TheGoodsListMasksPricesByRightAndHidesTheExtendedOnes)
{
    db->exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, PriceRetail, prepPrice1, prepPrice2, "
                            "prepPrice3, prepPrice4, prepPrice5, prepPrice6, IntoPrice, MemberPrice1, MemberPrice2, "
                            "MemberPrice3, MemberPrice4, MemberPrice5) VALUES('0000100001', '00000', 'G1', '机油', "
                            "11, 21, 22, 23, 24, 25, 26, 31, 41, 42, 43, 44, 45)"));
    struct Case {
        const char* name;
        QList<QPair<int, int>> rights;
        QList<int> masked;
    } cases[] = {
        {"no price right", {}, {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
        {"right 521 alone", {{521, 1}}, {26}},
        {"right 529 alone", {{529, 1}}, {19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30}},
    };
    SetSysOption(50, false);
    for (const Case& k : cases) {
        QString rights(8000, QLatin1Char('0'));
        for (const auto& g : QList<QPair<int, int>>{{308, 1}} + k.rights)
            rights[g.first * 7 + g.second - 1] = QLatin1Char('1');
        db->exec(QStringLiteral("DELETE FROM AAAAACV WHERE PersonID = '00001'"));
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00001', ?, ?)"));
        ins.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
        ins.step();
        ASSERT_EQ(LoginOperator(QStringLiteral("00001"), QStringLiteral("pw")), 0);
        LoginContext().UserID = QStringLiteral("00001");
        LoginContext().RightsText = rights;
        TfrmBasicInfo w(308, 'P', QStringLiteral("00000"), 0);
        ASSERT_TRUE(w.ShowBasicInfoData());
        ASSERT_EQ(w.Cell(2, 1), QStringLiteral("机油")) << k.name;
        // Columns 19 to 30 hold 11, 21..26, 31, 41..44 in turn.
        const int figures[] = {11, 21, 22, 23, 24, 25, 26, 31, 41, 42, 43, 44};
        for (int c = 19; c <= 30; ++c)
            EXPECT_EQ(w.Cell(c, 1).toDouble(), k.masked.contains(c) ? 0.0 : double(figures[c - 19])) << k.name << " column " << c;
        for (int c : k.masked)
            EXPECT_EQ(w.Cell(c, 1), QStringLiteral("...")) << k.name << " column " << c;
        EXPECT_EQ(w.Cell(31, 1).toDouble(), 45.0) << k.name << ": the market price";
        for (int c = 22; c <= 26; ++c) {
            const bool hidden = c >= 23 && c <= 25;
            const int pos = w.MainGrid->GetColByColIndex(c);
            EXPECT_EQ(w.MainGrid->GridCol(pos)->IsSystemID, hidden) << c;
            EXPECT_EQ(w.MainGrid->GetColWidths(pos) < 1, hidden) << c;
        }
    }
}

// 医保对码 of the pharmacy editions' goods list matches the goods with the published drug
// database and reads the class again; other editions do not offer it.
TEST_F(PartnerList, TheGoodsListMatchesInsuranceDrugCodesInThePharmacyEditions)
{
    const QString saved = AppInfo().IndustryCode;
    const auto restore = qScopeGuard([saved] { AppInfo().IndustryCode = saved; });
    db->exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, PermitCode) "
                            "VALUES('0000100001', '00000', 'Y1', '阿莫西林', 'H20000001')"));
    for (const char* edition : {"QX", "YX"}) {
        AppInfo().IndustryCode = QString::fromLatin1(edition);
        TfrmBasicInfo w(308, 'P', QStringLiteral("00000"), 0);
        ASSERT_TRUE(w.ShowBasicInfoData());
        EXPECT_EQ(w.tbCompare->isVisible(), qstrcmp(edition, "YX") == 0) << edition;
    }
    AppInfo().IndustryCode = QStringLiteral("YY");
    TfrmBasicInfo w(308, 'P', QStringLiteral("00000"), 0);
    ASSERT_TRUE(w.ShowBasicInfoData());
    ASSERT_TRUE(w.tbCompare->isVisible());
    {
        ScopedMessageAnswers answers;
        w.tbCompare->trigger();
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts()[0].startsWith(QStringLiteral("初始化医保药品公布数据失败！"))) << answers.texts()[0].toStdString();
    }
    QDir(dir.path()).mkpath(QStringLiteral("DATA"));
    QString err;
    auto drugs = store::Db::open(dir.filePath(QStringLiteral("DATA/医保药品公布数据.db")), &err);
    ASSERT_TRUE(drugs) << err.toStdString();
    QStringList herbal;
    for (const char* f : {"炮制方法", "功效分类", "药材科（族）来源", "药材种来源", "药用部位", "性味与归经", "功能与主治", "用法与用量",
                          "医保支付政策", "标准名称"})
        herbal << QStringLiteral("\"%1\" TEXT").arg(QString::fromUtf8(f));
    ASSERT_TRUE(drugs->exec(QStringLiteral("CREATE TABLE DBVersion(Version TEXT); INSERT INTO DBVersion VALUES('2021-09-01');"
                                           "CREATE TABLE 药品总表(批准文号 TEXT, 药品代码 TEXT, 注册名称 TEXT, 药品企业 TEXT, 药品本位码 TEXT, "
                                           "实际规格 TEXT, 包装材质 TEXT, 最小制剂单位 TEXT, 医保药品名称 TEXT, 注册剂型 TEXT, 最小包装数量 REAL);"
                                           "INSERT INTO 药品总表 VALUES('国药准字H20000001', 'XA01', '阿莫西林胶囊', '华北制药', '8690', "
                                           "'0.25g', '铝塑', '粒', NULL, '胶囊剂', 24);"
                                           "CREATE TABLE 中药饮片(中药饮片名称 TEXT, 中药饮片代码 TEXT, 药材名称 TEXT, %1);")
                                .arg(herbal.join(QLatin1Char(','))),
                            &err))
        << err.toStdString();
    drugs.reset();
    {
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        w.tbCompare->trigger();
        EXPECT_TRUE(answers.texts().last().startsWith(QStringLiteral("医保药品批量对码完成"))) << answers.texts().join('|').toStdString();
    }
    EXPECT_EQ(w.Cell(2, 1), QStringLiteral("阿莫西林胶囊"));
    EXPECT_EQ(w.Cell(6, 1), QStringLiteral("XA01")) << "医保代码";
}

} // namespace
