/*
 * Shared helpers for the administrator's tools, and the about box. The helpers wrap a message box
 * that returns the pressed button, the quoting of a text for SQL, and a file dialog that returns a
 * path or nothing. The about box is built afresh on each call from the brand data, the program
 * file and values asked from the server one by one. It and the file dialog run through ExecModal,
 * so a hook can answer them.
 */
#include "admin/tools/AdminTools.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/server/Calls.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

QString AdminToolMessage(const QString& caption, const QString& text, const QString& buttons, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

QString AdminSqlText(QString text)
{
    // O'Neil becomes 'O''Neil', and an empty text becomes a pair of quotes. The surrounding quotes
    // are included, so callers join the result straight into a statement and must not quote or
    // double the text themselves.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString AskToolFileName(bool save, const QString& current, const QString& filter)
{
    QFileDialog dialog(nullptr, QString(), QString(), filter);
    dialog.setObjectName(save ? QStringLiteral("SaveDlg") : QStringLiteral("OpenDlg"));
    // Qt's own dialog is used in place of the platform's, so that it is an ordinary widget dialog
    // a hook can fill in.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (save)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
    if (!current.isEmpty())
        dialog.selectFile(current);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

namespace {
// The opening picture: named as the program with ".jpg", in the program folder.
QString openingPictureFile()
{
    // completeBaseName cuts only the last suffix: a program named tool.v2.exe looks for
    // tool.v2.jpg.
    return GetExePath() + QFileInfo(GetExeFileName()).completeBaseName() + QStringLiteral(".jpg");
}

QString companyValue(const QString& name)
{
    try {
        const QVariantList back = CallServerByName(QStringLiteral("GetSystemValue5000"), {name, QString()});
        // The value is the second item of the reply. value(1) gives an invalid variant for a
        // shorter list, so that case ends as an empty text too, and a server error leaves a blank
        // line without stopping the about box.
        return back.value(1).toString();
    } catch (const ServerError&) {
        return QString();
    }
}

class TClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (onClick && e->button() == Qt::LeftButton)
            onClick();
        QLabel::mousePressEvent(e);
    }
};
} // namespace

void ShowAbout()
{
    QDialog d;
    d.setObjectName(QStringLiteral("frmAbout"));
    d.setWindowTitle(QStringLiteral("关于信息"));
    auto* layout = new QVBoxLayout(&d);
    auto* image = new TClickLabel(&d);
    image->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture(openingPictureFile());
    // The pixmap is null when the file is missing or cannot be read as a picture; the box then
    // opens without it.
    if (!picture.isNull()) {
        image->setPixmap(picture);
        layout->addWidget(image);
    } else {
        image->hide();
    }
    image->onClick = [&d] { d.accept(); };
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, &d);
        l->setObjectName(QLatin1String(name));
        layout->addWidget(l);
        return l;
    };
    label("lblSoftCompany", Brand().CompanyName);
    label("lblCompanyPhone", Brand().Telephone)->setVisible(!Brand().Telephone.isEmpty());
    const QString web = Brand().WebAddress.trimmed();
    QLabel* www = label("lblCompanyWWW", web.isEmpty() ? QString()
                                                       : QStringLiteral("<a href=\"%1\">%2</a>")
                                                             .arg(web.startsWith(QLatin1String("http"), Qt::CaseInsensitive)
                                                                      ? web
                                                                      : QStringLiteral("http://") + web,
                                                                  web.toHtmlEscaped()));
    www->setOpenExternalLinks(true);
    www->setVisible(!web.isEmpty());
    label("lblVersion", GetRunModeName() + QLatin1Char(' ') + GetBuildText());
    // The date is the modification time of the program file, read at run time.
    label("lblCreateDate", QStringLiteral("编译时间：") +
                               QFileInfo(GetExeFileName()).lastModified().toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
    auto* customer = new QGroupBox(QStringLiteral("客户信息"), &d);
    auto* grid = new QGridLayout(customer);
    const std::pair<const char*, const char*> lines[] = {
        {"公司名称：", "CO_LongName"}, {"地址：", "CO_Address"}, {"证书编号：", "CO_QualifyNum"}, {"许可证号：", "CO_LicenseNo"}};
    int row = 0;
    for (const auto& [caption, name] : lines) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), customer), row, 0);
        auto* value = new QLabel(companyValue(QLatin1String(name)), customer);
        // The label is named after its key, for example lblCO_LongName, and can be found by that
        // name from outside.
        value->setObjectName(QStringLiteral("lbl") + QLatin1String(name));
        grid->addWidget(value, row++, 1);
    }
    layout->addWidget(customer);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ExecModal(d);
}
