#include "forms/BaseEditForm.h"

#include "controls/edit/ExEdit.h"
#include "forms/EditInputBox.h"
#include "core/login/Settings.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace {

const QString kLabelSection = QStringLiteral("EditLabelConfig");
const char* const kLabelFilter = "ycbEditLabel";

} // namespace

TfrmBaseEditForm::TfrmBaseEditForm(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmBaseEditForm"));
    setWindowTitle(QStringLiteral("frmBaseEditForm"));
    TimerShowModal = new QTimer(this);
    TimerShowModal->setObjectName(QStringLiteral("TimerShowModal"));
    TimerShowModal->setInterval(1);
    TimerShowModal->setSingleShot(true);
    connect(TimerShowModal, &QTimer::timeout, this, &TfrmBaseEditForm::TimerShowModalTimer);
}

void TfrmBaseEditForm::FormCreate()
{
    EditLabelKind = QLatin1Char('_');
    TfrmBaseForm::FormCreate();
    for (TCustomExEdit* e : findChildren<TCustomExEdit*>()) {
        if (auto* plain = qobject_cast<TExEdit*>(e))
            plain->SetBorderCtl3D(true);
        e->SetShowDownLine(false);
        e->FocusColor = QColor(0xFF, 0xF9, 0xF7);
        if (e->property("Tag").toInt() == 88) {
            QPalette p = e->palette();
            p.setColor(QPalette::Base, QColor(0xEE, 0xFF, 0xF7));
            e->setPalette(p);
        }
    }
    for (QFrame* memo : findChildren<QPlainTextEdit*>())
        memo->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    for (QFrame* memo : findChildren<QTextEdit*>())
        memo->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void TfrmBaseEditForm::FormShow()
{
    ApplyEditLabels();
    TfrmBaseForm::FormShow();
    TimerShowModal->start();
}

void TfrmBaseEditForm::TimerShowModalTimer() { TimerShowModal->stop(); }

QString TfrmBaseEditForm::LabelClassName() const { return QString::fromLatin1(metaObject()->className()); }

QString TfrmBaseEditForm::LabelKey(const QLabel* label) const
{
    return LabelClassName() + QLatin1Char('_') + EditLabelKind + QLatin1Char('_') + label->objectName();
}

void TfrmBaseEditForm::ApplyEditLabels()
{
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setToolTip(label->text());
        if (!label->property(kLabelFilter).toBool()) {
            label->installEventFilter(this);
            label->setProperty(kLabelFilter, true);
        }
        const QString caption = ReadLabelIni(LabelKey(label), QString(), kLabelSection);
        if (!caption.isEmpty())
            label->setText(caption);
    }
}

void TfrmBaseEditForm::AllLabelDBClick(QLabel* label)
{
    if (!label)
        return;
    QString text = label->text();
    if (InputTextBox(2, QStringLiteral("标签_") + label->toolTip(), QStringLiteral("请输入新标签的名称："), text) != 1)
        return;
    text = text.trimmed();
    WriteLabelIni(LabelKey(label), text, kLabelSection);
    label->setText(text);
}

bool TfrmBaseEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->property(kLabelFilter).toBool()) {
        AllLabelDBClick(qobject_cast<QLabel*>(watched));
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}
