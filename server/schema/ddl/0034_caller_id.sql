-- Caller ID: calls and black-list entries belong to a company; the answer mode, automatic
-- recording and black-list switch are kept per company.
ALTER TABLE AAAAACO ADD COLUMN "CompanyID" TEXT DEFAULT '';
ALTER TABLE AAAAABR ADD COLUMN "CompanyID" TEXT DEFAULT '';
CREATE TABLE SRV_IncomingConfig (
  "IndexID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "CompanyID" TEXT DEFAULT '',
  "IncomingConfigID" INTEGER DEFAULT 1,
  "AutoRecord" INTEGER DEFAULT 0,
  "AAAAABR" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "ix_SRV_IncomingConfig_Company" ON SRV_IncomingConfig("CompanyID");
CREATE INDEX "ix_AAAAACO_Company_Date" ON AAAAACO("CompanyID", "DateTimes");
