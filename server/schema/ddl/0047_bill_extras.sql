-- The five captioned pictures of a bill: each kept as its bytes, or as the address of its copy in
-- the cloud object storage (text), as the goods and card pictures are.
CREATE TABLE SRV_BillPictures (
  "BillID" INTEGER NOT NULL,
  "BillType" INTEGER NOT NULL,
  "PicCaption1" TEXT DEFAULT '',
  "PicCaption2" TEXT DEFAULT '',
  "PicCaption3" TEXT DEFAULT '',
  "PicCaption4" TEXT DEFAULT '',
  "PicCaption5" TEXT DEFAULT '',
  "BillPicture1" BLOB,
  "BillPicture2" BLOB,
  "BillPicture3" BLOB,
  "BillPicture4" BLOB,
  "BillPicture5" BLOB,
  PRIMARY KEY ("BillID", "BillType")
);

-- The custom fields of a line sent for posting, before its post writes the line: the line IDs come
-- from the shared line sequence, so the ID alone names the line. The post's insert takes them over.
CREATE TABLE SRV_BillLineFields (
  "BillDetailID" INTEGER PRIMARY KEY,
  "BillID" INTEGER NOT NULL,
  "MemoField1" TEXT DEFAULT '',
  "MemoField2" TEXT DEFAULT '',
  "MemoField3" TEXT DEFAULT '',
  "MemoField4" TEXT DEFAULT '',
  "MemoField5" TEXT DEFAULT '',
  "MemoField6" TEXT DEFAULT '',
  "MemoField7" TEXT DEFAULT '',
  "MemoField8" TEXT DEFAULT '',
  "MemoField9" TEXT DEFAULT '',
  "MemoField10" TEXT DEFAULT ''
);
CREATE INDEX "ix_SRV_BillLineFields_Bill" ON SRV_BillLineFields("BillID");

CREATE TRIGGER "trg_AAAAABB_line_fields" AFTER INSERT ON AAAAABB
WHEN EXISTS (SELECT 1 FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID AND BillID = NEW.BillID)
BEGIN
  UPDATE AAAAABB SET
    "MemoField1" = (SELECT "MemoField1" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField2" = (SELECT "MemoField2" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField3" = (SELECT "MemoField3" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField4" = (SELECT "MemoField4" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField5" = (SELECT "MemoField5" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField6" = (SELECT "MemoField6" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField7" = (SELECT "MemoField7" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField8" = (SELECT "MemoField8" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField9" = (SELECT "MemoField9" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField10" = (SELECT "MemoField10" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID)
  WHERE rowid = NEW.rowid;
  DELETE FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID;
END;

CREATE TRIGGER "trg_AAAAAAP_line_fields" AFTER INSERT ON AAAAAAP
WHEN EXISTS (SELECT 1 FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID AND BillID = NEW.BillID)
BEGIN
  UPDATE AAAAAAP SET
    "MemoField1" = (SELECT "MemoField1" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField2" = (SELECT "MemoField2" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField3" = (SELECT "MemoField3" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField4" = (SELECT "MemoField4" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField5" = (SELECT "MemoField5" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField6" = (SELECT "MemoField6" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField7" = (SELECT "MemoField7" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField8" = (SELECT "MemoField8" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField9" = (SELECT "MemoField9" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField10" = (SELECT "MemoField10" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID)
  WHERE rowid = NEW.rowid;
  DELETE FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID;
END;

CREATE TRIGGER "trg_AAAAAAT_line_fields" AFTER INSERT ON AAAAAAT
WHEN EXISTS (SELECT 1 FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID AND BillID = NEW.BillID)
BEGIN
  UPDATE AAAAAAT SET
    "MemoField1" = (SELECT "MemoField1" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField2" = (SELECT "MemoField2" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField3" = (SELECT "MemoField3" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField4" = (SELECT "MemoField4" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField5" = (SELECT "MemoField5" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField6" = (SELECT "MemoField6" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField7" = (SELECT "MemoField7" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField8" = (SELECT "MemoField8" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField9" = (SELECT "MemoField9" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField10" = (SELECT "MemoField10" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID)
  WHERE rowid = NEW.rowid;
  DELETE FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID;
END;

CREATE TRIGGER "trg_AAAAAAN_line_fields" AFTER INSERT ON AAAAAAN
WHEN EXISTS (SELECT 1 FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID AND BillID = NEW.BillID)
BEGIN
  UPDATE AAAAAAN SET
    "MemoField1" = (SELECT "MemoField1" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField2" = (SELECT "MemoField2" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField3" = (SELECT "MemoField3" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField4" = (SELECT "MemoField4" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField5" = (SELECT "MemoField5" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField6" = (SELECT "MemoField6" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField7" = (SELECT "MemoField7" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField8" = (SELECT "MemoField8" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField9" = (SELECT "MemoField9" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField10" = (SELECT "MemoField10" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID)
  WHERE rowid = NEW.rowid;
  DELETE FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID;
END;

CREATE TRIGGER "trg_AAAAAAZ_line_fields" AFTER INSERT ON AAAAAAZ
WHEN EXISTS (SELECT 1 FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID AND BillID = NEW.BillID)
BEGIN
  UPDATE AAAAAAZ SET
    "MemoField1" = (SELECT "MemoField1" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField2" = (SELECT "MemoField2" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField3" = (SELECT "MemoField3" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField4" = (SELECT "MemoField4" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField5" = (SELECT "MemoField5" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField6" = (SELECT "MemoField6" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField7" = (SELECT "MemoField7" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField8" = (SELECT "MemoField8" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField9" = (SELECT "MemoField9" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID),
    "MemoField10" = (SELECT "MemoField10" FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID)
  WHERE rowid = NEW.rowid;
  DELETE FROM SRV_BillLineFields WHERE BillDetailID = NEW.BillDetailID;
END;
