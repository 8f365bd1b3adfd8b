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
-- The audit set-up of each bill type: its number of levels and their names, and the employees
-- who may audit at each level. AAAAAAL keeps one row per level for the bill windows.
CREATE TABLE SRV_AuditSetup (
  "BillType" INTEGER PRIMARY KEY,
  "LevelCount" INTEGER DEFAULT 1,
  "Name1" TEXT DEFAULT '',
  "Name2" TEXT DEFAULT '',
  "Name3" TEXT DEFAULT '',
  "Name4" TEXT DEFAULT '',
  "Name5" TEXT DEFAULT ''
);
CREATE TABLE SRV_Auditor (
  "IndexID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "BillType" INTEGER DEFAULT 0,
  "Level" INTEGER DEFAULT 0,
  "PersonID" TEXT DEFAULT ''
);
CREATE UNIQUE INDEX "ix_SRV_Auditor_Key" ON SRV_Auditor("BillType", "Level", "PersonID");
