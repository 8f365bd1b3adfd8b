#pragma once
// The memo book as the bill tests use it: a memo written in its edit dialog, and the pickers the
// bills' 备忘 opens answered.
#include "bills/entry/memo/uBasicInfoMemo.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/select/uSelectBasic.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tradetest {

// A memo written the user's way, in the memo book's edit dialog, its partner and goods picked by
// typing their codes and Enter.
inline QString writeMemo(const QString& content, const QString& partnerCode, const QString& wareCode)
{
    InstallSelectBasic(); // as the application does at start-up
    ScopedModalHook hook([&](QDialog& d) {
        auto* m = qobject_cast<TfrmBasicInfoMemo*>(&d);
        ASSERT_TRUE(m) << d.metaObject()->className();
        m->Edit_Content->setPlainText(content);
        for (const auto& [edit, code] : {std::pair{m->Edit_Client, partnerCode}, std::pair{m->Edit_Ware, wareCode}}) {
            if (code.isEmpty())
                continue;
            edit->setFocus();
            edit->setText(code);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        ScopedMessageAnswers answers;
        m->bbYes->click();
        EXPECT_FALSE(m->isVisible()) << answers.texts().join(QLatin1Char('|')).toStdString();
    });
    QString id;
    EXPECT_TRUE(EditBasicInfoMemo(QStringLiteral("00000"), 0, QLatin1Char('A'), 1, {}, id));
    SetSelectBasicHandler({});
    return id;
}

// The pickers 备忘 opens: the memo contents listed, the row of `choose` picked (none: cancel);
// then the goods picker by the memo's goods name, whose rows are kept and whose first is taken.
struct MemoPick {
    QStringList listed, goodsListed;
    std::unique_ptr<ScopedModalHook> hook;
    explicit MemoPick(const QString& choose)
    {
        hook = std::make_unique<ScopedModalHook>([this, choose](QDialog& d) {
            if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
                for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                    if (!s->MainGrid->GetGridCell(3, r).isEmpty())
                        goodsListed << s->MainGrid->GetGridCell(3, r);
                s->MainGrid->SetRow(1);
                QTest::keyClick(s->MainGrid, Qt::Key_Return);
                return;
            }
            auto* m = qobject_cast<TfrmBasicInfoMemo*>(&d);
            ASSERT_TRUE(m) << d.metaObject()->className();
            for (int r = 1; r < m->MainGrid->RowCount(); ++r)
                if (!m->MainGrid->GetGridCell(6, r).isEmpty())
                    listed << m->MainGrid->GetGridCell(6, r);
            const int row = listed.indexOf(choose) + 1;
            if (row == 0) {
                m->bbCancel->click();
                return;
            }
            m->MainGrid->SetRow(row);
            m->bbYes->click();
        });
    }
};

} // namespace tradetest
