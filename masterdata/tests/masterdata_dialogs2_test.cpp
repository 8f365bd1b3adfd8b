// The second set of master-data windows against an in-process server logged in as "00000": the
// batch positions and their codes, the position and subject dialogs, and the simple list with
// branch companies and colour groups. Dialogs are answered through the modal hook.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/FormsSetup.h"
#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/BasicInfoSimpleList.h"
#include "masterdata/PositionEdit.h"
#include "masterdata/RecordEdit.h"
#include "server/store/Db.h"
#include "masterdata/tests/DialogScripts.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <deque>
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
        SetSelectBasicHandler([this](QChar kind, QChar, const QString& text, int, QString& id, QString& name) {
            picks << QString(kind) + QLatin1Char(':') + text;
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
}

// The position dialog: the warehouse is required while positions are kept per warehouse, the
// reserved name is refused, a modify keeps the stored cell and a copy proposes the next code.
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
    expect([](QDialog& d) {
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
    EXPECT_TRUE(scripts.empty());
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

} // namespace
