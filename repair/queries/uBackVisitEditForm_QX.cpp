/*
 * Reads, shows, edits and saves the return visit of one repair order. ReadBackVisitRow fills a
 * dataset from the stored visit or, failing that, from the question template, and gives both the
 * same field names, so ShowBackVisitRow can display either without knowing which it got. The
 * dialog keeps the difference in RecordExists, which later decides between insert and update.
 * ShowBackVisitEdit_QX ties the steps together: the order id is set first, then the grids are laid
 * out, then the row is loaded, then the dialog runs. A failed check or save leaves the dialog open
 * with its entries.
 */
#include "repair/queries/uBackVisitEditForm_QX.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace backvisitedit {

// Pads to two digits, so 3 gives "03" and 15 stays "15". The numbered columns from VisitContent01
// to VisitFeedBack15 are addressed this way, so the padding has to match the column names.
QString two(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }

// Sixteen rows are one header and fifteen entries, and column 1 is the one that is loaded and
// saved. The loops elsewhere run from 1 to 15 and rely on this layout.
void setupVisitGrid(TStringExGrid* g, const QString& rowLabel, const QString& header)
{
    g->SetColCount(2);
    g->SetRowCount(16);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetGridCell(0, 0, QString());
    g->SetGridCell(1, 0, header);
    for (int r = 1; r <= 15; ++r)
        g->SetGridCell(0, r, rowLabel + two(r));
    g->SetColWidths(0, 90);
    g->SetColWidths(1, 260);
}

} // namespace backvisitedit

// `exists` tells a stored visit from a template, while the return value only says whether there is
// a row. An order whose service type has no template still gives a row, with empty questions,
// because of the left join; false is left for an order id of 0 or below, a failed query or an
// order that is not found.
bool ReadBackVisitRow(int orderId, TClientDataSet& dataSet, bool* exists)
{
    *exists = false;
    // Closed before the id is checked, so a rejected id cannot leave the row of an earlier order
    // in the dataset.
    dataSet.Close();
    if (orderId <= 0)
        return false;
    const QString id = QString::number(orderId);
    // A query that gives its row leaves the dataset standing on it.
    const auto rowOf = [&dataSet](const QString& sql) {
        if (PrepareSQLInto(dataSet, sql) == 0 && dataSet.Active() && dataSet.RecordCount() > 0) {
            dataSet.First();
            return true;
        }
        dataSet.Close();
        return false;
    };
    // The left join keeps a visit whose visitor is not found among the employees; the name is then
    // empty.
    if (rowOf(QStringLiteral("SELECT A.*, ISNULL(B.LongName, '') AS LongName FROM AAAABXF A LEFT JOIN AAAAADG B ON "
                             "B.SelfID = A.PersonID WHERE A.BillID = ")
              + id)) {
        *exists = true;
        return true;
    }
    QStringList cols;
    for (int i = 1; i <= 15; ++i)
        cols << QStringLiteral("ISNULL(T.VisitContent%1, '') AS VisitContent%1").arg(backvisitedit::two(i));
    // The template has no answers or visit data, so blanks stand in under the names a stored visit
    // uses. They are single spaces and not empty strings, which is why the date and the visitor id
    // are trimmed before they are tested.
    for (int i = 1; i <= 15; ++i)
        cols << QStringLiteral("' ' AS VisitFeedBack%1").arg(backvisitedit::two(i));
    cols << QStringLiteral("' ' AS [Date]") << QStringLiteral("' ' AS LongName") << QStringLiteral("' ' AS DetailContent")
         << QStringLiteral("' ' AS DealMeasure") << QStringLiteral("' ' AS Memo") << QStringLiteral("' ' AS PersonID")
         << QStringLiteral("0 AS Mileage");
    return rowOf(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "))
                 + QStringLiteral(" FROM AAAABYW A LEFT JOIN AAAABXG T ON T.ServiceType = A.ServiceType WHERE A.IndexID = ") + id);
}

void ShowBackVisitRow(const TClientDataSet* row, TStringExGrid* content, TStringExGrid* feedBack, QLineEdit* person, QLineEdit* mileage,
                      QPlainTextEdit* detail, QPlainTextEdit* measure, QPlainTextEdit* memo)
{
    const auto text = [row](const QString& field) { return row ? row->FieldByName(field).AsString() : QString(); };
    for (int r = 1; r <= 15; ++r) {
        content->SetGridCell(1, r, text(QStringLiteral("VisitContent") + backvisitedit::two(r)));
        feedBack->SetGridCell(1, r, text(QStringLiteral("VisitFeedBack") + backvisitedit::two(r)));
    }
    person->setText(text(QStringLiteral("LongName")));
    // Rounded to the nearest whole number, so 12000.6 shows as 12001. A template row shows its
    // constant 0, whereas no row at all leaves the field empty.
    mileage->setText(row ? QString::number(std::llround(row->FieldByName(QStringLiteral("Mileage")).AsFloat())) : QString());
    detail->setPlainText(text(QStringLiteral("DetailContent")));
    measure->setPlainText(text(QStringLiteral("DealMeasure")));
    memo->setPlainText(text(QStringLiteral("Memo")));
}

