-- What the opening forms keep per line beyond the bare keys: the reference quantity of the
-- opening stock; the consignment openings per company, pseudo warehouse (consigned out or in) and
-- partner with their values with and without tax; the off-book openings per company, partner,
-- stock type, batch and production date. Lines of a bill window that saves a partner's lines
-- together wait under the save's tag until the commit binds them.
ALTER TABLE AAAAAFB ADD COLUMN "ReferQuantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEM ADD COLUMN "CompanyID" TEXT DEFAULT '';
ALTER TABLE AAAAAEM ADD COLUMN "StockID" TEXT DEFAULT '';
ALTER TABLE AAAAAEM ADD COLUMN "Quantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEM ADD COLUMN "ReferQuantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEM ADD COLUMN "SumTo" REAL DEFAULT 0;
ALTER TABLE AAAAAEM ADD COLUMN "CostSumTo" REAL DEFAULT 0;
ALTER TABLE AAAAAEM ADD COLUMN "TaxRate" REAL DEFAULT 0;
ALTER TABLE AAAAAEM ADD COLUMN "TaxSumTo" REAL DEFAULT 0;
ALTER TABLE AAAAAEF ADD COLUMN "SaveTag" TEXT DEFAULT '';
ALTER TABLE AAAAAEU ADD COLUMN "CompanyID" TEXT DEFAULT '';
ALTER TABLE AAAAAEU ADD COLUMN "StockType" TEXT DEFAULT '';
ALTER TABLE AAAAAEU ADD COLUMN "Quantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEU ADD COLUMN "ReferQuantity" REAL DEFAULT 0;
ALTER TABLE AAAAAEU ADD COLUMN "BlockNumber" TEXT DEFAULT '';
ALTER TABLE AAAAAEU ADD COLUMN "ProduceDate" DATETIME;
ALTER TABLE AAAAAEU ADD COLUMN "SaveTag" TEXT DEFAULT '';
CREATE INDEX "ix_AAAAAEM_Partner" ON AAAAAEM("CompanyID", "StockID", "ClientID", "WareID");
CREATE INDEX "ix_AAAAAEU_Partner" ON AAAAAEU("CompanyID", "ClientID", "WareID");
