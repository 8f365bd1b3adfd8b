// The partner's documents: "营业执照信息", "经营许可证信息" / "生产许可证信息", "供应商委托书" with its
// goods, and "合同信息". One layout: title, fields, the pictures, save, cancel and print.
#include "masterdata/PartnerDocs.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/TextUtils.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/RecordEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Name of the dynamic property that keeps a picture's encoded bytes on its label. The pixmap is
// only for display; a save sends these bytes, so the image is not encoded again.
const char* const kBytesProperty = "ycbPictureBytes";

// One viewer is shared by all document windows. It is empty until SetDocumentPictureViewer sets
// it, so callers test it before use.
TDocumentPictureViewer& pictureViewer()
{
    static TDocumentPictureViewer viewer;
    return viewer;
}

// Text, ReadOnlyText and Number all become a line edit; Date becomes a date edit and List an
// editable combo box.
enum class FieldKind { Text, ReadOnlyText, Number, Date, List };

// One row of a window's layout. `column` does double duty: it is the dataset column read on load
// and the key by which text() finds the control on save, so both uses must spell it alike.
// `control` becomes the widget's object name, and `maxLength` is ignored for dates.
struct DocField {
    const char* control;
    const char* caption;
    const char* column;
    FieldKind kind;
    int maxLength;
};

QString dayText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Only the first ten characters are parsed, so "2024-05-31 00:00:00" gives 31 May 2024. An empty
// or unreadable text gives today, because a date edit has no blank state here.
QDate dayOf(const QString& text)
{
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : QDate::currentDate();
}

