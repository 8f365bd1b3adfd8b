-- The account class of an auto-parts bill's line, kept by the line's ID (the line IDs come from
-- the shared line sequence, so the ID alone names the line, also while the line waits staged for
-- its post). A line that leaves its table takes its class with it.
CREATE TABLE SRV_BillLineAccountTypes (
  "BillDetailID" INTEGER PRIMARY KEY,
  "BillID" INTEGER NOT NULL,
  "BillType" INTEGER DEFAULT 0,
  "AccountTypeID" INTEGER DEFAULT 0
);
CREATE INDEX "ix_SRV_BillLineAccountTypes_Bill" ON SRV_BillLineAccountTypes("BillID");

CREATE TRIGGER "trg_AAAAAAR_line_account_type" AFTER DELETE ON AAAAAAR
BEGIN
  DELETE FROM SRV_BillLineAccountTypes WHERE BillDetailID = OLD.BillDetailID;
END;
CREATE TRIGGER "trg_AAAAABB_line_account_type" AFTER DELETE ON AAAAABB
BEGIN
  DELETE FROM SRV_BillLineAccountTypes WHERE BillDetailID = OLD.BillDetailID;
END;
CREATE TRIGGER "trg_AAAAAAP_line_account_type" AFTER DELETE ON AAAAAAP
BEGIN
  DELETE FROM SRV_BillLineAccountTypes WHERE BillDetailID = OLD.BillDetailID;
END;
CREATE TRIGGER "trg_AAAAAAT_line_account_type" AFTER DELETE ON AAAAAAT
BEGIN
  DELETE FROM SRV_BillLineAccountTypes WHERE BillDetailID = OLD.BillDetailID;
END;
CREATE TRIGGER "trg_AAAAAAN_line_account_type" AFTER DELETE ON AAAAAAN
BEGIN
  DELETE FROM SRV_BillLineAccountTypes WHERE BillDetailID = OLD.BillDetailID;
END;
CREATE TRIGGER "trg_AAAAAAX_line_account_type" AFTER DELETE ON AAAAAAX
BEGIN
  DELETE FROM SRV_BillLineAccountTypes WHERE BillDetailID = OLD.BillDetailID;
END;
CREATE TRIGGER "trg_AAAAAAZ_line_account_type" AFTER DELETE ON AAAAAAZ
BEGIN
  DELETE FROM SRV_BillLineAccountTypes WHERE BillDetailID = OLD.BillDetailID;
END;
-- A bill deleted whole takes the classes of lines that never reached a table (a post refused).
CREATE TRIGGER "trg_AAAAABG_line_account_types" AFTER DELETE ON AAAAABG
BEGIN
  DELETE FROM SRV_BillLineAccountTypes WHERE BillID = OLD.BillID;
END;
