-- The month-close marks of the current fiscal year: one row per closed accounting month, the
-- latest (highest Period) is the one an undo removes. Emptied by the year close.
CREATE TABLE SRV_MonthClose (
  "IndexID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "FiscalYear" INTEGER DEFAULT 0,
  "Period" INTEGER DEFAULT 0,
  "MonthName" TEXT DEFAULT '',
  "EndDate" TEXT DEFAULT '',
  "NextStart" TEXT DEFAULT '',
  "CompanyID" TEXT DEFAULT '',
  "UserID" TEXT DEFAULT ''
);
CREATE UNIQUE INDEX "ix_SRV_MonthClose_Period" ON SRV_MonthClose("FiscalYear", "Period");