// The window shared by all four documents, built from a field list and a number of pictures. The
// caller sets m_method first, then calls Load, which both fills the controls and keeps the
// argument builder that the save button uses later. Saving without a prior Load would call an
// empty std::function and throw.
class TfrmPartnerDocument : public QDialog {
public:
    TfrmPartnerDocument(const QString& caption, const QString& selfId, const QList<DocField>& fields, int pictures)
        : m_selfId(selfId)
    {
        setWindowTitle(caption);
        auto* outer = new QVBoxLayout(this);
        lblTitle = new QLabel(caption, this);
        lblTitle->setObjectName(QStringLiteral("lblTitle"));
        lblTitle->setAlignment(Qt::AlignCenter);
        outer->addWidget(lblTitle);
        auto* grid = new QGridLayout;
        int cell = 0;
        for (const DocField& f : fields) {
            QWidget* w = nullptr;
            switch (f.kind) {
            case FieldKind::Date: {
                auto* d = new QDateEdit(QDate::currentDate(), this);
                d->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
                d->setCalendarPopup(true);
                // Each control is filed under its column in the map for its type. Load walks these
                // maps to fill the window, and text() searches them to read it.
                m_dates.insert(QLatin1String(f.column), d);
                w = d;
                break;
            }
            case FieldKind::List: {
                auto* c = new QComboBox(this);
                c->setEditable(true);
                c->addItems({QStringLiteral("生产企业"), QStringLiteral("批发企业"), QStringLiteral("零售企业"),
                             QStringLiteral("医疗机构"), QStringLiteral("连锁企业")});
                // Starts with no choice, since addItems would otherwise leave the first entry
                // selected as if the user had picked it.
                c->setCurrentIndex(-1);
                c->lineEdit()->setMaxLength(f.maxLength);
                m_lists.insert(QLatin1String(f.column), c);
                w = c;
                break;
            }
            default: {
                auto* e = new QLineEdit(this);
                e->setMaxLength(f.maxLength);
                if (f.kind == FieldKind::Number) {
                    // A number as typed: digits, sign, decimal point and exponent.
                    static const QRegularExpression number(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*([eE][-+]?[0-9]*)?"));
                    e->setValidator(new QRegularExpressionValidator(number, e));
                    // A number field shows 0 rather than blank, both here and after loading an
                    // empty value.
                    e->setText(QStringLiteral("0"));
                }
                e->setReadOnly(f.kind == FieldKind::ReadOnlyText);
                m_edits.insert(QLatin1String(f.column), e);
                w = e;
                break;
            }
            }
            w->setObjectName(QLatin1String(f.control));
            auto* label = new QLabel(QString::fromUtf8(f.caption), this);
            label->setBuddy(w);
            // Two fields share a grid row, each taking a label column and a control column. The
            // sixth field has cell 5, so it lands in row 2, with its label in column 2 and its
            // control in column 3.
            grid->addWidget(label, cell / 2, (cell % 2) * 2);
            grid->addWidget(w, cell / 2, (cell % 2) * 2 + 1);
            ++cell;
        }
        outer->addLayout(grid);
        m_pictureBox = new QGroupBox(QStringLiteral("图片"), this);
        auto* pics = new QHBoxLayout(m_pictureBox);
        for (int i = 0; i < pictures; ++i) {
            auto* img = new QLabel(m_pictureBox);
            img->setMinimumSize(120, 90);
            img->setAlignment(Qt::AlignCenter);
            img->setScaledContents(true);
            img->setFrameShape(QFrame::Box);
            // A QLabel has no click signal, so the dialog watches its mouse presses through
            // eventFilter.
            img->installEventFilter(this);
            pics->addWidget(img);
            Pictures << img;
        }
        outer->addWidget(m_pictureBox, 1);
        auto* buttons = new QHBoxLayout;
        bbPrint = new TPrintButton(this);
        bbPrint->setObjectName(QStringLiteral("bbPrint"));
        bbSave = new QPushButton(QStringLiteral("保存(&S)"), this);
        bbSave->setObjectName(QStringLiteral("bbSave"));
        bbCancel = new QPushButton(QStringLiteral("取消(&X)"), this);
        bbCancel->setObjectName(QStringLiteral("bbCancel"));
        // Buttons in a QDialog are auto-default unless told otherwise; turning this off keeps
        // Enter in a field from pressing Save or Cancel.
        for (QPushButton* b : {bbSave, bbCancel})
            b->setAutoDefault(false);
        buttons->addWidget(bbPrint);
        buttons->addStretch(1);
        buttons->addWidget(bbSave);
        buttons->addWidget(bbCancel);
        outer->addLayout(buttons);
        connect(bbSave, &QPushButton::clicked, this, [this] { bbSaveClick(); });
        connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    // Gives a control's value as text, whatever its type, with dates as yyyy-MM-dd. A column that
    // no field declares gives an empty string without any error, so a misspelt name in an argument
    // list goes unnoticed.
    QString text(const char* column) const
    {
        if (QLineEdit* e = m_edits.value(QLatin1String(column)))
            return e->text();
        if (QComboBox* c = m_lists.value(QLatin1String(column)))
            return c->currentText();
        if (QDateEdit* d = m_dates.value(QLatin1String(column)))
            return dayText(d->date());
        return {};
    }

    // The picture's bytes in its own format, or an empty value.
    static QVariant pictureValue(const QLabel* image)
    {
        const QByteArray b = image->property(kBytesProperty).toByteArray();
        return b.isEmpty() ? QVariant(QByteArray()) : QVariant(b);
    }

    // Calls the document's method with op 1 and fills the controls from its row.
    void Load(const std::function<QVariantList(int op)>& args, const QStringList& pictureColumns)
    {
        // Kept for bbSaveClick, which calls the same builder with op 0. The builder reads the
        // controls at that moment, so the save sends what the user has typed since.
        m_args = args;
        m_pictureColumns = pictureColumns;
        TClientDataSet ds;
        const int r = PullPrepared(AttachToServer(ds), QStringLiteral("BasicProvider"),
                                   [&] { return ResultCode(CallServer(m_method, args(1))); });
        // With no row to show, the window stays as constructed: empty texts, zero numbers, today's
        // dates and no pictures. The user can then enter a new document.
        if (r < 0 || !ds.Active() || ds.IsEmpty())
            return;
        auto field = [&ds](const QString& name) {
            TField* f = ds.FindField(name);
            return f && !f->IsNull() ? f->AsString() : QString();
        };
        for (auto it = m_edits.begin(); it != m_edits.end(); ++it) {
            const QString v = field(it.key());
            // Only number fields carry a validator, so its presence tells them apart from plain
            // text fields here.
            it.value()->setText(v.isEmpty() && it.value()->validator() ? QStringLiteral("0") : v);
        }
        for (auto it = m_lists.begin(); it != m_lists.end(); ++it)
            it.value()->setEditText(field(it.key()));
        for (auto it = m_dates.begin(); it != m_dates.end(); ++it)
            it.value()->setDate(dayOf(field(it.key())));
        // Pictures and columns are paired by index; the shorter of the two lists ends the loop.
        for (int i = 0; i < pictureColumns.size() && i < Pictures.size(); ++i) {
            TField* f = ds.FindField(pictureColumns[i]);
            if (f && !f->IsNull())
                setPicture(Pictures[i], f->Value().toByteArray());
        }
    }

    // Number of the server method used for both load and save; the op argument tells the two
    // apart. Set it before calling Load.
    int m_method = 0;
    QLabel* lblTitle;
    QList<QLabel*> Pictures;
    TPrintButton* bbPrint;
    QPushButton* bbSave;
    QPushButton* bbCancel;
    // After a successful save (the letter rewrites its goods here).
    std::function<void()> AfterSave;

protected:
    // Right button loads a picture from a file, left button opens the viewer if one is set. Any
    // press on a picture is consumed, including other buttons, while all other events go on to
    // QDialog.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* image = qobject_cast<QLabel*>(watched);
        if (image && Pictures.contains(image) && event->type() == QEvent::MouseButtonPress) {
            const auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton)
                loadPictureFile(*image);
            else if (me->button() == Qt::LeftButton && pictureViewer())
                pictureViewer()(*image, false);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    // Changes the shown pixmap and the stored bytes together, so that a save sends what the window
    // displays. Empty or undecodable bytes clear both.
    static void setPicture(QLabel* image, const QByteArray& bytes)
    {
        QImage picture;
        // The first byte chooses the decoder: 0xFF means JPEG, anything else is read as BMP.
        if (bytes.isEmpty() || !picture.loadFromData(bytes, quint8(bytes.at(0)) == 0xFF ? "JPG" : "BMP")) {
            image->clear();
            image->setProperty(kBytesProperty, QByteArray());
            return;
        }
        image->setPixmap(QPixmap::fromImage(picture));
        image->setProperty(kBytesProperty, bytes);
    }

    void loadPictureFile(QLabel& image)
    {
        QFileDialog dialog(this, QString(), QString(), QStringLiteral("All Image File (*.bmp *.jpg *.jpeg)"));
        dialog.setObjectName(QStringLiteral("OpenPictureDlg"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        QFile file(dialog.selectedFiles().first());
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        QImage picture;
        // JPEG files begin with FF D8 and bitmaps with "BM". The content is tested rather than the
        // file extension, so a PNG renamed to .bmp is turned down. A file that cannot be opened
        // leaves the bytes empty and ends in the same message. In each case the previous picture
        // stays.
        const bool jpeg = bytes.size() > 2 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8;
        if (!(jpeg || bytes.startsWith("BM")) || !picture.loadFromData(bytes)) {
            QString answer;
            ShowMessageForm(QStringLiteral("错误"), QStringLiteral("不支持这种格式的图片！"), QStringLiteral("myok"), answer,
                            QStringLiteral("stop"));
            return;
        }
        setPicture(&image, bytes);
    }

    // Checks the name, sends the document with op 0, runs AfterSave and closes. On a failure the
    // window stays open with the user's input intact.
    void bbSaveClick()
    {
        QLineEdit* name = m_edits.value(QStringLiteral("LongName"));
        if (name && IsBlank(name->text())) {
            QString answer;
            ShowMessageForm(QStringLiteral("警告！"), QStringLiteral("单位全名不能为空!"), QStringLiteral("myok"), answer, QString());
            name->setFocus();
            return;
        }
        const int code = ResultCode(CallServer(m_method, m_args(0)));
        // Only -1 gets a message here. Other negative codes end the save silently, and codes from
        // 0 upward count as success.
        if (code == -1) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据库操作失败！"), QStringLiteral("myok"), answer, QString());
        }
        if (code < 0)
            return;
        // Runs only once the document itself is stored, and before accept() ends the modal loop,
        // so the controls it reads still hold the user's entries.
        if (AfterSave)
            AfterSave();
        accept();
    }

    QString m_selfId;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QComboBox*> m_lists;
    QHash<QString, QDateEdit*> m_dates;
    QGroupBox* m_pictureBox;
    std::function<QVariantList(int)> m_args;
    QStringList m_pictureColumns;
};

// The three arguments that open each document call. The builders append the rest by position, and
// op is 1 for a load and 0 for a save.
QVariantList head(int op) { return {GetUserID(), GetCompanyID(), op}; }

// A load sends empty texts, numbers 0 and empty pictures.
QVariant valueFor(TfrmPartnerDocument& f, int op, const char* column, bool number = false)
{
    if (op == 1)
        return number ? QVariant(0) : QVariant(QString());
    // A save sends text for numbers and dates as well; the `number` flag only affects the
    // placeholder of a load.
    return f.text(column);
}

// For a save, `i` must be below the window's picture count, because value() gives a null label
// beyond it and pictureValue dereferences the label. A load does not touch the label.
QVariant pictureFor(TfrmPartnerDocument& f, int op, int i)
{
    return op == 1 ? QVariant(QByteArray()) : TfrmPartnerDocument::pictureValue(f.Pictures.value(i));
}

// Shows the window and then hands the number and expiry date back to the caller. They are read
// from the controls after it closes, on cancel as well as on save. Each document must therefore
// declare a ValidDate field.
void runDocument(TfrmPartnerDocument& f, const char* numberColumn, QString& number, QString& validDate)
{
    ExecModal(f);
    number = f.text(numberColumn);
    validDate = f.text("ValidDate");
}

// ---- the authorisation letter's goods -----------------------------------------------------------

enum WareCol { wcNo, wcCode, wcName, wcAlias, wcStandard, wcArea, wcMaker, wcCount };

// True for the two industry codes under which the goods list also fills the alias and manufacturer
// columns.
bool pharmacy()
{
    const QString e = AppInfo().IndustryCode;
    return e == QLatin1String("YY") || e == QLatin1String("YX");
}

// The goods grid of the authorisation letter. The visible grid shows descriptions, while a linked
// grid holds each line's SelfID in column 1 of the same row. The two must always have the same
// number of rows, which is why later size changes go through setRows. The grid widget belongs to
// the parent given to the constructor, but its handlers capture this object, so it must live as
// long as the window is in use.
class TWareList {
public:
    explicit TWareList(QWidget* parent) : Grid(new TStringExGrid(parent))
    {
        Grid->setObjectName(QStringLiteral("WareGrid"));
        Grid->SetCreateLinkGrid(true);
        Grid->SetColCount(wcCount);
        // One header row and twelve lines for goods.
        Grid->SetRowCount(13);
        const char* const captions[] = {"序号", "商品编码", "商品名称", "通用名", "规格", "产地", "生产厂家"};
        for (int c = 0; c < wcCount; ++c)
            Grid->SetCells(c, 0, QString::fromUtf8(captions[c]));
        Grid->LinkGrid()->SetColCount(2);
        Grid->LinkGrid()->SetRowCount(13);
        Grid->SetOptions(Grid->Options() + goEditing);
        numberRows();
        Grid->OnDblClick = [this](QObject*) { pick('0'); };
        Grid->OnButtonClick = [this](QObject*) { pick('0'); };
        Grid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
            // Enter opens the picker only in the code and name columns. Setting key to 0 marks the
            // key as handled; elsewhere it passes through unchanged.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (Grid->Col() == wcCode || Grid->Col() == wcName)) {
                pick(Grid->Col() == wcCode ? '1' : '2');
                key = 0;
            }
        };
        Grid->OnSelectCell = [this](QObject*, int, int row, bool&) {
            // Selecting the last row adds another below it, so the user does not run out of lines.
            if (row == Grid->RowCount() - 1)
                setRows(Grid->RowCount() + 1);
        };
    }

    void Load(const QString& supplier)
    {
        TClientDataSet ds;
        const int r = PrepareBasicSQL(ds, QStringLiteral("SELECT B.* FROM AAAACFV A INNER JOIN AAAAANW('00000') B ON A.WareID = B.SelfID "
                                                        "WHERE A.ClientID = %1")
                                              .arg(QuotedSql(supplier)));
        const int n = r >= 0 && ds.Active() ? ds.RecordCount() : 0;
        // One row goes to the header: 20 goods need 21 rows, while 5 goods still get the minimum
        // of 13. Sizing comes first so that fillRow has a row in both grids to write to.
        setRows(std::max(13, n + 1));
        if (n == 0)
            return;
        int row = 1;
        for (ds.First(); !ds.Eof(); ds.Next(), ++row)
            fillRow(row, ds);
    }

    // Collects the IDs to save, from top to bottom. A line counts only if it has both a name and
    // an ID, so clearing the name takes the goods out of the letter even though the linked grid
    // still holds the ID. Text typed without picking a record has no ID and is left out as well.
    QStringList GoodsIds() const
    {
        QStringList ids;
        for (int r = 1; r < Grid->RowCount(); ++r) {
            const QString id = Grid->LinkGrid()->Cells(1, r).trimmed();
            if (!Grid->Cells(wcName, r).trimmed().isEmpty() && !id.isEmpty())
                ids << id;
        }
        return ids;
    }

    TStringExGrid* Grid;

private:
    void setRows(int n)
    {
        Grid->SetRowCount(n);
        Grid->LinkGrid()->SetRowCount(n);
        numberRows();
    }
    // Rewrites all the line numbers after a size change, since new rows arrive without one. Row 0
    // holds the captions and is skipped.
    void numberRows()
    {
        for (int r = 1; r < Grid->RowCount(); ++r)
            Grid->SetCells(wcNo, r, QString::number(r));
    }
    // Writes one record into both grids from the dataset's current row. Load and pick both use it,
    // so their queries must supply the same column names; a column that is missing gives an empty
    // cell.
    void fillRow(int row, TClientDataSet& ds)
    {
        auto f = [&ds](const char* name) {
            TField* fld = ds.FindField(QLatin1String(name));
            return fld ? fld->AsString() : QString();
        };
        Grid->LinkGrid()->SetCells(1, row, f("SelfID"));
        Grid->SetCells(wcCode, row, f("CodeName"));
        Grid->SetCells(wcName, row, f("LongName"));
        Grid->SetCells(wcStandard, row, f("Standard"));
        Grid->SetCells(wcArea, row, f("ProducingArea"));
        // Outside these industries the alias and manufacturer cells are left untouched.
        if (pharmacy()) {
            Grid->SetCells(wcAlias, row, f("AliasName"));
            Grid->SetCells(wcMaker, row, f("Manufacture"));
        }
    }
    // Lets the user choose a goods record and puts it in the current line. Cancelling, an empty ID
    // or a failed query leaves the line as it was. Mode is '1' from the code column, '2' from the
    // name column and '0' from a double click or the cell button.
    void pick(char mode)
    {
        if (Grid->ReadOnly())
            return;
        // Row 0 is the header, so a pick made there goes to the first line instead.
        const int row = std::max(1, Grid->Row());
        QString id, name;
        if (!SelectBasicRecord('P', QLatin1Char(mode), Grid->Cells(wcName, row), 0, id, name) || id.isEmpty())
            return;
        // The picker returns only an ID and a name, so the record is read again for the other
        // columns.
        TClientDataSet ds;
        if (PrepareBasicSQL(ds, QStringLiteral("SELECT SelfID, CodeName, LongName, Standard, ProducingArea, AliasName, Manufacture "
                                               "FROM AAAAAFT WHERE SelfID = %1")
                                    .arg(QuotedSql(id)))
                < 0
            || !ds.Active() || ds.IsEmpty())
            return;
        ds.First();
        fillRow(row, ds);
    }
};

} // namespace

