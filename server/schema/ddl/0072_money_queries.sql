-- The money queries: the aging day groups each operator keeps per company and kind (receivables,
-- payables, stock age), in the order the operator listed them.
CREATE TABLE IF NOT EXISTS SRV_AgingGroup (
  "IndexID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "UserID" TEXT NOT NULL,
  "CompanyID" TEXT NOT NULL DEFAULT '',
  "Kind" INTEGER NOT NULL,
  "Seq" INTEGER NOT NULL,
  "Title" TEXT NOT NULL,
  "Day" INTEGER NOT NULL CHECK ("Day" >= 0)
);
CREATE INDEX IF NOT EXISTS "ix_SRV_AgingGroup_Owner" ON SRV_AgingGroup("UserID", "CompanyID", "Kind", "Seq");
-- The partner rows of the journal by account, partner and day, covering what the money queries
-- sum.
CREATE INDEX IF NOT EXISTS "ix_AAAAAAN_AccountClientDate" ON AAAAAAN("AccountID", "ClientID", "Date", "BillType", "CompanyID", "SumTo", "BillID");
