-- Stock-taking: the counted rows of an employee's count of a warehouse carry what was counted
-- beside the book figures they were compared with, and a warehouse's stock can be frozen in a
-- snapshot that the stock-taking bills are later compared with.
ALTER TABLE AAAAAEH ADD COLUMN "PositionID" TEXT DEFAULT '';
ALTER TABLE AAAAAEH ADD COLUMN "WareOrder" INTEGER DEFAULT 0;
ALTER TABLE AAAAAEH ADD COLUMN "BlockNumber" TEXT DEFAULT '';
ALTER TABLE AAAAAEH ADD COLUMN "ProduceDate" TEXT DEFAULT '';
ALTER TABLE AAAAAEH ADD COLUMN "OverdueDate" TEXT DEFAULT '';
ALTER TABLE AAAAAEH ADD COLUMN "CostingMode" INTEGER DEFAULT 0;
ALTER TABLE AAAAAEH ADD COLUMN "CheckedNumber" REAL DEFAULT 0;
ALTER TABLE AAAAAEH ADD COLUMN "CheckedReferNumber" REAL DEFAULT 0;
ALTER TABLE AAAAAEH ADD COLUMN "Quantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEH ADD COLUMN "ReferQuantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEH ADD COLUMN "SumTo" REAL DEFAULT 0;
CREATE INDEX "ix_AAAAAEH_Counter" ON AAAAAEH("StockID", "CompanyID", "PersonID", "UpdateTag");
CREATE INDEX "ix_AAAAAEJ_Checked" ON AAAAAEJ("CheckedID");
CREATE TABLE SRV_CheckSnapshot (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "CompanyID" TEXT DEFAULT '',
  "StockID" TEXT DEFAULT '',
  "SnapDate" TEXT DEFAULT '',
  "WareID" TEXT DEFAULT '',
  "PositionID" TEXT DEFAULT '',
  "WareOrder" INTEGER DEFAULT 0,
  "Quantity" REAL DEFAULT 0,
  "SumTo" REAL DEFAULT 0
);
CREATE INDEX "ix_SRV_CheckSnapshot_Stock" ON SRV_CheckSnapshot("CompanyID", "StockID");
-- A stock-taking bill (300) once its differences became loss and overflow bills: processed,
-- with the tags of the bills made from it.
ALTER TABLE AAAAABJ ADD COLUMN "CheckState" INTEGER DEFAULT 0;
ALTER TABLE AAAAABJ ADD COLUMN "LoseBillTag" INTEGER DEFAULT 0;
ALTER TABLE AAAAABJ ADD COLUMN "SpillBillTag" INTEGER DEFAULT 0;
