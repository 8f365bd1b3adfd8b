-- The complaint feedback ('C') and product problem ('B') records of the after-sale service,
-- which only their own methods read and write. The placeholder table of the first ledger
-- migration was never written, so it is replaced by this layout.
DROP TABLE IF EXISTS SRV_ServiceRecord;
CREATE TABLE SRV_ServiceRecord (
  "IndexID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Kind" TEXT NOT NULL,
  "CompanyID" TEXT DEFAULT '',
  "CodeName" TEXT DEFAULT '',
  "ServerBillID" INTEGER DEFAULT 0,
  "EntryTime" TEXT DEFAULT '',
  "AnswerTime" TEXT DEFAULT '',
  "OverTime" TEXT DEFAULT '',
  "ClientID" TEXT DEFAULT '',
  "WareID" TEXT DEFAULT '',
  "WareQty" REAL DEFAULT 0,
  "WareDate" TEXT DEFAULT '',
  "WareSerial" TEXT DEFAULT '',
  "Trouble" TEXT DEFAULT '',
  "Resolvent" TEXT DEFAULT '',
  "Approve" TEXT DEFAULT '',
  "Opinion" TEXT DEFAULT '',
  "Memo" TEXT DEFAULT '',
  "ServiceRenID" TEXT DEFAULT '',
  "OperatorID" TEXT DEFAULT ''
);
CREATE INDEX "ix_SRV_ServiceRecord_Kind" ON SRV_ServiceRecord("Kind", "CompanyID");
-- What the post of a service bill did to the sales bill a link names (1 a free service used,
-- 2 a charged one), so that its red reversal gives back exactly that.
ALTER TABLE AAAAADT ADD COLUMN "UseKind" INTEGER DEFAULT 0;
CREATE INDEX "ix_AAAAADT_Service" ON AAAAADT("ServiceID");
CREATE INDEX "ix_AAAAADT_Sell" ON AAAAADT("SellID");
