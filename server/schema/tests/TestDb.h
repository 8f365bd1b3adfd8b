/*
 * Opens a database file in its own folder, fills it through schema::initAccountSet unless told not
 * to, and gives tests short helpers that report SQL errors as test failures.
 */
#pragma once
// A fresh account set in a temporary folder for the schema tests.
#include "server/schema/Schema.h"
#include "server/store/Db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

struct TestSet {
    // Must stay declared before db: members are destroyed in reverse order, so the database goes
    // before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<store::Db> db;

    explicit TestSet(bool init = true)
    {
        QString err;
        db = store::Db::open(dir.filePath(QStringLiteral("set.db")), &err);
        EXPECT_TRUE(db) << err.toStdString();
        if (init)
            EXPECT_TRUE(schema::initAccountSet(*db, &err)) << err.toStdString();
    }

    QVariant one(const QString& sql, const QVariantList& binds = {}) const
    {
        return store::scalar(db->handle(), sql, binds);
    }
    void exec(const QString& sql) const
    {
        QString err;
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString() << "\n" << sql.toStdString();
    }
    // Every row of a one-column query, as texts.
    QStringList column(const QString& sql) const
    {
        QStringList out;
        store::Stmt s(db->handle(), sql);
        while (s.step())
            out.append(s.text(0));
        EXPECT_TRUE(s.error().isEmpty()) << s.error().toStdString() << "\n" << sql.toStdString();
        return out;
    }
};
