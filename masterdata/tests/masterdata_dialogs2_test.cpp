// The second set of master-data windows against an in-process server logged in as "00000": the
// batch positions and their codes, the position and subject dialogs, and the simple list with
// branch companies and colour groups. Dialogs are answered through the modal hook.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/BasicInfoSimpleList.h"
#include "masterdata/PartnerDocs.h"
#include "controls/print/PrintMenu.h"
#include "forms/EditInputBox.h"
#include "masterdata/PositionEdit.h"
#include "masterdata/BatchCreatePinYin.h"
#include "masterdata/RecordEdit.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "masterdata/tests/DialogScripts.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QTest>
#include <deque>
#include <tuple>
#include <gtest/gtest.h>

namespace {

const QString kSet2 = QStringLiteral("TovraQX0055");

// ---- the codes of the batch generation ----------------------------------------------------------

TEST(PositionCodes, TwoAreasThreeShelvesFourLayersGiveTwentyFourCodesAreaOutermost)
{
    const QStringList codes = PositionCodes('A', 'B', 'A', 'C', 1, 4, 1, 1, 1, 1);
    ASSERT_EQ(codes.size(), 24);
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 24);
    const QList<QPair<int, const char*>> at{{0, "A-A-1-1"}, {1, "A-A-2-1"}, {3, "A-A-4-1"}, {4, "A-B-1-1"},
                                            {11, "A-C-4-1"}, {12, "B-A-1-1"}, {23, "B-C-4-1"}};
    for (const auto& [i, code] : at)
        EXPECT_EQ(codes[i], QLatin1String(code)) << i;
}

TEST(PositionCodes, RangesDigitsAndStops)
{
    struct Case {
        const char* what;
        char a0, a1, s0, s1;
        int l0, l1, c0, c1, ld, cd;
        int count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"defaults", 'A', 'A', 'A', 'A', 1, 1, 1, 1, 1, 1, 1, "A-A-1-1", "A-A-1-1"},
        {"area backwards", 'C', 'B', 'A', 'A', 1, 1, 1, 1, 1, 1, 0, "", ""},
        {"layer backwards", 'A', 'B', 'A', 'B', 5, 4, 1, 1, 1, 1, 0, "", ""},
        {"four place digits", 'A', 'A', 'A', 'A', 1, 1, 1, 12, 1, 4, 12, "A-A-1-0001", "A-A-1-0012"},
        {"two and three digits", 'A', 'A', 'B', 'B', 3, 3, 12, 12, 2, 3, 1, "A-B-03-012", "A-B-03-012"},
        {"wider than its digits", 'A', 'A', 'B', 'B', 3, 3, 12, 12, 1, 2, 1, "A-B-3-12", "A-B-3-12"},
        {"a number over the width stays whole", 'Z', 'Z', 'Z', 'Z', 12, 12, 1, 1, 1, 1, 1, "Z-Z-12-1", "Z-Z-12-1"},
    };
    for (const Case& k : cases) {
        const QStringList codes = PositionCodes(QLatin1Char(k.a0), QLatin1Char(k.a1), QLatin1Char(k.s0), QLatin1Char(k.s1),
                                                k.l0, k.l1, k.c0, k.c1, k.ld, k.cd);
        ASSERT_EQ(codes.size(), k.count) << k.what;
        if (k.count > 0) {
            EXPECT_EQ(codes.first(), QLatin1String(k.first)) << k.what;
            EXPECT_EQ(codes.last(), QLatin1String(k.last)) << k.what;
        }
    }
    // The visitor stops the run where it answers false, without building the rest.
    int seen = 0;
    EXPECT_FALSE(ForEachPositionCode('A', 'Z', 'A', 'Z', 1, 999, 1, 9999, 3, 4, [&seen](const QString&) { return ++seen < 5; }));
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(PadWithZeros(QStringLiteral(" 7 "), 3), QStringLiteral("007"));
    EXPECT_EQ(PadWithZeros(QStringLiteral("1234"), 2), QStringLiteral("1234"));
}

// ---- windows against the server -----------------------------------------------------------------

class MasterDataII : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet2, QStringLiteral("主数据二")));
        InstallMessageForms();
        LoadSysParams();
        ycb::LoadSystemAccountIDs();
        SessionSettings().PosMode = 0;
        dialogs = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            titles << d.windowTitle();
            RunNextScript(scripts, d);
        });
        SetSelectBasicHandler([this](QChar kind, QChar mode, const QString& text, int, QString& id, QString& name) {
            picks << QString(kind) + QLatin1Char(':') + text;
            modes += mode;
            if (pickId.isEmpty())
                return false;
            id = pickId;
            name = pickName;
            return true;
        });
    }
    void TearDown() override
    {
        SetSelectBasicHandler({});
        AppInfo().DeployMode = mode;
        dialogs.reset();
        stopClient();
    }

    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }
    template <class T>
    static T* child(QDialog& d, const char* name)
    {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static void type(QDialog& d, const char* field, const QString& text)
    {
        if (auto* e = child<QLineEdit>(d, field))
            e->setText(text);
    }
    static void leave(QDialog& d, const char* field) { emit child<QLineEdit>(d, field)->editingFinished(); }
    static void ok(QDialog& d) { child<QPushButton>(d, "Ok_Button")->click(); }
    // A dialog script: `body` runs on the dialog, which is cancelled after it when still open.
    void expect(std::function<void(QDialog&)> body)
    {
        scripts.push_back([body](QDialog& d) {
            body(d);
            if (d.result() != QDialog::Accepted)
                d.reject();
        });
    }

    QString selfIdOf(const QString& table, const QString& name)
    {
        return scalar(QStringLiteral("SELECT SelfID FROM %1 WHERE LongName = '%2' AND deleted = 0").arg(table, name)).toString();
    }

    std::unique_ptr<ScopedModalHook> dialogs;
    DialogScriptQueue scripts;
    QStringList titles, picks;
    QString modes; // the search mode of each pick
    QString pickId, pickName;
    QChar mode = AppInfo().DeployMode;
};