void SetDocumentPictureViewer(TDocumentPictureViewer viewer) { pictureViewer() = std::move(viewer); }

void EditBusinessLicense(const QString& selfId, QString& number, QString& validDate)
{
    using K = FieldKind;
    TfrmPartnerDocument f(QStringLiteral("营业执照信息"), selfId,
                          {{"edtLongName", "单位名称", "LongName", K::Text, 200},
                           {"edtBusinessNo", "注册证号", "BusinessNo", K::Text, 200},
                           {"edtLegalPerson", "法人代表", "LegalPerson", K::Text, 200},
                           {"edtRegisterCapital", "注册资金(万)", "RegisterCapital", K::Number, 30},
                           {"edtOperationMode", "经营方式", "OperationMode", K::Text, 200},
                           {"edtRegisterAddress", "注册地址", "RegisterAddress", K::Text, 200},
                           {"edtLicenseAuthority", "发照机关", "LicenseAuthority", K::Text, 200},
                           {"edtEconomicNature", "经济性质", "EconomicNature", K::Text, 200},
                           {"dtpValidDate", "有效期至", "ValidDate", K::Date, 0},
                           {"dtpLicensingDate", "发照日期", "LicensingDate", K::Date, 0},
                           {"edtEnterpriseType", "企业类型", "EnterpriseType", K::List, 200}},
                          1);
    f.setObjectName(QStringLiteral("TfrmBasicBusinessLicense"));
    f.Pictures[0]->setObjectName(QStringLiteral("imgBusinessImage"));
    f.m_method = 30002;
    // The order of arguments is that of the server method, not of the fields on screen:
    // RegisterCapital is the fourth field but is sent after EconomicNature. The list has 17
    // entries: three from head, the ID, eleven values, the picture and a closing 0. When adding a
    // field, change both the layout and this list.
    f.Load(
        [&f, selfId](int op) {
            QVariantList a = head(op);
            a << selfId;
            for (const char* c : {"LongName", "BusinessNo", "LegalPerson", "EconomicNature"})
                a << valueFor(f, op, c);
            a << valueFor(f, op, "RegisterCapital", true);
            for (const char* c : {"ValidDate", "OperationMode", "EnterpriseType", "RegisterAddress", "LicenseAuthority", "LicensingDate"})
                a << valueFor(f, op, c);
            a << pictureFor(f, op, 0) << 0;
            return a;
        },
        {QStringLiteral("BusinessImage")});
    runDocument(f, "BusinessNo", number, validDate);
}