TfrmBackVisitEditForm_QX::TfrmBackVisitEditForm_QX(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmBackVisitEditForm_QX"));
    setWindowTitle(QStringLiteral("维修回访信息录入框"));
    auto* root = new QVBoxLayout(this);
    auto* grids = new QHBoxLayout;
    ContentGrid = new TStringExGrid(this);
    ContentGrid->setObjectName(QStringLiteral("ContentGrid"));
    FeedBackGrid = new TStringExGrid(this);
    FeedBackGrid->setObjectName(QStringLiteral("FeedBackGrid"));
    grids->addWidget(ContentGrid);
    grids->addWidget(FeedBackGrid);
    root->addLayout(grids, 1);
    auto* fields = new QGridLayout;
    dtpVisiteDate = new QDateEdit(this);
    dtpVisiteDate->setObjectName(QStringLiteral("dtpVisiteDate"));
    dtpVisiteDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpVisiteDate->setCalendarPopup(true);
    edtMileage = new QLineEdit(this);
    edtMileage->setObjectName(QStringLiteral("edtMileage"));
    edtVisitPerson = new TExEdit(this);
    edtVisitPerson->setObjectName(QStringLiteral("edtVisitPerson"));
    edtVisitPerson->Button().SetVisible(true);
    fields->addWidget(new QLabel(QStringLiteral("回访日期"), this), 0, 0);
    fields->addWidget(dtpVisiteDate, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("回访里程"), this), 0, 2);
    fields->addWidget(edtMileage, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("KM"), this), 0, 4);
    fields->addWidget(new QLabel(QStringLiteral("回访人"), this), 0, 5);
    fields->addWidget(edtVisitPerson, 0, 6);
    // Takes the member pointer by reference, so each call creates the editor and stores it in the
    // form. The editor spans columns 1 to 6, the width of the date, mileage and visitor row above.
    const auto memo = [&](QPlainTextEdit*& m, const char* name, const char* caption, int row) {
        m = new QPlainTextEdit(this);
        m->setObjectName(QString::fromLatin1(name));
        m->setFixedHeight(48);
        fields->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        fields->addWidget(m, row, 1, 1, 6);
    };
    memo(MemoContent, "MemoContent", "详细内容", 1);
    memo(MemoMeasure, "MemoMeasure", "处理措施", 2);
    memo(MemoMemo, "MemoMemo", "回访备注", 3);
    root->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btn_OK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btn_OK->setObjectName(QStringLiteral("btn_OK"));
    btn_Cancel = new QPushButton(QStringLiteral("取消"), this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    // A push button in a dialog reacts to Enter by default. With that switched off, Enter in a
    // field cannot press OK and save by accident, and keyPressEvent can use it to move on.
    btn_OK->setAutoDefault(false);
    btn_Cancel->setAutoDefault(false);
    buttons->addWidget(btn_OK);
    buttons->addWidget(btn_Cancel);
    root->addLayout(buttons);
    connect(btn_OK, &QPushButton::clicked, this, &TfrmBackVisitEditForm_QX::btn_OKClick);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    edtVisitPerson->OnButtonClick = [this](QObject*) { PickVisitPerson(); };
    edtVisitPerson->installEventFilter(this);
    connect(edtVisitPerson, &QLineEdit::returnPressed, this, &TfrmBackVisitEditForm_QX::PickVisitPerson);
    resize(760, 560);
    FormCreate();
}

// Must run before LoadBackVisitRecord: it gives the grids the rows that loading fills, and it sets
// today's date, which loading keeps when the row has none.
void TfrmBackVisitEditForm_QX::InitBackVisitForm()
{
    backvisitedit::setupVisitGrid(ContentGrid, QStringLiteral("回访内容"), QStringLiteral("回访内容"));
    backvisitedit::setupVisitGrid(FeedBackGrid, QStringLiteral("反馈内容"), QStringLiteral("反馈内容"));
    ContentGrid->LoadColCustom(QString());
    FeedBackGrid->LoadColCustom(QString());
    dtpVisiteDate->setDate(QDate::currentDate());
}

