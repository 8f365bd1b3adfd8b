-- The hand-entered adjustments of the cash and bank daily report, per money account, company and
-- period; and the journal read by account and day for the money reports, the columns they read
-- kept in the index so that a branch's lines are read without the table.
CREATE TABLE IF NOT EXISTS SRV_CashAdjust (
  "AccountID" TEXT NOT NULL,
  "CompanyID" TEXT NOT NULL,
  "DateFrom" TEXT NOT NULL,
  "DateTo" TEXT NOT NULL,
  "ReceiveSumTo" REAL DEFAULT 0,
  "PayableSumTo" REAL DEFAULT 0,
  PRIMARY KEY ("AccountID", "CompanyID", "DateFrom", "DateTo")
);
CREATE INDEX IF NOT EXISTS "ix_AAAAAAN_AccountDate" ON AAAAAAN("AccountID", "Date", "SumTo", "BillID", "OldAbolish", "CompanyID", "PersonID", "BillType");
