/*
 * Shows one unread message as a small tool window that closes and frees itself.
 * ShowSystemMessagePopup first asks the server whether there is a message, then creates the
 * window, fills it from the dataset and shows it. FormShow starts the closing timer; the timer and
 * the exit button both end in close(), and closeEvent writes the read mark. Standard exceptions
 * from these server calls are caught on the way, so neither opening nor closing passes them on.
 */
#include "forms/PopupSystemMessage.h"

#include "forms/FormCalls.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace {

// Built at first use, so the opener can be set at whatever point of start-up.
TPopupBillOpener& billOpener()
{
    static TPopupBillOpener opener;
    return opener;
}

} // namespace

void SetPopupBillOpener(TPopupBillOpener opener) { billOpener() = std::move(opener); }

TfrmPopupSystemMessage::TfrmPopupSystemMessage(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmPopupSystemMessage"));
    setWindowTitle(QStringLiteral("弹出系统消息"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    // close() leads to the window's deletion, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(354, 272);
    QueryDataSet.Name = QStringLiteral("QueryDataSet");
    QueryDataSet.ProviderName = QStringLiteral("QueryProvider");
    // Without a data module the window is still built, just with no server behind its dataset.
    if (DataModule1)
        QueryDataSet.RemoteServer = &DataModule1->ComConnect;

    auto* grid = new QGridLayout(this);
    auto readOnly = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
        e->setPalette(p);
        return e;
    };
    edtSoPersonName = readOnly("edtSoPersonName");
    edtSendDateTime = readOnly("edtSendDateTime");
    grid->addWidget(new QLabel(QStringLiteral("发送人"), this), 0, 0);
    grid->addWidget(edtSoPersonName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("发送时间"), this), 1, 0);
    grid->addWidget(edtSendDateTime, 1, 1);
    mMsgContent = new QPlainTextEdit(this);
    mMsgContent->setObjectName(QStringLiteral("mMsgContent"));
    mMsgContent->setReadOnly(true);
    grid->addWidget(mMsgContent, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbShowBill = new QPushButton(QStringLiteral("查看单据"), this);
    bbShowBill->setObjectName(QStringLiteral("bbShowBill"));
    bbExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    bbExit->setObjectName(QStringLiteral("bbExit"));
    buttons->addWidget(bbShowBill);
    buttons->addWidget(bbExit);
    grid->addLayout(buttons, 3, 0, 1, 2);

    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setInterval(10000);
    connect(TimerClose, &QTimer::timeout, this, &TfrmPopupSystemMessage::TimerCloseTimer);
    connect(bbExit, &QPushButton::clicked, this, &TfrmPopupSystemMessage::bbExitClick);
    connect(bbShowBill, &QPushButton::clicked, this, &TfrmPopupSystemMessage::bbShowBillClick);
    // Called last because it places the window by the size set above; during construction the call
    // reaches this class's own version.
    FormCreate();
}

// Replaces the base step: the pop-up keeps its own look and sits in the desktop's corner.
void TfrmPopupSystemMessage::FormCreate()
{
    // The available area leaves out task bars. On 1920 x 1040 at the origin the window goes to
    // 1920 - 354 - 5 = 1561 and 1040 - 272 - 5 = 763.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    move(area.x() + area.width() - width() - 5, area.y() + area.height() - height() - 5);
}

void TfrmPopupSystemMessage::FormShow()
{
    TfrmBaseForm::FormShow();
    TimerClose->start();
}

// Needs PersonID set. On failure or without rows it returns with the fields empty and the IDs at
// 0, which makes ShowSystemMessagePopup hide the bill button.
void TfrmPopupSystemMessage::LoadSystemMessage()
{
    const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"),
                               [this] { return SrvSystemMessages(GetUserID(), GetCompanyID(), PersonID); });
    if (r < 0 || !QueryDataSet.Active() || QueryDataSet.RecordCount() == 0)
        return;
    QueryDataSet.First();
    // Through the two helpers below, a missing column reads as empty text or 0.
    auto field = [this](const QString& name) -> const TField* { return QueryDataSet.FindField(name); };
    auto text = [&](const char* name) {
        const TField* f = field(QLatin1String(name));
        return f ? f->AsString() : QString();
    };
    auto number = [&](const char* name) {
        const TField* f = field(QLatin1String(name));
        return f ? int(f->AsInteger()) : 0;
    };
    IndexID = number("IndexID");
    BillID = number("BillID");
    BillType = number("BillType");
    edtSoPersonName->setText(text("SoPersonName"));
    if (const TField* sent = field(QStringLiteral("SendDate")); sent && !sent->IsNull())
        edtSendDateTime->setText(sent->AsDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QString content;
    // An empty label skips its own entry but not the later ones: with labels 1 and 3 alone the
    // text has two entries.
    for (int i = 1; i <= 5; ++i) {
        const QString label = text(QStringLiteral("Label_%1").arg(i).toLatin1().constData());
        if (!label.isEmpty())
            content += label + QStringLiteral(": ") + text(QStringLiteral("TEXT_%1").arg(i).toLatin1().constData())
                       + QStringLiteral("\n\n"); // each entry, then an empty line
    }
    mMsgContent->setPlainText(content);
    // Changes the caption alone; a click still opens the bill in the same way.
    if (text("Label_2") == QStringLiteral("门店"))
        bbShowBill->setText(QStringLiteral("审核"));
    QueryDataSet.Close();
}

void TfrmPopupSystemMessage::TimerCloseTimer()
{
    TimerClose->stop();
    close();
}

void TfrmPopupSystemMessage::bbExitClick() { close(); }

void TfrmPopupSystemMessage::bbShowBillClick()
{
    if (billOpener())
        billOpener()(nullptr, BillType, BillID, 0, QLatin1Char('I'), QLatin1Char(' '));
}

void TfrmPopupSystemMessage::closeEvent(QCloseEvent* event)
{
    // Stopped first so that no timeout calls close() again while the update runs.
    TimerClose->stop();
    // Caught here so that a failed update does not keep the base class from handling the close.
    try {
        SrvPrepareSQL(QStringLiteral("UPDATE AAAACGE SET IsRead = 1 WHERE ToPersonID = %1 AND IndexID = %2")
                          .arg(QuotedSql(PersonID))
                          .arg(IndexID));
    } catch (const std::exception&) {
        // Marking read is best effort: the message shows again at the next tick.
    }
    TfrmBaseForm::closeEvent(event);
}

// An exception counts as no message, so a failing server call brings up no pop-up.
bool HasSystemMessage(const QString& personId)
{
    try {
        return SrvSystemMessages(GetUserID(), GetCompanyID(), personId) >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

TfrmPopupSystemMessage* ShowSystemMessagePopup(const QString& personId)
{
    if (!HasSystemMessage(personId))
        return nullptr;
    auto* w = new TfrmPopupSystemMessage;
    // Set before loading: the query and the later read mark both go by it.
    w->PersonID = personId;
    try {
        w->LoadSystemMessage();
    } catch (const std::exception&) {
        // Shown with empty fields; closing still marks by the (empty) index.
    }
    // Decided before show(), so a message without a bill appears without the button from the
    // start.
    w->bbShowBill->setVisible(w->BillID > 0);
    w->show();
    return w;
}