// 批量生成 on the positions list: without a warehouse the run is refused; 2 × 3 × 4 ranges save
// 24 positions of the warehouse in order; the same run again adds nothing and still completes.
TEST_F(MasterDataII, BatchGenerationSavesEveryCodeOfTheRangesOnce)
{
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K1', '一号库')"));
    TfrmBasicInfo list(307, 'O', QStringLiteral("00000"), 0);
    ASSERT_TRUE(list.ShowBasicInfoData());
    ASSERT_TRUE(list.btnBatchCreate->isVisible());
    ScopedMessageAnswers answers;
    const auto ranges = [](QDialog& d) {
        child<QComboBox>(d, "cboAreaEndNo")->setCurrentText(QStringLiteral("B"));
        child<QComboBox>(d, "cboShelfEndNo")->setCurrentText(QStringLiteral("C"));
        child<QComboBox>(d, "cboFloorEndNo")->setCurrentText(QStringLiteral("4"));
    };
    bool accepted = false;
    expect([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("生成货位"));
        ranges(d);
        child<QPushButton>(d, "btnCreate")->click();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("仓库不能为空，请选择仓库！")});
        EXPECT_FALSE(d.result() == QDialog::Accepted);
        // Enter in the warehouse field picks with the typed text.
        pickId = QStringLiteral("00001");
        pickName = QStringLiteral("一号库");
        auto* stock = child<QLineEdit>(d, "edtWareStock");
        stock->setText(QStringLiteral("一号"));
        QTest::keyClick(stock, Qt::Key_Return);
        EXPECT_EQ(stock->text(), QStringLiteral("一号库"));
        child<QPushButton>(d, "btnCreate")->click();
        accepted = d.result() == QDialog::Accepted;
    });
    list.btnBatchCreate->trigger();
    EXPECT_TRUE(accepted);
    EXPECT_EQ(picks, QStringList{QStringLiteral("K:一号")});
    const auto stored = [this] {
        QStringList codes;
        store::Stmt q(db->handle(), QStringLiteral("SELECT CodeName || '/' || LongName || '/' || StockID FROM AAAAADI "
                                                   "WHERE deleted = 0 AND SelfID <> '00000' ORDER BY SelfID"));
        while (q.step())
            codes << q.text(0);
        return codes;
    };
    const QStringList first = stored();
    ASSERT_EQ(first.size(), 24);
    EXPECT_EQ(first.first(), QStringLiteral("A-A-1-1/A-A-1-1/00001"));
    EXPECT_EQ(first[4], QStringLiteral("A-B-1-1/A-B-1-1/00001"));
    EXPECT_EQ(first.last(), QStringLiteral("B-C-4-1/B-C-4-1/00001"));
    EXPECT_EQ(list.FilledRows(), 24); // the list was reloaded
    // Name and code are the same text; its pinyin code is the text itself.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Bopomofo || '/' || ShortName FROM AAAAADI WHERE CodeName = 'B-C-4-1'")).toString(),
              QStringLiteral("B-C-4-1/"));

    accepted = false;
    expect([&](QDialog& d) {
        child<QLineEdit>(d, "edtWareStock")->setText(QStringLiteral("一号"));
        QTest::keyClick(child<QLineEdit>(d, "edtWareStock"), Qt::Key_Return);
        ranges(d);
        // More layer digits: the layer lists are refilled and start again at 1.
        child<QSpinBox>(d, "edtFloorNoBit")->setValue(2);
        EXPECT_EQ(child<QComboBox>(d, "cboFloorStartNo")->count(), 99);
        EXPECT_EQ(child<QComboBox>(d, "cboFloorEndNo")->currentText(), QStringLiteral("1"));
        child<QSpinBox>(d, "edtFloorNoBit")->setValue(1);
        child<QComboBox>(d, "cboFloorEndNo")->setCurrentText(QStringLiteral("4"));
        child<QPushButton>(d, "btnCreate")->click();
        accepted = d.result() == QDialog::Accepted;
    });
    list.btnBatchCreate->trigger();
    EXPECT_TRUE(accepted);
    EXPECT_EQ(stored(), first);
    EXPECT_EQ(answers.texts().size(), 1);

    // A refusal other than a repeated code stops the run with its message; the dialog stays open.
    bool open = false;
    expect([&](QDialog& d) {
        child<QLineEdit>(d, "edtWareStock")->setText(QStringLiteral("一号"));
        QTest::keyClick(child<QLineEdit>(d, "edtWareStock"), Qt::Key_Return);
        child<QPushButton>(d, "btnCreate")->click();
        open = d.result() != QDialog::Accepted;
    });
    EXPECT_FALSE(ShowBatchPosition(QStringLiteral("99999"), 0));
    EXPECT_TRUE(open);
    EXPECT_EQ(answers.texts().last(), QStringLiteral("父亲ID号不存在！"));
    EXPECT_EQ(stored(), first);
}

