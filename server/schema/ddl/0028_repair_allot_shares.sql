-- The job allotment rules keep each mechanic's share twice: of the settled labour amount and of
-- the assessment hours; the workshop board splits an item by one of them as the parameter
-- Repair_Sum_Allot_Mode says.
ALTER TABLE AAAACAG ADD COLUMN "CheckOut1Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "Examine1Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "CheckOut2Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "Examine2Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "CheckOut3Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "Examine3Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "CheckOut4Per" REAL DEFAULT 0;
ALTER TABLE AAAACAG ADD COLUMN "Examine4Per" REAL DEFAULT 0;
-- What an auto-parts bill keeps beside its master row: the repair order it issues parts to or
-- takes them back from, the salesperson, the currency, a free text and number, the return type
-- and reason, and a car picked directly.
CREATE TABLE PartsBillExtra (
  "BillID" INTEGER PRIMARY KEY,
  "QXBillID" INTEGER DEFAULT 0,
  "WorkerID" TEXT DEFAULT '',
  "CurrencyCode" TEXT DEFAULT '',
  "CurrencyName" TEXT DEFAULT '',
  "ExtraText" TEXT DEFAULT '',
  "ExtraValue" REAL DEFAULT 0,
  "BackType" TEXT DEFAULT '',
  "BackReason" TEXT DEFAULT '',
  "QPCarID" INTEGER DEFAULT 0
);
CREATE INDEX "ix_PartsBillExtra_QXBillID" ON PartsBillExtra("QXBillID");
