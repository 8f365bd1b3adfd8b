/*
 * Redirects YCB_HOME to a temporary folder, installs hooks that record what the tools ask or open,
 * and then builds the form. A test fills the grid through define and reads it back as one string
 * per layout or column. Calling makeForm again replaces the form but keeps the folder, the
 * recorded lists and the hooks.
 */
#pragma once
// A form with one string grid, a private workstation folder, and every modal question of the
// grid tools answered by the test.
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/StringExGrid.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class GridToolsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("YCB_HOME", home.path().toUtf8());
        // answerOk is read at each question, so a test can change the answer between two steps.
        SetGridMessageHook([this](const QString&, const QString& text, TGridMsgKind, bool) {
            messages << text;
            return answerOk;
        });
        SetGridOpenHook([this](const QString& path) {
            opened << path;
            return true;
        });
        makeForm(QStringLiteral("销售单【新增】"));
    }
    void TearDown() override
    {
        // The form goes first, while the hooks are still in place. They are then cleared because
        // their lambdas hold a pointer to this fixture, which is about to be destroyed.
        form.reset();
        SetGridMessageHook(nullptr);
        SetGridOpenHook(nullptr);
        SetGridDialogHook(nullptr);
        SetGridSaveNameHook(nullptr);
        SetGridProgressHook(nullptr);
        qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
    }

    // A new form and grid, as when the program is started again.
    void makeForm(const QString& caption)
    {
        // Destroys the old form before the new one is built, so the two never exist together;
        // pointers into the old grid become invalid.
        form.reset();
        form = std::make_unique<QWidget>();
        form->setWindowTitle(caption);
        form->resize(700, 300);
        grid = new TStringExGrid(form.get());
        grid->setObjectName(QStringLiteral("grdMain"));
        grid->setGeometry(0, 0, 680, 280);
    }
    // Columns by caption (design index = position), rows of texts.
    void define(const QStringList& captions, const QList<QStringList>& rows = {})
    {
        grid->SetColCount(int(captions.size()));
        // Row 0 is left for the captions, so three data rows give 4 rows, and none still gives 2.
        grid->SetRowCount(qMax(2, int(rows.size()) + 1));
        for (int i = 0; i < captions.size(); ++i) {
            grid->GridCol(i)->SetCaption(captions[i]);
            grid->GridCol(i)->ColName = QStringLiteral("c%1").arg(i);
            grid->GridCol(i)->ColIndex = i;
            // Widths of 50, 51, 52 and so on differ, so a moved column can be recognised by its
            // width.
            grid->SetColWidths(i, 50 + i);
        }
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                grid->SetCells(c, r + 1, rows[r][c]);
    }
    QString captionsInOrder() const
    {
        QStringList s;
        // A column with a negative width appears in brackets, as in "A (B) C".
        for (int i = 0; i < grid->ColCount(); ++i)
            s << (grid->GetColWidths(i) < 0 ? QStringLiteral("(%1)").arg(grid->GridCol(i)->Caption())
                                            : grid->GridCol(i)->Caption());
        return s.join(QLatin1Char(' '));
    }
    QString column(int col) const
    {
        QStringList s;
        // Blank cells are skipped, so "x", "" and "y" give "x,y" and the gap does not show.
        for (int r = 1; r < grid->RowCount(); ++r)
            if (!grid->Cells(col, r).isEmpty())
                s << grid->Cells(col, r);
        return s.join(QLatin1Char(','));
    }

    QTemporaryDir home;
    std::unique_ptr<QWidget> form;
    TStringExGrid* grid = nullptr;
    QStringList messages;
    QStringList opened;
    bool answerOk = true;
};