// The position dialog: the warehouse is required while positions are kept per warehouse, the
// reserved name is refused, a modify shows and keeps the stored shelf cell, the cell takes two
// digits (emptied: none), and a copy proposes the next code.
TEST_F(MasterDataII, PositionDialogChecksItsWarehouseAndNameAndCarriesTheCell)
{
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K1', '一号库')"));
    ScopedMessageAnswers answers;
    QString newId;
    QStringList row;
    const TRecordSavedEvent onSaved = [&row](QChar, const QString&, const TRowValueFunc& value) {
        for (int c : {1, 2, 4, 5}) {
            QString t;
            value(false, c, t);
            row << t;
        }
    };
    expect([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("基本信息--货位录入框"));
        type(d, "edtLongName", QStringLiteral("一号货架"));
        leave(d, "edtLongName");
        EXPECT_EQ(child<QLineEdit>(d, "edtShortName")->text(), QStringLiteral("一号货架"));
        type(d, "edtCodeName", QStringLiteral("P01"));
        ok(d);
        type(d, "edtLongName", QStringLiteral(" 全部货位 "));
        pickId = QStringLiteral("00001");
        pickName = QStringLiteral("一号库");
        QTest::mouseDClick(child<QLineEdit>(d, "edtStock"), Qt::LeftButton);
        ok(d);
        type(d, "edtLongName", QStringLiteral("一号货架"));
        ok(d);
    });
    ASSERT_TRUE(EditBasicInfoPosition(QStringLiteral("00000"), 0, 'F', onSaved, 0, newId));
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("所属仓库不能为空!"), QStringLiteral("全名不能为全部货位!")}));
    EXPECT_EQ(picks, QStringList{QStringLiteral("K:")}); // a double-click searches with no text
    EXPECT_EQ(row, (QStringList{"P01", "一号货架", "一号货架", "一号库"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT StockID FROM AAAAADI WHERE SelfID = '%1'").arg(newId)).toString(),
              QStringLiteral("00001"));

    // Modify keeps the stored cell; a copy carries none, proposes the next code and no short name.
    exec(QStringLiteral("UPDATE AAAAADI SET CapacityX = 2, CapacityY = 3 WHERE SelfID = '%1'").arg(newId));
    QString cellShown;
    expect([&cellShown](QDialog& d) {
        cellShown = child<QLineEdit>(d, "edtCapacityX")->text() + QLatin1Char(',') + child<QLineEdit>(d, "edtCapacityY")->text();
        type(d, "edtLongName", QStringLiteral("一号货架甲"));
        ok(d);
    });
    QString same;
    ASSERT_TRUE(EditBasicInfoPosition(newId, 1, 'M', {}, 0, same));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName || '/' || CAST(CapacityX AS INTEGER) || '/' || CAST(CapacityY AS INTEGER) "
                                    "FROM AAAAADI WHERE SelfID = '%1'")
                         .arg(newId))
                  .toString(),
              QStringLiteral("一号货架甲/2/3"));
    EXPECT_EQ(cellShown, QStringLiteral("2,3"));
    // The cell typed: digits only, two at most; an emptied one is no cell.
    expect([](QDialog& d) {
        QLineEdit* x = child<QLineEdit>(d, "edtCapacityX");
        x->clear();
        QTest::keyClicks(x, QStringLiteral("1a23"));
        EXPECT_EQ(x->text(), QStringLiteral("12"));
        child<QLineEdit>(d, "edtCapacityY")->clear();
        ok(d);
    });
    ASSERT_TRUE(EditBasicInfoPosition(newId, 1, 'M', {}, 0, same));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(CapacityX AS INTEGER) || '/' || CAST(CapacityY AS INTEGER) FROM AAAAADI WHERE SelfID = '%1'")
                         .arg(newId))
                  .toString(),
              QStringLiteral("12/0"));
    QString code, shortName, stock;
    expect([&](QDialog& d) {
        code = child<QLineEdit>(d, "edtCodeName")->text();
        shortName = child<QLineEdit>(d, "edtShortName")->text();
        stock = child<QLineEdit>(d, "edtStock")->text();
        type(d, "edtLongName", QStringLiteral("二号货架"));
        ok(d);
    });
    QString copy;
    ASSERT_TRUE(EditBasicInfoPosition(newId, 1, 'A', {}, 0, copy));
    EXPECT_EQ(code, QStringLiteral("P02"));
    EXPECT_TRUE(shortName.isEmpty());
    EXPECT_EQ(stock, QStringLiteral("一号库"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(CapacityX AS INTEGER) FROM AAAAADI WHERE SelfID = '%1'").arg(copy)).toInt(), 0);

    // The root of the warehouses stands for all of them.
    pickId = QStringLiteral("00000");
    pickName = QStringLiteral("仓库资料");
    QString shown;
    expect([&](QDialog& d) {
        type(d, "edtLongName", QStringLiteral("公共货架"));
        type(d, "edtCodeName", QStringLiteral("P09"));
        QTest::mouseDClick(child<QLineEdit>(d, "edtStock"), Qt::LeftButton);
        shown = child<QLineEdit>(d, "edtStock")->text();
        ok(d);
    });
    QString common;
    ASSERT_TRUE(EditBasicInfoPosition(newId, 0, 'A', {}, 0, common));
    EXPECT_EQ(shown, QStringLiteral("全部仓库"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT StockID FROM AAAAADI WHERE SelfID = '%1'").arg(common)).toString(),
              QStringLiteral("00000"));
    EXPECT_TRUE(scripts.empty());
}

// A new warehouse serves the till while no warehouse does: the set's first one comes ticked
// 零售可用, the next one not, and an untick is kept.
TEST_F(MasterDataII, TheFirstWarehouseServesTheTillByDefault)
{
    struct Case {
        const char* name;
        const char* code;
        char op; // 'F' the first record of an empty list
        bool offered, untick;
    };
    const Case cases[] = {{"一号库", "K1", 'F', true, true}, {"二号库", "K2", 'A', true, false}, {"三号库", "K3", 'A', false, false}};
    for (const Case& c : cases) {
        bool offered = !c.offered;
        expect([&](QDialog& d) {
            auto* retail = child<QCheckBox>(d, "cbxForRetail");
            offered = retail->isChecked();
            if (c.untick && retail->isChecked())
                retail->setChecked(false);
            type(d, "EditFull", QString::fromUtf8(c.name));
            type(d, "EditCode", QLatin1String(c.code));
            ok(d);
        });
        QString id;
        ASSERT_TRUE(EditBasicInfoStock(QStringLiteral("00000"), 0, QLatin1Char(c.op), 0, {}, id)) << c.name;
        EXPECT_EQ(offered, c.offered) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT ForRetail FROM AAAAAEO WHERE SelfID = '%1'").arg(id)).toInt(), c.offered && !c.untick ? 1 : 0)
            << c.name;
    }
}

// The subject dialog: an add shows no code and reports the code rule's refusal on two lines;
// the opening balance and the retail box follow the subject's place in the tree; classifying a
// subject with a balance is refused before the dialog opens.
TEST_F(MasterDataII, SubjectDialogShowsTheCodeRuleAndLocksWhatItsPlaceForbids)
{
    ScopedMessageAnswers answers;
    const QString bankChild = QStringLiteral("000010000400501"); // 支付宝, under 银行存款
    QString code, newId;
    bool openingEnabled = false, retailShown = false;
    expect([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("基本信息--会计科目录入框"));
        code = child<QLineEdit>(d, "EditCode")->text();
        openingEnabled = child<QLineEdit>(d, "edtInitValue")->isEnabled();
        retailShown = !child<QCheckBox>(d, "cbxForRetail")->isHidden();
        type(d, "EditFull", QStringLiteral("工商银行"));
        type(d, "EditCode", QStringLiteral("0000100004011"));
        type(d, "edtInitValue", QStringLiteral("250"));
        ok(d);
        type(d, "EditCode", QStringLiteral("000010000401"));
        ok(d);
    });
    ASSERT_TRUE(EditBasicInfoAccount(bankChild, 0, 'A', 0, {}, newId));
    EXPECT_TRUE(code.isEmpty());
    EXPECT_TRUE(openingEnabled);
    EXPECT_TRUE(retailShown);
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("请输入正确的会计科目编号！\r编号必须继承父类，并且比父类编号长两位！")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName || '/' || ShortName || '/' || CAST(SumTo00 AS INTEGER) FROM AAAAAAC "
                                    "WHERE SelfID = '%1'")
                         .arg(newId))
                  .toString(),
              QStringLiteral("000010000401/工商银行/250"));

    // Where each is offered, by the place the dialog opens on.
    struct Case {
        const char* what;
        QString selfId;
        QChar op;
        bool opening, retailShown, retailLocked;
    };
    const QList<Case> cases{
        {"under receivables", QStringLiteral("0000100005"), 'A', true, false, false},
        {"under the income root", QStringLiteral("0000300001"), 'A', false, false, false},
        {"under the expense root", QStringLiteral("0000400001"), 'A', false, false, false},
        {"the cash subject", QStringLiteral("0000100003"), 'M', true, true, true},
        {"under prepayments received", QStringLiteral("0000200007"), 'M', true, true, false},
    };
    for (const Case& k : cases) {
        bool opening = false, shown = false, locked = false;
        expect([&](QDialog& d) {
            opening = child<QLineEdit>(d, "edtInitValue")->isEnabled();
            auto* retail = child<QCheckBox>(d, "cbxForRetail");
            shown = !retail->isHidden();
            locked = retail->isChecked() && !retail->isEnabled();
        });
        QString id;
        EditBasicInfoAccount(k.selfId, 0, k.op, 0, {}, id);
        EXPECT_EQ(opening, k.opening) << k.what;
        EXPECT_EQ(shown, k.retailShown) << k.what;
        EXPECT_EQ(locked, k.retailLocked) << k.what;
    }
    // After the opening phase no balance can be edited.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
    LoadSysParams();
    bool opening = true;
    expect([&](QDialog& d) { opening = child<QLineEdit>(d, "edtInitValue")->isEnabled(); });
    EditBasicInfoAccount(newId, 0, 'M', 0, {}, code);
    EXPECT_FALSE(opening);

    // Classify: a balance of 0 opening and 5 current refuses before the dialog.
    exec(QStringLiteral("UPDATE AAAAAAC SET SumTo00 = 0, SumTo = 5 WHERE SelfID = '%1'").arg(newId));
    titles.clear();
    EXPECT_FALSE(EditBasicInfoAccount(newId, 0, 'S', 0, {}, code));
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_EQ(answers.texts().last(), QStringLiteral("科目为系统会计科目或还有余额，不能分类！"));

    // A copy proposes the next code under the parent, no short name and an opening of 0.
    QString shortName, initValue;
    expect([&](QDialog& d) {
        code = child<QLineEdit>(d, "EditCode")->text();
        shortName = child<QLineEdit>(d, "EditName")->text();
        initValue = child<QLineEdit>(d, "edtInitValue")->text();
    });
    QString unsaved;
    EXPECT_FALSE(EditBasicInfoAccount(newId, 1, 'A', 0, {}, unsaved));
    // The largest of the longest codes beside it, counted on.
    EXPECT_EQ(code, QStringLiteral("000010000400508"));
    EXPECT_TRUE(shortName.isEmpty());
    EXPECT_EQ(initValue, QStringLiteral("0"));
    EXPECT_TRUE(scripts.empty());
}

// ---- the simple list with its kinds --------------------------------------------------------------

QStringList simpleRows(const TfrmBasicInfoSimpleList& w, int column = 2)
{
    QStringList rows;
    for (int r = 1; r <= w.FilledRows(); ++r)
        rows << w.Cell(column, r);
    return rows;
}

void pressOn(TfrmBasicInfoSimpleList& w, int row, Qt::Key key)
{
    w.SelectRow(row);
    QTest::keyClick(w.MainGrid, key);
    QCoreApplication::processEvents();
}

