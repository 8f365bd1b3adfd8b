#pragma once
// The card management tests' start: an account set of their own under a temporary workstation
// folder, the administrator logged in over the in-process server, the message boxes installed,
// online in the head office; at the end the list windows are closed and the openers reset.
#include "members/manage/uQueryVIPBaseInfo.h"

#include "controls/print/Report.h"
#include "controls/print/ReportRender.h"
#include "forms/BaseQueryForm.h"
#include "forms/FormsSetup.h"
#include "core/login/AppInfo.h"
#include "tests/support/InProcessLogin.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

namespace managetest {

class ManageTest : public testsupport::InProcessLogin {
protected:
    // Call first in SetUp with ASSERT_NO_FATAL_FAILURE.
    void startManage(const QString& set, const QString& title)
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(set, title));
        InstallMessageForms();
        dm->IsOnline = true;
        AppInfo().DeployMode = QLatin1Char('d');
        // Receipts go here instead of to a printer; each keeps its form's main values.
        previousOutput = SetReportOutputHook([this](TReportOutput, TReport& report) {
            QVariantMap values;
            if (const TPrintTable* main = report.DataSet(QStringLiteral("主项数据")))
                for (int f = 0; main->RecordCount() > 0 && f < main->FieldCount(); ++f)
                    values.insert(main->Field(f).Name, main->Value(0, f));
            printed << values;
        });
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmBaseQueryForm*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        ycb::members::CardListOpeners() = {};
        SetReportOutputHook(previousOutput);
        stopClient();
        savedHome.isEmpty() ? qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME")) : qputenv("YCB_HOME", savedHome);
    }

    QTemporaryDir home;
    TReportOutputHook previousOutput;
    QList<QVariantMap> printed;
    QByteArray savedHome;
};

} // namespace managetest
