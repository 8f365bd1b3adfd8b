/*
 * Builds the factory reset page and carries out its repairs. Each button leads to one method,
 * which removes a local settings file, sends a command or SQL to the server, or calls a function
 * registered from outside, and then reports in a message box. Server errors are turned into the
 * code -1 inside this code, so no button handler has to catch them. The picture upload is the
 * longest path: it reads the pictures from the goods table, stages each in a local file, uploads
 * it and stores the returned address.
 */
#include "admin/tools/uFactorySetup.h"
#include "admin/tools/AdminTools.h"

#include "forms/ModalHook.h"
#include "forms/gridutil/Pictures.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {
TOfflineCacheDrop& offlineDrop()
{
    // Holds the registered function for the whole program. It is empty until SetOfflineCacheDrop
    // is called, and DelOfflineData checks for that.
    static TOfflineCacheDrop drop;
    return drop;
}

QString say(const QString& text, const QString& buttons = QStringLiteral("myok"))
{
    return AdminToolMessage(QStringLiteral("提示"), text, buttons, QStringLiteral("j"));
}


int call(int disp, const QVariantList& args)
{
    try {
        return ResultCode(CallServer(disp, args));
    } catch (const ServerError&) {
        // A server error and a negative result code look the same to callers, which treat 0 or
        // more as success.
        return -1;
    }
}

int sql(const QString& text)
{
    try {
        return SrvPrepareSQL(text);
    } catch (const ServerError&) {
        return -1;
    }
}
} // namespace

void SetOfflineCacheDrop(TOfflineCacheDrop drop) { offlineDrop() = std::move(drop); }

TfrmFactorySetup::TfrmFactorySetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFactorySetup"));
    setWindowTitle(QStringLiteral("恢复出厂设置"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    QAction* exit = bar->addAction(QStringLiteral("退出"));
    exit->setObjectName(QStringLiteral("tbExit"));
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    layout->addWidget(bar);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int at = 0;
    // Adds one titled box with a read-only explanation and its buttons, and returns the box with
    // the buttons in the order given; the callers below pick them by index. Boxes fill two
    // columns: the third one (at = 2) lands in row 1, column 0, and the eighth (at = 7) in row 3,
    // column 1.
    auto group = [&](const char* title, const char* memo, std::initializer_list<std::pair<const char*, const char*>> buttons) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* v = new QVBoxLayout(box);
        auto* text = new QPlainTextEdit(QString::fromUtf8(memo), box);
        text->setReadOnly(true);
        text->setMaximumHeight(60);
        v->addWidget(text);
        QList<QPushButton*> made;
        for (const auto& [name, caption] : buttons) {
            auto* b = new QPushButton(QString::fromUtf8(caption), box);
            b->setObjectName(QLatin1String(name));
            v->addWidget(b);
            made << b;
        }
        grid->addWidget(box, at / 2, at % 2);
        ++at;
        return std::pair{box, made};
    };
    bbFactoryGrid = group("恢复表格配置", "所有窗口的表格列宽、顺序和隐藏列恢复为默认配置。",
                          {{"bbFactoryGrid", "恢复所有表格列配置到默认配置"}}).second[0];
    bbFactoryPrint = group("恢复打印样式", "所有单据和报表的打印样式恢复为默认样式。",
                           {{"bbFactoryPrint", "恢复所有打印样式到默认样式"}}).second[0];
    bbClearLog = group("清除SQL数据库日志", "收缩账套数据库的日志文件，释放磁盘空间。",
                       {{"bbClearLog", "清除SQLServer数据库日志"}}).second[0];
    bbBasicClassCheck = group("修复基本信息分类错误", "重新统计商品、往来单位、职员、仓库等基本信息每个分类下的下级个数。",
                              {{"bbBasicClassCheck", "修复基本信息分类错误"}}).second[0];
    bbDeleteWareCheck = group("修复数量为0，不能删除商品错误", "删除数量和金额都为0的库存记录，之后可以删除这些商品。",
                              {{"bbDeleteWareCheck", "修复不能删除商品错误"}}).second[0];
    bbDelOfflineData = group("清除离线数据缓存", "删除本机的离线数据，下次需要时重新初始化离线数据。",
                             {{"bbDelOfflineData", "清除离线数据缓存"}}).second[0];
    bbRetryMonthFinish = group("重新计算月结存报表值", "根据凭证重新计算科目余额，资产负债表和利润表随之更新。",
                               {{"bbRetryMonthFinish", "重新计算月结存报表值"}}).second[0];
    const auto pictures = group("批量上传图片到阿里OSS", "把商品图片上传到云存储，并记录图片地址。",
                                {{"bbUpLoadOSSPicture", "重新上传全部图片到阿里OSS"}, {"bbUpLoadOSSPictureNull", "上传未传商品图片到阿里OSS"}});
    gbPicture = pictures.first;
    bbUpLoadOSSPicture = pictures.second[0];
    bbUpLoadOSSPictureNull = pictures.second[1];
    // For this industry code the whole picture group is hidden. Its buttons still exist, so the
    // connections below need no check.
    if (AppInfo().IndustryCode == QLatin1String("CW"))
        gbPicture->hide();

    connect(bbFactoryGrid, &QPushButton::clicked, this, [this] { FactoryFile(bbFactoryGrid, QStringLiteral("WinGrid.Dat")); });
    connect(bbFactoryPrint, &QPushButton::clicked, this, [this] { FactoryFile(bbFactoryPrint, QStringLiteral("WinPrint.Dat")); });
    connect(bbClearLog, &QPushButton::clicked, this, &TfrmFactorySetup::ClearLog);
    connect(bbBasicClassCheck, &QPushButton::clicked, this, &TfrmFactorySetup::BasicClassCheck);
    connect(bbDeleteWareCheck, &QPushButton::clicked, this, &TfrmFactorySetup::DeleteWareCheck);
    connect(bbDelOfflineData, &QPushButton::clicked, this, &TfrmFactorySetup::DelOfflineData);
    connect(bbRetryMonthFinish, &QPushButton::clicked, this, &TfrmFactorySetup::RetryMonthFinish);
    // The tag tells the two uploads apart: 11 takes only goods with an empty picture address,
    // while 22 takes all goods that have a picture.
    connect(bbUpLoadOSSPicture, &QPushButton::clicked, this, [this] { UploadPictures(22); });
    connect(bbUpLoadOSSPictureNull, &QPushButton::clicked, this, [this] { UploadPictures(11); });
}