// Branch companies: the head office is listed and kept; a copy proposes the next code without
// the short name and pinyin; the name "总公司" is refused and a blank short name is taken from
// the name; in the franchise mode the list is read-only and Enter opens a company for viewing.
TEST_F(MasterDataII, BranchCompaniesInTheSimpleList)
{
    auto w = std::make_unique<TfrmBasicInfoSimpleList>(303, 'G', QStringLiteral("00000"));
    ASSERT_TRUE(w->OpenList());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("基本信息-分公司资料"));
    ASSERT_EQ(w->MainGrid->ColCount(), 17);
    const QList<QPair<int, const char*>> captions{{1, "分公司编号"}, {2, "分公司全名"}, {4, "分公司简名"},
                                                  {12, "开户行及账号"}, {14, "分公司地址"}, {15, "备注"}, {16, ""}};
    for (const auto& [c, text] : captions)
        EXPECT_EQ(w->MainGrid->GridCol(c)->Caption(), QString::fromUtf8(text)) << c;
    EXPECT_EQ(simpleRows(*w), QStringList{QStringLiteral("总公司")});

    ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
    QString code, shortName, pinyin, copiedName;
    expect([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("基本信息－分公司录入框"));
        code = child<QLineEdit>(d, "EditCodeName")->text();
        shortName = child<QLineEdit>(d, "EditName")->text();
        pinyin = child<QLineEdit>(d, "EditBopomofo")->text();
        copiedName = child<QLineEdit>(d, "EditLongName")->text();
        type(d, "EditLongName", QStringLiteral("  总公司 "));
        ok(d);
        type(d, "EditLongName", QStringLiteral("华东第一分公司"));
        type(d, "EditLinkMan", QStringLiteral("王经理"));
        type(d, "EditAddress", QStringLiteral("上海市浦东新区"));
        ok(d);
    });
    pressOn(*w, 1, Qt::Key_Insert); // the add after the save is cancelled
    EXPECT_EQ(code, QStringLiteral("00002"));
    EXPECT_EQ(copiedName, QStringLiteral("总公司"));
    EXPECT_TRUE(shortName.isEmpty());
    EXPECT_TRUE(pinyin.isEmpty());
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("全名不能为总公司!")});
    ASSERT_EQ(simpleRows(*w), (QStringList{QStringLiteral("总公司"), QStringLiteral("华东第一分公司")}));
    EXPECT_EQ(w->Cell(4, 2), QStringLiteral("华东第一"));
    EXPECT_EQ(w->Cell(5, 2), QStringLiteral("王经理"));
    EXPECT_EQ(w->Cell(14, 2), QStringLiteral("上海市浦东新区"));

    // A copy of the branch shows its contacts; leaving the name fills pinyin and short name.
    QString linkman;
    expect([&](QDialog& d) {
        linkman = child<QLineEdit>(d, "EditLinkMan")->text();
        code = child<QLineEdit>(d, "EditCodeName")->text();
        type(d, "EditLongName", QStringLiteral("华南分公司"));
        leave(d, "EditLongName");
        shortName = child<QLineEdit>(d, "EditName")->text();
        pinyin = child<QLineEdit>(d, "EditBopomofo")->text();
    });
    pressOn(*w, 2, Qt::Key_Insert);
    EXPECT_EQ(linkman, QStringLiteral("王经理"));
    EXPECT_EQ(code, QStringLiteral("00003"));
    EXPECT_EQ(shortName, QStringLiteral("华南分公"));
    EXPECT_FALSE(pinyin.isEmpty());

    // The head office cannot be deleted.
    pressOn(*w, 1, Qt::Key_Delete);
    EXPECT_EQ(answers.texts().last(), QStringLiteral("此记录为总公司，不能删除！"));
    EXPECT_EQ(simpleRows(*w).size(), 2);

    // Franchise: no editing commands; Enter views the company, Esc leaves at once.
    AppInfo().DeployMode = QLatin1Char('j');
    w = std::make_unique<TfrmBasicInfoSimpleList>(303, 'G', QStringLiteral("00000"));
    ASSERT_TRUE(w->OpenList());
    for (QAction* a : {w->tbAdd, w->tbEdit, w->tbDel, w->tbClass, w->tbCommit, w->tbBalance})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    bool okEnabled = true, nameReadOnly = false, pinyinReadOnly = true;
    const int shownBefore = int(answers.texts().size());
    expect([&](QDialog& d) {
        okEnabled = child<QPushButton>(d, "Ok_Button")->isEnabled();
        nameReadOnly = child<QLineEdit>(d, "EditLongName")->isReadOnly();
        pinyinReadOnly = child<QLineEdit>(d, "EditBopomofo")->isReadOnly();
        QTest::keyClick(child<QLineEdit>(d, "EditLongName"), Qt::Key_Escape);
    });
    pressOn(*w, 2, Qt::Key_Return);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(nameReadOnly);
    EXPECT_FALSE(pinyinReadOnly);
    EXPECT_EQ(answers.texts().size(), shownBefore); // no save question in view mode
    EXPECT_TRUE(scripts.empty());
}

// Colour and size groups: a group needs a member; the members are saved in the chosen grid's
// order after a drag; the first group's members stay fixed when modified; a copy offers every
// item again with the next code.
TEST_F(MasterDataII, ColourAndSizeGroupsKeepTheChosenOrder)
{
    const struct {
        int module;
        char kind;
        const char* caption;
        const char* itemTable;
        const char* memberTable;
        const char* itemColumn;
    } kinds[] = {{332, '1', "基本信息-颜色组录入框", "AAAAACC", "AAAAACA", "ColorID"},
                 {333, '2', "基本信息-尺码组录入框", "AAAAAEC", "AAAAAEA", "SizeID"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.caption);
        exec(QStringLiteral("INSERT INTO %1(SelfID, ParentID, CodeName, LongName, NodeIndex) VALUES('00001', '00000', 'I1', '甲', 1), "
                            "('00002', '00000', 'I2', '乙', 1), ('00003', '00000', 'I3', '丙', 1)")
                 .arg(QLatin1String(k.itemTable)));
        TfrmBasicInfoSimpleList w(k.module, QLatin1Char(k.kind), QStringLiteral("00000"));
        ASSERT_TRUE(w.OpenList());
        EXPECT_FALSE(w.tbBalance->isVisible());
        EXPECT_FALSE(w.tbClass->isVisible());
        ScopedMessageAnswers answers;
        const auto chosen = [](QDialog& d) {
            auto* g = child<TStringExGrid>(d, "SelectGrid");
            QStringList names;
            for (int r = 1; r < g->RowCount(); ++r)
                if (!g->LinkGrid()->GetGridCell(0, r).isEmpty())
                    names << g->GetGridCell(2, r);
            return names;
        };
        int available = 0;
        expect([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(k.caption));
            available = child<TStringExGrid>(d, "AllGrid")->RowCount();
            type(d, "EditName", QStringLiteral("基本组"));
            ok(d);
            child<QPushButton>(d, "bt_SelectAll")->click();
            EXPECT_EQ(chosen(d), (QStringList{"甲", "乙", "丙"}));
            child<TStringExGrid>(d, "SelectGrid")->MoveRow(3, 1); // the row header dragged to the top
            ok(d);
        });
        pressOn(w, 1, Qt::Key_Insert);
        EXPECT_EQ(available, 12);
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("必须至少录入一条数据!")});
        ASSERT_EQ(simpleRows(w), QStringList{QStringLiteral("基本组")});
        const QString group = w.RowSelfID(1);
        const auto members = [&](const QString& g) {
            QStringList m;
            store::Stmt q(db->handle(), QStringLiteral("SELECT %1 FROM %2 WHERE GroupID = ? ORDER BY ColOrder")
                                            .arg(QLatin1String(k.itemColumn), QLatin1String(k.memberTable)));
            q.bind(1, g);
            while (q.step())
                m << q.text(0);
            return m;
        };
        EXPECT_EQ(members(group), (QStringList{"00003", "00001", "00002"}));

        // The first group opened for modifying shows its members, fixed.
        QStringList shown;
        bool okEnabled = true, panelEnabled = true;
        expect([&](QDialog& d) {
            shown = chosen(d);
            okEnabled = child<QPushButton>(d, "Ok_Button")->isEnabled();
            panelEnabled = child<QWidget>(d, "GridPanel")->isEnabled();
        });
        pressOn(w, 1, Qt::Key_Return);
        EXPECT_EQ(shown, (QStringList{"丙", "甲", "乙"}));
        EXPECT_FALSE(okEnabled);
        EXPECT_FALSE(panelEnabled);

        // A copy offers all items again with the next root code; one chosen by a double-click.
        QString code;
        QStringList offered;
        expect([&](QDialog& d) {
            code = child<QLineEdit>(d, "EditCode")->text();
            auto* all = child<TStringExGrid>(d, "AllGrid");
            for (int r = 1; r < all->RowCount(); ++r)
                if (!all->LinkGrid()->GetGridCell(0, r).isEmpty())
                    offered << all->GetGridCell(2, r);
            EXPECT_TRUE(chosen(d).isEmpty());
            all->SetRow(2);
            child<QPushButton>(d, "bt_SelectOne")->click();
            type(d, "EditName", QStringLiteral("暖色组"));
            ok(d);
        });
        exec(QStringLiteral("UPDATE %1 SET CodeName = 'G01' WHERE SelfID = '%2'")
                 .arg(QLatin1String(k.kind == '1' ? "AAAAACB" : "AAAAAEB"), group));
        pressOn(w, 1, Qt::Key_Insert);
        EXPECT_EQ(code, QStringLiteral("G02"));
        EXPECT_EQ(offered, (QStringList{"甲", "乙", "丙"}));
        ASSERT_EQ(simpleRows(w).size(), 2);
        EXPECT_EQ(members(w.RowSelfID(2)), QStringList{"00002"});
        EXPECT_TRUE(scripts.empty());
    }
}