void EditApprobateLicense(int kind, const QString& selfId, QString& number, QString& validDate)
{
    using K = FieldKind;
    // Kind 1 is titled as the production licence and any other value as the operating licence. The
    // kind is also sent with load and save, ahead of the partner's ID.
    const QString caption = kind == 1 ? QStringLiteral("生产许可证信息") : QStringLiteral("经营许可证信息");
    TfrmPartnerDocument f(caption, selfId,
                          {{"edtLongName", "单位名称", "LongName", K::Text, 200},
                           {"edtPermitName", "许可证名", "PermitName", K::Text, 200},
                           {"edtPermitNo", "许可证号", "PermitNo", K::Text, 200},
                           {"edtLegalPerson", "法人代表", "LegalPerson", K::Text, 200},
                           {"edtUnitAddress", "单位地址", "UnitAddress", K::Text, 300},
                           {"edtPermitExtent", "许可范围", "PermitExtent", K::Text, 300},
                           {"edtLicenseAuthority", "发照机关", "LicenseAuthority", K::Text, 300},
                           {"dtpValidDate", "有效期至", "ValidDate", K::Date, 0},
                           {"dtpLicensingDate", "发照日期", "LicensingDate", K::Date, 0}},
                          1);
    f.setObjectName(QStringLiteral("TfrmBasicApprobateLicense"));
    f.Pictures[0]->setObjectName(QStringLiteral("imgPermitImage"));
    f.m_method = 30003;
    f.Load(
        [&f, selfId, kind](int op) {
            QVariantList a = head(op);
            a << kind << selfId;
            for (const char* c : {"LongName", "PermitName", "PermitNo", "LegalPerson", "UnitAddress", "ValidDate",
                                  "LicenseAuthority", "LicensingDate", "PermitExtent"})
                a << valueFor(f, op, c);
            a << pictureFor(f, op, 0) << 0;
            return a;
        },
        {QStringLiteral("PermitImage")});
    runDocument(f, "PermitNo", number, validDate);
}

