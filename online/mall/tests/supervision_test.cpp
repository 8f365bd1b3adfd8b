// The drug-supervision windows from the main menu: 监管码单位对照表 lists the partners by class,
// downloads the platform's list once per run and matches a partner through the picker; the
// picker leaves out the list's first element and keeps the column widths the user sets;
// 设置药商数字证书 never shows the certificate numbers back and an empty field keeps them.
#include "app/MenuTargets.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/OutsideLibraries.h"
#include "online/supervision/uQueryClientSpuerviseNumber.h"
#include "online/supervision/uSelectJsonGrid.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace ycb;
using namespace ycb::supervision;

// The platform: a list of four partners, or a failure; it counts the calls.
class FakeBureau : public TSuperviseLibrary {
public:
    explicit FakeBureau(int* calls, bool* fail) : m_calls(calls), m_fail(fail) {}
    bool Load() override { return true; }
    void InitServer(const QString& host, int port) override { server = host + QLatin1Char(':') + QString::number(port); }
    int Command(const QString& command, const QString&, QString& reply, int) override
    {
        ++*m_calls;
        if (*m_fail || command != QLatin1String("QueryMyEntPartner"))
            return 1;
        reply = QStringLiteral(R"({"resObj":{"entPartnerList":[)"
                               R"({"partnerSeqNo":"1001","partnerName":"甲药业","partnerCapitalName":"JYY","partnerCustomNo":"C01"},)"
                               R"({"partnerSeqNo":"10'02","partnerName":"乙医药","partnerCapitalName":"YYY","partnerCustomNo":"C02"},)"
                               R"({"partnerSeqNo":"1003","partnerName":"丙药房","partnerCapitalName":"BYF","partnerCustomNo":"C03"},)"
                               R"({"partnerSeqNo":"12345678901234567890123456789","partnerName":"丁连锁","partnerCapitalName":"DLS","partnerCustomNo":"C04"}]}})");
        return 0;
    }
    QString LastError(int) override { return QStringLiteral("连接失败"); }
    QString server;

private:
    int* m_calls;
    bool* m_fail;
};

class SupervisionTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraDRUG01"), QStringLiteral("药监")));
        InstallMessageForms();
        RegisterMenuTargets();
        SetSuperviseLibrary(std::make_unique<FakeBureau>(&calls, &fail));
        EntPartnerListCache().clear();
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        window->Timer1->stop();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmQueryClientSpuerviseNumber*>(w))
                delete w;
        window.reset();
        SetSuperviseLibrary(nullptr);
        EntPartnerListCache().clear();
        stopClient();
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }
    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }
    TfrmQueryClientSpuerviseNumber* list()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = qobject_cast<TfrmQueryClientSpuerviseNumber*>(w))
                return l;
        return nullptr;
    }
    // The names in the picker's rows under its header, as the user reads them.
    static QStringList shownPartners(const TfrmSelectJsonGrid& p)
    {
        QStringList names;
        for (int r = 1; r < p.MainGrid->RowCount(); ++r)
            if (!p.MainGrid->IsRowEmpty(r))
                names << p.MainGrid->GetGridCell(2, r);
        return names;
    }
    static int rowOf(TfrmQueryClientSpuerviseNumber* w, const QString& code)
    {
        for (int r = 1; r < w->MainGrid->RowCount(); ++r)
            if (w->MainGrid->GetGridCell(scCode, r) == code)
                return r;
        return -1;
    }

    QByteArray savedHome;
    std::unique_ptr<TfrmMainWindow> window;
    int calls = 0;
    bool fail = false;
};