// The text is made from the button's caption, so changing a caption in the constructor changes
// this message and the question in FactoryFile as well.
void TfrmFactorySetup::done(QPushButton* button) { say(QStringLiteral("已成功") + button->text() + QStringLiteral("！")); }

void TfrmFactorySetup::FactoryFile(QPushButton* button, const QString& fileName)
{
    // Any answer other than "myok" leaves the file untouched.
    if (say(QStringLiteral("你确定要") + button->text() + QStringLiteral("？"), QStringLiteral("myokcancel")) != QLatin1String("myok"))
        return;
    QFile::remove(GetExePath() + fileName);
    done(button);
}

void TfrmFactorySetup::ClearLog()
{
    // The account set's log is its write-ahead log: checkpointed and cut by the server.
    if (call(30661, {GetUserID(), 0}) >= 0)
        done(bbClearLog);
}

void TfrmFactorySetup::BasicClassCheck()
{
    // Each table is joined to itself, so a class with three children gives three rows and a count
    // of 3. A leaf still gives one row from the outer join, but its B.SelfID is NULL and is not
    // counted, so it gets 0; COUNT(*) would give 1. The tables are handled one by one, and an
    // error in one does not stop the rest.
    for (const char* table : {"AAAAAFT", "AAAAABY", "AAAAADG", "AAAAAEO", "AAAAAFF"})
        sql(QStringLiteral("UPDATE %1 SET %1.[NodeSum]=IsNull( (SELECT isNull(COUNT(B.SelfID),0) AS SubCount FROM %1 A "
                           "LEFT OUTER JOIN %1 B ON A.SelfID = B.ParentID WHERE A.SelfID = %1.SelfID GROUP BY A.SelfID),0) ")
                .arg(QLatin1String(table)));
    done(bbBasicClassCheck);
}