void EditAuthorizeLicense(const QString& selfId, QString& number, QString& validDate)
{
    // Without a supplier there is nothing to load the letter or its goods by. Returning here
    // leaves number and validDate as the caller passed them.
    if (selfId.trimmed().isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("请先选择供应商，再录入供应商委托书！"), QStringLiteral("myok"), answer,
                        QStringLiteral("info"));
        return;
    }
    using K = FieldKind;
    TfrmPartnerDocument f(QStringLiteral("供应商委托书"), selfId,
                          {{"edtLongName", "供应商", "LongName", K::ReadOnlyText, 200},
                           {"edtAuthorizeNo", "委托书号", "AuthorizeNo", K::Text, 200},
                           {"edtSalePerson", "销售员", "SalePerson", K::Text, 200},
                           {"edtIdentityNumber", "身份证号", "IdentityNumber", K::Text, 300},
                           {"dtpValidDate", "有效期至", "ValidDate", K::Date, 0},
                           {"dtpLicensingDate", "授权日期", "LicensingDate", K::Date, 0},
                           {"edtSaleArea", "销售区域", "SaleArea", K::Text, 300},
                           {"edtMemo", "备　注", "Memo", K::Text, 300}},
                          1);
    f.setObjectName(QStringLiteral("TfrmBasicAuthorizeLicense"));
    f.Pictures[0]->setObjectName(QStringLiteral("imgAuthorizeImage"));
    TWareList wares(&f);
    // The outer layout holds the title at 0, the fields at 1 and the pictures at 2, so index 2
    // puts the goods between fields and pictures. A change to the constructor's order would move
    // them.
    static_cast<QVBoxLayout*>(f.layout())->insertWidget(2, wares.Grid, 1);
    f.m_method = 3056;
    f.Load(
        [&f, selfId](int op) {
            QVariantList a = head(op);
            a << selfId;
            // LongName is shown read-only and is not among the arguments, so saving the letter
            // does not send the supplier's name.
            for (const char* c : {"AuthorizeNo", "SalePerson", "IdentityNumber", "ValidDate", "LicensingDate", "SaleArea", "Memo"})
                a << valueFor(f, op, c);
            a << pictureFor(f, op, 0) << 0;
            return a;
        },
        {QStringLiteral("AuthorizeImage")});
    wares.Load(selfId);
    // The goods go in a second call, as one list argument, after the letter is stored. GoodsIds
    // runs at that moment, so it includes lines changed while the window was open. Capturing wares
    // by reference works because the window closes before this function returns.
    f.AfterSave = [&wares, selfId] {
        CallServer(30633, {GetUserID(), GetCompanyID(), selfId, wares.GoodsIds(), 0});
    };
    runDocument(f, "AuthorizeNo", number, validDate);
}