// Partners in a class and at the top: Enter on a class opens it, Escape returns to the top; the
// download names the matched partners (the list's first entry too) once per run; matching stores
// the picked number, quote and all, and shows its name.
TEST_F(SupervisionTest, PartnersAreMatchedToThePlatformsPartners)
{
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum, FromCorpID) VALUES "
                        "('00001', '00000', 'K1', '华东客户', 1, ''), ('0000100001', '00001', 'K11', '上海药店', 0, '1001'), "
                        "('00002', '00000', 'K2', '北方药房', 0, '9999'), ('00003', '00000', 'K3', '南方诊所', 0, '')"));
    QAction* item = window->FindItem(QStringLiteral("menu_bz_719"));
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    TfrmQueryClientSpuerviseNumber* w = list();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("电子监管码单位对照表"));
    const int north = rowOf(w, QStringLiteral("K2"));
    ASSERT_GT(north, 0);
    EXPECT_EQ(w->MainGrid->GetGridCell(scCorpID, north), QStringLiteral("9999"));

    w->MainGrid->SetRow(rowOf(w, QStringLiteral("K1")));
    w->MainGrid->SetColByColIndex(scName);
    w->tbSelect->trigger();
    EXPECT_EQ(w->Level, 2);
    ASSERT_EQ(rowOf(w, QStringLiteral("K11")), 1);

    w->tbDownload->trigger();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w->MainGrid->GetGridCell(scCorpName, 1), QStringLiteral("甲药业")); // the first entry is matched
    EXPECT_EQ(w->MainGrid->GetGridCell(scCustomNo, 1), QStringLiteral("C01"));

    w->ClassUp();
    EXPECT_EQ(w->Level, 1);
    EXPECT_GT(rowOf(w, QStringLiteral("K2")), 0);
    EXPECT_TRUE(w->MainGrid->GetGridCell(scCorpName, rowOf(w, QStringLiteral("K2"))).isEmpty()); // 9999 is not listed
    w->tbDownload->trigger();
    EXPECT_EQ(calls, 1); // the cached list

    // 匹配监管单位 on 南方诊所: the picker searches with the current cell's text.
    const int south = rowOf(w, QStringLiteral("K3"));
    w->MainGrid->SetRow(south);
    w->MainGrid->SetColByColIndex(scCorpID);
    QStringList shown;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* p = qobject_cast<TfrmSelectJsonGrid*>(&d);
            ASSERT_TRUE(p) << d.metaObject()->className();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("选择药商基础信息"));
            shown = shownPartners(*p);
            p->MainGrid->SetRow(1); // 乙医药, number 10'02
            QTest::keyClick(p->MainGrid, Qt::Key_Return);
            EXPECT_TRUE(p->Confirmed);
        });
        w->tbMatch->trigger();
    }
    // Four entries, the first not shown.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("乙医药"), QStringLiteral("丙药房"), QStringLiteral("丁连锁")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FromCorpID FROM AAAAABY WHERE SelfID = '00003'")).toString(), QStringLiteral("10'02"));
    EXPECT_EQ(w->MainGrid->GetGridCell(scCorpName, south), QStringLiteral("乙医药"));
    EXPECT_EQ(w->MainGrid->GetGridCell(scCustomNo, south), QStringLiteral("C02"));

    // Closing the picker without a choice changes nothing.
    {
        ScopedModalHook hook([](QDialog& d) { d.reject(); });
        w->MainGrid->SetRow(north);
        w->tbMatch->trigger();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT FromCorpID FROM AAAAABY WHERE SelfID = '00002'")).toString(), QStringLiteral("9999"));
}

// The picker: a failed call leaves the grid empty and is not taken for a list, the next opening
// asks again; a find text filters the rows; a long platform number comes back cut to 25.
TEST_F(SupervisionTest, ThePickerAsksAgainAfterAFailureAndCutsTheNumber)
{
    fail = true;
    QStringList shown{QStringLiteral("?")};
    TBaseArray picked;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* p = qobject_cast<TfrmSelectJsonGrid*>(&d);
            shown = shownPartners(*p);
            p->tbSelect->click(); // the empty row under the header is no partner
        });
        EXPECT_FALSE(SelectEntPartner(QStringLiteral("C"), picked, QString()));
    }
    EXPECT_EQ(shown, QStringList());
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_TRUE(EntPartnerListCache().startsWith(QStringLiteral("失败:")));
    {
        ScopedModalHook hook([&](QDialog&) {});
        EXPECT_FALSE(SelectEntPartner(QStringLiteral("C"), picked, QString()));
    }
    EXPECT_TRUE(EntPartnerListCache().isEmpty()); // the failure text held no list
    fail = false;
    QStringList visible;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* p = qobject_cast<TfrmSelectJsonGrid*>(&d);
            EXPECT_EQ(p->edtSpeedFind->text(), QStringLiteral("连锁"));
            visible = shownPartners(*p);
            p->tbSelect->click();
        });
        ASSERT_TRUE(SelectEntPartner(QStringLiteral("C"), picked, QStringLiteral("连锁")));
    }
    EXPECT_EQ(visible, QStringList{QStringLiteral("丁连锁")});
    EXPECT_EQ(calls, 2); // the opening after the failure asked nothing: it dropped the failure text
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().SelfID, QStringLiteral("1234567890123456789012345"));
    EXPECT_EQ(picked.first().CodeName, QStringLiteral("C04"));
}