// The simple list's own commands on regions and partner categories: classify stops at the
// deepest level except for the categories; stop and enable; a merge; the saved row order.
TEST_F(MasterDataII, SimpleListCommandsStopMergeOrderAndTheDeepestLevel)
{
    // A chain down to the fifth level in both kinds.
    for (const char* table : {"AAAAAAJ", "AAAAABY"})
        for (int level = 1; level <= 5; ++level) {
            const QString self = QString(QStringLiteral("00001")).repeated(level);
            exec(QStringLiteral("INSERT INTO %1(SelfID, ParentID, CodeName, LongName, NodeIndex, NodeSum) "
                                "VALUES('%2', '%3', 'C%4', '第%4级', %4, %5)")
                     .arg(QLatin1String(table), self, level == 1 ? QStringLiteral("00000") : self.left(self.size() - 5))
                     .arg(level)
                     .arg(level < 5 ? 1 : 0));
        }
    for (const auto& [module, kind, classify] : {std::tuple{301, 'Z', false}, std::tuple{304, 'X', true}}) {
        TfrmBasicInfoSimpleList w(module, QLatin1Char(kind), QStringLiteral("00000"));
        ASSERT_TRUE(w.OpenList());
        for (int level = 1; level < 5; ++level)
            pressOn(w, 1, Qt::Key_Return);
        ASSERT_EQ(w.RowSelfID(1).size(), 25);
        w.SelectRow(1);
        EXPECT_EQ(w.tbClass->isEnabled(), classify) << kind;
        EXPECT_TRUE(w.tbEdit->isEnabled() && w.tbDel->isEnabled()) << kind;
        // Esc climbs one level at a time, to the top and no further.
        for (int level = 4; level >= 1; --level) {
            pressOn(w, 1, Qt::Key_Escape);
            EXPECT_EQ(w.RowSelfID(1).size(), level * 5) << kind;
        }
        pressOn(w, 1, Qt::Key_Escape);
        EXPECT_EQ(w.CurrentClass(), QStringLiteral("00000"));
    }

    exec(QStringLiteral("INSERT INTO AAAAAAJ(SelfID, ParentID, CodeName, LongName, NodeIndex) VALUES('00002', '00000', 'Z2', "
                        "'华北', 1), ('00003', '00000', 'Z3', '华南', 1)"));
    TfrmBasicInfoSimpleList w(301, 'Z', QStringLiteral("00000"));
    ASSERT_TRUE(w.OpenList());
    ASSERT_EQ(simpleRows(w), (QStringList{"第1级", "华北", "华南"}));
    // 停用 then 启用 on 华北.
    w.SelectRow(2);
    w.tbCommit->trigger();
    EXPECT_EQ(w.Cell(3, 2), QStringLiteral("停用"));
    EXPECT_EQ(w.tbCommit->text(), QStringLiteral("启用"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT isStop FROM AAAAAAJ WHERE SelfID = '00002'")).toInt(), 1);
    w.tbCommit->trigger();
    EXPECT_TRUE(w.Cell(3, 2).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT isStop FROM AAAAAAJ WHERE SelfID = '00002'")).toInt(), 0);

    // The order: 华南 dragged to the top and saved; the empty rows below get no number.
    w.MainGrid->MoveRow(3, 1);
    EXPECT_EQ(w.Cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(w.Cell(0, 2), QStringLiteral("2 ↓"));
    w.tbSave->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(SelfID || ':' || OrderNo, ' ') FROM (SELECT SelfID, OrderNo FROM "
                                    "AAAAAAJ WHERE ParentID = '00000' ORDER BY OrderNo)"))
                  .toString(),
              QStringLiteral("00003:1 00001:2 00002:3"));

    // Merge 华南 into 华北: both questions answered Yes.
    ASSERT_TRUE(w.LoadClass());
    const int south = simpleRows(w).indexOf(QStringLiteral("华南")) + 1, north = simpleRows(w).indexOf(QStringLiteral("华北")) + 1;
    ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
    w.SelectRow(south);
    w.tbBalance->trigger();
    EXPECT_TRUE(w.MergeArmed());
    w.SelectRow(north);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("您确定要将【华南】合并到其他资料中吗？"),
                                            QStringLiteral("您确定要将【华南】合并到【华北】？"), QStringLiteral("合并基本信息成功！")}));
    EXPECT_FALSE(w.MergeArmed());
    EXPECT_EQ(simpleRows(w), (QStringList{"第1级", "华北"}));
}