void TfrmFactorySetup::DeleteWareCheck()
{
    // Stock rows are the books: the server removes the empty ones itself.
    call(30662, {GetUserID(), 0});
    done(bbDeleteWareCheck);
}

void TfrmFactorySetup::DelOfflineData()
{
    // The function is called once and its number decides the message: 0 for nothing found,
    // negative for a failure, positive for success. With no function registered the result counts
    // as 0.
    const int dropped = offlineDrop() ? offlineDrop()() : 0;
    if (dropped == 0)
        say(QStringLiteral("没有找到清除离线数据缓存,不需要清除！"));
    else if (dropped < 0)
        say(QStringLiteral("清除离线数据缓存失败,请重启后再试！"));
    else
        say(QStringLiteral("已成功清除离线数据缓存！"));
}

void TfrmFactorySetup::RetryMonthFinish()
{
    call(3078, {GetUserID(), GetCompanyID(), 0});
    say(QStringLiteral("重新计算月结存报表值完成，请校队资产负载表和利润表数据！"));
}

void TfrmFactorySetup::UploadPictures(int tag)
{
    // Checked before anything is read, so with the option off nothing is staged or uploaded.
    if (!SysOption(180)) {
        say(QStringLiteral("系统配置中没有启动商品图片同步阿里OSS云存储！"));
        return;
    }
    // The box has to be closed before the work starts. The loop below then runs in this same call
    // and returns only after the last picture.
    say(QStringLiteral("准备开始上传图片，根据所含图片商品的个数时间不等，最长可能超过1小时，请耐心等待！"));
    const QString folder = ycb::OssStagingFolder();
    TClientDataSet rows;
    QString text = QStringLiteral("SELECT SelfID,OssPicUrl,UserImage FROM AAAAAFT WHERE SelfID<>'00000' AND Not UserImage Is Null ");
    if (tag == 11)
        text += QStringLiteral("AND OssPicUrl='' ");
    int successes = 0;
    int code = -1;
    try {
        code = PrepareSQLInto(AttachToServer(rows), text);
    } catch (const ServerError&) {
        code = -1;
    }
    if (code >= 0 && rows.Active()) {
        // The pictures are copied out and the dataset closed before the loop sends its own UPDATE
        // statements, so no open result is being walked while its table changes. All pictures are
        // therefore in memory at the same time.
        std::vector<std::pair<QString, QByteArray>> pictures;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const QByteArray image = rows.FieldByName(QStringLiteral("UserImage")).Value().toByteArray();
            // The query leaves out NULL pictures, but a column can also hold zero bytes, and such
            // rows are skipped here.
            if (!image.isEmpty())
                pictures.emplace_back(rows.FieldByName(QStringLiteral("SelfID")).AsString(), image);
        }
        rows.Close();
        for (const auto& [selfId, image] : pictures) {
            // The cloud object and the staging file get separate random names, so repeated uploads
            // do not collide and the local name does not appear in the stored address.
            const QString object = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpg");
            const QString local = folder + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpg");
            QFile f(local);
            QString address;
            if (f.open(QIODevice::WriteOnly)) {
                f.write(image);
                // Closed before the upload, so that all bytes are on disk when the file is read
                // again by its path.
                f.close();
                // The order matters: the address is filled by the upload and saved only if that
                // succeeded. A picture counts as done when both steps went well; if the UPDATE
                // fails, the row keeps its old address.
                if (ycb::UploadFileToOss(local, object, address)
                    && sql(QStringLiteral("Update AAAAAFT Set OssPicUrl=") + AdminSqlText(address) + QStringLiteral(" Where SelfID=") + AdminSqlText(selfId)) >= 0)
                    ++successes;
            }
            // The staging file is removed after a failed upload too, so the folder does not fill
            // up.
            if (QFileInfo::exists(local))
                QFile::remove(local);
        }
    }
    // Also reached when the query failed or found no pictures; the number shown is then 0.
    say(QStringLiteral("上传商品图片同步阿里OSS云存储执行完成！成功条数：") + QString::number(successes));
}

void ShowFactoryReset()
{
    TfrmFactorySetup d;
    ExecModal(d);
}