void TfrmBackVisitEditForm_QX::LoadBackVisitRecord()
{
    // With neither the visit nor the template the dialog shows an empty visit of today.
    const bool read = ReadBackVisitRow(OrderID, SQLDataSet, &RecordExists);
    // Passing null clears every field, so nothing of an earlier record stays visible when the read
    // fails.
    ShowBackVisitRow(read ? &SQLDataSet : nullptr, ContentGrid, FeedBackGrid, edtVisitPerson, edtMileage, MemoContent, MemoMeasure, MemoMemo);
    if (!read)
        return;
    PersonID = SQLDataSet.FieldByName(QStringLiteral("PersonID")).AsString();
    const QString date = SQLDataSet.FieldByName(QStringLiteral("Date")).AsString().trimmed();
    if (!date.isEmpty()) {
        // Only the first ten characters are parsed, so "2026-12-02 08:00:00" gives 2026-12-02.
        // Text that is not a date leaves today's date in place.
        const QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dtpVisiteDate->setDate(d);
    }
}

// Cancelling or choosing nobody keeps the present visitor. Id and name are set together from the
// first pick, since the id is what gets saved and the name is only shown.
void TfrmBackVisitEditForm_QX::PickVisitPerson()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('E'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.empty())
        return;
    PersonID = picks.front().SelfID;
    edtVisitPerson->setText(picks.front().LongName);
}

// Both parts are needed: on a new visit a name typed by hand has no id behind it and is refused,
// and the blank id of a template counts as empty once trimmed.
bool TfrmBackVisitEditForm_QX::CheckVisitPerson()
{
    if (edtVisitPerson->text().trimmed().isEmpty() || PersonID.trimmed().isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("警告！"), QStringLiteral("回访人不能为空！"), QStringLiteral("myok"), answer);
        edtVisitPerson->setFocus();
        return false;
    }
    return true;
}

// The values go by position: eight for the visit, then fifteen questions, then fifteen answers, 38
// in all. Adding or moving one shifts those after it, so the receiving call has to change with it.
// The questions are saved along with the answers, so a stored visit is shown with its own wording
// and not with that of the template.
bool TfrmBackVisitEditForm_QX::SaveBackVisit()
{
    QVariantList values{RecordExists ? QStringLiteral("U") : QStringLiteral("I"), OrderID, MemoContent->toPlainText(),
                        MemoMeasure->toPlainText(), PersonID.trimmed(), ParseFloat(edtMileage->text()),
                        dtpVisiteDate->date().toString(QStringLiteral("yyyy-MM-dd")), MemoMemo->toPlainText()};
    for (int r = 1; r <= 15; ++r)
        values << ContentGrid->GetGridCell(1, r);
    for (int r = 1; r <= 15; ++r)
        values << FeedBackGrid->GetGridCell(1, r);
    const int code = CallRepairQueryOnly(10191, values);
    if (code >= 0)
        return true;
    // A refused call ends without a message from here; the other negative codes are reported
    // below, -2 as a failed insert and -3 as a failed update.
    if (code == kRepairQueryRefused)
        return false;
    const QString text = code == -2 ? QStringLiteral("插入回访信息失败！")
                         : code == -3 ? QStringLiteral("更新回访信息失败！")
                                      : QStringLiteral("数据库操作失败！");
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
    return false;
}

// Saved is set only after a successful save, so the caller gets false when the user cancels, even
// after failed attempts.
void TfrmBackVisitEditForm_QX::btn_OKClick()
{
    if (!CheckVisitPerson() || !SaveBackVisit())
        return;
    Saved = true;
    accept();
}

// Enter moves to the next field, with three exceptions: the visitor field, where it opens the
// selection, the multi-line texts, where it starts a new line, and the buttons. A line edit passes
// Enter on after its own signal, so without the first exception the focus would also jump away
// after the selection.
void TfrmBackVisitEditForm_QX::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() != edtVisitPerson
        && !qobject_cast<QPlainTextEdit*>(focusWidget()) && !qobject_cast<QPushButton*>(focusWidget())) {
        focusNextChild();
        return;
    }
    TfrmBaseEditForm::keyPressEvent(e);
}

bool ShowBackVisitEdit_QX(int orderId)
{
    TfrmBackVisitEditForm_QX form;
    form.OrderID = orderId;
    form.InitBackVisitForm();
    // Handles pending events before the load but holds back clicks and keys, so the user cannot
    // act on a form that has no data yet.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    form.LoadBackVisitRecord();
    ExecModal(form);
    return form.Saved;
}
