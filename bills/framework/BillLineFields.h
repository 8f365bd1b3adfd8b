#pragma once
// The ten custom fields of a bill line (行自定义字段): the dialog that edits them for the line of a
// bill window or of the retail till. In the pharmacy profiles ("YY", "YX") the first five are the
// real-name register of a drug sale, with the buyer's ID card number checked before saving.
#include "forms/BaseEditForm.h"

#include <QtCore/QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

using TBillLineFields = std::array<QString, 10>;

class TfrmEditBillDetailMemo : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmEditBillDetailMemo(QWidget* parent = nullptr);

    QLabel* lblMemoField[10] = {};
    QLineEdit* edtMemoField[10] = {};
    QPushButton *btnSave = nullptr, *btnCancel = nullptr, *btnCopyLast = nullptr, *btnReadRecipe = nullptr;
    bool Saved = false;

    // 'R' shows the fields without saving; any other letter edits them.
    void Prepare(QChar mode, const QString& sourceBillIds, const TBillLineFields& previous, const TBillLineFields& fields);
    TBillLineFields Fields() const;

    void btnSaveClick();
    void btnCopyLastClick();
    // The buyer of the first prescription among the source bills into fields 1 to 4.
    void btnReadRecipeClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_sourceBillIds;
    TBillLineFields m_previous;
};

// Edits `fields` (in and out) with `previous` (the line above; the line itself for the first) to
// copy from; `sourceBillIds` are the bills the lines were imported from, joined by ",". True when
// the operator saved; each field is then cut to 100 characters.
bool EditBillLineCustomFields(QChar mode, const QString& sourceBillIds, const TBillLineFields& previous,
                              TBillLineFields& fields);