void EditContractNoteBook(const QString& selfId, QString& number, QString& validDate)
{
    using K = FieldKind;
    TfrmPartnerDocument f(QStringLiteral("合同信息"), selfId,
                          {{"edtLongName", "单位名称", "LongName", K::Text, 200},
                           {"edtContractName", "合同名称", "ContractName", K::Text, 200},
                           {"edtContractNo", "合同编号", "ContractNo", K::Text, 200},
                           {"edtLegalPerson", "法人代表", "LegalPerson", K::Text, 200},
                           {"edtUnitAddress", "单位地址", "UnitAddress", K::Text, 300},
                           {"dtpValidDate", "有效期至", "ValidDate", K::Date, 0},
                           {"edtContractAuthority", "合同备注", "ContractAuthority", K::Text, 300},
                           {"dtpContractDate", "合同日期", "ContractDate", K::Date, 0},
                           {"edtContractExtent", "合同范围", "ContractExtent", K::Text, 300},
                           {"edtContractSumTo", "合同金额(元)", "ContractSumTo", K::Number, 14}},
                          4);
    f.setObjectName(QStringLiteral("TfrmBasicContractNoteBook"));
    for (int i = 0; i < 4; ++i)
        f.Pictures[i]->setObjectName(QStringLiteral("imgContractImage%1").arg(i + 1));
    f.m_method = 3076;
    f.Load(
        [&f, selfId](int op) {
            QVariantList a = head(op);
            a << selfId;
            for (const char* c : {"LongName", "ContractName", "ContractNo", "LegalPerson", "UnitAddress", "ValidDate",
                                  "ContractAuthority", "ContractDate", "ContractExtent"})
                a << valueFor(f, op, c);
            a << valueFor(f, op, "ContractSumTo", true);
            // The four pictures are sent in label order, which must match the ContractImage1 to
            // ContractImage4 columns given to Load; otherwise a save would put pictures in each
            // other's places.
            for (int i = 0; i < 4; ++i)
                a << pictureFor(f, op, i);
            a << 0;
            return a;
        },
        {QStringLiteral("ContractImage1"), QStringLiteral("ContractImage2"), QStringLiteral("ContractImage3"),
         QStringLiteral("ContractImage4")});
    runDocument(f, "ContractNo", number, validDate);
}