// An operator whose record right refuses the source: the merge is not made and stays armed,
// with 合并 still disabled.
TEST_F(MasterDataII, AMergeRefusedByTheRecordRightStaysArmed)
{
    exec(QStringLiteral("INSERT INTO AAAAAAJ(SelfID, ParentID, CodeName, LongName, NodeIndex) VALUES('00001', '00000', 'Z1', "
                        "'华东', 1), ('00002', '00000', 'Z2', '华北', 1)"));
    QString rights(8000, QLatin1Char('0'));
    for (const auto& [function, kind] : {std::pair{301, 1}, {301, 2}, {301, 3}, {553, 1}})
        rights[function * 7 + kind - 1] = QLatin1Char('1');
    exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00007', '%1', '%2')")
             .arg(store::hashPassword(QStringLiteral("pw")), rights));
    exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete) "
                        "VALUES('00007', 'AAAAAAJ', '00001', 1, 1, 0, 1)"));
    ASSERT_EQ(LoginOperator(QStringLiteral("00007"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00007");
    LoginContext().RightsText = rights;

    TfrmBasicInfoSimpleList w(301, 'Z', QStringLiteral("00000"));
    ASSERT_TRUE(w.OpenList());
    ASSERT_EQ(simpleRows(w), (QStringList{"华东", "华北"}));
    ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
    w.SelectRow(1);
    w.tbBalance->trigger();
    w.SelectRow(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.texts().value(2), QStringLiteral("系统使用了基本信息权限管理，你没有修改该信息的权限！"));
    EXPECT_TRUE(w.MergeArmed());
    EXPECT_FALSE(w.tbBalance->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAJ WHERE deleted = 0 AND SelfID <> '00000'")).toInt(), 2);
}

// Esc in the name field asks whether to save: Yes saves as 保存 does and closes, No closes
// unsaved; in view mode it closes at once. The same for the position, subject and company dialogs.
TEST_F(MasterDataII, EscapeAsksToSaveExceptInViewMode)
{
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K1', '一号库')"));
    pickId = QStringLiteral("00001");
    pickName = QStringLiteral("一号库");
    const auto position = [](QChar op, QString& id) { return EditBasicInfoPosition(QStringLiteral("00000"), 0, op, {}, 0, id); };
    const auto subject = [](QChar op, QString& id) {
        return EditBasicInfoAccount(op == 'R' ? QStringLiteral("0000100004") : QStringLiteral("000010000400501"), 0, op, 0, {}, id);
    };
    const auto company = [](QChar op, QString& id) { return EditSimpleBasicInfo(QStringLiteral("00001"), 0, 'G', op, 0, id); };
    struct Case {
        const char* what;
        std::function<bool(QChar, QString&)> open;
        QChar op;
        const char* nameField;
        const char* codeField;
        QString name, code, answer;
        bool saved, asked;
    };
    const QList<Case> cases{
        {"position, yes", position, 'F', "edtLongName", "edtCodeName", QStringLiteral("甲架"), QStringLiteral("P1"), "myok", true, true},
        {"position, no", position, 'F', "edtLongName", "edtCodeName", QStringLiteral("乙架"), QStringLiteral("P2"), "mycancel", false, true},
        {"subject, yes", subject, 'A', "EditFull", "EditCode", QStringLiteral("招商银行"), QStringLiteral("000010000405"), "myok", true, true},
        {"subject, no", subject, 'A', "EditFull", "EditCode", QStringLiteral("中国银行"), QStringLiteral("000010000406"), "mycancel", false, true},
        {"subject, view", subject, 'R', "EditFull", "EditCode", QString(), QString(), QString(), false, false},
        {"company, yes", company, 'A', "EditLongName", "EditCodeName", QStringLiteral("西南分公司"), QStringLiteral("05"), "myok", true, true},
        {"company, no", company, 'A', "EditLongName", "EditCodeName", QStringLiteral("西北分公司"), QStringLiteral("06"), "mycancel", false, true},
        {"company, view", company, 'R', "EditLongName", "EditCodeName", QString(), QString(), QString(), false, false},
    };
    for (const Case& k : cases) {
        ScopedMessageAnswers answers(k.answer.isEmpty() ? QStringList{} : QStringList{k.answer});
        bool closed = false;
        expect([&](QDialog& d) {
            if (!k.name.isEmpty()) {
                type(d, k.nameField, k.name);
                type(d, k.codeField, k.code);
                if (auto* stock = d.findChild<QLineEdit*>(QStringLiteral("edtStock")))
                    QTest::mouseDClick(stock, Qt::LeftButton);
            }
            QTest::keyClick(child<QLineEdit>(d, k.nameField), Qt::Key_Escape);
            closed = d.result() == QDialog::Accepted || !d.isVisible();
        });
        QString id;
        EXPECT_EQ(k.open(k.op, id), k.saved) << k.what;
        EXPECT_TRUE(closed) << k.what;
        ASSERT_EQ(answers.shown().size(), k.asked ? 1 : 0) << k.what;
        if (k.asked) {
            EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("是否保存才编辑的基本信息？")) << k.what;
            EXPECT_EQ(answers.shown()[0].buttons, QStringLiteral("myyesno")) << k.what;
        }
        if (!k.name.isEmpty()) {
            bool stored = false;
            for (const char* table : {"AAAAADI", "AAAAAAC", "AAAAACD"})
                stored = stored || !selfIdOf(QLatin1String(table), k.name).isEmpty();
            EXPECT_EQ(stored, k.saved) << k.what;
        }
    }
}


// 复制 of the CRM list: three customers into a partner class, the second refused for its repeated
// name, the run going on to the third; 转出 hands the selected customers to the chosen employee.
TEST_F(MasterDataII, CustomersCopyIntoPartnersPastARefusalAndPassToAnEmployee)
{
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('00001', '00000', 'BC', '客户类', 0);"
                        "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00002', '00000', 'B2', '乙公司');"
                        "INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'E1', '张三');"
                        "INSERT INTO AAAAACG(SelfID, ParentID, CodeName, LongName, Telephone, ReceiveSumTo, UserID) VALUES"
                        " ('00001', '00000', 'C1', '甲公司', '021-1', 30, '00000'),"
                        " ('00002', '00000', 'C2', '乙公司', '', 0, '00000'),"
                        " ('00003', '00000', 'C3', '丙公司', '', 0, '00000');"
                        "UPDATE AAAAACG SET NodeSum = 3 WHERE SelfID = '00000'"));
    TfrmBasicInfo list(464, 'C', QStringLiteral("00000"), 0);
    ASSERT_TRUE(list.ShowBasicInfoData());
    ASSERT_TRUE(list.tbCopy->isVisible() && list.tbDevolve->isVisible());
    ASSERT_EQ(list.FilledRows(), 3);
    for (int r = 1; r <= 3; ++r)
        list.MainGrid->SetRowSelected(r, true);
    pickId = QStringLiteral("00001");
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        EXPECT_EQ(list.tbCopyClick(), 2);
        EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("你确定要复制所有选中的客户到基础信息中的往来单位里吗？"),
                                                QStringLiteral("编号不能为空或相同或全名不能相同！"),
                                                QStringLiteral("当前客户复制到基础信息中的往来单位中成功！")}));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(LongName || ':' || Telephone || ':' || InitReceiveSumTo || ':' || isClient, ',') "
                                    "FROM (SELECT * FROM AAAAABY WHERE ParentID = '00001' ORDER BY SelfID)"))
                  .toString(),
              QStringLiteral("甲公司:021-1:30.0:1,丙公司::0.0:1"));
    // Declining the question copies nothing.
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        EXPECT_EQ(list.tbCopyClick(), 0);
    }

    // Rows 2 and 3 marked, the current row among them (moving the current row clears the marks).
    list.MainGrid->SetRow(2);
    list.MainGrid->SetRowSelected(3, true);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        list.tbDevolve->trigger();
        EXPECT_EQ(answers.texts().value(0), QStringLiteral("你确定要转出选中的所有客户吗？转出后你将不能再管理这些客户！"));
    }
    EXPECT_EQ(picks.last(), QStringLiteral("E:"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(SelfID || UserID, ',') FROM (SELECT * FROM AAAAACG WHERE SelfID <> '00000' "
                                    "ORDER BY SelfID)"))
                  .toString(),
              QStringLiteral("0000100000,0000200001,0000300001"));
}

