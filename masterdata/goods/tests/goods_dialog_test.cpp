// The goods dialog against an in-process server: the checks before anything is sent, the short
// name filled from the full name, and a refused barcode shown while the dialog keeps its values.
#include "core/forms/FormsSetup.h"
#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/goods/GoodsEdit.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "wire/Channel.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace {

const QString kSet = QStringLiteral("TovraQX0011");

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class GoodsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        server::setLogEnabled(false);
        srv = std::make_unique<server::Server>(dir.path());
        ASSERT_TRUE(srv->ok());
        QString error;
        ASSERT_TRUE(srv->createAccountSet(kSet, QStringLiteral("商品"), &error)) << error.toStdString();
        db = store::Db::open(dir.filePath(kSet + QStringLiteral(".db")), &error);
        SetEmbeddedServerFactory([this] { return srv->openInProcessSession(); });
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("本地计算机");
        dm->AccountDBName = kSet;
        dm->ComConnect.Port = freePort();
        ASSERT_TRUE(dm->Reconnect(false));
        ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
        LoginContext().UserID = QStringLiteral("00000");
        LoginContext().CompanyID = QStringLiteral("00001");
        InstallMessageForms();
        InstallGoodsEditor();
        dialogs = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            if (scripts.empty()) {
                // A message box: remember what it said.
                QStringList texts;
                for (QLabel* l : d.findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        texts << l->text();
                messages << texts.join(QLatin1Char(' '));
                d.reject();
                return;
            }
            auto script = scripts.front();
            scripts.pop_front();
            script(d);
        });
    }
    void TearDown() override
    {
        dialogs.reset();
        dm.reset();
        SetEmbeddedServerFactory({});
        srv.reset();
        LoginContext() = TLoginContext();
    }

    static void type(QDialog& d, const QString& name, const QString& text)
    {
        auto* e = d.findChild<QLineEdit*>(name);
        ASSERT_TRUE(e) << name.toStdString();
        e->setText(text);
    }

    static void ok(QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click(); }

    QVariant scalar(const QString& sql) { return store::scalar(db->handle(), sql); }

    bool addGoods(const QString& name, const QString& barcode, QString& newId)
    {
        scripts.push_back([=](QDialog& d) {
            type(d, QStringLiteral("LongNameEdit"), name);
            type(d, QStringLiteral("CodeEdit"), name);
            type(d, QStringLiteral("BarCodeEdit"), barcode);
            ok(d);
        });
        return EditBasicInfoRecord(nullptr, QStringLiteral("00000"), 0, 'P', 'F', {}, 1, newId);
    }

    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<store::Db> db;
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<ScopedModalHook> dialogs;
    std::deque<std::function<void(QDialog&)>> scripts;
    QStringList messages;
};

TEST_F(GoodsDialog, ChecksTheNameBeforeSaving)
{
    QString kept;
    scripts.push_back([&](QDialog& d) {
        type(d, QStringLiteral("CodeEdit"), QStringLiteral("G01"));
        type(d, QStringLiteral("LongNameEdit"), QStringLiteral(" 库存商品 "));
        ok(d);
        type(d, QStringLiteral("LongNameEdit"), QStringLiteral("   "));
        ok(d);
        type(d, QStringLiteral("LongNameEdit"), QStringLiteral("苏打饼干原味"));
        ok(d);
        kept = d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->text();
    });
    QString id;
    ASSERT_TRUE(EditBasicInfoRecord(nullptr, QStringLiteral("00000"), 0, 'P', 'F', {}, 1, id));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("全名不能为库存商品!"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains(QStringLiteral("全名不能为空!"))) << messages[1].toStdString();
    // The blank short name took the first four characters of the first checked name.
    EXPECT_EQ(kept, QStringLiteral(" 库存商"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID <> '00000'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = '%1'").arg(id)).toString(),
              QStringLiteral("苏打饼干原味"));
}

TEST_F(GoodsDialog, ARefusedBarcodeKeepsTheDialogOpen)
{
    QString first, second;
    ASSERT_TRUE(addGoods(QStringLiteral("矿泉水"), QStringLiteral("6901"), first));
    QString stillThere;
    scripts.push_back([&](QDialog& d) {
        type(d, QStringLiteral("LongNameEdit"), QStringLiteral("纯净水"));
        type(d, QStringLiteral("CodeEdit"), QStringLiteral("W02"));
        type(d, QStringLiteral("BarCodeEdit"), QStringLiteral("6901"));
        ok(d);
        stillThere = d.findChild<QLineEdit*>(QStringLiteral("LongNameEdit"))->text();
        type(d, QStringLiteral("BarCodeEdit"), QStringLiteral("6902"));
        ok(d);
    });
    ASSERT_TRUE(EditBasicInfoRecord(nullptr, QStringLiteral("00000"), 0, 'P', 'F', {}, 1, second));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("商品条码相同！"))) << messages[0].toStdString();
    EXPECT_EQ(stillThere, QStringLiteral("纯净水"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BarCode FROM AAAAAFT WHERE SelfID = '%1'").arg(second)).toString(),
              QStringLiteral("6902"));
}

} // namespace
