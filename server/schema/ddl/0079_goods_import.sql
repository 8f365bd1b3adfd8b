-- The drug-regulation data of a goods record in the pharmaceutical editions, one row per goods.
CREATE TABLE IF NOT EXISTS SRV_WareDrugInfo (
  "WareID" TEXT PRIMARY KEY,
  "CategoryID" TEXT DEFAULT '',
  "DosageFormID" TEXT DEFAULT '',
  "GenericName" TEXT DEFAULT '',
  "ApprovalNo" TEXT DEFAULT '',
  "Trademark" TEXT DEFAULT '',
  "FirstBusiness" INTEGER DEFAULT 0,
  "ValidityCheck" INTEGER DEFAULT 0,
  "Prescription" INTEGER DEFAULT 0,
  "GspID" TEXT DEFAULT '',
  "ChemicalName" TEXT DEFAULT '',
  "StandardCode" TEXT DEFAULT '',
  "MaintainType" INTEGER DEFAULT -1,
  "MaintainDays" INTEGER DEFAULT 0,
  "OtcClass" INTEGER DEFAULT -1,
  "GmpCompliant" INTEGER DEFAULT 0,
  "CaseSpec" TEXT DEFAULT '',
  "PackageSpec" TEXT DEFAULT '',
  "StorageTerms" TEXT DEFAULT '',
  "PrescriptionSale" INTEGER DEFAULT 0,
  "RealNameRegister" INTEGER DEFAULT 0,
  "RegisterNo" TEXT DEFAULT '',
  "GmpCertNo" TEXT DEFAULT '',
  "RegisterValidTo" TEXT DEFAULT '',
  "ApprovalValidTo" TEXT DEFAULT '',
  "GmpValidTo" TEXT DEFAULT '',
  "ManageClass" TEXT DEFAULT '',
  "Imported" INTEGER DEFAULT 0,
  "ImportCountry" TEXT DEFAULT '',
  "LicenceHolder" TEXT DEFAULT '',
  "SmallestUnit" TEXT DEFAULT '',
  "SmallestPackQty" REAL DEFAULT 0
);
-- A barcode is unique over the goods and their further units, compared trimmed: looked up by
-- the trimmed text, so that a save does not read the whole goods table.
CREATE INDEX IF NOT EXISTS "ix_AAAAAFT_TrimBarCode" ON AAAAAFT(TRIM(BarCode));
CREATE INDEX IF NOT EXISTS "ix_AAAAADK_TrimBarCode" ON AAAAADK(TRIM(BarCode));