// The customer dialog: copy-add proposes the next code and keeps the amounts; after the opening
// the amounts cannot be edited; view shows everything read-only.
TEST_F(MasterDataII, TheCustomerDialogCopiesItsSourceAndLocksTheAmountsAfterTheOpening)
{
    exec(QStringLiteral("INSERT INTO AAAAACG(SelfID, ParentID, CodeName, LongName, ShortName, PayableSumTo, Bopomofo, UserID) VALUES"
                        " ('00001', '00000', 'C07', '甲公司', '甲', 12.5, 'JGS', '00000')"));
    QString code, amount, pinyin;
    bool amountsEditable = false;
    expect([&](QDialog& d) {
        code = child<QLineEdit>(d, "CodeNameEdit")->text();
        amount = child<QLineEdit>(d, "ApSumToEdit")->text();
        pinyin = child<QLineEdit>(d, "EditBopomofo")->text();
        amountsEditable = child<QLineEdit>(d, "ApSumToEdit")->isEnabled();
        type(d, "LongNameEdit", QStringLiteral("甲公司二"));
        ok(d);
    });
    QString newId;
    ASSERT_TRUE(EditBasicInfoRecord(nullptr, QStringLiteral("00001"), 1, 'C', 'A', {}, 0, newId));
    EXPECT_EQ(code, QStringLiteral("C08"));
    EXPECT_EQ(amount, QStringLiteral("12.5"));
    EXPECT_TRUE(pinyin.isEmpty());
    EXPECT_TRUE(amountsEditable);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName || ':' || PayableSumTo FROM AAAAACG WHERE SelfID = '%1'").arg(newId)).toString(),
              QStringLiteral("C08:12.5"));

    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
    LoadSysParams();
    bool saveEnabled = true, readOnly = false;
    expect([&](QDialog& d) {
        amountsEditable = child<QLineEdit>(d, "ArSumToEdit")->isEnabled();
        readOnly = child<QLineEdit>(d, "LongNameEdit")->isReadOnly();
        saveEnabled = child<QPushButton>(d, "Ok_Button")->isEnabled();
    });
    EXPECT_FALSE(EditBasicInfoRecord(nullptr, QStringLiteral("00001"), 0, 'C', 'R', {}, 0, newId));
    EXPECT_FALSE(amountsEditable);
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(saveEnabled);
}

// The contract: a picture loaded into the third place from a file goes to the server as its
// bytes, the others as empty values; a file that is no picture is refused with its message.
TEST_F(MasterDataII, TheContractSendsThePicturesItHoldsAndRefusesAFileThatIsNone)
{
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'B1', '甲供应商')"));
    QTemporaryDir files;
    const QString bmp = files.filePath(QStringLiteral("page.bmp")), text = files.filePath(QStringLiteral("note.jpg"));
    QImage page(4, 3, QImage::Format_RGB32);
    page.fill(Qt::red);
    ASSERT_TRUE(page.save(bmp, "BMP"));
    QFile note(text);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not a picture");
    note.close();
    QStringList boxes;
    const auto pickFile = [this](const QString& file) {
        scripts.push_front([file](QDialog& d) {
            auto* f = qobject_cast<QFileDialog*>(&d);
            ASSERT_TRUE(f);
            f->selectFile(file);
            QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
        });
    };
    expect([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("合同信息"));
        EXPECT_EQ(child<QLineEdit>(d, "edtLongName")->text(), QStringLiteral("甲供应商"));
        auto* third = child<QLabel>(d, "imgContractImage3");
        auto* first = child<QLabel>(d, "imgContractImage1");
        const auto rightClick = [](QLabel* image) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
            QCoreApplication::sendEvent(image, &press);
        };
        ScopedMessageAnswers answers;
        pickFile(text);
        rightClick(first);
        pickFile(bmp);
        rightClick(third);
        boxes = answers.texts();
        type(d, "edtContractNo", QStringLiteral("HT-1"));
        type(d, "edtContractSumTo", QStringLiteral("2.5e3"));
        child<QPushButton>(d, "bbSave")->click();
    });
    QString number, validDate;
    EditContractNoteBook(QStringLiteral("00001"), number, validDate);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("不支持这种格式的图片！")});
    EXPECT_EQ(number, QStringLiteral("HT-1"));
    QFile saved(bmp);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ContractImage3 FROM SRV_PartnerDocument WHERE Kind = 'H'")).toByteArray(), saved.readAll());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ContractImage1 FROM SRV_PartnerDocument WHERE Kind = 'H'")).toString().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ContractSumTo FROM SRV_PartnerDocument WHERE Kind = 'H'")).toDouble(), 2500.0);
}

// The authorisation letter: the goods picked into the grid are stored, a row with a typed name
// but no picked goods is not; without a supplier nothing opens.
TEST_F(MasterDataII, TheLettersGoodsAreThosePickedIntoItsGrid)
{
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'B1', '甲供应商');"
                        "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, Standard) VALUES('00001', '00000', 'P1', '机油', '4L')"));
    QString standard;
    expect([&](QDialog& d) {
        EXPECT_EQ(child<QLineEdit>(d, "edtLongName")->text(), QStringLiteral("甲供应商"));
        auto* grid = d.findChild<TStringExGrid*>(QStringLiteral("WareGrid"));
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->RowCount(), 13);
        pickId = QStringLiteral("00001");
        grid->SetCol(2);
        grid->SetRow(1);
        grid->OnDblClick(grid);
        standard = grid->Cells(4, 1);
        grid->SetCells(2, 2, QStringLiteral("手写的商品"));
        type(d, "edtAuthorizeNo", QStringLiteral("WT-1"));
        child<QPushButton>(d, "bbSave")->click();
    });
    QString number, validDate;
    EditAuthorizeLicense(QStringLiteral("00001"), number, validDate);
    EXPECT_EQ(standard, QStringLiteral("4L"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(WareID, ',') FROM AAAACFV WHERE ClientID = '00001'")).toString(),
              QStringLiteral("00001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AuthorizeNo FROM SRV_PartnerDocument WHERE Kind = 'W'")).toString(), QStringLiteral("WT-1"));
    // Opened again the grid shows the stored goods.
    QString shown;
    expect([&](QDialog& d) { shown = d.findChild<TStringExGrid*>(QStringLiteral("WareGrid"))->Cells(2, 1); });
    EditAuthorizeLicense(QStringLiteral("00001"), number, validDate);
    EXPECT_EQ(shown, QStringLiteral("机油"));
    ScopedMessageAnswers answers;
    EditAuthorizeLicense(QString(), number, validDate);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请先选择供应商，再录入供应商委托书！")});
}

// The pinyin rebuild with "只更新拼音为空的信息": empty codes are filled, missing (null) ones and
// codes already there are left; a name with a quote is written as it is.
TEST_F(MasterDataII, ThePinyinRebuildFillsTheEmptyCodesOnly)
{
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, Bopomofo) VALUES"
                        " ('00001', '00000', 'P1', '机油''s', ''), ('00002', '00000', 'P2', '刹车片', NULL), ('00003', '00000', 'P3', '轮胎', 'XX')"));
    QString status;
    expect([&](QDialog& d) {
        auto* kinds = child<QListWidget>(d, "CheckListBox1");
        ASSERT_EQ(kinds->count(), 11);
        EXPECT_EQ(kinds->item(1)->text(), QStringLiteral("商品资料"));
        child<QPushButton>(d, "bbAll")->click();
        child<QPushButton>(d, "bbNoAll")->click();
        kinds->item(1)->setCheckState(Qt::Checked);
        child<QCheckBox>(d, "CheckBox1")->setChecked(true);
        ScopedMessageAnswers answers;
        child<QPushButton>(d, "bbYes")->click();
        status = answers.texts().join(QLatin1Char('|'));
    });
    EXPECT_TRUE(BatchCreatePinYin());
    EXPECT_EQ(status, QStringLiteral("设置成功！"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(IFNULL(Bopomofo, 'null'), ',') FROM (SELECT Bopomofo FROM AAAAAFT "
                                    "WHERE SelfID <> '00000' ORDER BY SelfID)"))
                  .toString(),
              QStringLiteral("JY'S,null,XX"));
    // Cancelled before a run: false.
    expect([](QDialog& d) { child<QPushButton>(d, "bbCancel")->click(); });
    EXPECT_FALSE(BatchCreatePinYin());
}