// The picker keeps the user's column layout: a column widened with the mouse is as wide at the
// next openings; a double click on a row chooses it.
TEST_F(SupervisionTest, ThePickerKeepsAWidenedColumn)
{
    int widened = -1;
    TBaseArray picked;
    const auto open = [&](const std::function<void(TfrmSelectJsonGrid&)>& script) {
        ScopedModalHook hook([&](QDialog& d) { script(*qobject_cast<TfrmSelectJsonGrid*>(&d)); });
        return SelectEntPartner(QStringLiteral("C"), picked, QString());
    };
    open([&](TfrmSelectJsonGrid& p) {
        TStringExGrid* g = p.MainGrid;
        QStringList captions;
        for (int c = 0; c < g->ColCount(); ++c)
            captions << g->GridCol(c)->Caption();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("行号"), QStringLiteral("单位ID"), QStringLiteral("单位名称"),
                                         QStringLiteral("拼音简码"), QStringLiteral("定制编号")}));
        QApplication::processEvents(); // the fit of a list without a saved layout runs first
        const int before = g->GetColWidths(2);
        const QRect r = g->CellRect(2, 0);
        ASSERT_FALSE(r.isEmpty());
        const QPoint line(r.right() + 1, r.center().y());
        QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, line);
        QTest::mouseMove(g->viewport(), line + QPoint(40, 0));
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, line + QPoint(40, 0));
        widened = g->GetColWidths(2);
        EXPECT_EQ(widened, before + 40);
        p.tbExit->click();
    });
    ASSERT_GT(widened, 0);
    // Closed without a choice, then chosen by a double click on 丙药房's row.
    for (bool choose : {false, true}) {
        int width = -1;
        const bool chosen = open([&](TfrmSelectJsonGrid& p) {
            QApplication::processEvents();
            width = p.MainGrid->GetColWidths(2);
            if (choose) {
                // The user's double click: its first press makes the row current.
                const QPoint at = p.MainGrid->CellRect(2, 2).center();
                QTest::mouseClick(p.MainGrid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(p.MainGrid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            } else
                p.tbExit->click();
        });
        EXPECT_EQ(width, widened) << choose;
        EXPECT_EQ(chosen, choose);
    }
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().LongName, QStringLiteral("丙药房"));
    EXPECT_EQ(picked.first().SelfID, QStringLiteral("1003"));
}

// 设置药商数字证书: the numbers are typed but never shown back or sent to a workstation; an empty
// field keeps the stored one; 使用测试服务器 fills the test service; the address reaches the library.
TEST_F(SupervisionTest, CertificateNumbersStayOnTheServer)
{
    const auto open = [this](const std::function<void(TfrmEditSpuerviseNumberKey&)>& script) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* k = qobject_cast<TfrmEditSpuerviseNumberKey*>(&d);
            ASSERT_TRUE(k) << d.metaObject()->className();
            script(*k);
        });
        window->FindItem(QStringLiteral("menu_bz_720"))->trigger();
    };
    open([](TfrmEditSpuerviseNumberKey& k) {
        EXPECT_EQ(k.windowTitle(), QStringLiteral("激活监管平台数字证书"));
        k.edtEID->setText(QStringLiteral("EID-SECRET-1"));
        k.edtDID->setText(QStringLiteral("DID-SECRET-2"));
        k.btnTestServer->click();
        EXPECT_EQ(k.edtPort->text(), QStringLiteral("12764"));
        k.btnOK->click();
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Value, '|') FROM (SELECT Value FROM SRV_Secret WHERE Name LIKE "
                                    "'SpuerviseBureau%' ORDER BY Name)"))
                  .toString(),
              QStringLiteral("DID-SECRET-2|EID-SECRET-1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFH WHERE SubValue LIKE '%SECRET%'")).toInt(), 0);
    EXPECT_EQ(GetSysParam(QStringLiteral("SpuerviseBureauEID"), QStringLiteral("?")), QStringLiteral("?"));
    open([](TfrmEditSpuerviseNumberKey& k) {
        EXPECT_TRUE(k.edtEID->text().isEmpty());
        EXPECT_EQ(k.edtPort->text(), QStringLiteral("12764"));
        k.edtPort->setText(QStringLiteral("12800"));
        k.btnOK->click();
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT Value FROM SRV_Secret WHERE Name = 'SpuerviseBureauEID'")).toString(),
              QStringLiteral("EID-SECRET-1"));
    QString reply;
    auto* bureau = new FakeBureau(&calls, &fail);
    SetSuperviseLibrary(std::unique_ptr<TSuperviseLibrary>(bureau));
    ASSERT_TRUE(CallSuperviseBureau(QStringLiteral("QueryMyEntPartner"), QString(), kEntPartnerReplySize, reply));
    EXPECT_EQ(bureau->server, QLatin1String(kSuperviseTestServer) + QStringLiteral(":12800"));
}

} // namespace