// 条码 of the goods list: the copies asked make as many label records per selected goods; a
// cancelled question prints nothing. The print hook lists every row's IndexID.
TEST_F(MasterDataII, LabelsRepeatTheSelectedGoodsAndThePrintListsEveryRow)
{
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES"
                        " ('00001', '00000', 'P1', '机油'), ('00002', '00000', 'P2', '刹车片'), ('00003', '00000', 'P3', '轮胎');"
                        "UPDATE AAAAAFT SET NodeSum = 3 WHERE SelfID = '00000'"));
    TfrmBasicInfo list(308, 'P', QStringLiteral("00000"), 0);
    ASSERT_TRUE(list.ShowBasicInfoData());
    ASSERT_TRUE(list.tbBarCode->isVisible());
    ASSERT_EQ(list.FilledRows(), 3);
    list.MainGrid->SetRow(2); // moving the current row clears the marks
    list.MainGrid->SetRowSelected(1, true);
    list.MainGrid->SetRowSelected(2, true);
    list.MainGrid->SetRowSelected(list.FilledRows() + 1, true); // an empty row below the goods
    expect([&](QDialog& d) {
        auto* box = qobject_cast<TfrmEditInputBox*>(&d);
        ASSERT_TRUE(box);
        box->Edit1->setText(QStringLiteral("3"));
        box->ok_button->click();
    });
    bool canPrint = false;
    list.pmBarCodeBeforePrint(canPrint);
    EXPECT_TRUE(canPrint);
    ASSERT_EQ(list.pmBarCode->PrintDataSets.size(), 1u);
    EXPECT_EQ(list.pmBarCode->PrintDataSets[0].Name, QStringLiteral("商品条码打印"));
    const TPrintTable* labels = list.pmBarCode->PrintDataSets[0].DataSet;
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->RecordCount(), 6);
    expect([](QDialog& d) { d.reject(); });
    list.pmBarCodeBeforePrint(canPrint);
    EXPECT_FALSE(canPrint);

    list.PrintPopupMenuBeforePrint(canPrint);
    EXPECT_TRUE(canPrint);
    QStringList expected;
    for (const char* id : {"00001", "00002", "00003"})
        expected << scalar(QStringLiteral("SELECT IndexID FROM AAAAAFT WHERE SelfID = '%1'").arg(QLatin1String(id))).toString();
    EXPECT_EQ(list.PrintPopupMenu->PrintIDInfo().WareIDs, expected.join(QLatin1Char(',')));
}

// The partner's business scope in a pharmacy edition: a class picked into the grid is saved with
// the partner and shown again; in this program's own edition the page stays hidden.
TEST_F(MasterDataII, APharmacyPartnerKeepsItsBusinessScope)
{
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'B1', '甲供应商');"
                        "INSERT INTO AAAACCC(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'Y01', '中成药')"));
    const QString edition = AppInfo().IndustryCode;
    bool hidden = false;
    expect([&](QDialog& d) { hidden = d.findChild<QWidget*>(QStringLiteral("tsSaleScope"))->isHidden(); });
    QString newId;
    EditBasicInfoRecord(nullptr, QStringLiteral("00001"), 0, 'B', 'M', {}, 0, newId);
    EXPECT_TRUE(hidden);
    AppInfo().IndustryCode = QStringLiteral("YY");
    expect([&](QDialog& d) {
        auto* grid = d.findChild<TStringExGrid*>(QStringLiteral("SaleScopeGrid"));
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->RowCount(), 32);
        pickId = QStringLiteral("00001");
        grid->SetRow(1);
        grid->OnDblClick(grid);
        ok(d);
    });
    EXPECT_TRUE(EditBasicInfoRecord(nullptr, QStringLiteral("00001"), 0, 'B', 'M', {}, 0, newId));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DrugClassID FROM AAAACHY WHERE ClientID = '00001'")).toString(), QStringLiteral("00001"));
    QString shown;
    expect([&](QDialog& d) { shown = d.findChild<TStringExGrid*>(QStringLiteral("SaleScopeGrid"))->Cells(2, 1); });
    EditBasicInfoRecord(nullptr, QStringLiteral("00001"), 0, 'B', 'R', {}, 0, newId);
    AppInfo().IndustryCode = edition;
    EXPECT_EQ(shown, QStringLiteral("中成药"));
}

// A warehouse typed by name into a partner's 对应仓库 and confirmed by Enter is looked for by name
// and kept with the partner; Enter on the name the pick put there looks for nothing again.
TEST_F(MasterDataII, AWarehouseTypedIntoAPartnersBoxAndConfirmedIsKept)
{
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K1', '总部仓库')"));
    pickId = QStringLiteral("00001");
    pickName = QStringLiteral("总部仓库");
    expect([&](QDialog& d) {
        type(d, "CodeNameEdit", QStringLiteral("B9"));
        type(d, "LongNameEdit", QStringLiteral("乙商行"));
        auto* box = child<QLineEdit>(d, "StockEdit");
        ASSERT_TRUE(box);
        box->setFocus();
        for (QChar ch : QStringLiteral("总部仓库")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Return);
        ok(d);
    });
    QString newId;
    ASSERT_TRUE(EditBasicInfoRecord(nullptr, QStringLiteral("00000"), 0, 'B', 'A', {}, 0, newId));
    EXPECT_EQ(picks, QStringList{QStringLiteral("K:总部仓库")});
    EXPECT_EQ(modes, QString(kNameTyped));
    EXPECT_EQ(scalar(QStringLiteral("SELECT StockID FROM AAAAABY WHERE CodeName = 'B9'")).toString(), QStringLiteral("00001"));
}

} // namespace

// The number fields of the record dialogs (收款期限(天), 应收款上限(元), 基本工资, 期初余额) take
// the digits typed into them and drop letters and words: nothing is stored as 0 behind a
// text the user took for kept.
TEST_F(MasterDataII, NumberFieldsOfTheRecordDialogsTakeDigitsOnly)
{
    struct Case {
        QChar kind;
        const char* under; // the record the dialog adds beside
        const char* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {'B', "00000", "edt_skqx", "3a0天", "30"},
        {'B', "00000", "edtChangeDay", "7.5", "75"},
        {'B', "00000", "Editcredit", "1e5.5x", "15.5"},
        {'E', "00000", "edtBasicWage", "3千5", "35"},
        {'A', "000010000400501", "edtInitValue", "-12.5元", "-12.5"},
    };
    for (const Case& c : cases) {
        QString shown = QStringLiteral("<not opened>");
        expect([&](QDialog& d) {
            auto* e = child<QLineEdit>(d, c.field);
            if (!e)
                return;
            e->setFocus();
            e->clear();
            for (const QChar ch : QString::fromUtf8(c.typed))
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            shown = e->text();
        });
        QString newId;
        EditBasicInfoRecord(nullptr, QString::fromLatin1(c.under), 0, c.kind, QLatin1Char('A'), {}, 0, newId);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.field;
    }
}
